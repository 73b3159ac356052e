/*
 * Lets the user change a list of texts and pick one of them. returnitems() loads the entries, runs
 * the dialog and collects the outcome through result(), which reads the entries straight from the
 * list widget, so drags and deletions need no bookkeeping. The pick is held as a position in
 * chosen_, and cmdDone_Click() settles it from the text box before closing.
 */
#include "dialogs/frmEditList.h"

#include "core/FormUtils.h"
#include "dialogs/DialogWidgets.h"

#include <ui/Dialogs.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace stratik {

frmEditList::frmEditList(QWidget* parent) : LockedDialog(parent)
{
    setObjectName(QStringLiteral("frmEditList"));
    setWindowTitle(QStringLiteral("Edit List"));
    txtItem_ = make<QLineEdit>(this, QStringLiteral("txtItem"));
    cmdAdd_ = make<QPushButton>(this, QStringLiteral("cmdAdd"), QStringLiteral("Add Another"));
    cmdDone_ = make<QPushButton>(this, QStringLiteral("cmdDone"), QStringLiteral("OK"));
    Command1_ = make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Delete Selected"));
    DragList_ = make<QListWidget>(this, QStringLiteral("DragList"));
    // Entries can be dragged only within this list, and the move action takes the entry from its
    // old place instead of leaving a copy there.
    DragList_->setDragDropMode(QAbstractItemView::InternalMove);
    DragList_->setDefaultDropAction(Qt::MoveAction);
    // Enter in the text box therefore means OK. The other two buttons are not auto-default, so
    // they do not become the default when they get the focus.
    cmdDone_->setDefault(true);
    cmdAdd_->setAutoDefault(false);
    Command1_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(txtItem_, 0, 0);
    grid->addWidget(cmdAdd_, 0, 1);
    grid->addWidget(DragList_, 1, 0, 3, 1);
    grid->addWidget(Command1_, 1, 1);
    grid->addWidget(cmdDone_, 2, 1);
    setTabOrder(txtItem_, cmdAdd_);
    setTabOrder(cmdAdd_, cmdDone_);
    setTabOrder(cmdDone_, Command1_);
    resize(twipsToPixels(4000), twipsToPixels(4000));

    connect(DragList_, &QListWidget::itemClicked, this, [this] { DragList_Click(); });
    // Enter on the highlighted entry picks it (the list passes Enter on to "OK"
    // once it has been activated); a double click picks it and finishes.
    connect(DragList_, &QListWidget::itemActivated, this, [this] { DragList_Click(); });
    // The entry is picked first because cmdDone_Click() goes by the text box, which
    // DragList_Click() fills.
    connect(DragList_, &QListWidget::itemDoubleClicked, this, [this] {
        DragList_Click();
        cmdDone_Click();
    });
    connect(cmdAdd_, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdDone_, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    CenterForm(this, 0);
}

frmEditList::Result frmEditList::returnitems(const QStringList& txtlist, QWidget* parent)
{
    frmEditList dialog(parent);
    for (const QString& entry : txtlist)
        if (!entry.trimmed().isEmpty())
            dialog.DragList_->addItem(entry.trimmed());
    ui::execDialog(dialog);
    return dialog.result();
}

// With 3 entries the positions 0 to 2 are picks and 3 means none, so a chosen_ of -1 comes back as
// 3. For an empty list the result is 0, which again equals entries.size().
frmEditList::Result frmEditList::result() const
{
    Result r;
    for (int i = 0; i < DragList_->count(); ++i)
        r.entries << DragList_->item(i)->text();
    // Nothing picked, or a deletion left the position past the end: no entry is chosen.
    r.chosen = chosen_ >= 0 && chosen_ < r.entries.size() ? chosen_ : int(r.entries.size());
    return r;
}

void frmEditList::DragList_Click()
{
    // currentRow() is -1 when the list has no current entry.
    const int row = DragList_->currentRow();
    if (row < 0)
        return;
    txtItem_->setText(DragList_->item(row)->text());
    chosen_ = row;
}

// The new entry becomes the pick: added to a list of two, it gets position 2. As the text box is
// emptied, an OK right afterwards finds no text to look for and leaves that pick in place. Blank
// text adds nothing.
void frmEditList::cmdAdd_Click()
{
    const QString entry = txtItem_->text().trimmed();
    if (entry.isEmpty())
        return;
    DragList_->addItem(entry);
    chosen_ = DragList_->count() - 1;
    txtItem_->clear();
    txtItem_->setFocus();
}

void frmEditList::Command1_Click()
{
    // The current entry need not be selected, so both are tested before it goes. takeItem() only
    // detaches the item and passes its ownership to the caller, hence the delete.
    const int row = DragList_->currentRow();
    if (row >= 0 && DragList_->currentItem() && DragList_->currentItem()->isSelected())
        delete DragList_->takeItem(row);
}

void frmEditList::cmdDone_Click()
{
    // Looking the text up again corrects the position after a drag: if "b" was picked at 1 and
    // then moved to 0, chosen_ becomes 0. The search runs to the end, so among equal entries the
    // last one counts. Text not in the list is added and picked; the comparison is case-sensitive,
    // so "Clay" does not match "clay".
    const QString entry = txtItem_->text().trimmed();
    bool matched = false;
    for (int i = 0; i < DragList_->count(); ++i)
        if (DragList_->item(i)->text().trimmed() == entry) {
            chosen_ = i;
            matched = true;
        }
    if (!matched && !entry.isEmpty()) {
        DragList_->addItem(entry);
        chosen_ = DragList_->count() - 1;
    }
    accept();
}

} // namespace stratik
