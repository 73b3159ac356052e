#pragma once
// The images of the toolbar buttons and of the document windows: the desktop's
// icon theme where it has one for the command, else the program's own drawings.
#include <QIcon>
#include <QString>

namespace stratik {

// The image for the toolbar button key ("New", "Open", "Save", "Copy", "Cut",
// "Paste", "Print", "Preview", "Spelling"); a null icon for any other key.
QIcon toolbarIcon(const QString& key);
// The program's own drawing for key, ignoring the theme (null for other keys).
QIcon ownToolbarIcon(const QString& key);
// The image a document window shows in its title bar.
QIcon documentIcon();

} // namespace stratik
