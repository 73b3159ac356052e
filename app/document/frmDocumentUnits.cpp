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

bool frmDocument::convertUnits(bool toMetric, bool write)
{
    bool changes = false;
    auto edit = [&](const QString& now, const QString& converted, const std::function<void(const QString&)>& set) {
        if (converted == now)
            return;
        changes = true;
        if (write)
            set(converted);
    };
    // Grid columns of numbers of a measure, and columns of texts (no measure) whose
    // quantities carry their own units.
    struct Column {
        QV_Grid* grid;
        int col;
        std::optional<Measure> measure;
    };
    const Column columns[] = {
        {QV_Grid1_, 1, Measure::Depth},       {QV_Grid1_, 3, Measure::Depth},        {QV_Grid1_, 6, {}},
        {QV_Grid2_, 1, Measure::Depth},       {QV_Grid2_, 4, Measure::Length},       {QV_Grid2_, 14, {}},
        {QV_Grid2_, 16, Measure::Depth},      {QV_Grid3_, 1, Measure::Depth},        {QV_Grid3_, 4, Measure::Depth},
        {qv_gridPipe_[0], 1, Measure::Depth}, {qv_gridPipe_[0], 2, Measure::Depth},  {qv_gridPipe_[1], 1, Measure::Depth},
        {qv_gridPipe_[1], 2, Measure::Depth}, {QV_GridBackfill_, 1, Measure::Depth}, {QV_GridBackfill_, 2, Measure::Depth},
        {QV_GridLabels_, 1, Measure::Depth},  {QV_GridLabels_, 3, {}},
    };
    for (const Column& c : columns)
        for (int row = 1; row < c.grid->Rows(); ++row) {
            const QString cell = c.grid->TextMatrix(row, c.col);
            if (cell.isEmpty())
                continue;
            edit(cell, c.measure ? convertCell(cell, *c.measure, toMetric) : convertQuantities(cell, toMetric),
                 [&](const QString& text) { c.grid->TextMatrix(row, c.col, text); });
        }
    for (QLineEdit* box : {txtDepth_[0], txtDepth_[1], txtCasing_[0], txtCasing_[1], txtStickup_[0], txtStickup_[1],
                           txtStickupProtector_, txtOffsetDepth_}) {
        // The log's shift is a whole number of units.
        const int decimals = box == txtOffsetDepth_ ? 0 : 4;
        edit(box->text(), convertCell(box->text(), Measure::Depth, toMetric, decimals),
             [box](const QString& text) { box->setText(text); });
    }
    for (int i = 1; i <= 18; ++i) {
        // A total depth or surface elevation typed bare is in the log's depth unit.
        const std::optional<Measure> bare = i == 16 || i == 17 ? std::optional(Measure::Depth) : std::nullopt;
        QComboBox* input = inputvalue_[i];
        edit(input->currentText(), convertQuantities(input->currentText(), toMetric, bare), [input](const QString& text) {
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
        case ui::Answer::Yes:
            convertUnits(toMetric, true);
            break;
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
