#pragma once
// Real key presses and mouse clicks, sent through the X server (xdotool's XTEST),
// so that they reach the program as a user's do: through the window manager's
// focus and Qt's modality, not straight into one widget as QTest's events do.
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace realinput {

inline void xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(p.waitForFinished(10000)) << args.join(' ').toStdString();
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Let the events arrive and be handled.
    QTest::qWait(150);
}

// A left (or other) click at a point of the screen.
inline void clickAt(QPoint global, int button = 1)
{
    xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())});
    xdotool({"click", QString::number(button)});
}
// A click in the middle of a widget as it stands on the screen.
inline void click(const QWidget* w, int button = 1) { clickAt(w->mapToGlobal(w->rect().center()), button); }
// Keys as xdotool names them ("Tab", "alt+i", "Return", "Escape").
inline void key(const QString& keys) { xdotool({"key", "--delay", "30", keys}); }
inline void type(const QString& text) { xdotool({"type", "--delay", "30", text}); }

} // namespace realinput
