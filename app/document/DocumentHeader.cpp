// The header labels and inputs: renaming a label in the current template, editing
// a header pick list, and the dialogs of the four composite header fields.
#include "document/DocumentHeader.h"

#include "core/DocumentFile.h"
#include "core/FormUtils.h"
#include "core/modErrorHandler.h"
#include "document/frmDocument.h"

#include "core/ProgramState.h"
#include "dialogs/PickListEdit.h"
#include "dialogs/frmCustomHeader.h"
#include "dialogs/frmDrillBit.h"
#include "dialogs/frmElevation.h"
#include "dialogs/frmHammer.h"
#include "dialogs/frmWater.h"
#include "core/DefaultsFile.h"
#include "templates/TemplateCatalog.h"
#include "render/TemplateHeaderLabels.h"

#include <grid/QV_Grid.h>
#include <ui/Dialogs.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QSignalBlocker>

#include <limits>

namespace stratik {
namespace {

struct HeaderDefaults {
    const char* screen;
    const char* printed;
    const char* width;
};

const HeaderDefaults kHeaderDefaults[19] = {
    {"", "", ""},
    {"Project:", "Project:", "Project:"},
    {"Project Location:", "Project Location:", "Project Location:"},
    {"Project Number:", "Project Number:", "Project Number:"},
    {"Log of Boring", "Log of Boring", "Log of Boring"},
    {"Date(s) Drilled", "Date(s) Drilled", "Date(s)"},
    {"Drilling Method", "Drilling Method", "Method"},
    {"Drill Rig Type", "Drill Rig Type", "Drill Rig"},
    {"Groundwater Level and Date Measured", "Groundwater Level and Date Measured", "and Date Measured"},
    {"Borehole Backfill", "Borehole Backfill", "Borehole"},
    {"Logged By", "Logged By", "Logged By"},
    {"Drill Bit Size/Type", "Drill Bit Size/Type", "Size/Type"},
    {"Drilling Contractor", "Drilling Contractor", "Contractor"},
    {"Sampling Methods", "Sampling Method(s)", "Sampling"},
    {"Location", "Location", "Location"},
    {"Checked By", "Checked By", "Checked By"},
    {"Total Depth of Borehole", "Total Depth of Borehole", "Total Depth"},
    {"Approximate Surface Elevation", "Approximate Surface Elevation", "Surface Elevation"},
    {"Hammer Data", "Hammer Data", "Hammer"},
};

bool isComposite(int index)
{
    return index == kGroundwater || index == kDrillBit || index == kSurfaceElevation || index == kHammerData;
}

// The input the focus moves on to from field, in the direction of step (-1
// backwards, otherwise forwards): the next control in the tab order that takes it.
QWidget* nextFocusTarget(QWidget* field, int step)
{
    QWidget* w = field;
    for (int guard = 0; guard < 1000; ++guard) {
        w = step < 0 ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == field)
            return nullptr;
        if (!field->isAncestorOf(w) && w->window() == field->window() && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            return w;
    }
    return nullptr;
}


// Double clicks on the header labels, arrow keys and focus in the header inputs.
class HeaderEvents : public QObject {
public:
    HeaderEvents(frmDocument* document) : QObject(document), document_(document) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (qobject_cast<QDateEdit*>(watched) && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                if (QWidget* next = nextFocusTarget(static_cast<QWidget*>(watched), back ? -1 : 1))
                    next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                return true;
            }
        }
        const int index = watched->property("headerIndex").toInt();
        if (index < 1 || index > 18)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (qobject_cast<QLabel*>(watched)) {
                document_->inputlabel_DblClick(index);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // A click on a composite field that already has the focus opens its
            // dialog again (entering it by the click already did).
            if (isComposite(index) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                static_cast<QWidget*>(watched)->hasFocus() && !enteredByClick_.contains(index))
                QMetaObject::invokeMethod(
                    document_, [d = document_, index] { d->inputvalue_GotFocus(index, 0); }, Qt::QueuedConnection);
            enteredByClick_.remove(index);
            break;
        case QEvent::KeyPress: {
            // The arrow keys do not step through the pick list.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down)
                return true;
            break;
        }
        case QEvent::FocusIn: {
            // Only the user entering the field opens its dialog: not the window's
            // activation, a popup closing or the program putting the focus back.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason)
                enteredByClick_.insert(index);
            if (isComposite(index) && qobject_cast<QComboBox*>(watched) &&
                (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                 reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason))
                QMetaObject::invokeMethod(
                    document_,
                    [d = document_, index, reason] {
                        d->inputvalue_GotFocus(index, reason == Qt::BacktabFocusReason ? -1
                                                      : reason == Qt::TabFocusReason   ? 1
                                                                                       : 0);
                    },
                    Qt::QueuedConnection);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    frmDocument* document_;
    QSet<int> enteredByClick_;  // fields whose focus came with the press of this click
};

} // namespace

void DocumentHeader::buildField(int index, QWidget* parent, const QString& caption)
{
    labels_[index] = make<QLabel>(parent, indexed("inputlabel", index), caption);
    inputs_[index] = make<QComboBox>(parent, indexed("inputvalue", index));
    inputs_[index]->setEditable(true);
    inputs_[index]->setInsertPolicy(QComboBox::NoInsert);
}

void DocumentHeader::connectHandlers()
{
    frmDocument& d = document_;
    auto* events = new HeaderEvents(&d);
    // Tab walks the header in reading order: the project frame, the log's name
    // with the figure and coordinate boxes and units beside it, then the boring
    // details column by column, each "Auto." box and the date picker after the
    // input they belong to.
    const std::initializer_list<QWidget*> order = {
        inputs_[1], inputs_[2], inputs_[3], inputs_[4], d.textFigure(), d.txtXCoord(), d.comboInput(),
        d.txtFigureDate(), d.txtYCoord(), d.comboOutput(), inputs_[5], d.DTPicker1(), inputs_[6], inputs_[7],
        inputs_[8], inputs_[9], inputs_[10], inputs_[11], inputs_[12], inputs_[13],
        d.checkSampling(), inputs_[14], inputs_[15], inputs_[16], d.checkDepth(), inputs_[17],
        inputs_[18], d.TabStrip1(), d.cmbFontDefault(), d.QV_Grid1()};
    for (auto it = order.begin(); it + 1 != order.end(); ++it)
        QWidget::setTabOrder(*it, *(it + 1));
    // The date picker is one stop: Tab leaves it rather than stepping through its fields.
    d.DTPicker1()->installEventFilter(events);
    for (int i = 1; i <= 18; ++i) {
        // No header text is cut (a line edit holds 32,767 characters unless told otherwise).
        inputs_[i]->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
        for (QObject* o : std::initializer_list<QObject*>{labels_[i], inputs_[i], inputs_[i]->lineEdit()}) {
            o->setProperty("headerIndex", i);
            o->installEventFilter(events);
        }
        QObject::connect(inputs_[i], &QComboBox::activated, &d, [&d, i] { d.inputvalue_Click(i); });
    }
}

void DocumentHeader::labelDoubleClicked(int index)
{
    if (index < 1 || index > 18)
        return;
    const QString name = mainForm ? mainForm->currentTemplateName() : QString();
    const QString file = name.isEmpty() ? QString() : templatePath(name);
    if (!file.isEmpty() && isProtectedTemplate(file) && !templateEditing) {
        ui::messageBox(QStringLiteral(
            "Please copy this template (by right clicking the template) in order to customize the headers."));
        return;
    }

    const HeaderDefaults& defaults = kHeaderDefaults[index];
    frmCustomHeader dialog(&document_);
    dialog.txtScreenDefault()->setText(QLatin1String(defaults.screen));
    dialog.txtScreen()->setText(labels_[index]->text());
    dialog.txtPrintedDefault()->setText(QLatin1String(defaults.printed));
    dialog.txtLabelWidthDefault()->setText(QLatin1String(defaults.width));
    QString width;
    if (!file.isEmpty()) {
        dialog.txtPrinted()->setText(getHeaderLabel(index, file));
        width = getHeaderLabelWidth(index, file);
    }
    dialog.txtLabelWidth()->setText(width.trimmed().isEmpty() ? QLatin1String(defaults.width) : width);
    dialog.showLabelWidth(index > 4);

    QPointer<frmDocument> self(&document_);
    // Closed from its title bar the dialog changes nothing.
    if (ui::execDialog(dialog) != QDialog::Accepted || !self)
        return;
    const auto spaceIfEmpty = [](const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; };
    const QString screen = spaceIfEmpty(dialog.txtScreen()->text());
    const QString printed = spaceIfEmpty(dialog.txtPrinted()->text());
    const QString labelWidth = index > 4 ? spaceIfEmpty(dialog.txtLabelWidth()->text()) : QString();
    labels_[index]->setText(screen);
    if (file.isEmpty())
        return;
    QString error;
    if (!stratik::setHeaderCaption(index, screen, printed, labelWidth, file, &error))
        ui::messageBox(error, ui::Buttons::Ok, ui::Icon::Exclamation);
}

void DocumentHeader::entryChosen(int index)
{
    if (index < 1 || index > 18)
        return;
    QComboBox* combo = inputs_[index];
    if (!wantsListEditor(combo))
        return;  // an entry chosen: comboChosen has seen it
    QPointer<frmDocument> self(&document_);
    const QStringList entries = editPickList(combo, &document_);
    if (!self)
        return;
    headerPickLists[index] = entries;
    savePickLists();
    // The entry the editor left chosen changes the log only when it is another text.
    document_.comboChosen(combo);
}

void DocumentHeader::fieldEntered(int index, int step)
{
    if (!isComposite(index) || inCompositeDialog_)
        return;
    inCompositeDialog_ = true;
    // Moving on is not leaving the field for the elevation check: that runs once, after the dialog.
    QSignalBlocker block(inputs_[kSurfaceElevation]->lineEdit());
    // The focus moves on in the direction the user was going (a click counts as
    // forwards), so Tab and Shift+Tab walk the whole header.
    QPointer<QWidget> target = nextFocusTarget(inputs_[index], step);
    if (!target)
        target = inputs_[kBoreholeBackfill];
    target->setFocus(Qt::OtherFocusReason);
    frmDocument* const document = &document_;
    QPointer<frmDocument> self(document);
    const QString text = inputs_[index]->currentText();
    const UnitWords units = document->units();
    QString result;
    switch (index) {
    case kGroundwater: result = frmWater::returnWaterString(text, units, document); break;
    case kDrillBit: result = frmDrillBit::returnDrillBitString(text, units, document); break;
    case kSurfaceElevation: result = frmElevation::returnElevationString(text, units, document); break;
    default: result = frmHammer::returnHammerString(text, units, document); break;
    }
    if (!self)
        return;
    inCompositeDialog_ = false;
    // Cancel, Esc or OK on an untouched text change nothing, the modified state included.
    if (result != text) {
        inputs_[index]->setEditText(result);
        inputs_[index]->lineEdit()->setCursorPosition(0);
        document->modified(true);
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    block.unblock();
    if (index == kSurfaceElevation)
        document->inputvalue_LostFocus(kSurfaceElevation);
    // The focus passed on into the next composite field opens its dialog in turn, as
    // it does arriving there by Tab or a click: Hammer Data after Surface Elevation.
    const int next = target ? target->property("headerIndex").toInt() : 0;
    const int onward = step == 0 ? 1 : step;
    if (isComposite(next) && target->hasFocus())
        QMetaObject::invokeMethod(
            document, [document, next, onward] { document->inputvalue_GotFocus(next, onward); },
            Qt::QueuedConnection);
}

void DocumentHeader::readPickLists()
{
    QString why;
    if (!defaultsRead && !readDefaultsFile(defaultsFilePath(), &why)) {
        // Writing now would replace the user's lists with empty ones (defaultsKept).
        ui::messageBox(fileMessage(QStringLiteral("The pick lists could not be read from"), defaultsFilePath(), why) +
                           QStringLiteral("\nThe file is kept as it is and is not written until the program is "
                                          "started again."),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Defaults"));
    }
    for (int i = 1; i <= 18; ++i) {
        fillPickList(inputs_[i], headerPickLists[i], inputs_[i]->currentText());
    }
}

void DocumentHeader::savePickLists()
{
    if (defaultsKept)
        return;
    std::array<QString, 19> ids;
    for (int i = 1; i <= 18; ++i)
        ids[i] = labels_[i]->text();
    QString error;
    if (!writeDefaultsFile(defaultsFilePath(), ids, &error)) {
        logComponentError(QStringLiteral("Stratik.frmDocument.savedefaults"), error);
        ui::messageBox(fileMessage(QStringLiteral("The pick lists could not be saved to"), defaultsFilePath(),
                                   error.isEmpty() ? QStringLiteral("the file could not be written") : error),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Defaults"));
    }
}

void DocumentHeader::setPickList(int index, const QStringList& entries)
{
    if (index < 1 || index > 18)
        return;
    headerPickLists[index] = entries;
    fillPickList(inputs_[index], entries, inputs_[index]->currentText());
    savePickLists();
}

void DocumentHeader::setCaption(int index, const QString& caption)
{
    if (index >= 1 && index <= 18)
        labels_[index]->setText(caption);
}

} // namespace stratik
