// The document window's input and output units: applying them, and carrying the
// log's numbers into another input system.
#include "document/DocumentUnits.h"

#include "document/frmDocument.h"

#include "core/Units.h"
#include "render/WellLabels.h"

#include <grid/QV_Grid.h>
#include <ui/Dialogs.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <optional>

namespace stratik {
namespace {

QString systemWords(bool metric)
{
    return metric ? QStringLiteral("meters and centimeters") : QStringLiteral("feet and inches");
}

} // namespace

// Reads both boxes at every call, so the words follow what is shown at once, even while
// appliedInput_ still names the system the numbers are in.
UnitWords DocumentUnits::words() const
{
    return unitWordsFor(document_.comboInput()->currentText(), document_.comboOutput()->currentText());
}

// appliedInput_ is what inputChosen compares a new choice with and what Cancel puts back. Move it
// on only after the numbers have been converted or found to need no conversion.
void DocumentUnits::applyInput() { appliedInput_ = document_.comboInput()->currentText(); }

// inputChosen runs this twice over the same values: first with write false, to learn whether a
// question is needed, then with write true on Yes. Both passes decide alike; the first merely
// stops before it sets a value or touches typedBeforeConversion_.
bool DocumentUnits::convertNumbers(bool toMetric, bool write, QStringList* leftAsTyped)
{
    frmDocument& d = document_;
    bool changes = false;
    // One value: key names its place for the texts remembered, place for the user.
    // A value converted here before goes back to the text typed in the system it
    // returns to; any other is converted, or left as typed when it cannot be for sure.
    using Compute = std::function<QString(const QString&, bool*)>;
    auto convert = [&](const QString& key, const QString& place, const QString& now, const Compute& compute,
                       const std::function<void(const QString&)>& set) {
        // An empty cell or box stays empty and does not count as a change, so an empty log brings
        // up no question.
        if (now.isEmpty())
            return;
        QString result;
        const auto typed = typedBeforeConversion_.find(key);
        // The remembered text serves only while the value is still exactly what the conversion
        // wrote. With an entry of typed "10", converted "3.048", typedMetric false, a change back
        // to feet finds "3.048" and restores "10"; had the user edited the cell to "3.1", that
        // would be computed anew.
        if (typed != typedBeforeConversion_.end() && typed->second.converted == now &&
            typed->second.typedMetric == toMetric) {
            result = typed->second.typed;
        } else {
            bool uncertain = false;
            result = compute(now, &uncertain);
            if (uncertain) {
                // Counts as a change although the text stays, so the user is asked, and told of it
                // after Yes, even when such texts are all the log has.
                changes = true;
                if (leftAsTyped)
                    *leftAsTyped << place + QStringLiteral(": \"") + now + u'"';
                return;
            }
        }
        if (result == now)
            return;
        changes = true;
        if (!write)
            return;
        set(result);
        // The system being left is the one now was written in, hence !toMetric. On the way back
        // the entry turns round: "10" to "3.048" becomes "3.048" to "10", so switching to and fro
        // swaps the same two texts and adds no rounding.
        typedBeforeConversion_[key] = {now, result, !toMetric};
    };
    const auto number = [toMetric](Measure measure, int decimals = kMostConvertedDecimals) -> Compute {
        // The uncertain flag is not handed on, so a value of this kind is never listed in
        // leftAsTyped.
        return [=](const QString& text, bool*) { return convertCell(text, measure, toMetric, decimals); };
    };
    const auto quantities = [toMetric](std::optional<Measure> bare = std::nullopt) -> Compute {
        return [=](const QString& text, bool* uncertain) { return convertQuantities(text, toMetric, bare, uncertain); };
    };

    // Grid columns of numbers of a measure, and columns of texts (no measure) whose
    // quantities carry their own units, with the name a text left as typed is shown by.
    struct Column {
        QV_Grid* grid;
        int col;
        // Without a measure the column goes through quantities, which can report a text as
        // uncertain.
        std::optional<Measure> measure;
        // Needed only for the columns without a measure, as no other column's place reaches the
        // user.
        const char* rowName = "";
    };
    QV_Grid* const layers = d.QV_Grid1();
    QV_Grid* const samples = d.QV_Grid2();
    QV_Grid* const images = d.QV_Grid3();
    QV_Grid* const backfill = d.QV_GridBackfill();
    QV_Grid* const labels = d.QV_GridLabels();
    QV_Grid* const pipe0 = d.qv_gridPipe(0);
    QV_Grid* const pipe1 = d.qv_gridPipe(1);
    const Column columns[] = {
        {layers, 1, Measure::Depth},  {layers, 3, Measure::Depth},   {layers, 6, {}, "Layer"},
        {samples, 1, Measure::Depth}, {samples, 4, Measure::Length}, {samples, 14, {}, "Sample"},
        {samples, 16, Measure::Depth}, {images, 1, Measure::Depth},  {images, 4, Measure::Depth},
        {pipe0, 1, Measure::Depth},   {pipe0, 2, Measure::Depth},    {pipe1, 1, Measure::Depth},
        {pipe1, 2, Measure::Depth},   {backfill, 1, Measure::Depth}, {backfill, 2, Measure::Depth},
        {labels, 1, Measure::Depth},  {labels, 3, {}, "Well label"},
    };
    // Row 0 holds the headings, which also name the column in place, so the data starts at row 1.
    for (const Column& c : columns)
        for (int row = 1; row < c.grid->Rows(); ++row) {
            // The key is a position, not a record: after rows have moved it may belong to another
            // one, which is why convert also compares the cell's text with the converted text.
            const QString key = c.grid->objectName() + u':' + QString::number(row) + u':' + QString::number(c.col);
            // For row 2 of the layers under a heading "Notes" this reads: Layer 2, "Notes".
            const QString place = QStringLiteral("%1 %2, \"%3\"")
                                      .arg(QLatin1String(c.rowName))
                                      .arg(row)
                                      .arg(c.grid->TextMatrix(0, c.col).trimmed());
            convert(key, place, c.grid->TextMatrix(row, c.col), c.measure ? number(*c.measure) : quantities(),
                    [&](const QString& text) { c.grid->TextMatrix(row, c.col, text); });
        }
    for (QLineEdit* box : {d.txtDepth(0), d.txtDepth(1), d.txtCasing(0), d.txtCasing(1), d.txtStickup(0),
                           d.txtStickup(1), d.txtStickupProtector(), d.txtOffsetDepth()}) {
        // The log's shift is a whole number of units.
        convert(box->objectName(), box->objectName(), box->text(),
                number(Measure::Depth, box == d.txtOffsetDepth() ? 0 : kMostConvertedDecimals),
                [box](const QString& text) { box->setText(text); });
    }
    for (int i = 1; i <= 18; ++i) {
        // A total depth or surface elevation typed bare is in the log's depth unit.
        const std::optional<Measure> bare =
            i == kTotalDepth || i == kSurfaceElevation ? std::optional(Measure::Depth) : std::nullopt;
        // The caption beside the input, in quotes, is the place shown to the user for these
        // values.
        QComboBox* input = d.inputvalue(i);
        convert(input->objectName(), u'"' + d.inputlabel(i)->text().trimmed() + u'"', input->currentText(),
                quantities(bare), [input](const QString& text) {
                    input->setEditText(text);
                    // Setting the text leaves the cursor at its end, which would scroll the start
                    // of a long text out of view.
                    input->lineEdit()->setCursorPosition(0);
                });
    }
    return changes;
}

void DocumentUnits::inputChosen()
{
    frmDocument& d = document_;
    const bool toMetric = !isImperial(d.comboInput()->currentText());
    // From feet to meters both sides are true and the conversion goes on; from feet to feet
    // toMetric is false while isImperial is true, and the function ends here without marking the
    // log modified.
    if (toMetric != isImperial(appliedInput_)) {
        // The same system again (perhaps under another spelling): nothing to carry over.
        applyInput();
        d.updatetemplate();
        return;
    }
    // A trial run that writes nothing: if no value would change there is nothing to ask, and the
    // new system is simply applied.
    if (convertNumbers(toMetric, false)) {
        ui::MessageRequest ask;
        ask.text = QStringLiteral("The numbers of this log were entered in ") + systemWords(!toMetric) +
                   QStringLiteral(". Convert them to ") + systemWords(toMetric) +
                   QStringLiteral("?\n\nYes: convert every depth, length and weight, and the unit written "
                                  "beside each number in the texts.\nNo: keep the numbers as they are: they were "
                                  "typed in ") +
                   systemWords(toMetric) + QStringLiteral(".\nCancel: keep ") + systemWords(!toMetric) +
                   QStringLiteral(".");
        ask.title = QStringLiteral("Input Units");
        ask.buttons = ui::Buttons::YesNoCancel;
        ask.icon = ui::Icon::Question;
        switch (ui::messageBox(ask)) {
        case ui::Answer::Yes: {
            QStringList leftAsTyped;
            // The second pass writes, and it alone gets the list, so each text left as typed is
            // named once.
            convertNumbers(toMetric, true, &leftAsTyped);
            if (!leftAsTyped.isEmpty())
                ui::messageBox(QStringLiteral("These texts were left as typed: not all of their numbers could be "
                                              "converted with certainty. Please check them:\n\n") +
                                   leftAsTyped.join(u'\n'),
                               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Input Units"));
            break;
        }
        // The numbers stay and only the system they are read in changes, so the steps after the
        // switch still run.
        case ui::Answer::No:
            break;
        default:
            // Every answer but Yes and No ends here. appliedInput_ has not moved yet, so it still
            // names the system to go back to.
            frmDocument::setComboText(d.comboInput(), appliedInput_);
            return;
        }
    }
    applyInput();
    // Top-of-casing labels the log has are written anew in its units.
    QV_Grid* const labels = d.QV_GridLabels();
    // One label found is enough: the rebuild is called once for the grid, not once for each label.
    for (int row = 1; row < labels->Rows(); ++row)
        if (isTocLabel(labels->TextMatrix(row, 3))) {
            d.rebuildTocLabels();
            break;
        }
    d.updatetemplate();
    d.modified(true);
}

void DocumentUnits::titleWellUnits()
{
    // Taken from the box as it stands now, for example "(ft)"; the captions do not change by
    // themselves when another system is chosen.
    const QString caption = "(" + words().inputDepthUnitShort + ")";
    for (QLabel* unit : wellUnitLabels_)
        unit->setText(caption);
}

} // namespace stratik
