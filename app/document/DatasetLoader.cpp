#include "document/DatasetLoader.h"

#include "core/DocumentFile.h"
#include "core/ProgramState.h"
#include "core/Strings.h"
#include "core/XmlNode.h"
#include "document/frmDocument.h"
#include "render/WellLabels.h"

#include <grid/QV_Grid.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>

#include <array>
#include <cmath>

namespace stratik {
namespace {

// The number at the start of the trimmed text, rounded half to even; nullopt
// when it does not fit 16 bits.
std::optional<int> leadingInteger(const QString& text)
{
    auto v = text::toInt16(leadingNumber(text));
    return v ? std::optional<int>(*v) : std::nullopt;
}

// The whole text as a number, rounded; empty or non-numeric texts are refused.
std::optional<int> wholeInteger(const QString& text)
{
    auto number = text::parseNumber(text.toStdString());
    if (!number)
        return std::nullopt;
    auto v = text::toInt16(*number);
    return v ? std::optional<int>(*v) : std::nullopt;
}

// How a log reaches the window. All: the window was emptied (cleardata) and every
// value read is written. Changed: the window holds the log that was just written
// from it, not emptied; each control is brought to what All would show, and
// only the controls that show something else are touched. A step that cannot be
// taken that way refuses (false), and the caller shows the log with All.
enum class Fill { All, Changed };

// Where a box's cursor stands once its log is shown: the header's values show their
// beginning (a long one does not fit its box); other boxes end as setText leaves them.
enum class Caret { End, Start };

// A box left as it is ends as setText, then the caret, would leave it: not edited,
// nothing selected. Its cursor moves only when it is elsewhere, as each move is
// announced (to accessibility among others).
void untouched(QLineEdit* box, Caret caret = Caret::End)
{
    if (!box)
        return;
    const int at = caret == Caret::Start ? 0 : int(box->text().size());
    if (box->hasSelectedText() || box->cursorPosition() != at)
        box->setCursorPosition(at);
    box->setModified(false);
}

void putText(QLineEdit* box, const QString& text, Fill fill, Caret caret = Caret::End)
{
    if (fill == Fill::All || box->text() != text)
        box->setText(text);
    else
        untouched(box, caret);
}

void putEditText(QComboBox* combo, const QString& text, Fill fill, Caret caret)
{
    if (fill == Fill::All || combo->currentText() != text)
        combo->setEditText(text);
    else
        untouched(combo->lineEdit(), caret);
}

// setComboText, after cleardata set the combo to clearedIndex (-1: it does not).
void putComboText(QComboBox* combo, const QString& text, Fill fill, int clearedIndex = -1)
{
    if (fill == Fill::Changed) {
        const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        const int index = found >= 0 ? found : clearedIndex >= 0 ? clearedIndex : combo->currentIndex();
        if (combo->currentIndex() == index && combo->currentText() == text) {
            untouched(combo->lineEdit());
            return;
        }
        if (clearedIndex >= 0)
            combo->setCurrentIndex(clearedIndex);
    }
    frmDocument::setComboText(combo, text);
}

// A check box value read; false when it is refused where the window holds a value
// cleardata would have reset.
bool putCheck(QCheckBox* box, std::optional<int> value, Fill fill)
{
    if (value && *value >= 0 && *value <= 2) {
        frmDocument::setCheckValue(box, *value);
        return true;
    }
    return fill == Fill::All;
}

// The text of each cell the rows fill: row j (0-based), column k + 1.
QList<QStringList> rowTexts(const QList<XmlNode>& rows, const QStringList& names)
{
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const XmlNode& row : rows) {
        QStringList cells;
        cells.reserve(names.size());
        for (const QString& name : names)
            cells << row.attr(name);
        texts << cells;
    }
    return texts;
}

// Puts texts into the cells from (firstRow, 1) of grid as one block: the grid then
// announces one change, not one per cell (which was most of the cost of showing a
// log). A row with fewer texts than columns is empty beyond them. False, with
// nothing written, when the block cannot be built or would need more columns than
// the grid has.
bool putBlock(QV_Grid* grid, int firstRow, const QList<QStringList>& texts, int columns)
{
    if (texts.isEmpty())
        return true;
    if (columns >= grid->Cols())
        return false;
    SAFEARRAYBOUND bounds[2] = {{ULONG(texts.size()), 0}, {ULONG(columns), 0}};
    VARIANT block;
    VariantInit(&block);
    block.vt = VT_ARRAY | VT_BSTR;
    block.parray = SafeArrayCreate(VT_BSTR, 2, bounds);
    bool filled = block.parray != nullptr;
    for (LONG j = 0; j < LONG(texts.size()) && filled; ++j)
        for (LONG k = 0; k < LONG(texts[j].size()) && k < columns && filled; ++k) {
            const QString& text = texts[j][k];
            LONG index[2] = {j, k};
            void* cell = nullptr;
            filled = SafeArrayPtrOfIndex(block.parray, index, &cell) == S_OK;
            // An empty text stays the null string the block starts with.
            if (filled && !text.isEmpty()) {
                BSTR copy = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
                *static_cast<BSTR*>(cell) = copy;
                filled = copy != nullptr;
            }
        }
    filled = filled && grid->setmatrix(block, firstRow, 1);
    VariantClear(&block);
    return filled;
}

// Where a grid's rows come from: the children tagged tag of a section, their
// attributes names in the grid's columns from 1. The grid has baseRows rows when
// emptied and grows when the rows do not fit; an emptied grid whose first cell
// holds emptyFirst keeps it when no row is read. A verbatim grid is written cell
// for cell, each row that holds any text, in order (the well grids are not:
// their depths are formatted and incomplete rows left out).
struct GridRows {
    QV_Grid* grid;
    QString tag;
    QStringList names;
    int baseRows;
    bool verbatim = false;
    QString emptyFirst = {};
};

// True when the grid shows n rows written verbatim, nothing below them, and has
// the rows the loader gives it: loading them again would change nothing. (With
// no row written the emptied grid's first cell is not what the grid shows.)
bool showsWritten(const GridRows& g, int n, int rows)
{
    if (!g.verbatim || g.grid->Rows() != rows || (n == 0 && !g.emptyFirst.isEmpty()))
        return false;
    for (int row = 1; row < rows; ++row) {
        bool empty = true;
        for (int col = 1; col <= g.names.size() && empty; ++col)
            empty = g.grid->TextMatrix(row, col).isEmpty();
        if (empty != (row > n))
            return false;
    }
    return true;
}

bool fillRows(const GridRows& g, const XmlNode& section, Fill fill)
{
    QV_Grid* grid = g.grid;
    const int n = section ? section.countWithTag(g.tag) : 0;
    const int rows = std::max(g.baseRows, n + 1);
    // Cells beyond the named columns would be emptied by cleardata.
    if (fill == Fill::Changed && (grid->Cols() != g.names.size() + 1))
        return false;
    if (fill == Fill::Changed && showsWritten(g, n, rows))
        return true;
    const QList<QStringList> texts = rowTexts(n ? section.childrenWithTag(g.tag) : QList<XmlNode>(), g.names);
    if (rows != grid->Rows())
        grid->Rows(rows);
    if (fill == Fill::All) {
        if (n == 0 || g.names.isEmpty() || putBlock(grid, 1, texts, int(g.names.size())))
            return true;
        for (int j = 1; j <= n; ++j)
            for (int k = 0; k < g.names.size(); ++k)
                grid->TextMatrix(j, k + 1, texts[j - 1][k]);
        return true;
    }
    auto wanted = [&](int row, int col) {
        if (row <= texts.size())
            return texts[row - 1][col - 1];
        return row == 1 && col == 1 ? g.emptyFirst : QString();
    };
    int first = 0, last = 0;
    for (int row = 1; row < rows; ++row)
        for (int col = 1; col <= g.names.size(); ++col)
            if (grid->TextMatrix(row, col) != wanted(row, col)) {
                first = first ? first : row;
                last = row;
                break;
            }
    if (!first)
        return true;
    QList<QStringList> block;
    for (int row = first; row <= last; ++row) {
        QStringList cells;
        for (int col = 1; col <= g.names.size(); ++col)
            cells << wanted(row, col);
        block << cells;
    }
    return putBlock(grid, first, block, int(g.names.size()));
}

QSet<QString>& reportedTemplates()
{
    static QSet<QString> reported;
    return reported;
}

// Selects the template the log names, which the window uses and its file keeps.
// A name that is not installed (or none) selects the first template listed, the
// same every time, while the file keeps its own name until the user chooses a
// template; an unknown name is reported once per run, when a log is shown afresh
// (not when the window shows again what it has just written).
void selectTemplate(frmDocument& doc, const QString& name, Fill fill)
{
    doc.setFileTemplate(name);
    if (!mainForm)
        return;
    constexpr int kFirstTemplate = 4;  // after the three roots
    const QStringList nodes = mainForm->templateNodeTexts();
    const int found = name.isEmpty() ? -1 : int(nodes.lastIndexOf(name));
    if (found >= 0) {
        mainForm->selectTemplateNode(found + 1);
        doc.setTemplateName(name);
        return;
    }
    const QString first = nodes.size() >= kFirstTemplate ? nodes[kFirstTemplate - 1] : QString();
    if (!first.isEmpty()) {
        mainForm->selectTemplateNode(kFirstTemplate);
        doc.setTemplateName(first);
    }
    if (fill == Fill::Changed || name.trimmed().isEmpty() || reportedTemplates().contains(name))
        return;
    reportedTemplates().insert(name);
    ui::messageBox(QStringLiteral("The template \"") + name + QStringLiteral("\" of this log is not installed. ") +
                       (first.isEmpty() ? QStringLiteral("No template is installed to show it with.")
                                        : QStringLiteral("The log is shown and printed with \"") + first +
                                              QStringLiteral("\", the first template listed; its file keeps the "
                                                             "name \"") +
                                              name + QStringLiteral("\" until another template is chosen.")),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Template"));
}

bool readDataset(frmDocument& doc, const XmlNode& dataset, Fill fill)
{
    // What Changed cannot bring back to the emptied state is taken with All.
    XmlNode unitsNode = dataset.childWithTag("Units");
    XmlNode figure = dataset.childWithTag("Figure");
    XmlNode coords = dataset.childWithTag("Coords");
    XmlNode checks = dataset.childWithTag("HeaderChecks");
    XmlNode well = dataset.childWithTag("Well_Completion");
    XmlNode pipes[2] = {well.childWithTag("Pipe1"), well.childWithTag("Pipe2")};
    if (fill == Fill::Changed && !(unitsNode && figure && coords && checks && well && pipes[0] && pipes[1]))
        return false;

    // The header inputs: the label, then the rows in order (a later row wins), and
    // an emptied input where there is none.
    std::array<QString, 19> header;
    if (dataset)
        header[4] = dataset.attr("Label");
    for (const XmlNode& data : dataset.childWithTag("Header").childrenWithTag("Data")) {
        const std::optional<int> index = leadingInteger(data.attr("Index"));
        if (index && *index >= 1 && *index <= 18)
            header[*index] = data.attr("Value");
    }
    header[18].replace(QStringLiteral("30\" drop"), QStringLiteral("30 in drop"));

    const QString fontSize = dataset.attr("FontSizeOverride");
    putComboText(doc.cmbFontDefault(), fontSize.trimmed().isEmpty() ? QStringLiteral("Default") : fontSize, fill, 0);
    selectTemplate(doc, dataset.childWithTag("Template").attr("Name"), fill);

    putComboText(doc.comboInput(), unitsNode ? unitsNode.attr("Input") : QStringLiteral("ft/in"), fill);
    doc.comboInput_Change();
    putComboText(doc.comboOutput(), unitsNode ? unitsNode.attr("Output") : QStringLiteral("ft/in"), fill);

    if (figure) {
        putText(doc.textFigure(), figure.attr("Number"), fill, Caret::Start);
        putText(doc.txtFigureDate(), figure.attr("Date"), fill, Caret::Start);
    }
    if (coords) {
        putText(doc.txtXCoord(), coords.attr("X"), fill, Caret::Start);
        putText(doc.txtYCoord(), coords.attr("Y"), fill, Caret::Start);
    }
    for (int i = 1; i <= 18; ++i)
        if (fill == Fill::Changed || !header[i].isEmpty() || i == 4 || i == 18)
            putEditText(doc.inputvalue(i), header[i], fill, Caret::Start);
    if (checks) {
        const XmlNode sampler = checks.childWithTag("Sampler"), depth = checks.childWithTag("Depth");
        if ((sampler && !putCheck(doc.checkSampling(), leadingInteger(sampler.attr("Auto")), fill)) ||
            (depth && !putCheck(doc.checkDepth(), leadingInteger(depth.attr("Auto")), fill)) ||
            (fill == Fill::Changed && !(sampler && depth)))
            return false;
    }

    // A value longer than its box shows its beginning, not its end.
    for (int i = 1; i <= 18; ++i)
        doc.inputvalue(i)->lineEdit()->setCursorPosition(0);
    for (QLineEdit* box : {doc.textFigure(), doc.txtFigureDate(), doc.txtXCoord(), doc.txtYCoord()})
        box->setCursorPosition(0);

    const GridRows records[] = {
        {doc.QV_Grid1(), "Data", kLayerColumns, frmDocument::kLayerRows, true, frmDocument::kFirstLayerTop},
        {doc.QV_Grid2(), "Data", kSampleColumns, frmDocument::kSampleRows, true},
        {doc.QV_Grid3(), "Data", kImageColumns, frmDocument::kImageRows, true}};
    const char* const sections[] = {"Soil_Layers", "Samples", "Images"};
    for (int k = 0; k < 3; ++k)
        if (!fillRows(records[k], dataset.childWithTag(sections[k]), fill))
            return false;

    if (!well)
        return true;
    putText(doc.txtCasing(0), well.attr("txtCasing0"), fill);
    putText(doc.txtCasing(1), well.attr("txtCasing1"), fill);
    putText(doc.txtStickup(0), well.attr("txtStickup"), fill);
    putText(doc.txtStickup(1), well.attr("txtStickup2"), fill);
    if (!putCheck(doc.chkDoubleCasing(), wholeInteger(well.attr("chkDoubleCasing")), fill))
        return false;
    putText(doc.txtStickupProtector(), well.attr("txtStickupProtector"), fill);
    // The offset box remembers its last whole number, which cleardata forgets.
    const QString offset = well.attr("OffsetDepth");
    if (fill == Fill::Changed && !isIntegerOffset(offset))
        doc.txtOffsetDepth()->clear();
    putText(doc.txtOffsetDepth(), offset, fill);
    for (int p = 0; p <= 1; ++p) {
        const XmlNode& pipe = pipes[p];
        if (!pipe)
            continue;
        if (!putCheck(doc.checkPipe(p), wholeInteger(pipe.attr("Enabled")), fill))
            return false;
        putText(doc.txtDepth(p), pipe.attr("Depth"), fill);
        if (!putCheck(doc.checkWellBox(), wholeInteger(pipe.attr("WellBox")), fill) ||
            !putCheck(doc.checkEndCap(p), wholeInteger(pipe.attr("EndCap")), fill) ||
            !fillRows({doc.qv_gridPipe(p), "SlottedSections", {"Top", "Bottom"}, frmDocument::kPipeRows}, pipe, fill))
            return false;
    }
    return fillRows({doc.QV_GridBackfill(), "Backfill", {"Top", "Bottom", "Backfill"}, frmDocument::kWellRows}, well,
                    fill) &&
           fillRows({doc.QV_GridLabels(), "Labels", {"Depth", "PointsTo", "Label", "FontSizeOverride"},
                     frmDocument::kWellRows},
                    well, fill);
}

} // namespace

void loadxml(frmDocument& doc, const DocumentFile& file, int index)
{
    readDataset(doc, file.dataset(std::max(index, 0)), Fill::All);
    if (mainForm)
        mainForm->listLogs(file.path(), file.labels());
}

bool loadxml(frmDocument& doc, const QString& file, int index, QString* error)
{
    DocumentFile document;
    if (!document.open(file, error))
        return false;
    loadxml(doc, document, index);
    return true;
}

namespace {

// Shows dataset index of file in activeDocument: emptied and filled, or with
// Fill::Changed only what differs (the whole way when that refuses).
void showDataset(const DocumentFile& file, int index, Fill fill)
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return;
    // A running spell check ends with the log it checks.
    if (doc->spellChecking())
        fill = Fill::All;
    if (doc->boundFile() == file.path())
        doc->setBoundStamp(file.stamp());
    if (fill == Fill::All || !readDataset(*doc, file.dataset(std::max(index, 0)), Fill::Changed)) {
        doc->cleardata();
        readDataset(*doc, file.dataset(std::max(index, 0)), Fill::All);
    }
    // The titles name the units of the log read, not those of the log before it.
    // A log shown again after its save is re-templated next, which fits the image
    // columns its own way: a fit here would only be undone, at a cost every save.
    doc->titleRecordGrids(fill == Fill::All);
    if (mainForm)
        mainForm->listLogs(file.path(), file.labels());
    for (QV_Grid* grid : {doc->QV_Grid1(), doc->QV_Grid2()})
        if (grid->Rows() == 1)
            grid->Rows(2);
    if (doc->isVisible())
        doc->inputvalue(4)->setFocus();
}

} // namespace

void loadDataset(const DocumentFile& file, int index) { showDataset(file, index, Fill::All); }

void refreshDataset(const DocumentFile& file, int index) { showDataset(file, index, Fill::Changed); }

bool loadDataset(const QString& file, std::optional<int> index)
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return false;
    DocumentFile document;
    QString why;
    if (!document.open(file, &why)) {
        // A window left bound to a file it could not read would overwrite it with one log.
        doc->unbind();
        ui::messageBox(fileMessage(QStringLiteral("Could not open"), file, why), ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("Open"));
        return false;
    }
    loadDataset(document, index.value_or(0));
    return true;
}

void resetTemplateWarnings() { reportedTemplates().clear(); }

bool loadDatasetForDelete(const QString& file, int index)
{
    DocumentFile document;
    QString why;
    XmlNode dataset;
    platform::file::FileLock lock;
    if (!lockDocument(lock, file, &why) || !document.open(file, &why))
        dataset = XmlNode();
    else if (!(dataset = document.dataset(index)))
        why = QStringLiteral("it has no log at that position");
    if (!dataset || !dataset.removeFromTree() || !document.save(&why)) {
        document.discard();
        lock.unlock();
        if (why.isEmpty())
            why = QStringLiteral("the log could not be taken out of the document");
        ui::messageBox(fileMessage(QStringLiteral("The log could not be deleted from"), file, why), ui::Buttons::Ok,
                       ui::Icon::Critical, QStringLiteral("Log Delete"));
        return false;
    }
    lock.unlock();
    loadDataset(document, 0);
    if (mainForm && mainForm->logNodeCount() > 0)
        mainForm->selectLogNode(1);
    if (mainForm)
        mainForm->applySelectedTemplate();
    return true;
}

} // namespace stratik
