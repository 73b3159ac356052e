/*
 * Keeps kAddEditList as the last entry of a combo box: it is left off the list given to the
 * editor, added again on each refill, and recognised by its text.
 */
#include "dialogs/PickListEdit.h"

#include "dialogs/frmEditList.h"
#include "core/DefaultsFile.h"

#include <QComboBox>

namespace stratik {

QStringList pickListEntries(const QComboBox* combo)
{
    if (combo->count() < 2)
        return {QString()};
    QStringList entries;
    for (int i = 0; i < combo->count() - 1; ++i)
        entries << combo->itemText(i);
    return entries;
}

QStringList editPickList(QComboBox* combo, QWidget* parent)
{
    const frmEditList::Result edited = frmEditList::returnitems(pickListEntries(combo), parent);
    combo->clear();
    combo->addItems(edited.entries);
    combo->addItem(kAddEditList);
    // An index outside the edited entries counts as no choice.
    if (edited.chosen >= 0 && edited.chosen < edited.entries.size()) {
        combo->setCurrentIndex(edited.chosen);
        combo->setEditText(edited.entries[edited.chosen]);
    } else {
        // Filling an emptied combo box makes its first entry current, so the selection has to be
        // taken back explicitly.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    return edited.entries;
}

void fillPickList(QComboBox* combo, const QStringList& entries, const QString& text)
{
    combo->clear();
    combo->addItems(entries);
    combo->addItem(kAddEditList);
    combo->setEditText(text);
}

bool wantsListEditor(const QComboBox* combo) { return combo->currentText() == kAddEditList; }

} // namespace stratik
