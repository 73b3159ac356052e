#pragma once
// How many sheets a log fills: its deepest depth (total depth input, layer tops,
// installed casings) against the depth of the first sheet and of each later one.
#include <QString>

namespace stratik {

struct LogReader;
struct PrintJobState;

// The deepest depth of the log in output units: the larger of the total depth in
// header input totalDepthColumn (unless its "Auto." box is ticked) and the deepest
// layer top or installed casing, each times the log's depthFactor; -100000 times
// depthFactor for an empty log without total depth.
double logDepth(const LogReader& log, int totalDepthColumn);

// What gives the log the depth of logDepth, for messages: "the total depth", "the top
// of layer n" or "the depth of pipe n".
QString deepestDepthSource(const LogReader& log, int totalDepthColumn);

// Sheets for a depth (output units): 1 up to firstPageDepth, then one more for each
// pageDepthSpan begun. A span of 0 or less counts every depth past the first sheet as one more sheet.
// Never more than kMaxSheets.
inline constexpr int kMaxSheets = 10000;
int sheetCount(double depth, double firstPageDepth, double pageDepthSpan);
// The sheets the same log would take were there no limit (infinite for a depth that
// is not finite).
double sheetsNeeded(double depth, double firstPageDepth, double pageDepthSpan);

// The sheets of log against the job's firstPageRange and remainingPageRange, with
// the total depth in header input job.totalDepthColumn. depth >= 0 replaces the log's
// own depth (output units, not converted).
int getDepthRange(const LogReader& log, const PrintJobState& job, double depth = -1);

} // namespace stratik
