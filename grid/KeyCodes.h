#pragma once
// Key, button and shift codes as the grid's events carry them.
#include <QKeyEvent>
#include <QMouseEvent>

namespace keycode {
inline constexpr int Back = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32;
inline constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46;
}

// The key code of a key event: 13 Enter, 27 Esc, 37..40 arrows, letters as
// their capitals, digits as themselves; 0 for keys without a code. Punctuation
// has none: Qt numbers "(" and "'" as the arrow codes 40 and 39, and a "(" typed
// into a cell must not move down a row.
inline int keyCodeOf(const QKeyEvent* e)
{
    const int k = e->key();
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return keycode::Enter;
    case Qt::Key_Escape: return keycode::Escape;
    case Qt::Key_Left: return keycode::Left;
    case Qt::Key_Up: return keycode::Up;
    case Qt::Key_Right: return keycode::Right;
    case Qt::Key_Down: return keycode::Down;
    case Qt::Key_Tab: return keycode::Tab;
    case Qt::Key_Backspace: return keycode::Back;
    case Qt::Key_Delete: return keycode::Delete;
    case Qt::Key_Space: return keycode::Space;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    return 0;
}

// 1 Shift, 2 Ctrl, 4 Alt.
inline int shiftCodeOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// 1 left, 2 right, 4 middle.
inline int buttonCodeOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}
