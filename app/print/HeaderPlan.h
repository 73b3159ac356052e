#pragma once
// The header slots of a job's pages placed before the first page is drawn: every Text
// and Header child of the page elements in the box the page's lines, boxes, other
// slots and sheet number leave it, by the one rule of render/HeaderSlot.h. Labels of
// one font and size print at one size on every page of the job, the largest at which
// each of them fits, never below the smallest legible size; so do values. A slot that
// fits only below that size overflows and prints as the user chose.
#include "render/HeaderSlot.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace stratik {

class XmlNode;
struct PrintJobState;

// What becomes of a slot that does not fit its box at the smallest legible size.
enum class OverflowChoice {
    Cut,      // printed at that size, cut short at its box's foot, ending in "..."
    Smaller,  // printed whole, smaller, down to the tiniest size (cut only below it)
};

// The slots of page (0 the key page, 1 the first log page, later pages alike) with their
// texts as the job prints them; field names each for the user.
struct TemplateSlot {
    HeaderSlot slot;
    QString field;
};
std::vector<TemplateSlot> pageSlots(const PrintJobState& job, const XmlNode& root, int page);

// Where each of the slots fields may stand on page: down to the first line, box side,
// sheet number or slot below it that shares its width, within its right side and the
// page's frame.
std::vector<SlotBox> slotBoxes(const PrintJobState& job, const XmlNode& root, int page,
                               const std::vector<TemplateSlot>& fields);

// The slots of the job's page kinds (0, 1, 2) that pages holds, laid out together;
// overflowing gets the names of the fields (once each, in page order) that fit only
// below the smallest legible size, which are printed as choice says.
HeaderPlan planHeaders(const PrintJobState& job, const XmlNode& root, const std::vector<int>& pages,
                       OverflowChoice choice, QStringList* overflowing = nullptr);

} // namespace stratik
