// The preview under what users and print jobs may well do: close the window
// while the job draws, maximise and resize it, ask for pages that were never
// drawn. Nothing crashes, nothing blank is kept, the page stays fitted.
#include "InkProbe.h"
#include "PreviewFixture.h"
#include "ToolbarImages.h"

#include <draw/PageImageSurface.h>
#include <ui/ScriptedResponder.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

bool pageHasInk(const QImage& img) { return !inkBounds(img).isNull(); }

bool hasOpaquePixel(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) return true;
    return false;
}

// The job keeps the surface pointer from initialize() across the close, so that pointer must stay
// valid after the window is deleted.
TEST_F(PreviewTest, AJobWhosePreviewWasClosedDrawsOnWithoutHarm) {
    QV_PageView control;
    draw::DrawingSurface* s = control.initialize();
    s->Line(1, 1, 7, 1);
    control.nextpage();
    window().close();  // the user closes the preview while the job draws
    // The window's deletion is a posted event, and processEvents() does not carry out deferred
    // deletes, so they are sent by hand; without this the window would still exist at the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frmPrintPreview::existing(), nullptr);

    s->Line(1, 2, 7, 2);
    s->Print(QStringLiteral("LOG OF BORING"));
    control.nextpage();
    control.setimage();
    // existing() is asked rather than window(), because window() goes through instance(), which
    // creates the preview when there is none.
    EXPECT_EQ(frmPrintPreview::existing(), nullptr) << "the closed preview is not brought back";

    draw::DrawingSurface* next = control.initialize();  // a later run works as ever
    EXPECT_TRUE(inkBounds(window().surface().image()).isNull());
    next->Line(1, 3, 7, 3);
    control.nextpage();
    EXPECT_EQ(window().storedPages(), 1);
}

TEST_F(PreviewTest, TheFirstPageIsFittedToTheWindowsFinalSizeAndFollowsResizes) {
    QV_PageView control;
    storePages(control, 2);  // initialize shows the window maximised
    const int before = window().width();
    control.setimage();
    // The maximise reaches the window only through the event loop.
    ASSERT_GT(before, window().screen()->availableGeometry().width()) << "a letter page is wider than the screen";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().width() != before; }, 2000));
    EXPECT_LE(window().width(), window().screen()->availableGeometry().width());
    EXPECT_EQ(viewWidth(), window().width() - vscrollWidth());

    window().showNormal();
    window().resize(500, 400);
    QTest::qWaitFor([&] { return window().width() == 500; }, 2000);
    EXPECT_EQ(viewWidth(), 500 - vscrollWidth()) << "fit width holds on resize";

    // In 700 by 450 the height is the limit: a letter page 450 high is only about 348 wide (450 *
    // 8.5 / 11). So the height is checked, less the toolbar and the horizontal scroll bar.
    click("Zoom Page");
    window().resize(700, 450);
    QTest::qWaitFor([&] { return window().width() == 700; }, 2000);
    const int toolbar = window().findChild<QToolBar*>(QStringLiteral("Toolbar1"))->height();
    const int hscroll = window().findChild<QScrollBar*>(QStringLiteral("HScroll1"))->height();
    EXPECT_EQ(viewHeight(), 450 - toolbar - hscroll) << "fit page holds on resize";

    // Zooming in leaves the fitted size, so any refit on the next resize would change the picture
    // and fail the comparison.
    click("Zoom In");
    const QSize zoomed = window().picture()->size();
    window().resize(600, 450);
    QTest::qWaitFor([&] { return window().width() == 600; }, 2000);
    EXPECT_EQ(window().picture()->size(), zoomed) << "a chosen zoom stays";
}

struct PageIndexCase {
    const char* name;
    int setimage;
    int shown;          // current page after setimage
    // Shows that the clamped number is the one kept: 40000 becomes 3, so one step back is 2 and
    // not still 3.
    int afterPrevious;  // current page after "Previous"
};

// WithParamInterface only adds the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from PreviewTest.
class PageIndexes : public PreviewTest, public ::testing::WithParamInterface<PageIndexCase> {};

TEST_P(PageIndexes, AreClampedToTheStoredPages) {
    const PageIndexCase& p = GetParam();
    QV_PageView control;
    storePages(control, 3);
    control.setimage(p.setimage);
    EXPECT_EQ(window().currentPage(), p.shown);
    EXPECT_TRUE(pageHasInk(window().picture()->grab().toImage())) << "a drawn page is on show";
    click("Previous");
    EXPECT_EQ(window().currentPage(), p.afterPrevious);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageIndexes,
                         ::testing::Values(PageIndexCase{"PastTheLastPage", 40000, 3, 2},
                                           PageIndexCase{"Zero", 0, 1, 1},
                                           PageIndexCase{"Negative", -5, 1, 1},
                                           PageIndexCase{"Inside", 2, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, APageStoredWhileAnotherIsOnShowIsAppendedAndExportWritesDrawnPagesOnly) {
    QTemporaryDir dir;
    QV_PageView control;
    storePages(control, 3);
    control.setimage(50);
    // setimage(50) shows page 3, the last one; nextpage then stores page 4 behind it, neither over
    // page 3 nor at 51, and the mark moves to 5, one past the stored count.
    control.nextpage();
    EXPECT_EQ(window().storedPages(), 4) << "no empty pages padded in";
    EXPECT_EQ(window().pageMark(), 5);

    ui::ScriptedResponder responder;
    // Queued before the click, since trigger() runs the export before it returns and the file
    // question comes up within it.
    responder.answerFile(dir.filePath(QStringLiteral("log.jpg")));
    click("SaveJPG");
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(PreviewTest, SetimageWithoutStoredPagesShowsPageOne) {
    QV_PageView control;
    control.initialize();
    // With nothing stored, clamping to the page count alone would give 0; the lowest page number,
    // 1, wins.
    control.setimage(9);
    EXPECT_EQ(window().currentPage(), 1);
    control.nextpage();
    EXPECT_EQ(window().storedPages(), 1);
}

// ---- toolbar images ----

const char* const kImageKeys[] = {"Left", "Right", "Pages", "Width", "ZoomOut", "ZoomIn", "Zoom", "Print", "SaveJPG"};

TEST_F(PreviewTest, EveryToolbarButtonShowsASixteenPixelImage) {
    QToolBar* bar = window().findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->iconSize(), QSize(16, 16));
    // actions() also returns separators, so one added to this bar would have no icon and fail the
    // null check.
    for (QAction* a : bar->actions()) {
        SCOPED_TRACE(a->objectName().toStdString());
        const QImage shown = a->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size(), QSize(16, 16));
        EXPECT_TRUE(hasOpaquePixel(shown));
    }
}

TEST(ToolbarImages, OurOwnImagesAreSixteenPixelsAndAllDifferent) {
    std::vector<QImage> images;
    for (const char* key : kImageKeys) {
        SCOPED_TRACE(key);
        const QImage image = preview::drawnToolbarImage(QLatin1String(key));
        ASSERT_EQ(image.size(), QSize(16, 16));
        EXPECT_TRUE(hasOpaquePixel(image));
        // Each image is compared with those before it, so nine keys give 36 comparisons and every
        // pair is met once.
        for (const QImage& other : images) EXPECT_NE(image, other);
        images.push_back(image);
    }
    // The indexes follow kImageKeys, where Left is first and Right second. A wrong size ends the
    // test inside the loop, so both entries exist here.
    EXPECT_EQ(images[1], images[0].mirrored(true, false)) << "Right is Left turned round";
    EXPECT_TRUE(preview::drawnToolbarImage(QStringLiteral("Unknown")).isNull());
    EXPECT_TRUE(preview::toolbarIcon(QStringLiteral("Unknown")).isNull());
}

}  // namespace
