/*
 * Turns a template file into the values the editor works on and keeps its XML tree for the saving.
 * initialFields comes first and takes captions and ticks from the TemplateState; loadTemplate then
 * checks the file and, once no problem is left, lets one reader after another fill the fields and
 * the grid from the Global, Print and Key sections. The key reader also writes to shared state,
 * the print options and the TemplateState, so the material boxes are filled after it has run.
 */
#include "templates/TemplateLoad.h"

#include "print/TemplateChecks.h"

#include "core/WholeFile.h"
#include "core/TemplateState.h"
#include "core/Strings.h"
#include "core/XmlNode.h"
#include "print/PrintRequest.h"
#include "templates/ColumnsGrid.h"
#include "templates/TemplateSave.h"
#include "templates/TemplateXml.h"

#include <grid/QV_Grid.h>
#include <text/numbers.h>

#include <algorithm>
#include <cmath>

namespace stratik {
namespace {

// Keeps the leading number of an attribute and rewrites it with numberText, so that text after the
// number reaches neither the box nor, later, the saved file.
QString numberOf(const QString& text)
{
    return numberText(leadingNumber(text));
}

// A Column's Index as a grid row; 0 when it names no row the editor shows.
int columnRow(const XmlNode& column)
{
    // The range is tested on the double, before the conversion, so a huge or negative Index cannot
    // overflow the int. A fraction is cut off: 2.7 means row 2. The upper bound is exclusive, so
    // 199 is the last row accepted and 200 gives 0.
    const double index = leadingNumber(column.attr(QStringLiteral("Index")));
    return index >= 1 && index < kMaxLoadedRows ? int(index) : 0;
}

void readPage(const XmlNode& global, TemplateFields& f)
{
    const XmlNode page = global.childWithTag(QStringLiteral("Page"));
    // The order of the names is the order of boxes 0 to 3; writeGlobal saves the boxes under the
    // same names.
    const char* names[] = {"X-Offset", "Y-Offset", "Range1", "Range2"};
    for (int i = 0; i < 4; ++i)
        f.value[size_t(i)] = numberOf(page.attr(QString::fromLatin1(names[i])));
    f.bottomAdjust = numberOf(page.attr(QStringLiteral("BottomAdjust")));
}

void readSwitches(const XmlNode& global, TemplateFields& f)
{
    // A missing element leaves the box ticked.
    auto shrink = [&](const char* tag) {
        // An element that is present must read exactly "true" in lower case, as writeGlobal writes
        // it; other content clears the box.
        const XmlNode e = global.childWithTag(QString::fromLatin1(tag));
        return !e || e.content() == QLatin1String("true");
    };
    f.shrinkConsistency = shrink("ShrinkConsistency");
    f.shrinkUSCS = shrink("ShrinkUSCS");
    f.shrinkBlowCount = shrink("ShrinkBlowCount");
    if (const XmlNode e = global.childWithTag(QStringLiteral("HatchDensity")))
        f.hatchDensity = e.content();
    // Catches both a missing element, which leaves the field as it came in, and one with blank
    // content. The log spacing below follows the same rule with its own default.
    if (f.hatchDensity.trimmed().isEmpty())
        f.hatchDensity = QStringLiteral("1");
    if (const XmlNode e = global.childWithTag(QStringLiteral("LogVerticalSpacing")))
        f.logSpacing = e.content();
    if (f.logSpacing.trimmed().isEmpty())
        f.logSpacing = QStringLiteral("0.01");
}

void readDecorations(const XmlNode& global, TemplateFields& f)
{
    const XmlNode logo = global.childWithTag(QStringLiteral("Logo"));
    // The file name is text and is only trimmed; the three numbers after it go through numberOf.
    f.value[4] = logo.attr(QStringLiteral("FileName")).trimmed();
    f.value[5] = numberOf(logo.attr(QStringLiteral("XCoord")));
    f.value[6] = numberOf(logo.attr(QStringLiteral("YCoord")));
    f.value[7] = numberOf(logo.attr(QStringLiteral("Width")));
}

void readFooterFigureSheet(const XmlNode& global, TemplateFields& f)
{
    const XmlNode footer = global.childWithTag(QStringLiteral("Footer"));
    const char* footerNames[] = {"XCoord", "YCoord", "Rotation", "FontSize"};
    // Here i runs from 0 to 3 and lands in boxes 12 to 15: Rotation, at i = 2, goes to box 14.
    for (int i = 0; i < 4; ++i)
        f.value[size_t(12 + i)] = numberOf(footer.attr(QString::fromLatin1(footerNames[i])));
    const XmlNode figure = global.childWithTag(QStringLiteral("Figure"));
    f.value[16] = numberOf(figure.attr(QStringLiteral("XCoord")));
    f.value[17] = numberOf(figure.attr(QStringLiteral("YCoord")));
    f.value[18] = figure.attr(QStringLiteral("Alignment")).trimmed();
    f.value[19] = numberOf(figure.attr(QStringLiteral("FontSize")));
    f.figureText = figure.attr(QStringLiteral("FigureText")).trimmed();
    // A missing or blank FigureText shows the word "Figure", and the next save then writes that
    // word into the template.
    if (f.figureText.isEmpty())
        f.figureText = QStringLiteral("Figure");
    const XmlNode sheet = global.childWithTag(QStringLiteral("SheetNumber"));
    f.value[20] = numberOf(sheet.attr(QStringLiteral("XCoord")));
    f.value[21] = numberOf(sheet.attr(QStringLiteral("YCoord")));
}

void readColumns(const XmlNode& print, TemplateFields& f, QV_Grid& grid)
{
    // Collected once because three passes follow: the lab names, then the widths with the growth
    // of the grid, then the other cells.
    const int count = print.countWithTag(QStringLiteral("Column"));
    std::vector<XmlNode> columns;
    for (int k = 0; k < count; ++k)
        columns.push_back(print.nthChildWithTag(QStringLiteral("Column"), k));
    // Lab names: ids 1 to 4 in boxes 8 to 11, 5 to 7 in 26 to 28.
    for (const XmlNode& column : columns) {
        if (column.attr(QStringLiteral("Type")) != QLatin1String("lab"))
            continue;
        const double id = text::val(column.attr(QStringLiteral("id")).toStdString());
        // An id such as 0, 8 or 2.5 is passed over here, before it could become a box index.
        if (id < 1 || id > 7 || id != std::floor(id))
            continue;  // no box for it
        // The lab boxes lie in two runs: id 3 gives box 10 (3 + 7) and id 6 gives box 27 (6 + 21).
        // labName in the saving uses the same sums, so change both together.
        const int box = id <= 4 ? int(id) + 7 : int(id) + 21;
        f.value[size_t(box)] = column.attr(QStringLiteral("ScreenLabel")).trimmed();
        f.valueVisible[size_t(box)] = true;
    }
    const XmlNode scaling = print.childWithTag(QStringLiteral("WidthScaling"));
    // Without the element the box shows 1. An element with a blank Factor leaves the box blank,
    // which writeColumns saves as 1.
    f.value[22] = scaling ? scaling.attr(QStringLiteral("Factor")).trimmed() : QStringLiteral("1");
    for (const XmlNode& column : columns) {
        const int row = columnRow(column);
        if (row == 0)
            continue;
        // Row 0 holds no column, so the last usable row is Rows() - 1. A Column with Index 12 in a
        // grid of 10 rows makes it 13 rows; the grid only grows here.
        if (row > grid.Rows() - 1)
            grid.Rows(row + 1);
        grid.TextMatrix(row, kColWidth, numberOf(column.attr(QStringLiteral("Width"))));
    }
    // The pass above has made each accepted row, so these cells can be set without testing the
    // size again. If two columns name the same row, the later one wins.
    for (const XmlNode& column : columns) {
        const int row = columnRow(column);
        if (row == 0)
            continue;
        auto trimmed = [&](const char* name) { return column.attr(QString::fromLatin1(name)).trimmed(); };
        // Type and id become the one name the grid shows; writeColumns splits that name into Type
        // and id again.
        grid.TextMatrix(row, kColMapsTo, mapsToName(trimmed("Type"), trimmed("id")));
        grid.TextMatrix(row, kColRotation, trimmed("RotationAngle"));
        grid.TextMatrix(row, kColTicks, trimmed("TickMarks"));
        grid.TextMatrix(row, kColEnabled, trimmed("Enabled"));
        grid.TextMatrix(row, kColLabel, trimmed("Caption"));
        grid.TextMatrix(row, kColDescription, trimmed("Description"));
    }
}

void readKey(const XmlNode& key, TemplateFields& f, QV_Grid& grid, TemplateState& values)
{
    QString figure;
    // With several KeyTitle texts the last one supplies both the title and the figure number; with
    // none the figure number stays empty.
    for (const XmlNode& text : childrenWithTag(key, QStringLiteral("Text"))) {
        if (text.attr(QStringLiteral("LabelType")) == QLatin1String("KeyTitle")) {
            printOptions().keyTitle = text.attr(QStringLiteral("Label"));
            figure = text.attr(QStringLiteral("Number"));
        }
    }
    // This tests the shared option, not the template: a template without a KeyTitle text keeps the
    // title that was already set, and the default appears only when that is empty too.
    if (printOptions().keyTitle.isEmpty())
        printOptions().keyTitle = QStringLiteral("Key to Log of Boring");
    f.keyTitle = printOptions().keyTitle;
    f.keyFigure = figure;

    for (const XmlNode& box : childrenWithTag(key, QStringLiteral("TextBox"))) {
        const QString title = box.attr(QStringLiteral("Title"));
        const std::vector<XmlNode> items = childrenWithTag(box, QStringLiteral("Item"));
        if (title == kAbbreviationsTitle) {
            // Items beyond the boxes are not shown, but the saving keeps them and puts them behind
            // the edited ones.
            for (size_t j = 0; j < items.size() && j < f.labAbbr.size(); ++j) {
                f.labAbbr[j] = items[j].attr(QStringLiteral("Label"));
                f.labDescription[j] = items[j].attr(QStringLiteral("Description"));
            }
        } else if (title == kColumnDescriptionsTitle) {
            // Only the number of items matters here: item j needs grid row j + 1, so 5 items ask
            // for at least 6 rows with row 0. The labels and descriptions come from the Column
            // elements, not from these items.
            for (size_t j = 0; j < items.size() && int(j) + 1 < kMaxLoadedRows; ++j)
                if (int(j) + 1 > grid.Rows() - 1)
                    grid.Rows(grid.Rows() + 1);
        } else if (title == kGeneralNotesTitle) {
            for (size_t j = 0; j < items.size() && j < f.generalNote.size(); ++j)
                f.generalNote[j] = items[j].attr(QStringLiteral("Description"));
        }
    }

    for (const XmlNode& legend : childrenWithTag(key, QStringLiteral("SymbolLegend"))) {
        const QString title = legend.attr(QStringLiteral("Title"));
        const std::vector<XmlNode> items = childrenWithTag(legend, QStringLiteral("Item"));
        if (title == kMaterialLegendTitle) {
            for (const XmlNode& item : items) {
                const int k = legendSymbolBox(item.attr(QStringLiteral("Symbol")).trimmed());
                // These three boxes stand for the user's own materials. Box 23, for instance,
                // fills soilClasses[22] and userMaterialDescriptions[1].
                if (k >= 22 && k <= 24) {
                    f.symbolCaption[size_t(k)] = item.attr(QStringLiteral("UserType")).trimmed();
                    values.soilClasses[size_t(k - 1)] = f.symbolCaption[size_t(k)];
                    values.userMaterialDescriptions[size_t(k - 22)] =
                        item.attr(QStringLiteral("Description")).trimmed();
                }
                // A k of -1 means that the symbol has no box, and it must not reach the array as
                // an index. Ticks are only set here, so a symbol listed twice stays ticked if one
                // of its items is in use.
                if (k != -1 && item.attr(QStringLiteral("SymbolType")).trimmed() != QLatin1String("Unused"))
                    f.symbolTicked[size_t(k)] = true;
            }
        } else if (title == kSamplerLegendTitle) {
            for (size_t j = 0; j < items.size() && j < size_t(kSamplerBoxes); ++j) {
                const XmlNode& item = items[j];
                const QString name = item.attr(QStringLiteral("Name")).trimmed();
                // Name goes before Symbol, which serves only when Name is blank. The code found is
                // what the saving later writes as Name.
                const QString code = name.isEmpty() ? item.attr(QStringLiteral("Symbol")).trimmed() : name;
                // samplerSymbols counts from 1 and the boxes from 0, hence j + 1 here and p - 1 in
                // the search below.
                values.samplerSymbols[j + 1] = code;
                f.samplerCaption[j] = code;
                // A code that an earlier item has already ticks that item's box.
                size_t k = j;
                // The search ends at p = j + 1 at the latest, because this item's own code was
                // stored there just above. With the codes A, B, A the third item finds p = 1 and
                // ticks box 0, while box 2 gets its caption but no tick.
                for (size_t p = 1; p <= size_t(kSamplerBoxes); ++p)
                    if (values.samplerSymbols[p] == code) {
                        k = p - 1;
                        break;
                    }
                // The two "Other Sampler Type" boxes belong to the eighth and ninth items,
                // where the saving writes them, whatever their names.
                if (j == 7 || j == 8)
                    f.otherSampler[j - 7] = item.attr(QStringLiteral("Description")).trimmed();
                if (item.attr(QStringLiteral("SymbolType")).trimmed() != QLatin1String("Unused"))
                    f.samplerTicked[k] = true;
            }
            // An eight-item legend gains its ninth sampler on saving, described as the key
            // describes it: the second box shows that description.
            if (items.size() == 8)
                f.otherSampler[1] = values.samplerDescriptions[9].trimmed();
        }
    }
}

void readUnitsAndSwitches(const XmlNode& global, TemplateFields& f, const TemplateState& values)
{
    // The words stand when the template has no Units element; with several, the last one counts.
    QString big = QStringLiteral("ft"), small = QStringLiteral("in");
    for (const XmlNode& units : childrenWithTag(global, QStringLiteral("Units"))) {
        big = units.attr(QStringLiteral("unitLengthBig"));
        small = units.attr(QStringLiteral("unitLengthSmall"));
    }
    f.value[23] = big;
    f.value[24] = small;
    // The size comes from values and not from the LogFont element; writeColumns puts the box back
    // into values.
    f.value[25] = numberText(values.logTextSize);
    const XmlNode water = global.childWithTag(QStringLiteral("printwater"));
    // Groundwater is on unless the attribute reads "0", so a missing element ticks it. The two
    // boundary switches work the other way round: they are off unless the text matches exactly,
    // letter case included.
    f.printGroundwater = !water || water.attr(QStringLiteral("printonlog")) != QLatin1String("0");
    const XmlNode boundary = global.childWithTag(QStringLiteral("Boundary"));
    f.boundary = boundary.attr(QStringLiteral("Width")) == QLatin1String("Full");
    f.doubleBottom = boundary.attr(QStringLiteral("DoubleBottom")) == QLatin1String("True");
}

} // namespace

TemplateFields initialFields(TemplateState& values)
{
    TemplateFields f;
    // The struct starts with each box hidden, so all are shown first and the seven lab boxes
    // hidden again; readColumns shows those that a lab column uses.
    f.valueVisible.fill(true);
    for (int i : {8, 9, 10, 11, 26, 27, 28})
        f.valueVisible[size_t(i)] = false;
    for (int i = 0; i < kSamplerBoxes; ++i)
        f.samplerCaption[size_t(i)] = values.samplerSymbols[size_t(i + 1)];
    // The loop below reads entries 0 to kSoilTypeBoxes - 1, so the legend must be this long first.
    // The max avoids asking for fewer entries than a longer legend already has.
    values.enlargeLegend(std::max<qsizetype>(kSoilTypeBoxes, values.legendSymbols.size()));
    // Entry 0 gets its box like the others: a box it lacked would unmark it on every save.
    f.soilTypeCaption.fill(QStringLiteral("Unused"));
    for (int i = 0; i < kSoilTypeBoxes; ++i) {
        f.soilTypeVisible[size_t(i)] = true;
        if (values.legendSymbols[i].isEmpty())
            values.legendSymbols[i] = QStringLiteral("Unused");
        f.soilTypeCaption[size_t(i)] = values.legendSymbols[i];
        f.soilTypeTicked[size_t(i)] = values.legendIsSoil[i];
    }
    const QStringList& captions = symbolBoxCaptions();
    for (int i = 0; i < kSymbolBoxes; ++i)
        f.symbolCaption[size_t(i)] = captions[i];
    return f;
}

// Each check runs only while no problem has been found, so the first one is the one reported. All
// of them come before the first write to the arguments, which is what lets a caller go on using
// its values after a failure.
bool loadTemplate(const QString& templateFile, TemplateFields& f, QV_Grid& grid, XmlNode& tree, TemplateState& values,
                  QString* error)
{
    // A damaged file (cut short, or XML the validating parser refuses) is not
    // edited: what the editor would write back is not what the file held.
    TemplateFile read = readTemplateFile(templateFile);
    QString problem = read.problem;
    XmlNode root = read.root;
    if (problem.isEmpty() && !root)
        XmlNode::create(&problem);  // says why the XML component is not there
    if (!read.loaded && problem.isEmpty())
        problem = QStringLiteral("The template \"%1\" could not be read.").arg(templateFile);
    if (problem.isEmpty())
        problem = missingTemplateElement(root, templateFile, false);
    if (problem.isEmpty()) {
        // The editor saves at most kMaxColumnRows columns: one beyond them could
        // be shown but never written back.
        const XmlNode print = root.childWithTag(QStringLiteral("Print"));
        // columnRow gives 0 for an Index it does not accept, so a column at 250 does not raise
        // last and is merely left out of the grid. One at an accepted row above kMaxColumnRows
        // stops the loading.
        int last = 0;
        for (int k = 0; k < print.countWithTag(QStringLiteral("Column")); ++k)
            last = std::max(last, columnRow(print.nthChildWithTag(QStringLiteral("Column"), k)));
        if (last > kMaxColumnRows)
            problem = QStringLiteral("The template \"%1\" has a log column at place %2; the editor holds at most %3.")
                          .arg(templateFile)
                          .arg(last)
                          .arg(kMaxColumnRows);
    }
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    tree = root;
    const XmlNode global = root.childWithTag(QStringLiteral("Global"));
    const XmlNode print = root.childWithTag(QStringLiteral("Print"));
    const XmlNode key = root.childWithTag(QStringLiteral("Key"));
    readPage(global, f);
    readSwitches(global, f);
    readDecorations(global, f);
    readColumns(print, f, grid);
    readFooterFigureSheet(global, f);
    readKey(key, f, grid, values);
    // Must follow readKey, which may just have replaced these entries. A material that the legend
    // does not name keeps the value the TemplateState already had.
    for (size_t i = 0; i < 3; ++i) {
        f.material[i] = values.soilClasses[21 + i];
        f.materialDescription[i] = values.userMaterialDescriptions[i];
    }
    readUnitsAndSwitches(global, f, values);
    // Comes last because the text is worked out from the grid, whose rows and widths must be
    // complete.
    f.widthRemaining = widthRemainingText(grid);
    return true;
}

} // namespace stratik
