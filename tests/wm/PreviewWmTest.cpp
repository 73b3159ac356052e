// Print Preview given again while its window is open on a real desktop: the window
// comes to the front with the keyboard, maximised, laid out for the size the window
// manager gave it, whatever the user made of it meanwhile.
#include "WmFixture.h"

#include "document/WindowLog.h"

#include <preview/frmPrintPreview.h>

#include <QScreen>
#include <QScrollBar>

#include <functional>

namespace {

using realinput::xWindowSize;

class PreviewWmTest : public WmMainWindowTest {
protected:
    void TearDown() override
    {
        delete frmPrintPreview::existing();
        WmMainWindowTest::TearDown();
    }
    // Maximised across the screen's free width: the frame reaches both of its sides (some
    // window managers put a maximised frame's borders beyond the screen's edges).
    static bool coversFreeWidth(const QWidget& window)
    {
        const QRect free = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        return frame.left() <= free.left() && frame.right() >= free.right() && window.width() <= free.width();
    }
    // Runs Print Preview and waits until the window is maximised with its size settled:
    // the same in Qt as on the X server, across the screen's free width.
    frmPrintPreview* preview()
    {
        stratik::printLogs({.pages = stratik::PrintPages::Log, .preview = true});
        frmPrintPreview* window = frmPrintPreview::existing();
        if (!window)
            return nullptr;
        const bool settled = QTest::qWaitFor(
            [&] {
                return window->windowState() == Qt::WindowMaximized && coversFreeWidth(*window) &&
                    xWindowSize(window) == window->size();
            },
            5000);
        EXPECT_TRUE(settled) << "Qt " << window->width() << "x" << window->height() << ", X server "
                             << xWindowSize(window).width() << "x" << xWindowSize(window).height();
        QTest::qWait(300);  // any late answer of the window manager comes meanwhile
        return window;
    }
};

} // namespace

TEST_F(PreviewWmTest, PreviewGivenAgainBringsItsWindowToTheFrontMaximisedAndLaidOutForItsSize)
{
    frmPrintPreview* window = preview();
    ASSERT_TRUE(window);
    ASSERT_TRUE(realinput::holdsKeyboard(window));
    const struct {
        const char* name;
        std::function<void(frmPrintPreview&)> leave;  // what the user made of the window
    } cases[] = {
        {"left maximised behind the main window", [](frmPrintPreview&) {}},
        {"minimised", [](frmPrintPreview& w) { w.showMinimized(); }},
        {"in its normal state", [](frmPrintPreview& w) { w.showNormal(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave(*window);
        QTest::qWait(500);
        main_->activateWindow();
        ASSERT_TRUE(realinput::holdsKeyboard(main_.get()));
        ASSERT_EQ(preview(), window);  // the same window, run again
        EXPECT_TRUE(realinput::holdsKeyboard(window));
        EXPECT_EQ(window->windowState(), Qt::WindowMaximized);
        EXPECT_EQ(xWindowSize(window), window->size());
        EXPECT_TRUE(coversFreeWidth(*window));
        // The page is fitted to the width the window has.
        const QWidget* page = window->picture();
        EXPECT_EQ(page->width(), window->findChild<QWidget*>(QStringLiteral("VScroll1"))->x());
    }
}

// The pages turn, zoom and scroll by keyboard: Page Down and Up, Home and End, + and -,
// the arrows.
TEST_F(PreviewWmTest, ThePagesTurnZoomAndScrollByKeyboard)
{
    responder_.answerFile(home_.file("data/sample.stk"));
    ASSERT_TRUE(main_->mnuFileOpen_Click());
    frmPrintPreview* window = preview();
    ASSERT_TRUE(window);
    ASSERT_TRUE(realinput::holdsKeyboard(window));
    const int last = window->storedPages();
    ASSERT_GE(last, 3);
    auto* v = window->findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    const int fitted = window->picture()->width();
    const struct {
        const char* key;
        int page;
        double zoom;
        bool scrolled;
    } steps[] = {
        {"Page_Down", 2, 1, false}, {"Page_Down", 3, 1, false}, {"Page_Up", 2, 1, false},
        {"End", last, 1, false},    {"Home", 1, 1, false},      {"Right", 2, 1, false},
        {"Left", 1, 1, false},      {"Down", 1, 1, true},       {"Up", 1, 1, false},
        {"plus", 1, 1.2, false},    {"minus", 1, 1, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        realinput::key(step.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->pageOnShow() == step.page; }, 3000)) << window->pageOnShow();
        EXPECT_NEAR(window->picture()->width(), fitted * step.zoom, 2.0);
        EXPECT_EQ(v->value() > 0, step.scrolled);
    }
}
