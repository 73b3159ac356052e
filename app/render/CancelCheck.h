#pragma once
// A page that takes long to lay out or draw can be cancelled like the steps between
// pages: while a CancelCheck lives, the long text loops call keepGoing(), which asks the
// check's question once the work has run longer than a long page (then at short
// intervals, never on every call) and ends the work with JobCancelled when the answer
// is to stop.
#include <QElapsedTimer>

#include <chrono>
#include <functional>

namespace stratik {

// Thrown by keepGoing(): the user cancelled; caught where the job ends.
struct JobCancelled {};

class CancelCheck {
public:
    // ask returns false to cancel (it may let events run: a progress window).
    explicit CancelCheck(std::function<bool()> ask);
    ~CancelCheck();
    CancelCheck(const CancelCheck&) = delete;
    CancelCheck& operator=(const CancelCheck&) = delete;

    // A new page begins: it too runs a long page's time before anything is asked.
    void restart();

    // How long a page runs before it is asked about (tests shorten it).
    static std::chrono::milliseconds& longPage();

private:
    friend void keepGoing();
    void poll();

    std::function<bool()> ask_;
    QElapsedTimer clock_;
    qint64 nextAskMs_ = 0;
    unsigned calls_ = 0;
    CancelCheck* outer_ = nullptr;
};

// Called often by long loops; cheap. Throws JobCancelled once the living check's
// question was answered with stop.
void keepGoing();

} // namespace stratik
