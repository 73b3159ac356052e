/*
 * Turns the log of a document window into a "Dataset" XML element and puts it into a document
 * file, in place of an existing dataset or after the last. savexml passes the active window to the
 * overload taking a path, which opens or creates the file and calls the one taking a DocumentFile;
 * there the dataset is built apart, swapped into the tree and saved. The window remembers the rows
 * last written, so unchanged record sections can be moved over instead of rebuilt. Building also
 * touches the window: certain empty boxes receive a space.
 */
#include "document/DocumentWriter.h"

#include "core/DocumentFile.h"
#include "core/ProgramState.h"
#include "core/Strings.h"
#include "core/modErrorHandler.h"
#include "core/XmlNode.h"
#include "document/frmDocument.h"
#include "version.h"

#include <grid/QV_Grid.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

#include <array>
#include <tuple>

namespace stratik {
namespace {

const QString kSpace = QStringLiteral(" ");

// A text box that the format never leaves empty gets a single space.
QString spaced(QLineEdit* box)
{
    // The space goes into the box itself, so the window shows what the file holds.
    if (box->text().isEmpty())
        box->setText(kSpace);
    return box->text();
}

QString spaced(QComboBox* combo)
{
    if (combo->currentText().isEmpty())
        frmDocument::setComboText(combo, kSpace);
    return combo->currentText();
}

// A depth cell as stored: its leading number in the program's number format.
QString cellNumber(const QString& cell) { return numberText(text::val(cell.toStdString())); }

// For grid cells: unlike spaced, it changes only what is written and leaves the cell empty.
QString orSpace(const QString& text) { return text.isEmpty() ? kSpace : text; }

// Builds one element after another; the first refusal ends the build.
class Builder {
public:
    // An empty error_ means no refusal so far; fail sets a text that is never empty, so the two
    // cannot be confused.
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // After a refusal this adds nothing and returns an empty node. Callers can therefore go on
    // without a check at each step, as attr and move also do nothing from then on.
    XmlNode child(XmlNode& parent, const QString& tag)
    {
        if (!ok())
            return {};
        XmlNode node = parent.newChild(tag);
        // The new node is empty here, so the parent is the one asked for the reason.
        if (!node)
            fail(parent, "could not add the element " + tag);
        return node;
    }
    void attr(XmlNode& node, const QString& name, const QString& value)
    {
        if (ok() && !node.addAttribute(name, value))
            fail(node, "could not add the attribute " + name);
    }
    // Moves child, with what it holds, to the end of parent's children.
    void move(XmlNode& parent, const XmlNode& child, const QString& tag)
    {
        if (ok() && !parent.addChildTree(child))
            fail(parent, "could not move the element " + tag);
    }

private:
    // Called only while ok() still held, so the first refusal is the one kept.
    void fail(const XmlNode& node, const QString& what)
    {
        const QString detail = node.errorText();
        error_ = "The XML component " + what + (detail.isEmpty() ? QString() : ": " + detail) + ".";
    }
    QString error_;
};

// The rows of a record grid that hold any text, as written: the texts of the
// first columns.size() columns.
QList<QStringList> rowsToWrite(QV_Grid* grid, qsizetype columns)
{
    QList<QStringList> rows;
    const int cols = grid->Cols();
    for (int row = 1; row < grid->Rows(); ++row) {
        bool empty = true;
        // Looks at all columns from 1 on, not just those written: a row whose only text lies
        // beyond the written columns is still kept. Text in column 0 alone does not keep a row.
        for (int col = 1; col < cols && empty; ++col)
            empty = grid->TextMatrix(row, col).isEmpty();
        if (empty)
            continue;
        QStringList cells;
        cells.reserve(columns);
        // Name k of a column list belongs to grid column k + 1, as column 0 is not stored.
        for (int k = 0; k < columns; ++k)
            cells << grid->TextMatrix(row, k + 1);
        rows << cells;
    }
    return rows;
}

// Writes rows under the given names.
void writeRows(Builder& b, XmlNode& parent, const QString& tag, const QList<QStringList>& rows, const QStringList& names)
{
    // The section is added even when there are no rows, so the dataset has the element either way.
    XmlNode section = b.child(parent, tag);
    for (const QStringList& cells : rows) {
        if (!b.ok())
            return;
        XmlNode data = b.child(section, QStringLiteral("Data"));
        // cells[k] is in range because rowsToWrite was given names.size() as its number of
        // columns; keep the two in step.
        for (int k = 0; k < names.size(); ++k)
            b.attr(data, names[k], cells[k]);
    }
}

QString checkText(const QCheckBox* box) { return QString::number(frmDocument::checkValue(box)); }

// Builds the log's dataset. written is the dataset the window's last save wrote,
// when the tree still holds it: a record grid whose rows are still those written
// has its section moved from there instead of built again.
void buildDataset(Builder& b, frmDocument& doc, XmlNode& dataset, const XmlNode& written,
                  std::array<QList<QStringList>, 3>& rows)
{
    // Input 4 doubles as the dataset's label. Its space is set before the header loop below reads
    // it, so an empty name is stored there as a space and not skipped.
    QComboBox* logName = doc.inputvalue(4);
    if (logName->currentText().isEmpty())
        logName->setEditText(kSpace);
    b.attr(dataset, "Label", logName->currentText());
    b.attr(dataset, "FontSizeOverride", doc.cmbFontDefault()->currentText());

    // The main form's current template is used only when the file named none, the window has no
    // template name and a main form exists.
    XmlNode templ = b.child(dataset, "Template");
    // The template the file names stays until the user chooses another.
    b.attr(templ, "Name",
           doc.fileTemplate() || !doc.templateName().isEmpty() || !mainForm ? doc.templateToWrite()
                                                                            : mainForm->currentTemplateName());

    XmlNode unitsNode = b.child(dataset, "Units");
    const QString input = spaced(doc.comboInput());
    const QString output = spaced(doc.comboOutput());
    b.attr(unitsNode, "Input", input);
    b.attr(unitsNode, "Output", output);

    XmlNode figure = b.child(dataset, "Figure");
    b.attr(figure, "Number", spaced(doc.textFigure()));
    b.attr(figure, "Date", spaced(doc.txtFigureDate()));

    XmlNode coords = b.child(dataset, "Coords");
    const QString x = spaced(doc.txtXCoord());
    const QString y = spaced(doc.txtYCoord());
    b.attr(coords, "X", x);
    b.attr(coords, "Y", y);

    XmlNode header = b.child(dataset, "Header");
    // Empty inputs are left out, so Index and not the element's position tells which input a value
    // belongs to: with only 4 and 7 filled there are two Data elements, with Index 4 and 7.
    for (int i = 1; i <= 18; ++i) {
        const QString value = doc.inputvalue(i)->currentText();
        if (value.isEmpty())
            continue;
        XmlNode data = b.child(header, "Data");
        b.attr(data, "Index", QString::number(i));
        b.attr(data, "Value", value);
    }

    XmlNode checks = b.child(dataset, "HeaderChecks");
    XmlNode sampler = b.child(checks, "Sampler");
    b.attr(sampler, "Auto", checkText(doc.checkSampling()));
    XmlNode depth = b.child(checks, "Depth");
    b.attr(depth, "Auto", checkText(doc.checkDepth()));

    // The order here must match rows and the window's writtenRows, which are both addressed by the
    // same k.
    const std::tuple<const char*, QV_Grid*, const QStringList&> records[] = {
        {"Soil_Layers", doc.QV_Grid1(), kLayerColumns},
        {"Samples", doc.QV_Grid2(), kSampleColumns},
        {"Images", doc.QV_Grid3(), kImageColumns}};
    for (size_t k = 0; k < rows.size(); ++k) {
        const auto& [tag, grid, names] = records[k];
        QList<QStringList> now = rowsToWrite(grid, names.size());
        // Reuse needs the old dataset and rows equal cell by cell; if the old dataset lacks the
        // section, the empty node leads to building it.
        const XmlNode section = written && now == doc.writtenRows().rows[k] ? written.childWithTag(tag) : XmlNode();
        if (section)
            b.move(dataset, section, tag);
        else
            writeRows(b, dataset, tag, now, names);
        // Kept for a moved section as well as for a built one, so that the next save can compare
        // all three grids.
        rows[k] = std::move(now);
    }

    XmlNode well = b.child(dataset, "Well_Completion");
    // The stored names do not count alike: the casing boxes are 0 and 1, while the second stickup
    // box is txtStickup2.
    const std::pair<const char*, QLineEdit*> texts[] = {
        {"txtCasing0", doc.txtCasing(0)},   {"txtCasing1", doc.txtCasing(1)},
        {"txtStickup", doc.txtStickup(0)},  {"txtStickup2", doc.txtStickup(1)},
        {"txtStickupProtector", doc.txtStickupProtector()}, {"OffsetDepth", doc.txtOffsetDepth()}};
    for (const auto& [name, box] : texts)
        spaced(box);
    for (const auto& [name, box] : texts)
        b.attr(well, name, box->text());
    b.attr(well, "chkDoubleCasing", checkText(doc.chkDoubleCasing()));

    for (int p = 0; p <= 1; ++p) {
        // Pipes count from 0 in the window and from 1 in the file: p = 0 gives Pipe1.
        XmlNode pipe = b.child(well, "Pipe" + QString::number(p + 1));
        b.attr(pipe, "Enabled", checkText(doc.checkPipe(p)));
        b.attr(pipe, "Depth", spaced(doc.txtDepth(p)));
        // The window has one well box check, which is written into both pipes.
        b.attr(pipe, "WellBox", checkText(doc.checkWellBox()));
        b.attr(pipe, "EndCap", checkText(doc.checkEndCap(p)));
        QV_Grid* grid = doc.qv_gridPipe(p);
        for (int row = 1; b.ok() && row < grid->Rows(); ++row) {
            const QString topCell = grid->TextMatrix(row, 1), bottomCell = grid->TextMatrix(row, 2);
            const double top = text::val(topCell.toStdString()), bottom = text::val(bottomCell.toStdString());
            // Only a real interval starting at or below zero depth is stored: 5 to 10 is written,
            // while 10 to 10, 10 to 5 and -1 to 5 are skipped. Stated as a negation, it also skips
            // a value that is not a number.
            if (!(bottom > top && top >= 0))
                continue;
            XmlNode slot = b.child(pipe, "SlottedSections");
            b.attr(slot, "Top", cellNumber(topCell));
            b.attr(slot, "Bottom", cellNumber(bottomCell));
        }
    }

    QV_Grid* backfill = doc.QV_GridBackfill();
    for (int row = 1; b.ok() && row < backfill->Rows(); ++row) {
        const QString topCell = backfill->TextMatrix(row, 1), bottomCell = backfill->TextMatrix(row, 2);
        const QString material = backfill->TextMatrix(row, 3);
        const double top = text::val(topCell.toStdString()), bottom = text::val(bottomCell.toStdString());
        // The same interval rule as for the slots, and a material is required too.
        if (!(bottom > top && top >= 0 && !material.isEmpty()))
            continue;
        XmlNode fill = b.child(well, "Backfill");
        b.attr(fill, "Top", cellNumber(topCell));
        b.attr(fill, "Bottom", cellNumber(bottomCell));
        b.attr(fill, "Backfill", material);
    }

    QV_Grid* labels = doc.QV_GridLabels();
    for (int row = 1; b.ok() && row < labels->Rows(); ++row) {
        const QString depthCell = labels->TextMatrix(row, 1);
        const QString points = labels->TextMatrix(row, 2), label = labels->TextMatrix(row, 3);
        // The depth is tested as text because 0 is a valid depth: "0" with a label is written, a
        // blank depth is not. Either the points or the label may be missing and is then stored as
        // a space.
        if (depthCell.trimmed().isEmpty() || (points.isEmpty() && label.isEmpty()))
            continue;
        XmlNode node = b.child(well, "Labels");
        b.attr(node, "Depth", cellNumber(depthCell));
        b.attr(node, "PointsTo", orSpace(points));
        b.attr(node, "Label", orSpace(label));
        b.attr(node, "FontSizeOverride", orSpace(labels->TextMatrix(row, 4)));
    }
}

} // namespace

// Until the swap the new dataset is apart from the file's tree, except that sections may be moved
// out of the old one. That is why a failed build or swap discards the tree: it may already lack a
// section.
bool writeDocument(frmDocument& doc, DocumentFile& file, std::optional<int> index, QString* error)
{
    auto failed = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Checked first, before the build puts spaces into the window's boxes.
    if (isReadOnlyFile(file.path()))
        return failed(QStringLiteral("the file is read-only"));

    QString createError;
    XmlNode dataset = XmlNode::create(&createError);
    if (!dataset)
        return failed(QStringLiteral("the XML component is not available (") + createError + u')');
    const int count = file.count();
    // With 3 datasets, index 1 replaces the second, while index 3, -1 or none appends at position
    // 3.
    const bool replace = index && *index >= 0 && *index < count;
    const int position = replace ? *index : count;
    frmDocument::WrittenRows& written = doc.writtenRows();
    // Rows may be reused only from the very tree and position they were written to. A tree of 0 is
    // excluded because written.tree is 0 when nothing is remembered.
    const bool stillWritten = replace && file.tree() != 0 && written.tree == file.tree() && written.position == position;
    // Cleared before the build can move sections away, so after any failure below the next save
    // builds every section anew.
    written.tree = 0;
    std::array<QList<QStringList>, 3> rows;
    Builder b;
    if (dataset.setTag(QStringLiteral("Dataset")))
        buildDataset(b, doc, dataset, stillWritten ? file.dataset(position) : XmlNode(), rows);
    // The tag test also catches a refused setTag, after which nothing was built and b holds no
    // error; the reason is then taken from the dataset itself.
    if (!b.ok() || dataset.tag() != QStringLiteral("Dataset")) {
        logComponentError(QStringLiteral("Stratik.DocumentWriter.savexml"), b.ok() ? dataset.errorText() : b.error());
        // A section may have left the file's tree already.
        file.discard();
        return failed(QStringLiteral("the log could not be put together for writing"));
    }

    // An appended log first gets an empty Dataset under the root, so that both cases end in the
    // same swap.
    XmlNode target = replace ? file.dataset(*index) : file.root().newChild(QStringLiteral("Dataset"));
    if (!target || !target.swapTree(dataset)) {
        logComponentError(QStringLiteral("Stratik.DocumentWriter.savexml"), file.root().errorText());
        file.discard();
        return failed(QStringLiteral("the log could not be put into the document"));
    }
    // On failure the window keeps its old tag and its remembered rows stay cleared.
    if (!file.save(error))
        return false;
    written = {file.tree(), position, std::move(rows)};
    // The tag counts from 1: the log at position 0 gets "1".
    doc.setTag(QString::number(position + 1));
    return true;
}

bool writeDocument(frmDocument& doc, const QString& file, std::optional<int> index, QString* error)
{
    DocumentFile document;
    // A file that is not a document is never replaced by one holding this log only.
    const bool ready = QFileInfo::exists(file) ? document.open(file, error) : document.create(file, error);
    // If the file could not be opened or created, nothing is written and *error already holds the
    // reason.
    return ready && writeDocument(doc, document, index, error);
}

bool savexml(const QString& file, std::optional<int> index)
{
    // Without an active window there is nothing to save, and no message is shown.
    if (!activeDocument)
        return false;
    QString error;
    if (writeDocument(*activeDocument, file, index, &error))
        return true;
    ui::messageBox(fileMessage(QStringLiteral("The log could not be saved to"), file, error), ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("Save"));
    return false;
}

} // namespace stratik
