/*
 * Edits a surface elevation text as a value and an elevation type. fill() splits the text into the
 * two controls and records their state; cmdOK_Click() joins them again only if that state has
 * changed. result_ starts as the incoming text and is replaced only by an accepted change, so
 * Cancel returns the original.
 */
#include "dialogs/frmElevation.h"

#include "core/FormUtils.h"
#include "core/ProgramState.h"
#include "dialogs/DialogWidgets.h"
#include "dialogs/HeaderTexts.h"
#include "dialogs/PickListEdit.h"
#include "core/DefaultsFile.h"

#include <ui/Dialogs.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace stratik {

frmElevation::frmElevation(QWidget* parent, const UnitWords& units) : QDialog(parent), units_(units)
{
    setObjectName(QStringLiteral("frmElevation"));
    setWindowTitle(QStringLiteral("Surface Elevation"));
    auto* ok = make<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    auto* cancel = make<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    // Enter in the elevation box presses OK; Cancel does not become the default when it gets the
    // focus.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    txtElevation_ = make<QLineEdit>(this, QStringLiteral("txtElevation"));
    auto* unitLabel = make<QLabel>(this, QStringLiteral("lblUnits"), units_.inputDepthUnit);
    comboElevType_ = make<QComboBox>(this, QStringLiteral("comboElevType"));
    comboElevType_->setEditable(true);
    // A type typed by hand serves this text only and is not added to the list by Enter.
    comboElevType_->setInsertPolicy(QComboBox::NoInsert);
    fillPickList(comboElevType_, elevationTypeList, QString());

    auto* grid = new QGridLayout(this);
    grid->addWidget(txtElevation_, 0, 0);
    grid->addWidget(unitLabel, 0, 1);
    grid->addWidget(comboElevType_, 0, 2);
    grid->addWidget(ok, 1, 1);
    grid->addWidget(cancel, 1, 2);
    setTabOrder(txtElevation_, comboElevType_);
    setTabOrder(comboElevType_, ok);
    setTabOrder(ok, cancel);

    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // activated comes from a choice by the user, so the setEditText() in fill() does not start the
    // list editor.
    connect(comboElevType_, &QComboBox::activated, this, [this] { comboElevType_Click(); });
    resize(twipsToPixels(4800), twipsToPixels(1500));
    CenterForm(this, 1);
}

QString frmElevation::returnElevationString(const QString& text, const UnitWords& units, QWidget* parent)
{
    frmElevation dialog(parent, units);
    dialog.fill(text);
    // How the dialog closed is not looked at, since resultText() is right in either case.
    ui::execDialog(dialog);
    return dialog.resultText();
}

void frmElevation::fill(const QString& text)
{
    result_ = text;
    const ElevationFields f = elevationFieldsFor(text, units_.inputDepthUnit);
    txtElevation_->setText(f.elevation);
    comboElevType_->setEditText(f.type);
    // Taken after both controls are set; otherwise an untouched dialog would count as changed on
    // OK.
    filled_ = dialogs::controlState(this);
    txtElevation_->setFocus(Qt::TabFocusReason);
}

void frmElevation::cmdOK_Click()
{
    // OK on what the dialog opened with gives the text back as it was.
    if (dialogs::controlState(this) == filled_) {
        accept();
        return;
    }
    const QString built =
        buildElevationString({txtElevation_->text(), comboElevType_->currentText()}, units_.inputDepthUnit);
    // A false answer keeps the dialog open and result_ as it was, with the focus back in the
    // elevation box.
    if (!dialogs::mayEmpty(result_, built, QStringLiteral("Approximate Surface Elevation"))) {
        txtElevation_->setFocus(Qt::OtherFocusReason);
        return;
    }
    result_ = built;
    accept();
}

void frmElevation::cmdCancel_Click() { reject(); }

void frmElevation::comboElevType_Click()
{
    // The list editor runs before the entries are read back, so that its changes reach
    // elevationTypeList, which fills the box when the dialog is next made.
    if (wantsListEditor(comboElevType_))
        editPickList(comboElevType_, this);
    elevationTypeList = pickListEntries(comboElevType_);
}

} // namespace stratik
