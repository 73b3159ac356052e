#pragma once
// Texts of a print that would stand more than a sheet below their depths (many long
// descriptions over thin layers, long remarks on close samples): before printing the
// user is told which and how far, and chooses a depth scale at which each stands
// within a sheet of its depth, the print as laid out (each such text led by its
// depth), or no print.
#include <QString>

#include <functional>

namespace stratik {

struct JobPlan;
struct PrintJobState;

// The question for job's laid-out plan, naming the first texts and how far each
// stands below its depth; closer (when above 0) is the sheet's depth span offered
// instead, on closerSheets sheets.
QString farTextsQuestion(const PrintJobState& job, const JobPlan& plan, double closer, int closerSheets);

// True when job may print: its plan has no text more than a sheet below its depth, or
// the user chose how to print them (a closer scale is laid out through layOut, which
// lays job's pages out again and returns false when that was cancelled). False when
// the user chose no print or a layout was cancelled. The job's scale and plan are
// those chosen.
bool settleFarTexts(PrintJobState& job, const std::function<bool()>& layOut);

} // namespace stratik
