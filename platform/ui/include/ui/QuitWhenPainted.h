#pragma once
// For timing start-up as a whole process: says "idle" on standard output and quits at
// the first idle of the event loop after a widget of window has painted (what the user
// sees first). The program and the bare window it is timed against both stop here, so
// each is timed to the same point. Header only: the bare window links nothing of ours.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace ui {

class QuitWhenPainted : public QObject {
public:
    explicit QuitWhenPainted(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_ && watched->isWidgetType() && window_ &&
            static_cast<QWidget*>(watched)->window() == window_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [] {
                std::fputs("idle\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool painted_ = false;
};

} // namespace ui
