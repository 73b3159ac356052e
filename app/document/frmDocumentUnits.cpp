// The document window's input and output units: applying them, and carrying the
// log's numbers into another input system.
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

UnitWords frmDocument::ownUnits() const
{
    return unitWordsFor(comboInput_->currentText(), comboOutput_->currentText(), units);
}

void frmDocument::comboInput_Change()
{
    units = ownUnits();
    appliedInput_ = comboInput_->currentText();
}

void frmDocument::comboOutput_Change()
{
    // The user's choice marks the log modified when it changes the text (comboChosen).
    units = ownUnits();
}

bool frmDocument::convertUnits(bool toMetric, bool write, QStringList* leftAsTyped)
{
    bool changes = false;
    // One value: key names its place for the texts remembered, place for the user.
    // A value converted here before goes back to the text typed in the system it
    // returns to; any other is converted, or left as typed when it cannot be for sure.
    using Compute = std::function<QString(const QString&, bool*)>;
    auto convert = [&](const QString& key, const QString& place, const QString& now, const Compute& compute,
                       const std::function<void(const QString&)>& set) {
        if (now.isEmpty())
            return;
        QString result;
        const auto typed = typedBeforeConversion_.find(key);
        if (typed != typedBeforeConversion_.end() && typed->second.converted == now &&
            typed->second.typedMetric == toMetric) {
            result = typed->second.typed;
        } else {
            bool uncertain = false;
            result = compute(now, &uncertain);
            if (uncertain) {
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
        typedBeforeConversion_[key] = {now, result, !toMetric};
    };
    const auto number = [toMetric](Measure measure, int decimals = kMostConvertedDecimals) -> Compute {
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
        std::optional<Measure> measure;
        const char* rowName = "";
    };
    const Column columns[] = {
        {QV_Grid1_, 1, Measure::Depth},       {QV_Grid1_, 3, Measure::Depth},        {QV_Grid1_, 6, {}, "Layer"},
        {QV_Grid2_, 1, Measure::Depth},       {QV_Grid2_, 4, Measure::Length},       {QV_Grid2_, 14, {}, "Sample"},
        {QV_Grid2_, 16, Measure::Depth},      {QV_Grid3_, 1, Measure::Depth},        {QV_Grid3_, 4, Measure::Depth},
        {qv_gridPipe_[0], 1, Measure::Depth}, {qv_gridPipe_[0], 2, Measure::Depth},  {qv_gridPipe_[1], 1, Measure::Depth},
        {qv_gridPipe_[1], 2, Measure::Depth}, {QV_GridBackfill_, 1, Measure::Depth}, {QV_GridBackfill_, 2, Measure::Depth},
        {QV_GridLabels_, 1, Measure::Depth},  {QV_GridLabels_, 3, {}, "Well label"},
    };
    for (const Column& c : columns)
        for (int row = 1; row < c.grid->Rows(); ++row) {
            const QString key = c.grid->objectName() + u':' + QString::number(row) + u':' + QString::number(c.col);
            const QString place = QStringLiteral("%1 %2, \"%3\"")
                                      .arg(QLatin1String(c.rowName))
                                      .arg(row)
                                      .arg(c.grid->TextMatrix(0, c.col).trimmed());
            convert(key, place, c.grid->TextMatrix(row, c.col), c.measure ? number(*c.measure) : quantities(),
                    [&](const QString& text) { c.grid->TextMatrix(row, c.col, text); });
        }
    for (QLineEdit* box : {txtDepth_[0], txtDepth_[1], txtCasing_[0], txtCasing_[1], txtStickup_[0], txtStickup_[1],
                           txtStickupProtector_, txtOffsetDepth_}) {
        // The log's shift is a whole number of units.
        convert(box->objectName(), box->objectName(), box->text(),
                number(Measure::Depth, box == txtOffsetDepth_ ? 0 : kMostConvertedDecimals),
                [box](const QString& text) { box->setText(text); });
    }
    for (int i = 1; i <= 18; ++i) {
        // A total depth or surface elevation typed bare is in the log's depth unit.
        const std::optional<Measure> bare = i == 16 || i == 17 ? std::optional(Measure::Depth) : std::nullopt;
        QComboBox* input = inputvalue_[i];
        convert(input->objectName(), u'"' + inputlabel_[i]->text().trimmed() + u'"', input->currentText(),
                quantities(bare), [input](const QString& text) {
                    input->setEditText(text);
                    input->lineEdit()->setCursorPosition(0);
                });
    }
    return changes;
}

void frmDocument::comboInput_Click()
{
    const bool toMetric = !isImperial(comboInput_->currentText());
    if (toMetric != isImperial(appliedInput_)) {
        // The same system again (perhaps under another spelling): nothing to carry over.
        comboInput_Change();
        updatetemplate();
        return;
    }
    if (convertUnits(toMetric, false)) {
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
            convertUnits(toMetric, true, &leftAsTyped);
            if (!leftAsTyped.isEmpty())
                ui::messageBox(QStringLiteral("These texts were left as typed: not all of their numbers could be "
                                              "converted with certainty. Please check them:\n\n") +
                                   leftAsTyped.join(u'\n'),
                               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Input Units"));
            break;
        }
        case ui::Answer::No:
            break;
        default:
            setComboText(comboInput_, appliedInput_);
            return;
        }
    }
    comboInput_Change();
    // Top-of-casing labels the log has are written anew in its units.
    for (int row = 1; row < QV_GridLabels_->Rows(); ++row)
        if (isTocLabel(QV_GridLabels_->TextMatrix(row, 3))) {
            rebuildTocLabels();
            break;
        }
    updatetemplate();
    modified(true);
}

void frmDocument::titleWellUnits()
{
    const QString caption = "(" + ownUnits().inputDepthUnitShort + ")";
    for (QLabel* unit : wellUnitLabels_)
        unit->setText(caption);
}

} // namespace stratik
