/*
 * Edits one row of a document grid at a time and guards the steps that leave it. showRow()
 * remembers both the loaded text and what the controls made of it; rowToStore() and reject()
 * compare the controls with that memory. Next, Previous, Insert and Done run mayLeave() first,
 * then store(), and then move or close, while Delete and Revert skip the check. store() and
 * reload() pass kind_ and recordnumber to RecordRows, so recordnumber must name the right row
 * before either is called.
 */
#include "dialogs/RecordDialog.h"

#include "dialogs/DialogWidgets.h"

#include <grid/QV_Grid.h>
#include <ui/Dialogs.h>

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace stratik {
namespace {

// The words are lower case because they are set into the middle of the messages below. A value
// outside the enum gives an empty string.
QString noun(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Layers: return QStringLiteral("layer");
    case RecordKind::Samples: return QStringLiteral("sample");
    case RecordKind::Images: return QStringLiteral("image");
    }
    return {};
}

// Selecting the whole text lets the user's next key replace the rejected entry.
void goBackTo(QLineEdit* box)
{
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

} // namespace

// The cast finds the QObject that also implements RecordRows, so that the QPointer can notice its
// destruction. For null rows, or rows that are no QObject, rowsOwner_ is null and recordRows()
// gives null from the start.
RecordDialog::RecordDialog(RecordKind kind, RecordRows* rows, QWidget* parent)
    : QDialog(parent), rows_(rows), rowsOwner_(dynamic_cast<QObject*>(rows)), kind_(kind)
{
}

void RecordDialog::addButtons(QBoxLayout* layout, const QString& noun)
{
    const std::pair<const char*, QString> buttons[] = {
        {"cmdPrevious", "View Previous " + noun},
        {"cmdNext", "View/Add Next " + noun},
        {"cmdInsert", "Insert " + noun + " Before Current"},
        {"cmdDelete", "Delete Current " + noun},
        {"cmdRevert", QStringLiteral("Revert to Existing Data")},
        {"cmdReset", QStringLiteral("Clear Form")},
        {"cmdDone", QStringLiteral("Return to Log")},
    };
    // Paired with buttons by index: entry i handles button i. A new button needs an entry at the
    // same place in both tables and a higher loop bound.
    void (RecordDialog::*const actions[])() = {&RecordDialog::cmdPrevious_Click, &RecordDialog::cmdNext_Click,
                                               &RecordDialog::cmdInsert_Click,   &RecordDialog::cmdDelete_Click,
                                               &RecordDialog::cmdRevert_Click,   &RecordDialog::cmdReset_Click,
                                               &RecordDialog::cmdDone_Click};
    for (int i = 0; i < 7; ++i) {
        auto* button = make<QPushButton>(this, QLatin1String(buttons[i].first), buttons[i].second);
        // Push buttons in a QDialog are auto-default, so Enter in a text box would otherwise click
        // one of them, such as "View Previous".
        button->setAutoDefault(false);
        // The action is captured by value, since the table is gone when the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, action = actions[i]] { (this->*action)(); });
        layout->addWidget(button);
    }
}

void RecordDialog::showRow(const RecordRow& row)
{
    const bool blank = std::all_of(row.begin(), row.end(), [](const QString& cell) { return cell.trimmed().isEmpty(); });
    stored_ = blank ? RecordRow() : row;
    // Cleared before setproperties(), so that a dropStored() made while the controls are being
    // filled stays in force.
    asShown_ = 0;
    setproperties(row);
    // Read back from the controls, not copied from row: the controls may show a text differently,
    // and later comparisons must see only the user's changes.
    shown_ = getproperties();
}

// Call it after clearform(): the controls as they stand become the unedited state. With stored_
// empty, rowToStore() has no old text to put back and returns what the controls hold.
void RecordDialog::showBlankRow()
{
    stored_.clear();
    asShown_ = 0;
    shown_ = getproperties();
}

RecordRow RecordDialog::rowToStore() const
{
    // If element 2 was loaded as "12.50" and is shown as "12.5", leaving it alone writes "12.50"
    // again, and typing "13" writes "13". Bit 2 in asShown_ makes even the untouched "12.5" be
    // written. The loop stops at the shortest of the three rows.
    RecordRow row = getproperties();
    for (int i = 0; i < row.size() && i < stored_.size() && i < shown_.size(); ++i)
        if (row[i] == shown_[i] && !(asShown_ & (1u << i)))
            row[i] = stored_[i];
    return row;
}

// element must lie in 0 to 31, the bits of asShown_; the longest row has 19 elements.
void RecordDialog::dropStored(int element) { asShown_ |= 1u << element; }

// Checks run from the plainest to the one needing context: each number box, then an empty top,
// then the order of depths. *keep is meaningful only when the result is true; true with *keep
// false means leave without storing.
bool RecordDialog::mayLeave(bool* keep)
{
    *keep = true;
    const QList<NumberBox> boxes = numberBoxes();
    for (const NumberBox& number : boxes) {
        if (const QString problem = numberBoxProblem(number.kind, u'"' + number.caption + u'"', number.box->text());
            !problem.isEmpty()) {
            ui::messageBox(problem, ui::Buttons::Ok, ui::Icon::Exclamation);
            goBackTo(number.box);
            return false;
        }
    }
    if (boxes.isEmpty())
        return true;
    QLineEdit* top = boxes.first().box;
    const QString topText = top->text().trimmed();
    if (topText.isEmpty()) {
        if (kind_ == RecordKind::Samples)
            return true;  // a sample is kept without a top
        *keep = false;
        if (getproperties() == shown_)
            return true;  // nothing typed: nothing is lost
        if (ui::messageBox(QStringLiteral("This ") + noun(kind_) + QStringLiteral(" has no top depth (\"") +
                               boxes.first().caption +
                               QStringLiteral("\") and cannot be kept without one.\n\nGo back to it? Choose No to "
                                              "discard what was typed."),
                           ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes) {
            goBackTo(top);
            return false;
        }
        return true;
    }
    if (kind_ != RecordKind::Images && !depthsOrdered(topText)) {
        goBackTo(top);
        return false;
    }
    return true;
}

// Compares strictly, so equal tops pass. Between neighbours at 5 and 15, a top of 4 or 16 raises
// the question, while 5 and 15 do not. Answering Yes keeps the depth despite the order.
bool RecordDialog::depthsOrdered(const QString& top)
{
    const QV_Grid* grid = recordRows() ? recordRows()->recordGrid(kind_) : nullptr;
    if (!grid || recordnumber < grid->FixedRows() || recordnumber >= grid->Rows() ||
        grid->TextMatrix(recordnumber, 1).trimmed() == top)
        return true;  // only a changed top is compared with its neighbours
    const auto neighbour = [grid](int row) {
        const QString text = row >= grid->FixedRows() && row < grid->Rows() ? grid->TextMatrix(row, 1).trimmed()
                                                                              : QString();
        // Header rows, rows past the end and texts that are no depth come back empty and are left
        // out of the comparison, instead of counting as 0.
        return isDepthText(text) ? text : QString();
    };
    const double depth = top.toDouble();
    const QString previous = neighbour(recordnumber - 1), next = neighbour(recordnumber + 1);
    QString problem;
    if (!previous.isEmpty() && depth < previous.toDouble())
        problem = QStringLiteral("lies above the top of the previous ") + noun(kind_) + QStringLiteral(", ") + previous;
    else if (!next.isEmpty() && depth > next.toDouble())
        problem = QStringLiteral("lies below the top of the next ") + noun(kind_) + QStringLiteral(", ") + next;
    if (problem.isEmpty())
        return true;
    return ui::messageBox(QStringLiteral("The top depth ") + top + u' ' + problem +
                              QStringLiteral(".\n\nKeep it? Choose No to correct it."),
                          ui::Buttons::YesNo, ui::Icon::Exclamation) == ui::Answer::Yes;
}

void RecordDialog::store()
{
    if (recordRows() && storable())
        recordRows()->putRecord(kind_, recordnumber);
}

void RecordDialog::reload()
{
    if (recordRows())
        recordRows()->editRecord(kind_, recordnumber);
}

void RecordDialog::cmdDone_Click()
{
    bool keep = true;
    // Without rows there is nothing to check or store, and the dialog just closes.
    if (recordRows() && !mayLeave(&keep))
        return;
    if (keep)
        store();
    accept();
}

void RecordDialog::reject()
{
    // An empty shown_ means that no row has been loaded, so there is nothing to ask about.
    if (shown_.isEmpty() || getproperties() == shown_) {
        QDialog::reject();
        return;
    }
    switch (ui::messageBox(QStringLiteral("Keep the changes made to this ") + noun(kind_) + u'?',
                           ui::Buttons::YesNoCancel, ui::Icon::Question)) {
    case ui::Answer::Yes:
        // This goes through mayLeave() as the button does, so a wrong number still keeps the
        // dialog open after Yes.
        cmdDone_Click();
        break;
    case ui::Answer::No:
        QDialog::reject();
        break;
    default:
        break;
    }
}

void RecordDialog::cmdNext_Click()
{
    bool keep = true;
    if (!recordRows() || !mayLeave(&keep))
        return;
    if (keep)
        store();
    recordnumber = std::min(recordnumber + 1, 32767);
    QV_Grid* grid = recordRows()->recordGrid(kind_);
    // Stepping past the last row appends one: with 6 rows the last index is 5, so Next makes
    // recordnumber 6 and inserts a row there.
    if (recordnumber > grid->Rows() - 1)
        grid->InsertRow(grid->Rows());
    reload();
}

void RecordDialog::cmdPrevious_Click()
{
    bool keep = true;
    if (!recordRows() || !mayLeave(&keep))
        return;
    if (keep)
        store();
    // On the first data row the number stays put, and the row is loaded again.
    recordnumber = std::max(recordnumber - 1, recordRows()->recordGrid(kind_)->FixedRows());
    reload();
}

void RecordDialog::cmdInsert_Click()
{
    // The row shown is left as Next leaves it: checked and stored, never dropped unasked.
    bool keep = true;
    if (!recordRows() || !mayLeave(&keep))
        return;
    if (keep)
        store();
    QV_Grid* grid = recordRows()->recordGrid(kind_);
    // InsertRow takes Rows() as the place after the last row. With 1 fixed row and 4 rows in all,
    // the position is held within 1 to 4. The row shown so far moves down one, and recordnumber
    // now stands for the blank one.
    grid->InsertRow(std::clamp(recordnumber, grid->FixedRows(), grid->Rows()));
    clearform();
    showBlankRow();
}

void RecordDialog::cmdDelete_Click()
{
    // What was typed is dropped with the row, so mayLeave() and store() are not run. reload() then
    // asks for the row now found at the same number.
    if (!recordRows())
        return;
    recordRows()->deleteRecordRow(kind_, recordnumber);
    reload();
}

void RecordDialog::cmdRevert_Click() { reload(); }

// Only the controls change; the grid keeps its row until a later store(). shown_ is left alone, so
// a cleared form counts as edited and Revert can bring the row back.
void RecordDialog::cmdReset_Click() { clearform(); }

} // namespace stratik
