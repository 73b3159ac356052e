#pragma once
// The one rule by which a header slot (a label and the value it names, or a fixed
// text) is placed in its box: both wrapped at spaces into their columns (a word wider
// than its column broken at the edge) from the slot's top, made smaller together, by
// one factor, until their lines end above the box's foot, never past the box. A slot
// that fits only below the smallest legible size is said to overflow: it is printed
// smaller or cut short at its box only as the user chose.
#include <QString>

#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct PrintJobState;

// A slot as the template and the log give it; lengths are page inches.
struct HeaderSlot {
    QString label;             // line breaks as CR LF
    QString labelWidthSample;  // its printed width is the label's column; empty: none
    QString value;
    QString fontName;          // empty: the surface's font
    double x = 0, y = 0;
    double rightEdge = -1;     // the right side of the value; not right of x: none
    double labelSize = 7, valueSize = 7;
    bool labelBold = false, valueBold = false;
    // Label and value centred on x (a title); a blank label then reads "///" and "\\\"
    // in the value as line breaks.
    bool centre = false;
};

// Where a slot's texts may stand: from left to right, from the slot's top to bottom.
struct SlotBox {
    double left = 0, right = 0, bottom = 1e9;
};

// One printed line of a slot.
struct SlotLine {
    QString text;
    double x = 0, y = 0;
    double size = 0;
    bool bold = false;
};

struct PlacedSlot {
    QString fontName;
    std::vector<SlotLine> lines;
    bool fits = true;        // every line ends above the box's foot
    bool cut = false;        // lines were left out; the last kept ends in "..."
};

// The box a slot has when nothing but its right side bounds it: from x (or, centred,
// as far left of x as its right side is right of it) to its right side, or to right
// where it has none.
SlotBox openSlotBox(const HeaderSlot& slot, double right);

// How much smaller than the template's sizes a slot's label and value print.
struct SlotScales {
    double label = 1, value = 1;
};

// The slot laid out at its sizes times scales in box, measured on surface (its font is
// put back). cut leaves out the lines that end below the box and ends the last line
// kept with "...".
PlacedSlot layOutSlot(draw::DrawingSurface& surface, const HeaderSlot& slot, const SlotBox& box,
                      const SlotScales& scales, bool cut = false);

// The scales at which the slot's label and value stay at least smallest points (1 for
// a text already smaller).
SlotScales smallestScales(const HeaderSlot& slot, double smallest);

// The largest scales from 1 down to smallestScales(slot, smallest) at which the slot
// fits its box: the label's alone first, then the value's beside or below it; 0 for a
// text that fits at none.
SlotScales fittingScales(draw::DrawingSurface& surface, const HeaderSlot& slot, const SlotBox& box, double smallest);

// Prints the placed lines, each in its size and boldness; the surface's font name, size
// and bold are put back.
void printPlacedSlot(draw::DrawingSurface& surface, const PrintJobState& job, const PlacedSlot& slot);

// The header slots of the job's three kinds of page, laid out before the first is
// drawn: page kind 0 the key page, 1 the first log page, 2 the later ones; each in
// the order of the page element's Text children, then its Header children.
struct HeaderPlan {
    std::vector<PlacedSlot> pages[3];
};

} // namespace stratik
