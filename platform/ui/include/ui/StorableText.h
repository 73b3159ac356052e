#pragma once
// What the program stores is written as XML, which cannot hold most control
// characters: a vertical tab or form feed pasted from a word processor would
// make a file that no XML reader takes. The program's text boxes never take them.
#include <QString>

namespace ui {

// The text without what an XML file cannot hold: control characters other than
// tab, LF and CR, U+FFFE, U+FFFF and halves of surrogate pairs.
QString storableText(const QString& text);

// From now on, every one-line and multi-line text box of the application (combo
// boxes' and grid editors' included) drops those characters as they are typed,
// pasted or dropped. Once the QApplication exists; calling again does nothing.
void keepTypedTextStorable();

} // namespace ui
