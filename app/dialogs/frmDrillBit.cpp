/*
 * Edits a drill bit text either as a size and a type or as free text. fill() splits the incoming
 * text into fields, sets the option that suits it and records the state of the controls;
 * cmdOK_Click() compares with that state and builds a new text only after a change. result_ holds
 * the incoming text until OK replaces it, so closing in another way returns the original. fill()
 * must therefore run before the dialog is shown.
 */
#include "dialogs/frmDrillBit.h"

#include "core/FormUtils.h"
#include "core/ProgramState.h"
#include "dialogs/DialogWidgets.h"
#include "dialogs/HeaderTexts.h"
#include "dialogs/PickListEdit.h"
#include "core/DefaultsFile.h"

#include <ui/Dialogs.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace stratik {

frmDrillBit::frmDrillBit(QWidget* parent, const UnitWords& units) : QDialog(parent), units_(units)
{
    setObjectName(QStringLiteral("frmDrillBit"));
    setWindowTitle(QStringLiteral("Drill Bit Data"));
    auto* group = new QButtonGroup(this);
    // The index is also the button's id: 0 stands for size and type, 1 for free text. The group
    // allows only one of them to be checked.
    for (int i = 0; i < 2; ++i) {
        optData_[i] = make<QRadioButton>(this, indexed("optData", i));
        group->addButton(optData_[i], i);
    }
    txtBitDescription_ = make<QLineEdit>(this, QStringLiteral("txtBitDescription"));
    txtBitSize_ = make<QLineEdit>(this, QStringLiteral("txtBitSize"));
    auto* unitLabel = make<QLabel>(this, QStringLiteral("lblUnit"), units_.inputSmallUnit);
    cmbBitType_ = make<QComboBox>(this, QStringLiteral("cmbBitType"));
    cmbBitType_->setEditable(true);
    // A type typed by hand is used for this text only; Enter does not add it to the list.
    cmbBitType_->setInsertPolicy(QComboBox::NoInsert);
    fillPickList(cmbBitType_, bitTypeList, QString());
    // Wide enough for the types it offers, "hollow-stem auger" among them.
    cmbBitType_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbBitType_->setMinimumContentsLength(int(QStringLiteral("hollow-stem auger").size()));
    auto* ok = make<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    auto* cancel = make<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    // Enter in a text box presses OK. Cancel is not auto-default, so it does not take over that
    // role when it gets the focus.
    ok->setDefault(true);
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(optData_[0], 0, 0);
    grid->addWidget(txtBitSize_, 0, 1);
    grid->addWidget(unitLabel, 0, 2);
    grid->addWidget(cmbBitType_, 0, 3);
    grid->addWidget(optData_[1], 1, 0);
    grid->addWidget(txtBitDescription_, 1, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 4);
    // Tab runs from the size through the type, the free text and the two buttons to the options,
    // whatever the order in which the widgets were made.
    setTabOrder(txtBitSize_, cmbBitType_);
    setTabOrder(cmbBitType_, txtBitDescription_);
    setTabOrder(txtBitDescription_, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, optData_[0]);
    setTabOrder(optData_[0], optData_[1]);

    // idClicked reports clicks by the user, not setChecked(). For that reason the constructor and
    // fill() call optData_Click() themselves after checking an option.
    connect(group, &QButtonGroup::idClicked, this, [this] {
        optData_Click();
        // The free text starts from the text the entry makes, for the user to edit.
        if (optData_[1]->isChecked() && txtBitDescription_->text().isEmpty())
            txtBitDescription_->setText(buildDrillBitString(
                {true, txtBitSize_->text(), cmbBitType_->currentText(), QString()}, units_.inputSmallUnit));
        // The keys go where the option chosen takes them.
        (optData_[1]->isChecked() ? txtBitDescription_ : txtBitSize_)->setFocus(Qt::OtherFocusReason);
    });
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmbBitType_, &QComboBox::activated, this, [this] { cmbBitType_Click(); });
    optData_[0]->setChecked(true);
    optData_Click();
    resize(twipsToPixels(5500), twipsToPixels(1800));
    CenterForm(this, 1);
}

// The dialog lives on the stack and its result is read whichever way it closed; result_ makes a
// separate test for Cancel needless.
QString frmDrillBit::returnDrillBitString(const QString& text, const UnitWords& units, QWidget* parent)
{
    frmDrillBit dialog(parent, units);
    dialog.fill(text);
    ui::execDialog(dialog);
    return dialog.resultText();
}

void frmDrillBit::fill(const QString& text)
{
    result_ = text;
    const DrillBitFields f = drillBitFieldsFor(text, units_.inputSmallUnit, units_.inputSmallUnitShort);
    // Both halves are filled whichever option applies, so a switch of option starts from the
    // fields found in the text.
    txtBitSize_->setText(f.size);
    cmbBitType_->setEditText(f.type);
    txtBitDescription_->setText(f.freeText);
    optData_[f.structured ? 0 : 1]->setChecked(true);
    optData_Click();
    // Taken last, once the texts, the option and the enabled states are set. Taken earlier, it
    // would differ from the untouched controls, and a plain OK would rebuild the text.
    filled_ = dialogs::controlState(this);
    (f.structured ? txtBitSize_ : txtBitDescription_)->setFocus(Qt::TabFocusReason);
}

// Disabling a box keeps its text, so the user can switch to the other option and back without
// losing what was typed.
void frmDrillBit::optData_Click()
{
    const bool structured = optData_[0]->isChecked();
    txtBitDescription_->setEnabled(!structured);
    txtBitSize_->setEnabled(structured);
    cmbBitType_->setEnabled(structured);
}

void frmDrillBit::cmdOK_Click()
{
    // OK on what the dialog opened with gives the text back as it was.
    if (dialogs::controlState(this) == filled_) {
        accept();
        return;
    }
    DrillBitFields f;
    // All four fields are passed on, with structured telling which of them make up the text.
    f.structured = optData_[0]->isChecked();
    f.size = txtBitSize_->text();
    f.type = cmbBitType_->currentText();
    f.freeText = txtBitDescription_->text();
    const QString built = buildDrillBitString(f, units_.inputSmallUnit);
    // Gets the old and the new text. When it answers false, the dialog stays open with result_
    // unchanged and the focus in the box for the chosen option.
    if (!dialogs::mayEmpty(result_, built, QStringLiteral("Drill Bit Size/Type"))) {
        (f.structured ? txtBitSize_ : txtBitDescription_)->setFocus(Qt::OtherFocusReason);
        return;
    }
    result_ = built;
    accept();
}

void frmDrillBit::cmdCancel_Click() { reject(); }

// Runs when the user picks an entry, not when fill() sets the edit text. The entries are copied
// back to bitTypeList, from which the constructor fills the box, so an edited list is there the
// next time the dialog opens.
void frmDrillBit::cmbBitType_Click()
{
    if (wantsListEditor(cmbBitType_))
        editPickList(cmbBitType_, this);
    bitTypeList = pickListEntries(cmbBitType_);
}

} // namespace stratik
