// The main window's spelling command.
#include "main/frmMain.h"

#include "document/frmDocument.h"

#include <QAction>

namespace stratik {

void frmMain::mnuSpell_Click()
{
    frmDocument* doc = activeDocument;
    if (!doc || doc->spellChecking())
        return;
    // A second check must not start inside the wait of the first.
    const QPointer<QAction> entries[] = {action(QStringLiteral("mnuSpell")), action(QStringLiteral("tbToolBar_Spelling"))};
    for (QAction* entry : entries)
        entry->setEnabled(false);
    doc->checkspelling();
    for (QAction* entry : entries)
        if (entry)
            entry->setEnabled(true);
}

} // namespace stratik
