/*
 * Edits one hammer description either as weight, drop and type or as one free text, two entries
 * that a pair of radio buttons switches between. fill() splits the incoming text into the controls
 * and remembers their state, and cmdOK_Click() rebuilds the text only when that state has changed.
 * result_ holds the incoming text from fill() on and is replaced only by an accepted OK, so the
 * other ways out return the input. fill() therefore has to run before the dialog is shown.
 */
#include "dialogs/frmHammer.h"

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

frmHammer::frmHammer(QWidget* parent, const UnitWords& units) : QDialog(parent), units_(units)
{
    setObjectName(QStringLiteral("frmHammer"));
    setWindowTitle(QStringLiteral("Hammer Data"));
    txtWeight_ = make<QLineEdit>(this, QStringLiteral("txtWeight"));
    auto* weightLabel = make<QLabel>(this, QStringLiteral("lblWeight"), units_.inputWeightUnitShort);
    txtDrop_ = make<QLineEdit>(this, QStringLiteral("txtDrop"));
    auto* dropLabel = make<QLabel>(this, QStringLiteral("lblDrop"), units_.inputSmallUnitShort + QStringLiteral(" drop"));
    cmbHammerData_ = make<QComboBox>(this, QStringLiteral("cmbHammerData"));
    cmbHammerData_->setEditable(true);
    cmbHammerData_->setInsertPolicy(QComboBox::NoInsert);
    // The types come from hammerTypeList, which cmbHammerData_Click() writes back, so an edited
    // list is offered again when the dialog is next built.
    fillPickList(cmbHammerData_, hammerTypeList, QString());
    // Wide enough for the types it offers, "rope & cathead" among them.
    cmbHammerData_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbHammerData_->setMinimumContentsLength(int(QStringLiteral("rope & cathead").size()));
    txtHammer_ = make<QLineEdit>(this, QStringLiteral("txtHammer"));
    txtHammer_->setEnabled(false);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optHammerEntry_[i] = make<QRadioButton>(this, indexed("optHammerEntry", i));
        group->addButton(optHammerEntry_[i], i);
    }
    // Checking a button from code does not emit idClicked, so the enabled states are set
    // separately: here by the disabled txtHammer_ above, in fill() by calling
    // optHammerEntry_Click().
    optHammerEntry_[0]->setChecked(true);
    auto* ok = make<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    auto* cancel = make<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    ok->setDefault(true);
    // Otherwise Cancel would become the default button while it has the focus, and Return would
    // cancel.
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(optHammerEntry_[0], 0, 0);
    grid->addWidget(txtWeight_, 0, 1);
    grid->addWidget(weightLabel, 0, 2);
    grid->addWidget(txtDrop_, 0, 3);
    grid->addWidget(dropLabel, 0, 4);
    grid->addWidget(cmbHammerData_, 0, 5);
    grid->addWidget(optHammerEntry_[1], 1, 0);
    grid->addWidget(txtHammer_, 1, 1, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 6);
    setTabOrder(txtWeight_, txtDrop_);
    setTabOrder(txtDrop_, cmbHammerData_);
    setTabOrder(cmbHammerData_, optHammerEntry_[0]);
    setTabOrder(optHammerEntry_[0], optHammerEntry_[1]);
    setTabOrder(optHammerEntry_[1], txtHammer_);
    setTabOrder(txtHammer_, ok);
    setTabOrder(ok, cancel);

    // idClicked comes only from a click by the user, so fill() can check an option without the
    // free text being prefilled or the focus moving.
    connect(group, &QButtonGroup::idClicked, this, [this] {
        // The boxes are switched first, because setFocus() does nothing on a disabled box.
        optHammerEntry_Click();
        const bool free = optHammerEntry_[1]->isChecked();
        // The free text starts from the text the entry makes, for the user to edit.
        if (free && txtHammer_->text().isEmpty())
            txtHammer_->setText(buildHammerString({true, txtWeight_->text(), txtDrop_->text(),
                                                   cmbHammerData_->currentText(), QString()},
                                                  units_.inputWeightUnitShort, units_.inputSmallUnitShort));
        // The keys go where the option chosen takes them.
        (free ? txtHammer_ : txtWeight_)->setFocus(Qt::OtherFocusReason);
    });
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmbHammerData_, &QComboBox::activated, this, [this] { cmbHammerData_Click(); });
    resize(twipsToPixels(6000), twipsToPixels(1800));
    CenterForm(this, 1);
}

QString frmHammer::returnHammerString(const QString& text, const UnitWords& units, QWidget* parent)
{
    frmHammer dialog(parent, units);
    dialog.fill(text);
    // The dialog's return code is not needed: resultText() is still the input unless cmdOK_Click()
    // replaced it.
    ui::execDialog(dialog);
    return dialog.resultText();
}

void frmHammer::fill(const QString& text)
{
    result_ = text;
    const HammerFields f = hammerFieldsFor(text, units_.inputWeightUnitShort, units_.inputSmallUnitShort);
    txtWeight_->setText(f.weight);
    txtDrop_->setText(f.drop);
    cmbHammerData_->setEditText(f.type);
    txtHammer_->setText(f.freeText);
    optHammerEntry_[f.structured ? 0 : 1]->setChecked(true);
    optHammerEntry_Click();
    // Taken after the last control is set; a control filled later would count as a change by the
    // user when OK is pressed.
    filled_ = dialogs::controlState(this);
    (f.structured ? txtWeight_ : txtHammer_)->setFocus(Qt::TabFocusReason);
}

// Enables one entry and disables the other. Disabled boxes keep their contents, so switching back
// and forth loses nothing.
void frmHammer::optHammerEntry_Click()
{
    const bool free = optHammerEntry_[1]->isChecked();
    txtHammer_->setEnabled(free);
    for (QWidget* w : std::initializer_list<QWidget*>{txtWeight_, txtDrop_, cmbHammerData_})
        w->setEnabled(!free);
}

void frmHammer::cmdOK_Click()
{
    // OK on what the dialog opened with gives the text back as it was.
    if (dialogs::controlState(this) == filled_) {
        // result_ still holds the input, so a text that would be rebuilt with other spacing or
        // wording is not rewritten by merely opening it.
        accept();
        return;
    }
    HammerFields f;
    f.structured = !optHammerEntry_[1]->isChecked();
    f.weight = txtWeight_->text();
    f.drop = txtDrop_->text();
    f.type = cmbHammerData_->currentText();
    f.freeText = txtHammer_->text();
    const QString built = buildHammerString(f, units_.inputWeightUnitShort, units_.inputSmallUnitShort);
    // A false answer keeps the dialog open with result_ unchanged and the focus in the first box
    // of the chosen entry.
    if (!dialogs::mayEmpty(result_, built, QStringLiteral("Hammer Data"))) {
        (f.structured ? txtWeight_ : txtHammer_)->setFocus(Qt::OtherFocusReason);
        return;
    }
    result_ = built;
    accept();
}

void frmHammer::cmdCancel_Click() { reject(); }

void frmHammer::cmbHammerData_Click()
{
    if (wantsListEditor(cmbHammerData_))
        editPickList(cmbHammerData_, this);
    // Written back after each pick, whether or not the editor ran. The list lives outside the
    // dialog, so Cancel does not undo a change to it.
    hammerTypeList = pickListEntries(cmbHammerData_);
}

} // namespace stratik
