#pragma once
// What the layer, sample and image dialogs share: the row they edit
// (recordnumber), the exchange of that row with the document window, and the
// buttons that step, insert, delete, revert and return. Esc and the close box
// leave without storing the row shown, asking first when it was edited.
#include <QDialog>

#include "dialogs/RecordConversions.h"
#include "dialogs/RecordRows.h"

#include <QPointer>

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace stratik {

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the controls from a row (clearform first).
    virtual void setproperties(const RecordRow& row) = 0;
    // The controls as a row: 7 elements for layers, 19 for samples, 5 for images.
    virtual RecordRow getproperties() const = 0;
    // Empties the inputs the dialog's row starts with.
    virtual void clearform() = 0;

    // Loads a grid row as it is stored (setproperties), remembering it.
    void showRow(const RecordRow& row);
    // The row to write back: an element the user left as it was shown keeps its
    // stored text byte for byte (a blank row takes what the dialog shows).
    RecordRow rowToStore() const;

    RecordKind kind() const { return kind_; }
    // The grid row being edited (the first data row is 1).
    int recordnumber = 0;

    // The buttons.
    void cmdDone_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdInsert_Click();
    void cmdDelete_Click();
    void cmdRevert_Click();
    void cmdReset_Click();
    // Esc and the close box: an edited row asks whether to keep it (Yes stores it
    // as "Return to Log" does, No drops it, Cancel stays); an untouched one closes.
    void reject() override;

protected:
    // rows belongs to a QObject (the document window); once that is destroyed the
    // dialog leaves the rows alone. Null rows: the dialog edits nothing.
    RecordDialog(RecordKind kind, RecordRows* rows, QWidget* parent);
    // Adds the seven buttons ("Layer" or "Sample" in their captions) to layout.
    void addButtons(QBoxLayout* layout, const QString& noun);
    // True when the row may be written back: the top box is not empty (samples always).
    virtual bool storable() const = 0;
    // The boxes that hold numbers, the top depth first, each with the caption that
    // names it and what it takes; the row is left only when each holds what it takes.
    struct NumberBox {
        QLineEdit* box;
        QString caption;
        NumberKind kind = NumberKind::Depth;
    };
    virtual QList<NumberBox> numberBoxes() const = 0;
    // Element i is written as shown from now on: the dialog corrected it itself.
    void dropStored(int element);

    // The rows, or null once their window is gone.
    RecordRows* recordRows() const { return rowsOwner_ ? rows_ : nullptr; }

private:
    void store();
    void reload();
    // Checks the row before it is left: false keeps the dialog on it. *keep tells
    // whether the row is to be stored (false: discarded with the user's word).
    bool mayLeave(bool* keep);
    bool depthsOrdered(const QString& top);
    // A blank row just inserted, remembered as shown.
    void showBlankRow();

    RecordRow stored_;   // the row as loaded; empty for a blank row
    RecordRow shown_;    // getproperties() right after loading
    quint32 asShown_ = 0;  // elements written as shown (bit i: element i)

    RecordRows* rows_ = nullptr;
    QPointer<QObject> rowsOwner_;
    RecordKind kind_;
};

} // namespace stratik
