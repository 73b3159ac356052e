#pragma once
// "Edit List": the editor of one pick list. The user adds entries, deletes the
// selected one, drags entries into a new order and picks one; "OK" is the only way out.
#include "dialogs/LockedDialog.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace stratik {

class frmEditList : public LockedDialog {
    Q_OBJECT
public:
    struct Result {
        QStringList entries;  // the edited entries in their final order
        int chosen = 0;       // position of the entry picked, entries.size() when none
    };

    // Shows the editor modally with the trimmed, non-blank texts of txtlist and
    // returns the edited list.
    static Result returnitems(const QStringList& txtlist, QWidget* parent = nullptr);

    explicit frmEditList(QWidget* parent = nullptr);

    // The list and the position picked, as they stand now.
    Result result() const;

    // The user's actions.
    void DragList_Click();   // picks the selected entry
    void cmdAdd_Click();     // "Add Another"
    void Command1_Click();   // "Delete Selected"
    void cmdDone_Click();    // "OK"

private:
    QLineEdit* txtItem_;
    QPushButton* cmdAdd_;
    QPushButton* cmdDone_;
    QPushButton* Command1_;
    QListWidget* DragList_;
    int chosen_ = -1;
};

} // namespace stratik
