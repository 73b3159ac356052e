#pragma once
// The two kinds of legend a template places on a page: a text table ("TextBox": a
// title over columns of items, each an optional boxed number, a label and a wrapped
// description) and a symbol table ("SymbolLegend": a title over columns of material
// fills, sampler symbols and other marks with their descriptions). The key page's
// blocks and the free page legends share this layout and differ only as TableStyle
// says. Lengths are inches; template coordinates get the job's page offsets added.
#include <QString>

#include <functional>
#include <limits>
#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct PrintJobState;

// How a key block flows over the key's sheets: its texts and symbol boxes at scale
// times their sizes, from item from on, each column ending where its next item would
// end below limit (page inches); the rest is left for the next sheet.
struct TableFlow {
    double scale = 1;
    double limit = std::numeric_limits<double>::infinity();
    int from = 0;
    // The block goes on from a sheet before: its title says so.
    bool continued = false;
    // The block starts at the top of an empty sheet: an item no sheet holds is drawn
    // all the same (and forced is set), so that the key ends.
    bool mustStart = false;
    // Set by the drawing: whether the block drew anything (none of it fits where it
    // would start: nothing is drawn, not even its title), the first item left for a
    // later sheet (the item count when none is), and whether an item ran past limit.
    bool drew = false;
    int next = 0;
    bool done = false;
    bool forced = false;
    // The items each column took, as measured before the block is drawn (the drawing
    // then takes as many).
    std::vector<int> columns;
};

// What sets the free page legends apart from the key blocks.
struct TableStyle {
    // Page legend: symbol columns TotalWidth / NumCols wide, fills not anchored at
    // their box, sampler symbols only for positions 0 to 7.
    bool pageLegend = false;
    // Called where reading or setting a value fails, with the error text. The key
    // blocks throw from it, ending the block; the page legends report and go on
    // with the value held before.
    std::function<void(const QString&)> fail;
    // The key page's flow; none: the block is drawn whole where it stands.
    TableFlow* flow = nullptr;
    // Only where the texts end counts: symbols and fills are left out.
    bool measuring = false;
};

// One font child of a text table as read: Bold and Underlined as stored (assigned
// when used, so a text that is no truth value fails there).
struct TableFont {
    QString bold = QStringLiteral("False");
    QString underlined = QStringLiteral("False");
    double size = 0;
};

// The fonts of a text table. Values that fail to read keep what they held.
struct TextTableFonts {
    TableFont title, box, label, description;
    double lineSpacing = 0;
};

// The attributes every table has, in template coordinates.
struct TableFrame {
    double x = 0;
    double top = 0;
    double totalWidth = 0;
    double numCols = 0;
    double itemsPerCol = 0;
    QString title;
};

// Reads "XCoord", "TotalWidth", "NumCols", "ItemsPerCol" and "Title" of block; the
// top is "YCoord".
TableFrame readTableFrame(const XmlNode& block);

// Reads the four font children of a text table into fonts: a missing child fails
// once for each of its values. Empty Bold or Underlined of the box, label and
// description fonts mean "False"; a line spacing of 0 means 4.
void readTextTableFonts(const XmlNode& block, TextTableFonts& fonts, const TableStyle& style);

// Draws a text table and returns the greater of result and the y at which each of
// its columns ends. Only the columns that hold items are walked; any further
// column ends at the column top.
double drawTextTable(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& block,
                     const TableFrame& frame, const TextTableFonts& fonts, const TableStyle& style, double result);

// Draws a symbol table the same way; the font size is put back at the end.
double drawSymbolTable(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& block,
                       const TableFrame& frame, const TableStyle& style, double result);

} // namespace stratik
