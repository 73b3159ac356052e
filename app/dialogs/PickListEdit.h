#pragma once
// A pick-list combo box whose last entry is "Add/Edit List": what the editor is
// given of it, and how the editor's answer comes back into it.
#include <QStringList>

class QComboBox;
class QWidget;

namespace stratik {

// The combo's entries without its last one; one empty entry when it has fewer than two.
QStringList pickListEntries(const QComboBox* combo);

// Opens the pick-list editor on combo's entries, refills combo with the edited
// entries and "Add/Edit List", and puts the chosen entry into its text (empty when
// none was chosen). Returns the edited entries.
QStringList editPickList(QComboBox* combo, QWidget* parent = nullptr);

// Refills combo with entries followed by "Add/Edit List" and shows text in it.
void fillPickList(QComboBox* combo, const QStringList& entries, const QString& text);

// True when the combo's text is "Add/Edit List".
bool wantsListEditor(const QComboBox* combo);

} // namespace stratik
