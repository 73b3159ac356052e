/*
 * Turns an interface colour into a QColor, either from its three colour bytes or, when the top bit
 * is set, from a role of the application's palette.
 */
#include "OleColor.h"

#include <QApplication>
#include <QPalette>

QColor colorFromOle(OLE_COLOR value)
{
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    if ((value & 0x80000000u) == 0)
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    // Read afresh on each call; a colour kept by the caller does not follow a later palette
    // change.
    const QPalette pal = QApplication::palette();
    switch (value & 0xFF) {
    case 0x05: return pal.color(QPalette::Base);             // window
    case 0x08: return pal.color(QPalette::Text);             // window text
    case 0x0C: return pal.color(QPalette::Dark);             // application workspace
    case 0x0D: return pal.color(QPalette::Highlight);        // highlight
    case 0x0E: return pal.color(QPalette::HighlightedText);  // highlight text
    case 0x0F: return pal.color(QPalette::Button);           // button face
    case 0x10: return pal.color(QPalette::Mid);              // button shadow
    case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return pal.color(QPalette::ButtonText);       // button text
    case 0x14: return pal.color(QPalette::Light);            // button highlight
    // Indexes without a case of their own share the window colour.
    default: return pal.color(QPalette::Window);
    }
}
