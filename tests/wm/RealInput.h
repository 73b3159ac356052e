#pragma once
// Real key presses and mouse clicks, sent through the X server (xdotool's XTEST),
// so that they reach the program as a user's do: through the window manager's
// focus and Qt's modality, not straight into one widget as QTest's events do.
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QSize>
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
    // The events xdotool sent are in the program's queue after a round trip to the X
    // server, and handled; then the window manager is given a moment to answer them.
    QGuiApplication::sync();
    QTest::qWait(150);
}

// What xdotool prints for a query ("getwindowfocus", "getactivewindow"), or nothing.
inline QString xdotoolQuery(const QStringList& query)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), query);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// Waits until keys typed go to this window. Qt counts a window active at its first
// focus-in, but a window manager that is behind on its events (a click it has not
// handled yet) can still move the X focus to another window and back, and keys sent
// meanwhile reach a window that a modal dialog blocks. So the X server's focus and
// the manager's active window must both be this window, twice in a row.
[[nodiscard]] inline bool holdsKeyboard(const QWidget* w, int timeout = 10000)
{
    const QString id = QString::number(w->window()->winId());
    const QDeadlineTimer deadline(timeout);
    for (int settled = 0; !deadline.hasExpired(); QTest::qWait(50)) {
        const bool holds = w->isActiveWindow() && xdotoolQuery({"getwindowfocus"}) == id
            && xdotoolQuery({"getactivewindow"}) == id;
        settled = holds ? settled + 1 : 0;
        if (settled == 2)
            return true;
    }
    return false;
}

// The size the X server gives a window, by xdotool (empty when it cannot say).
inline QSize xWindowSize(const QWidget* w)
{
    QSize size;
    const QString shell = xdotoolQuery({"getwindowgeometry", "--shell", QString::number(w->winId())});
    for (const QString& line : shell.split(u'\n')) {
        if (line.startsWith(QLatin1String("WIDTH=")))
            size.setWidth(line.mid(6).toInt());
        if (line.startsWith(QLatin1String("HEIGHT=")))
            size.setHeight(line.mid(7).toInt());
    }
    return size;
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
