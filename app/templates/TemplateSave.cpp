/*
 * Writes the editor's values back into the XML tree that the loading kept, then saves that tree
 * over the template. saveTemplate first runs two checks that change nothing: saveProblem asks
 * whether tree and grid fit together, valuesProblem whether the typed numbers can be used. It then
 * works out the column edges once and updates Global, Print, Key and the lines of the two page
 * elements from them. Existing elements are mostly updated in place, so attributes the editor does
 * not know survive. The TemplateState is updated on the way, before the file is written.
 */
#include "templates/TemplateSave.h"

#include "core/ProgramState.h"
#include "core/Strings.h"
#include "core/TemplateState.h"
#include "core/XmlNode.h"
#include "print/TemplateChecks.h"
#include "templates/ColumnsGrid.h"
#include "templates/TemplateXml.h"
#include "version.h"

#include <grid/QV_Grid.h>
#include <text/numbers.h>

#include <climits>
#include <cmath>

namespace stratik {
namespace {

const QString kItem = QStringLiteral("Item");

// The value as written: 15 significant digits.
double asWritten(double x) { return text::val(text::numberText(x)); }

double indexOf(const XmlNode& node, const char* name)
{
    return leadingNumber(node.attr(QString::fromLatin1(name)));
}

// The line at position k of parent: its lines are the rule's only concern.
QString lineProblem(const XmlNode& parent, const QString& file, int lastRow)
{
    // writeLines puts the right edge of the last column on the line that follows that column's own
    // line, so such a line must exist. With lastRow 12, a parent whose final Line has ColumnIndex
    // 12 is refused; one with any Line after it passes, and so does one with no line for column
    // 12.
    const std::vector<XmlNode> lines = childrenWithTag(parent, QStringLiteral("Line"));
    for (size_t k = 0; k < lines.size(); ++k) {
        const QString column = lines[k].attr(QStringLiteral("ColumnIndex"));
        if (!column.isEmpty() && indexOf(lines[k], "ColumnIndex") == lastRow && k + 1 == lines.size())
            return QStringLiteral("The template \"%1\" has no line after the line of column %2 in %3.")
                .arg(file)
                .arg(lastRow)
                .arg(parent.tag());
    }
    return {};
}

// Takes the items out of box except those from position keep on, which move after
// the items added later (appendKeptAfter).
std::vector<XmlNode> removeItems(XmlNode& box, int keep)
{
    // The items are listed before the first one is removed, so the positions do not shift while
    // the loop runs. With keep 10 and 12 items, the first ten go and the last two are returned,
    // still in their place in box. A keep of INT_MAX empties the box.
    std::vector<XmlNode> items = childrenWithTag(box, kItem);
    std::vector<XmlNode> kept;
    for (size_t j = 0; j < items.size(); ++j) {
        if (int(j) < keep)
            items[j].removeFromTree();
        else
            kept.push_back(items[j]);
    }
    return kept;
}

void appendKeptAfter(XmlNode& box, const std::vector<XmlNode>& kept)
{
    // Moves an item by exchange: a new empty Item at the end trades its content with the kept one,
    // and the empty one now at the old place is removed. A box holding K, A, B, with K kept,
    // becomes A, B, K. The removal depends on the exchange having worked, as it would otherwise
    // delete the kept item itself.
    for (const XmlNode& item : kept) {
        XmlNode last = box.newChild(kItem);
        if (last.swapTree(item))
            XmlNode(item).removeFromTree();
    }
}

// Adds the attributes in the order given and returns the new node, so that a caller can add more,
// as the material legend does with UserType.
XmlNode newItem(XmlNode& box, std::initializer_list<std::pair<const char*, QString>> attributes)
{
    XmlNode item = box.newChild(kItem);
    for (const auto& [name, value] : attributes)
        item.addAttribute(QString::fromLatin1(name), value);
    return item;
}

// Moves the vertical lines of one page element to the column edges. A Line whose ColumnIndex is n
// stands at the left edge of grid row n, and the Line after the last column's closes the table on
// the right. The order of the Line elements therefore matters.
void writeLines(XmlNode& parent, const QV_Grid& grid, const ColumnEdges& edges, const QString& xOffset)
{
    const int rows = grid.Rows();
    std::vector<XmlNode> lines = childrenWithTag(parent, QStringLiteral("Line"));
    for (size_t k = 0; k < lines.size(); ++k) {
        // A line without a ColumnIndex belongs to no column and stays as it is, unless it directly
        // follows the last column's line, which sets it below.
        if (lines[k].attr(QStringLiteral("ColumnIndex")).isEmpty())
            continue;
        const double c = indexOf(lines[k], "ColumnIndex");
        // An index that the grid has no row for leaves the line unchanged. X1 and X2 get the same
        // value because the line is vertical.
        if (c > 0 && c < rows) {
            const int row = int(c);
            const QString left = numberText(edges.left[size_t(row)]);
            replaceNonEmpty(lines[k], QStringLiteral("Enabled"), cell(grid, row, kColEnabled));
            replaceNonEmpty(lines[k], QStringLiteral("X1"), left);
            replaceNonEmpty(lines[k], QStringLiteral("X2"), left);
        }
        if (c == rows - 1 && k + 1 < lines.size()) {
            const int row = rows - 1;
            // No grid row starts at the right end of the table, so the position is the last
            // column's left edge plus its width: a column from 7 that is 0.5 wide ends at 7.5.
            const double right = edges.left[size_t(row)] + edges.width[size_t(row)];
            // Compared as written, so that a column ending at the edge is at it.
            const double edge = leadingNumber(xOffset) + kPrintableWidth;
            XmlNode& next = lines[k + 1];
            // Unrounded, a right end of 0.3 would count as below an edge computed as 0.1 + 0.2,
            // which is 0.30000000000000004, and the line would be placed there. Written with 15
            // digits both are 0.3, so the line is switched off, as for a column that ends beyond
            // the edge.
            if (asWritten(right) < asWritten(edge)) {
                replaceNonEmpty(next, QStringLiteral("Enabled"), cell(grid, row, kColEnabled));
                replaceNonEmpty(next, QStringLiteral("X1"), numberText(right));
                replaceNonEmpty(next, QStringLiteral("X2"), numberText(right));
            } else {
                replaceNonEmpty(next, QStringLiteral("Enabled"), QStringLiteral("No"));
            }
        }
    }
}

void writeGlobal(XmlNode& global, TemplateFields& f)
{
    // Missing elements are added first because the setContent calls below look each of them up
    // again by its tag.
    for (const char* tag : {"ShrinkConsistency", "ShrinkUSCS", "ShrinkBlowCount", "HatchDensity", "LogVerticalSpacing"})
        if (!global.childWithTag(QString::fromLatin1(tag)))
            global.newChild(QString::fromLatin1(tag));
    auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    global.childWithTag(QStringLiteral("ShrinkConsistency")).setContent(flag(f.shrinkConsistency));
    global.childWithTag(QStringLiteral("ShrinkUSCS")).setContent(flag(f.shrinkUSCS));
    global.childWithTag(QStringLiteral("ShrinkBlowCount")).setContent(flag(f.shrinkBlowCount));
    // The default goes into the field as well as the file, so fields and template agree after the
    // save.
    if (f.hatchDensity.trimmed().isEmpty())
        f.hatchDensity = QStringLiteral("1");
    global.childWithTag(QStringLiteral("HatchDensity")).setContent(f.hatchDensity);
    if (f.logSpacing.trimmed().isEmpty())
        f.logSpacing = QStringLiteral("0.01");
    global.childWithTag(QStringLiteral("LogVerticalSpacing")).setContent(f.logSpacing);

    XmlNode page = global.childWithTag(QStringLiteral("Page"));
    // Removing before adding leaves one attribute of each name. Other attributes of Page are not
    // touched.
    for (const char* name : {"X-Offset", "Y-Offset", "Range1", "Range2", "BottomAdjust"})
        page.removeAttribute(QString::fromLatin1(name));  // every attribute of the name
    page.addAttribute(QStringLiteral("X-Offset"), f.value[0]);
    page.addAttribute(QStringLiteral("Y-Offset"), f.value[1]);
    page.addAttribute(QStringLiteral("Range1"), f.value[2]);
    page.addAttribute(QStringLiteral("Range2"), f.value[3]);
    page.addAttribute(QStringLiteral("BottomAdjust"), f.bottomAdjust);

    XmlNode water = global.childWithTag(QStringLiteral("printwater"));
    // This element and Boundary are created when missing and are wholly rewritten, so any other
    // attribute on them is lost. The words written are the ones readUnitsAndSwitches compares
    // with, letter case included.
    if (!water)
        water = global.newChild(QStringLiteral("printwater"));
    water.removeAllAttributes();
    water.addAttribute(QStringLiteral("printonlog"), f.printGroundwater ? QStringLiteral("1") : QStringLiteral("0"));
    XmlNode boundary = global.childWithTag(QStringLiteral("Boundary"));
    if (!boundary)
        boundary = global.newChild(QStringLiteral("Boundary"));
    boundary.removeAllAttributes();
    boundary.addAttribute(QStringLiteral("Width"), f.boundary ? QStringLiteral("Full") : QStringLiteral("Normal"));
    boundary.addAttribute(QStringLiteral("DoubleBottom"), f.doubleBottom ? QStringLiteral("True") : QStringLiteral("False"));

    // Replaces just the named attributes and leaves the element's others alone. Unlike findOrAdd
    // in writeColumns it does not create the element, which must already be there.
    auto writeAll = [&](const char* tag, std::initializer_list<std::pair<const char*, QString>> values) {
        XmlNode e = global.childWithTag(QString::fromLatin1(tag));
        for (const auto& [name, value] : values)
            e.removeAttribute(QString::fromLatin1(name));
        for (const auto& [name, value] : values)
            e.addAttribute(QString::fromLatin1(name), value);
    };
    writeAll("Logo", {{"FileName", f.value[4]}, {"XCoord", f.value[5]}, {"YCoord", f.value[6]}, {"Width", f.value[7]}});
    writeAll("Footer",
             {{"XCoord", f.value[12]}, {"YCoord", f.value[13]}, {"Rotation", f.value[14]}, {"FontSize", f.value[15]}});
    writeAll("Figure", {{"XCoord", f.value[16]},
                        {"YCoord", f.value[17]},
                        {"Alignment", f.value[18]},
                        {"FontSize", f.value[19]},
                        {"FigureText", f.figureText}});
    writeAll("SheetNumber", {{"XCoord", f.value[20]}, {"YCoord", f.value[21]}});
}

// The laboratory name box of lab number n (1 to 7).
const QString& labName(const TemplateFields& f, int n) { return f.value[size_t(n <= 4 ? n + 7 : n + 21)]; }

void writeColumns(XmlNode& print, const TemplateFields& f, const QV_Grid& grid, const ColumnEdges& edges,
                  TemplateState& values)
{
    auto findOrAdd = [&](const char* tag) {
        XmlNode e = print.childWithTag(QString::fromLatin1(tag));
        return e ? e : print.newChild(QString::fromLatin1(tag));
    };
    const std::string factor = f.value[22].trimmed().toStdString();
    // A blank or zero factor is written as 1, and a blank or zero text size below as 7.
    // valuesProblem has already refused a typed 0, so in saveTemplate these defaults serve the
    // blank boxes.
    const bool factorOk = text::isNumeric(factor) && text::val(factor) != 0;
    XmlNode scaling = findOrAdd("WidthScaling");
    scaling.removeAllAttributes();
    scaling.addAttribute(QStringLiteral("Factor"), factorOk ? QString::fromStdString(factor) : QStringLiteral("1"));
    const std::string size = f.value[25].trimmed().toStdString();
    // The size is stored in values first and written from there, so the file and the program's
    // state hold the same number.
    values.logTextSize = text::isNumeric(size) && text::val(size) != 0 ? text::val(size) : 7;
    XmlNode font = findOrAdd("LogFont");
    font.removeAllAttributes();
    font.addAttribute(QStringLiteral("TextSize"), numberText(values.logTextSize));
    font.addAttribute(QStringLiteral("TickSize"), QStringLiteral("6"));

    const int rows = grid.Rows();
    // Takes no more Column elements than the grid has rows below row 0. An element's place in the
    // file only limits which ones are visited; its Index decides which row it gets.
    std::vector<XmlNode> columns = childrenWithTag(print, QStringLiteral("Column"));
    // Enabled, width and left edge, to the column whose Index names the row.
    for (int k = 0; k < rows - 1 && k < int(columns.size()); ++k) {
        const double index = indexOf(columns[size_t(k)], "Index");
        if (index > 0 && index < rows) {
            const int row = int(index);
            replaceNonEmpty(columns[size_t(k)], QStringLiteral("Enabled"), cell(grid, row, kColEnabled));
            replaceNonEmpty(columns[size_t(k)], QStringLiteral("Width"), cell(grid, row, kColWidth));
            replaceNonEmpty(columns[size_t(k)], QStringLiteral("XCoord"), numberText(edges.left[size_t(row)]));
        }
    }
    // Visits each Column, but only a whole Index from 1 to rows - 1 is accepted; the others keep
    // what they had.
    for (XmlNode& column : columns) {
        const double index = indexOf(column, "Index");
        if (index < 1 || index >= rows || index != std::floor(index))
            continue;
        const int row = int(index);
        // Rows 1 and 2 skip this block: they get no type, tick marks, rotation or description from
        // the grid, only the values of the loop above and the caption below.
        if (row >= 3) {
            const QString mapsTo = cell(grid, row, kColMapsTo);
            auto put = [&](const char* name, const QString& value) {
                replaceNonEmpty(column, QString::fromLatin1(name), value);
            };
            put("Enabled", cell(grid, row, kColEnabled));
            put("TickMarks", cell(grid, row, kColTicks));
            // The grid has one rotation cell, and both attributes are set from it so that they
            // cannot disagree. The loading reads RotationAngle.
            put("Rotation", cell(grid, row, kColRotation));
            put("RotationAngle", cell(grid, row, kColRotation));
            put("Description", cell(grid, row, kColDescription).trimmed());
            // Each title is first set to size 7, not bold; the material description column then
            // overrides both, so the order of these lines matters.
            put("TitleFontSize", QStringLiteral("7"));
            put("TitleFontBold", QStringLiteral("False"));
            if (mapsTo.toLower() == QLatin1String("mat'l descr.")) {
                put("TitleFontSize", QStringLiteral("8"));
                put("TitleFontBold", QStringLiteral("True"));
            }
            // Asked before the id attributes are changed: a column of a fixed type gets a blank
            // "ID" only if it had one, while a lab column gets "id" and "ID" in any case.
            const bool hadId = !column.attr(QStringLiteral("ID")).isEmpty();
            // The name from the grid is tried as a fixed type first and as a lab second. When it
            // is neither, Type and the ids stay as they were in the file.
            if (const QString key = typeKeyOf(mapsTo); !key.isEmpty()) {
                put("Type", key);
                put("Lab", QStringLiteral("No"));
                put("id", QStringLiteral(" "));
                if (hadId)
                    put("ID", QStringLiteral(" "));
                put("ScreenLabel", QStringLiteral(" "));
            } else if (const int lab = labNumberOf(mapsTo)) {
                put("Type", QStringLiteral("lab"));
                put("id", QString::number(lab));
                put("ID", QString::number(lab));
                put("Lab", QStringLiteral("Yes"));
                put("ScreenLabel", labName(f, lab));
            }
        }
        // Outside the test for row 3, so rows 1 and 2 get their captions too.
        replaceAttribute(column, QStringLiteral("Caption"), cell(grid, row, kColLabel).trimmed());
    }
}

// Half the items, rounded up, with fixed steps for longer lists: 5 items give 3, 13 give 7, 14
// give 8 where half would be 7, and from 17 on the answer stays 9, so 20 items need a third
// column.
int itemsPerColumn(int items)
{
    if (items >= 17)
        return 9;
    if (items >= 14)
        return 8;
    return (items + 1) / 2;
}

// Both sizes are texts because they go straight into attributes: box becomes BoxHeight and
// BoxWidth, font becomes ItemFontSize.
struct LegendSize {
    const char* box;
    const char* font;
};

// The more soil types are ticked, the smaller the boxes and the text. The bounds are inclusive: 9
// ticked give 0.3 and size 8, 10 give 0.25 and size 8, 31 or more give 0.1 and size 5.
LegendSize legendSize(int ticked)
{
    if (ticked <= 9)
        return {"0.3", "8"};
    if (ticked <= 12)
        return {"0.25", "8"};
    if (ticked <= 21)
        return {"0.175", "7"};
    if (ticked <= 30)
        return {"0.125", "6"};
    return {"0.1", "5"};
}

// Rebuilds or updates the parts of the key page. Column descriptions and the material legend are
// emptied and written anew; abbreviations and notes are rewritten only as far as the editor has
// boxes for them; the sampler legend is changed in place.
void writeKey(XmlNode& key, TemplateFields& f, const QV_Grid& grid, const ColumnEdges& edges, TemplateState& values)
{
    for (XmlNode& text : childrenWithTag(key, QStringLiteral("Text"))) {
        if (text.attr(QStringLiteral("LabelType")) != QLatin1String("KeyTitle"))
            continue;
        replaceAttribute(text, QStringLiteral("Label"), f.keyTitle);
        replaceAttribute(text, QStringLiteral("Number"), f.keyFigure);
    }
    writeLines(key, grid, edges, f.value[0]);

    for (XmlNode& box : childrenWithTag(key, QStringLiteral("TextBox"))) {
        const QString title = box.attr(QStringLiteral("Title"));
        if (title == kColumnDescriptionsTitle) {
            // The list comes wholly from the grid, so none of the old items is kept.
            removeItems(box, INT_MAX);
            int n = 0;
            for (int r = 1; r < grid.Rows(); ++r) {
                if (!rowEnabled(grid, r))
                    continue;
                // Numbers count the enabled rows, not the grid rows: with row 3 off, row 4 is
                // printed as 3.
                ++n;
                newItem(box, {{"Label", cell(grid, r, kColLabel).trimmed()},
                              {"Description", cell(grid, r, kColDescription).trimmed()},
                              {"BoxedText", QString::number(n)},
                              {"BoxSizeText", QStringLiteral("10")}});
            }
            replaceAttribute(box, QStringLiteral("ItemsPerCol"), QString::number(itemsPerColumn(n)));
        } else if (title == kAbbreviationsTitle) {
            // Only as many items are taken out as there are boxes, and those the editor never
            // showed are put back behind the new ones.
            const std::vector<XmlNode> kept = removeItems(box, int(f.labAbbr.size()));
            // An entry without a label is dropped together with its description. The entries after
            // it close the gap and appear one box earlier at the next loading.
            for (size_t j = 0; j < f.labAbbr.size(); ++j)
                if (!f.labAbbr[j].trimmed().isEmpty())
                    newItem(box, {{"Label", f.labAbbr[j].trimmed()},
                                  {"Description", f.labDescription[j].trimmed()},
                                  {"BoxedText", QString()},
                                  {"BoxSizeText", QString()}});
            appendKeptAfter(box, kept);
        }
    }

    // The reverse of the copy at the end of loadTemplate: box i belongs to soilClasses[21 + i].
    for (size_t i = 0; i < 3; ++i) {
        values.soilClasses[21 + i] = f.material[i];
        values.userMaterialDescriptions[i] = f.materialDescription[i];
    }
    // Counted before the legend is written, because one size applies to the whole legend and
    // depends on this total.
    int ticked = 0;
    for (bool on : f.soilTypeTicked)
        ticked += on ? 1 : 0;
    const LegendSize size = legendSize(ticked);

    for (XmlNode& legend : childrenWithTag(key, QStringLiteral("SymbolLegend"))) {
        const QString title = legend.attr(QStringLiteral("Title"));
        if (title == kMaterialLegendTitle) {
            removeItems(legend, INT_MAX);
            // Each box gets an item, ticked or not; SymbolType tells them apart, and j serves as
            // the id. The indexes are valid because saveTemplate has grown the legend first.
            for (int j = 0; j < kSoilTypeBoxes; ++j) {
                // The blank is put into the shared legend as well, so values holds what the file
                // gets.
                if (values.legendSymbols[j].isEmpty())
                    values.legendSymbols[j] = QStringLiteral(" ");
                if (values.legendDescriptions[j].isEmpty())
                    values.legendDescriptions[j] = QStringLiteral(" ");
                const QString id = QString::number(j);
                XmlNode item = newItem(legend, {{"Symbol", values.legendSymbols[j]},
                                                {"Description", values.legendDescriptions[j]},
                                                {"SymbolType", f.soilTypeTicked[size_t(j)] ? QStringLiteral("Soil")
                                                                                           : QStringLiteral("Unused")},
                                                {"id", id},
                                                {"ID", id}});
                // The user's names of the three user materials, which the loading reads back.
                const QString symbol = values.legendSymbols[j].trimmed();
                // The symbol "User2" gets a UserType attribute with material[1]; a symbol other
                // than User1 to User3 gets none.
                for (int u = 1; u <= 3; ++u)
                    if (symbol == QStringLiteral("User%1").arg(u))
                        item.addAttribute(QStringLiteral("UserType"), f.material[size_t(u - 1)]);
            }
            replaceAttribute(legend, QStringLiteral("BoxHeight"), QString::fromLatin1(size.box));
            replaceAttribute(legend, QStringLiteral("BoxWidth"), QString::fromLatin1(size.box));
            replaceAttribute(legend, QStringLiteral("ItemFontSize"), QString::fromLatin1(size.font));
        } else if (title == kSamplerLegendTitle) {
            std::vector<XmlNode> items = childrenWithTag(legend, kItem);
            auto type = [&](size_t j) {
                return f.samplerTicked[j] ? QStringLiteral("Sampler") : QStringLiteral("Unused");
            };
            // The two "Other Sampler Type" samplers are described by their boxes in the
            // editor, which the loading fills from these same Descriptions.
            auto description = [&](size_t j) {
                // Positions 7 and 8 take the editor's two boxes. The ones before them use values,
                // which counts from 1, so position 0 reads samplerDescriptions[1].
                return j >= 7 ? f.otherSampler[j - 7] : values.samplerDescriptions[j + 1];
            };
            // Items are updated, not rebuilt, so their Symbol attribute stays as it was in the
            // template.
            for (size_t j = 0; j < items.size() && j < size_t(kSamplerBoxes); ++j) {
                replaceNonEmpty(items[j], QStringLiteral("Name"), values.samplerSymbols[j + 1]);
                replaceNonEmpty(items[j], QStringLiteral("Description"), description(j));
                replaceNonEmpty(items[j], QStringLiteral("SymbolType"), type(j));
            }
            // Tests the number of items found before anything was added. After this save the
            // legend has nine, so the step does not repeat; a legend with fewer than eight is not
            // extended.
            if (items.size() == 8) {
                XmlNode ninth = legend.newChild(kItem);
                replaceNonEmpty(ninth, QStringLiteral("Symbol"), QStringLiteral("Other2"));
                replaceNonEmpty(ninth, QStringLiteral("Name"), values.samplerSymbols[9]);
                replaceNonEmpty(ninth, QStringLiteral("Description"), description(8));
                replaceNonEmpty(ninth, QStringLiteral("SymbolType"), type(8));
            }
        }
    }

    // The notes are numbered by their box, not by a running count as the columns are: notes in
    // boxes 1 and 3 with box 2 blank are written as "1." and "3.".
    for (XmlNode& box : childrenWithTag(key, QStringLiteral("TextBox"))) {
        if (box.attr(QStringLiteral("Title")) != kGeneralNotesTitle)
            continue;
        const std::vector<XmlNode> kept = removeItems(box, int(f.generalNote.size()));
        for (size_t j = 0; j < f.generalNote.size(); ++j)
            if (!f.generalNote[j].trimmed().isEmpty())
                newItem(box, {{"Label", QString()},
                              {"Description", f.generalNote[j].trimmed()},
                              {"BoxedText", QString::number(j + 1) + QLatin1Char('.')},
                              {"BoxSizeText", QString()}});
        appendKeptAfter(box, kept);
    }
}

} // namespace

// Returns the first reason why tree and grid cannot be saved together, or an empty string. It
// changes nothing, so it can be asked before any edit is written.
QString saveProblem(const XmlNode& tree, const QString& file, const QV_Grid& grid)
{
    // Protection is judged by the tree in memory, in any letter case, and is waived while
    // templateEditing is on.
    if (tree.attr(QStringLiteral("Template")).toLower() == QLatin1String("true") && !templateEditing)
        return QStringLiteral("The template \"%1\" is a protected template; copy it before changing it.").arg(file);
    if (QString missing = missingTemplateElement(tree, file, true); !missing.isEmpty())
        return missing;
    // Rows() counts row 0 too, so rows - 1 is both the number of columns and the last row.
    const int rows = grid.Rows();
    if (rows - 1 > kMaxColumnRows)
        return QStringLiteral("The template \"%1\" cannot hold more than %2 log columns.").arg(file).arg(kMaxColumnRows);
    const XmlNode print = tree.childWithTag(QStringLiteral("Print"));
    // The saving updates Column elements but never creates one, so a row without an element would
    // have nowhere to go.
    if (print.countWithTag(QStringLiteral("Column")) < rows - 1)
        return QStringLiteral("The template \"%1\" has fewer Column elements than the grid has rows.").arg(file);
    // Tests only enabled rows from 3 on; valuesProblem looks at the width of each row, enabled or
    // not.
    for (int r = 3; r < rows; ++r)
        if (rowEnabled(grid, r) && !isNumber(cell(grid, r, kColWidth)))
            return QStringLiteral("The template \"%1\" cannot be saved: the width of column %2 is not a number.")
                .arg(file)
                .arg(r);
    const XmlNode key = tree.childWithTag(QStringLiteral("Key"));
    // writeKey updates no more than kSamplerBoxes items, so a longer legend would be left half
    // updated.
    for (const XmlNode& legend : childrenWithTag(key, QStringLiteral("SymbolLegend")))
        if (legend.attr(QStringLiteral("Title")) == kSamplerLegendTitle && legend.countWithTag(kItem) > kSamplerBoxes)
            return QStringLiteral("The sampler legend of the template \"%1\" has more than %2 items.")
                .arg(file)
                .arg(kSamplerBoxes);
    // These are the three elements that writeLines is later run on.
    for (const char* tag : {"Key", "FirstPage", "RemainingPages"})
        if (QString problem = lineProblem(tree.childWithTag(QString::fromLatin1(tag)), file, rows - 1);
            !problem.isEmpty())
            return problem;
    return {};
}

namespace {

// A number box of the editor: the attribute (or value element) it is saved as, and
// its caption as the window shows it.
struct NumberBox {
    int index;  // txtValue(index); -1 for the named boxes below
    const char* item;
    const char* caption;
    const char* group;
};
// The order decides which problem the user sees first, as valuesProblem stops at the first one.
// Text boxes, such as the logo's file name (4) and the figure's alignment (18), are left out
// because they hold no number.
constexpr NumberBox kNumberBoxes[] = {
    {0, "X-Offset", "X-Offset", "General"},          {1, "Y-Offset", "Y-Offset", "General"},
    {2, "Range1", "Page 1 Range", "General"},        {3, "Range2", "Page 2+ Range", "General"},
    {25, "TextSize", "Log Font Size", "General"},    {-1, "BottomAdjust", "Bottom line offset", "General"},
    {5, "XCoord", "X-Coord", "Logo"},                {6, "YCoord", "Y-Coord", "Logo"},
    {7, "Width", "Width", "Logo"},                   {12, "XCoord", "X-Coord", "Footer"},
    {13, "YCoord", "Y-Coord", "Footer"},             {14, "Rotation", "Rotation", "Footer"},
    {15, "FontSize", "Font Size", "Footer"},         {16, "XCoord", "X-Coord", "Figure Number"},
    {17, "YCoord", "Y-Coord", "Figure Number"},      {19, "FontSize", "Font Size", "Figure Number"},
    {20, "XCoord", "X-Coord", "Sheet Number"},       {21, "YCoord", "Y-Coord", "Sheet Number"},
    {22, "Factor", "Multiplier", "Adjust line weight"},
    {-2, "LogVerticalSpacing", "Amount of vertical space between sections on the key", "Miscellaneous"},
    {-3, "HatchDensity", "Hatch Density", "Miscellaneous"},
};

// A negative index stands for a field outside the value array. A new one needs a case here and in
// boxName; the default here would turn it into a huge array index.
QString boxValue(const TemplateFields& f, const NumberBox& box)
{
    switch (box.index) {
    case -1: return f.bottomAdjust;
    case -2: return f.logSpacing;
    case -3: return f.hatchDensity;
    default: return f.value[size_t(box.index)];
    }
}

QString boxName(const NumberBox& box)
{
    switch (box.index) {
    case -1: return QStringLiteral("txtBottomAdjust");
    case -2: return QStringLiteral("txtLogSpacing");
    case -3: return QStringLiteral("txtHatchDensity");
    default: return QStringLiteral("txtValue(%1)").arg(box.index);
    }
}

} // namespace

// Finds the first typed value that cannot be saved and says where it is: a problem in a box
// carries the box's name, one in the grid an empty name with the row and column of the cell.
BoxProblem valuesProblem(const TemplateFields& f, const QV_Grid& grid)
{
    for (const NumberBox& box : kNumberBoxes) {
        const QString value = boxValue(f, box);
        const QString item = QString::fromLatin1(box.item);
        QString what = templateValueProblem(item, value);
        // The multiplier and the log font size take their default for a blank box;
        // 0 would be saved as that default, not as typed.
        if (what.isEmpty() && (box.index == 22 || box.index == 25) && !value.trimmed().isEmpty() &&
            leadingNumber(value) == 0)
            what = QStringLiteral("is \"%1\", which is not above 0 (leave the box empty for the default)").arg(value);
        if (!what.isEmpty())
            return {QStringLiteral("The box \"%1\" (%2) %3. The template was not saved.")
                        .arg(QString::fromLatin1(box.caption), QString::fromLatin1(box.group), what),
                    boxName(box)};
    }
    const ColumnEdges edges = columnEdges(grid);
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString width = cell(grid, r, kColWidth);
        QString what = templateValueProblem(QStringLiteral("Width"), width);
        // The right end is tested only when the width itself is usable and the row is enabled.
        if (what.isEmpty() && rowEnabled(grid, r))
            what = columnEndProblem(leadingNumber(f.value[0]), edges.left[size_t(r)], leadingNumber(width));
        if (!what.isEmpty())
            return {QStringLiteral("The \"Width (in)\" of column %1 (\"%2\") %3. The template was not saved.")
                        .arg(r)
                        .arg(cell(grid, r, kColLabel).trimmed(), what),
                    QString(), r, kColWidth};
    }
    return {};
}

bool saveTemplate(XmlNode& tree, const QString& file, TemplateFields& f, const QV_Grid& grid, TemplateState& values,
                  QString* error)
{
    QString problem = saveProblem(tree, file, grid);
    // The values are checked only when the structure is sound. Just the message is used, since no
    // window may be there to show the place.
    if (problem.isEmpty())
        problem = valuesProblem(f, grid).message;
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // writeKey reads legend entries 0 to kSoilTypeBoxes - 1, so they must exist before it runs.
    values.enlargeLegend(kSoilTypeBoxes);
    // Worked out once and handed to each writer, so that columns and lines get the same positions.
    const ColumnEdges edges = columnEdges(grid);
    // Stamps the program's own version on the template: major 2 and minor 7 would give "2.7", the
    // number templateVersion reads.
    replaceAttribute(tree, QStringLiteral("Version"), QStringLiteral("%1.%2").arg(kVersionMajor).arg(kVersionMinor));
    XmlNode global = tree.childWithTag(QStringLiteral("Global"));
    writeGlobal(global, f);
    XmlNode print = tree.childWithTag(QStringLiteral("Print"));
    writeColumns(print, f, grid, edges, values);
    XmlNode key = tree.childWithTag(QStringLiteral("Key"));
    writeKey(key, f, grid, edges, values);
    // The lines of Key have been done in writeKey; these two elements have only their lines
    // updated.
    for (const char* tag : {"FirstPage", "RemainingPages"}) {
        XmlNode furniture = tree.childWithTag(QString::fromLatin1(tag));
        writeLines(furniture, grid, edges, f.value[0]);
    }
    QString reason;
    // When the writing fails, the tree and values already hold the new contents; only the return
    // value and the message tell the caller that the file does not.
    if (!tree.save(file, &reason)) {
        if (error)
            *error = QStringLiteral("The template \"%1\" could not be saved.").arg(file) +
                     (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason);
        return false;
    }
    return true;
}

// Replaces each empty text with one blank and leaves the others alone. The tests in the saving
// trim first, so a blank still counts as nothing there: a blank abbreviation writes no item, and a
// blank hatch density becomes 1.
void blankEmptyFields(TemplateFields& f)
{
    auto blank = [](QString& text) {
        if (text.isEmpty())
            text = QStringLiteral(" ");
    };
    for (QString& v : f.value)
        blank(v);
    // The list holds pointers, so the fields themselves are changed and not copies of them.
    for (QString* s : {&f.bottomAdjust, &f.figureText, &f.hatchDensity, &f.logSpacing, &f.keyTitle, &f.keyFigure})
        blank(*s);
    for (auto* list : {&f.labAbbr, &f.labDescription})
        for (QString& s : *list)
            blank(s);
    for (QString& s : f.generalNote)
        blank(s);
    for (auto* list : {&f.material, &f.materialDescription})
        for (QString& s : *list)
            blank(s);
    for (QString& s : f.otherSampler)
        blank(s);
}

} // namespace stratik
