#include "document/DatasetLoader.h"

#include "core/DocumentFile.h"
#include "core/ProgramState.h"
#include "core/Strings.h"
#include "core/XmlNode.h"
#include "document/frmDocument.h"

#include <grid/QV_Grid.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>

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

void setCheck(QCheckBox* box, std::optional<int> value)
{
    if (value && *value >= 0 && *value <= 2)
        frmDocument::setCheckValue(box, *value);
}

// Puts the attributes names of rows into the cells from (1, 1) of grid as one
// block: the grid then announces one change, not one per cell (which was most
// of the cost of showing a log). False, with nothing written, when the block
// cannot be built or would need more columns than the grid has.
bool fillBlock(QV_Grid* grid, const QList<XmlNode>& rows, const QStringList& names)
{
    if (names.size() >= grid->Cols())
        return false;
    SAFEARRAYBOUND bounds[2] = {{ULONG(rows.size()), 0}, {ULONG(names.size()), 0}};
    VARIANT block;
    VariantInit(&block);
    block.vt = VT_ARRAY | VT_BSTR;
    block.parray = SafeArrayCreate(VT_BSTR, 2, bounds);
    bool filled = block.parray != nullptr;
    for (LONG j = 0; j < LONG(rows.size()) && filled; ++j)
        for (LONG k = 0; k < LONG(names.size()) && filled; ++k) {
            const QString text = rows[j].attr(names[k]);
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
    filled = filled && grid->setmatrix(block, 1, 1);
    VariantClear(&block);
    return filled;
}

// Fills rows 1.. of grid from the children tagged tag of section, growing the
// grid when they do not fit.
void fillRows(QV_Grid* grid, const XmlNode& section, const QString& tag, const QStringList& names, int minRows)
{
    const QList<XmlNode> rows = section ? section.childrenWithTag(tag) : QList<XmlNode>();
    const int n = int(rows.size());
    if (minRows >= 0)
        grid->Rows(std::max(minRows, n + 1));
    else if (n + 1 > grid->Rows())
        grid->Rows(n + 1);
    if (n == 0 || names.isEmpty() || fillBlock(grid, rows, names))
        return;
    for (int j = 1; j <= n; ++j)
        for (int k = 0; k < names.size(); ++k)
            grid->TextMatrix(j, k + 1, rows[j - 1].attr(names[k]));
}

QSet<QString>& reportedTemplates()
{
    static QSet<QString> reported;
    return reported;
}

// Selects the template the log names; an unknown name keeps the current template
// and is reported once per run.
void selectTemplate(const QString& name)
{
    if (!mainForm || name.isEmpty())
        return;
    const QStringList nodes = mainForm->templateNodeTexts();
    const int found = nodes.lastIndexOf(name);
    if (found >= 0) {
        mainForm->selectTemplateNode(found + 1);
        return;
    }
    if (reportedTemplates().contains(name))
        return;
    reportedTemplates().insert(name);
    ui::messageBox(QStringLiteral("The template \"") + name +
                       QStringLiteral("\" of this log is not installed. The log keeps the current template."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Template"));
}

void readDataset(frmDocument& doc, const XmlNode& dataset)
{
    if (dataset)
        doc.inputvalue(4)->setEditText(dataset.attr("Label"));
    const QString fontSize = dataset.attr("FontSizeOverride");
    frmDocument::setComboText(doc.cmbFontDefault(), fontSize.trimmed().isEmpty() ? QStringLiteral("Default") : fontSize);
    selectTemplate(dataset.childWithTag("Template").attr("Name"));

    XmlNode unitsNode = dataset.childWithTag("Units");
    frmDocument::setComboText(doc.comboInput(), unitsNode ? unitsNode.attr("Input") : QStringLiteral("ft/in"));
    doc.comboInput_Change();
    frmDocument::setComboText(doc.comboOutput(), unitsNode ? unitsNode.attr("Output") : QStringLiteral("ft/in"));
    doc.comboOutput_Change();

    if (XmlNode figure = dataset.childWithTag("Figure")) {
        doc.textFigure()->setText(figure.attr("Number"));
        doc.txtFigureDate()->setText(figure.attr("Date"));
    }
    if (XmlNode coords = dataset.childWithTag("Coords")) {
        doc.txtXCoord()->setText(coords.attr("X"));
        doc.txtYCoord()->setText(coords.attr("Y"));
    }
    if (XmlNode header = dataset.childWithTag("Header")) {
        for (const XmlNode& data : header.childrenWithTag("Data")) {
            const std::optional<int> index = leadingInteger(data.attr("Index"));
            if (index && *index >= 1 && *index <= 18)
                doc.inputvalue(*index)->setEditText(data.attr("Value"));
        }
    }
    if (XmlNode checks = dataset.childWithTag("HeaderChecks")) {
        if (XmlNode sampler = checks.childWithTag("Sampler"))
            setCheck(doc.checkSampling(), leadingInteger(sampler.attr("Auto")));
        if (XmlNode depth = checks.childWithTag("Depth"))
            setCheck(doc.checkDepth(), leadingInteger(depth.attr("Auto")));
    }

    QComboBox* hammer = doc.inputvalue(18);
    hammer->setEditText(hammer->currentText().replace(QStringLiteral("30\" drop"), QStringLiteral("30 in drop")));
    // A value longer than its box shows its beginning, not its end.
    for (int i = 1; i <= 18; ++i)
        doc.inputvalue(i)->lineEdit()->setCursorPosition(0);
    for (QLineEdit* box : {doc.textFigure(), doc.txtFigureDate(), doc.txtXCoord(), doc.txtYCoord()})
        box->setCursorPosition(0);

    fillRows(doc.QV_Grid1(), dataset.childWithTag("Soil_Layers"), "Data", kLayerColumns, 50);
    fillRows(doc.QV_Grid2(), dataset.childWithTag("Samples"), "Data", kSampleColumns, 50);
    fillRows(doc.QV_Grid3(), dataset.childWithTag("Images"), "Data", kImageColumns, 2);

    XmlNode well = dataset.childWithTag("Well_Completion");
    if (!well)
        return;
    doc.txtCasing(0)->setText(well.attr("txtCasing0"));
    doc.txtCasing(1)->setText(well.attr("txtCasing1"));
    doc.txtStickup(0)->setText(well.attr("txtStickup"));
    doc.txtStickup(1)->setText(well.attr("txtStickup2"));
    setCheck(doc.chkDoubleCasing(), wholeInteger(well.attr("chkDoubleCasing")));
    doc.txtStickupProtector()->setText(well.attr("txtStickupProtector"));
    doc.txtOffsetDepth()->setText(well.attr("OffsetDepth"));
    for (int p = 0; p <= 1; ++p) {
        XmlNode pipe = well.childWithTag("Pipe" + QString::number(p + 1));
        if (!pipe)
            continue;
        setCheck(doc.checkPipe(p), wholeInteger(pipe.attr("Enabled")));
        doc.txtDepth(p)->setText(pipe.attr("Depth"));
        setCheck(doc.checkWellBox(), wholeInteger(pipe.attr("WellBox")));
        setCheck(doc.checkEndCap(p), wholeInteger(pipe.attr("EndCap")));
        fillRows(doc.qv_gridPipe(p), pipe, "SlottedSections", {"Top", "Bottom"}, -1);
    }
    fillRows(doc.QV_GridBackfill(), well, "Backfill", {"Top", "Bottom", "Backfill"}, -1);
    fillRows(doc.QV_GridLabels(), well, "Labels", {"Depth", "PointsTo", "Label", "FontSizeOverride"}, -1);
}

} // namespace

void loadxml(frmDocument& doc, const DocumentFile& file, int index)
{
    readDataset(doc, file.dataset(std::max(index, 0)));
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

void loadDataset(const DocumentFile& file, int index)
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return;
    doc->cleardata();
    if (doc->boundFile() == file.path())
        doc->setBoundStamp(file.stamp());
    loadxml(*doc, file, index);
    for (QV_Grid* grid : {doc->QV_Grid1(), doc->QV_Grid2()})
        if (grid->Rows() == 1)
            grid->Rows(2);
    if (doc->isVisible())
        doc->inputvalue(4)->setFocus();
}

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
