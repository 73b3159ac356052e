#include "dialogs/LockedDialog.h"

namespace stratik {

LockedDialog::LockedDialog(QWidget* parent, bool escCancels) : QDialog(parent), escCancels_(escCancels)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// Esc and a close request from the window manager both arrive here.
void LockedDialog::reject()
{
    if (escCancels_)
        QDialog::reject();
}

} // namespace stratik
