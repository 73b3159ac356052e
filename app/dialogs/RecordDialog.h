#pragma once
// What the layer, sample and image dialogs share: the row they edit
// (recordnumber), the exchange of that row with the document window, and the
// buttons that step, insert, delete, revert and return. "Return to Log" is the only
// way out.
#include "dialogs/LockedDialog.h"
#include "dialogs/RecordConversions.h"

#include <QPointer>

class QBoxLayout;
class QPushButton;

namespace stratik {

class frmDocument;

enum class RecordKind : int { Layers, Samples, Images };

class RecordDialog : public LockedDialog {
    Q_OBJECT
public:
    // Fills the controls from a row (clearform first).
    virtual void setproperties(const RecordRow& row) = 0;
    // The controls as a row: 7 elements for layers, 19 for samples, 5 for images.
    virtual RecordRow getproperties() const = 0;
    // Empties the inputs the dialog's row starts with.
    virtual void clearform() = 0;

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

protected:
    RecordDialog(RecordKind kind, frmDocument* document, QWidget* parent);
    // Adds the seven buttons ("Layer" or "Sample" in their captions) to layout.
    void addButtons(QBoxLayout* layout, const QString& noun);
    // True when the row may be written back: the top box is not empty (samples always).
    virtual bool storable() const = 0;

    QPointer<frmDocument> document_;

private:
    void store();
    void reload();

    RecordKind kind_;
};

} // namespace stratik
