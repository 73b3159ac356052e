// The main window's spelling command.
#include "main/frmMain.h"

#include "document/frmDocument.h"

namespace stratik {

void frmMain::mnuSpell_Click()
{
    // The check runs modal to the document window, so the command cannot be given
    // again while it runs; a check already running is left as it is.
    if (frmDocument* doc = activeDocument; doc && !doc->spellChecking())
        doc->checkspelling();
}

} // namespace stratik
