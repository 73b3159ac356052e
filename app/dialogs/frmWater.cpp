/*
 * Edits the groundwater text through five modes that share one row of boxes. fill() splits the
 * text into fields, puts them in the boxes and selects the mode; optMeasured_Click() then shows
 * the boxes of that mode. result_ holds the opening text until cmdOK_Click() has checked the
 * depths and built a new one, so cancelling needs no undo. filled_ records the controls as they
 * were opened, which lets OK tell an untouched dialog from an edited one.
 */
#include "dialogs/frmWater.h"

#include "core/FormUtils.h"
#include "core/ProgramState.h"
#include "dialogs/DialogWidgets.h"
#include "dialogs/RecordConversions.h"

#include <ui/Dialogs.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace stratik {

// Leaves the dialog in its design state. The boxes become usable when fill() or a click on an
// option runs optMeasured_Click().
frmWater::frmWater(QWidget* parent, const UnitWords& units) : QDialog(parent), units_(units)
{
    setObjectName(QStringLiteral("frmWater"));
    setWindowTitle(QStringLiteral("Groundwater Levels"));
    const QString unit = units_.inputDepthUnitShort;

    txtATD_ = make<QLineEdit>(this, QStringLiteral("txtATD"));
    Label4_ = make<QLabel>(this, QStringLiteral("Label4"), unit + QStringLiteral(" ATD,"));
    txtWait_ = make<QLineEdit>(this, QStringLiteral("txtWait"));
    Label5_ = make<QLabel>(this, QStringLiteral("Label5"), unit + QStringLiteral(" after waiting"));
    txtTime_ = make<QLineEdit>(this, QStringLiteral("txtTime"));
    txtOther_ = make<QLineEdit>(this, QStringLiteral("txtOther"));
    txtDateLevel_ = make<QLineEdit>(this, QStringLiteral("txtDateLevel"));
    lblDate_ = make<QLabel>(this, QStringLiteral("lblDate"), unit + QStringLiteral(" measured on"));
    txtDate_ = make<QLineEdit>(this, QStringLiteral("txtDate"));
    auto* ok = make<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    auto* cancel = make<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    ok->setDefault(true);
    // Without this, Enter would press Cancel while it has the focus; now it goes to the default
    // button, OK.
    cancel->setAutoDefault(false);

    optMeasured_ = new QButtonGroup(this);
    const char* const captions[5] = {"Formatted", "Not Encountered", "Not Measured", "Other (freeform)",
                                     "On Specific Date"};
    // The ids are the numeric values of WaterMode, since mode() and select() cast between the two.
    // Captions must stay in the order of that enumeration.
    for (int i = 0; i < 5; ++i) {
        options_[i] = make<QRadioButton>(this, indexed("optMeasured", i), QLatin1String(captions[i]));
        optMeasured_->addButton(options_[i], i);
    }
    options_[0]->setChecked(true);

    // All modes share one row: the boxes of the mode chosen are the ones shown.
    // The row keeps its height whichever boxes it shows (none for "Not
    // Encountered"), so the buttons below never move.
    auto* rowHolder = new QWidget(this);
    auto* row = new QHBoxLayout(rowHolder);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{txtATD_, Label4_, txtWait_, Label5_, txtTime_, txtOther_,
                                                       txtDateLevel_, lblDate_, txtDate_})
        row->addWidget(w);
    rowHolder->setMinimumHeight(txtATD_->sizeHint().height());
    auto* choices = new QHBoxLayout;
    for (QRadioButton* option : options_)
        choices->addWidget(option);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(choices);
    column->addWidget(rowHolder);
    column->addStretch();
    column->addLayout(buttons);

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back. Tab passes over hidden and disabled boxes, which lets one chain serve all
    // five modes.
    setTabOrder(txtATD_, txtWait_);
    setTabOrder(txtWait_, txtTime_);
    setTabOrder(txtTime_, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, options_[0]);
    for (int i = 0; i < 3; ++i)
        setTabOrder(options_[i], options_[i + 1]);
    setTabOrder(options_[3], txtOther_);
    setTabOrder(txtOther_, txtDateLevel_);
    setTabOrder(txtDateLevel_, txtDate_);
    setTabOrder(txtDate_, options_[4]);

    // Design state: the formatted boxes shown but disabled, the others hidden.
    for (QLineEdit* box : {txtATD_, txtWait_, txtTime_, txtOther_, txtDateLevel_, txtDate_})
        box->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{txtOther_, txtDateLevel_, txtDate_, lblDate_})
        w->hide();

    // Fires on a click but not on setChecked(), which is why select() calls optMeasured_Click()
    // itself.
    connect(optMeasured_, &QButtonGroup::idClicked, this, [this](int id) { optMeasured_Click(id); });
    // textChanged is also sent for setText(), so fill() sets off this handler as well as typing.
    for (QLineEdit* box : {txtATD_, txtWait_, txtTime_})
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { formattedBox_Change(t); });
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    resize(twipsToPixels(7500), twipsToPixels(2200));
    CenterForm(this, 1);
}

// Whether the dialog was accepted need not be looked at: result_ differs from text only after OK
// has built a new one.
QString frmWater::returnWaterString(const QString& text, const UnitWords& units, QWidget* parent)
{
    frmWater dialog(parent, units);
    dialog.fill(text);
    ui::execDialog(dialog);
    return dialog.resultText();
}

void frmWater::fill(const QString& text)
{
    // Must be set before select(), because the free text mode copies result_ into its box when
    // that is empty.
    result_ = text;
    const WaterFields f = waterFieldsFor(text, units_.inputDepthUnit);
    txtATD_->setText(f.atd);
    txtWait_->setText(f.wait);
    txtTime_->setText(f.time);
    txtOther_->setText(f.other);
    txtDateLevel_->setText(f.dateLevel);
    txtDate_->setText(f.date);
    // Comes after the texts: setting them can switch the mode to Formatted through
    // formattedBox_Change(), and the mode read from the text has to win.
    select(f.mode);
    // Taken once select() has finished, as that may still fill the free text box; an earlier
    // snapshot would make an untouched dialog look edited.
    filled_ = dialogs::controlState(this);
    firstEntry()->setFocus(Qt::TabFocusReason);
}

// "Not Encountered" and "Not Measured" have no box, so their own option button takes the focus.
QWidget* frmWater::firstEntry() const
{
    switch (mode()) {
    case WaterMode::Formatted: return txtATD_;
    case WaterMode::Other: return txtOther_;
    case WaterMode::OnDate: return txtDateLevel_;
    default: return options_[int(mode())];
    }
}

// checkedId() is -1 when nothing is checked; that counts as 0, Formatted.
WaterMode frmWater::mode() const { return WaterMode(std::max(0, optMeasured_->checkedId())); }

void frmWater::select(WaterMode mode)
{
    options_[int(mode)]->setChecked(true);
    optMeasured_Click(int(mode));
}

// Hides and disables everything, then brings back what the mode needs. Texts are not cleared, so
// going to another mode and back keeps what was typed.
void frmWater::optMeasured_Click(int index)
{
    for (QLineEdit* box : {txtATD_, txtTime_, txtWait_, txtOther_, txtDate_, txtDateLevel_}) {
        box->setEnabled(false);
        box->hide();
    }
    for (QLabel* label : {Label4_, Label5_, lblDate_})
        label->hide();
    switch (WaterMode(index)) {
    case WaterMode::Formatted:
        for (QLineEdit* box : {txtATD_, txtTime_, txtWait_}) {
            box->setEnabled(true);
            box->show();
        }
        Label4_->show();
        Label5_->show();
        break;
    // Filling just an empty box protects free text typed before a change of mode. result_ is still
    // the opening text here, not a reading entered in the other boxes.
    case WaterMode::Other:
        // Free text starts from the text the field holds, to be edited.
        if (txtOther_->text().isEmpty())
            txtOther_->setText(result_);
        txtOther_->setEnabled(true);
        txtOther_->show();
        break;
    case WaterMode::OnDate:
        for (QLineEdit* box : {txtDate_, txtDateLevel_}) {
            box->setEnabled(true);
            box->show();
        }
        lblDate_->show();
        break;
    default:
        break;
    }
}

// A blank text never changes the mode, so emptying a box is harmless to the choice made. The mode
// test avoids a needless second pass through select().
void frmWater::formattedBox_Change(const QString& text)
{
    if (!text.trimmed().isEmpty() && mode() != WaterMode::Formatted)
        select(WaterMode::Formatted);
}

void frmWater::cmdOK_Click()
{
    // OK on what the dialog opened with gives the text back as it was, blanks and all.
    if (dialogs::controlState(this) == filled_) {
        // result_ is still what fill() stored, so closing without a rebuild returns it to the
        // letter.
        accept();
        return;
    }
    // The depths of the way chosen, each checked as every depth box is.
    std::vector<std::pair<QLineEdit*, const QLabel*>> depths;
    // Just the depths of the current mode are checked, so a bad number left in a hidden box cannot
    // block OK. The time and the date are not checked as depths.
    if (mode() == WaterMode::Formatted)
        depths = {{txtATD_, Label4_}, {txtWait_, Label5_}};
    else if (mode() == WaterMode::OnDate)
        depths = {{txtDateLevel_, lblDate_}};
    // Stops at the first problem with the dialog open and result_ unchanged. The box is named by
    // the label that follows it: with the unit "ft", the message speaks of the depth before "ft
    // ATD,".
    for (const auto& [box, label] : depths)
        if (const QString problem = numberBoxProblem(
                NumberKind::Depth, QStringLiteral("The depth before \"") + label->text() + u'"', box->text());
            !problem.isEmpty()) {
            ui::messageBox(problem, ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle());
            box->setFocus(Qt::OtherFocusReason);
            // With the whole entry selected, the next key typed replaces it.
            box->selectAll();
            return;
        }
    WaterFields f;
    // All fields are copied, hidden ones included; the mode tells buildWaterString() which way was
    // chosen.
    f.mode = mode();
    f.atd = txtATD_->text();
    f.wait = txtWait_->text();
    f.time = txtTime_->text();
    f.other = txtOther_->text();
    f.dateLevel = txtDateLevel_->text();
    f.date = txtDate_->text();
    // Uses the same unit text with which fill() took the opening text apart, so a text built here
    // can be read back under the same units.
    result_ = buildWaterString(f, units_.inputDepthUnit);
    accept();
}

// Leaves result_ alone, so the caller gets the opening text back.
void frmWater::cmdCancel_Click() { QDialog::reject(); }

} // namespace stratik
