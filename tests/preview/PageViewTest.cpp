// The control and its window: surface hand-out, page store, paging, zoom, toolbar.
#include "InkProbe.h"
#include "PreviewFixture.h"

#include <QTest>

#include <draw/PageImageSurface.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>

namespace {

bool pageHasLineAtInch(const draw::StoredPage& page, int inch) {
    const QImage img = page.image();
    return isInk(img, 4 * 120, inch * 120) && !isInk(img, 4 * 120, inch * 120 + 60);
}

TEST_F(PreviewTest, InitializeReturnsAClearedLetterSurfaceAndDropsOldPages) {
    QV_PageView control;
    storePages(control, 2);
    ASSERT_EQ(window().storedPages(), 2);
    draw::DrawingSurface* s = control.initialize();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(window().storedPages(), 0);
    EXPECT_EQ(s->ScaleMode(), draw::kInches);
    EXPECT_DOUBLE_EQ(s->ScaleWidth(), 8.5);
    EXPECT_DOUBLE_EQ(s->ScaleHeight(), 11);
    EXPECT_TRUE(inkBounds(window().surface().image()).isNull());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Print Preview"));
}

TEST_F(PreviewTest, NextpageStoresThePageAndClearsTheSurface) {
    QV_PageView control;
    draw::DrawingSurface* s = control.initialize();
    s->setCurrentX(3);
    s->Line(1, 2, 7, 2);
    control.nextpage();
    EXPECT_EQ(window().storedPages(), 1);
    EXPECT_EQ(window().currentPage(), 2);
    EXPECT_EQ(window().pageMark(), 2);
    EXPECT_TRUE(pageHasLineAtInch(window().page(1), 2));
    EXPECT_TRUE(inkBounds(window().surface().image()).isNull());
    EXPECT_EQ(s->CurrentX(), 0);
}

TEST_F(PreviewTest, SetimageShowsPageOneFittedToTheWidth) {
    QV_PageView control;
    storePages(control, 3);
    control.setimage();
    EXPECT_EQ(window().currentPage(), 1);
    EXPECT_EQ(viewWidth(), window().width() - vscrollWidth());
    EXPECT_NEAR(double(viewWidth()) / viewHeight(), 8.5 / 11, 0.01);
    const QImage shown = window().picture()->grab().toImage();
    EXPECT_FALSE(shown.isNull());
    // Page 1 carries its line at 1 inch of 11: find it in the scaled view.
    const double scale = viewWidth() / 8.5;
    EXPECT_TRUE(isInk(shown, int(4 * scale), int(1 * scale)) || isInk(shown, int(4 * scale), int(1 * scale) + 1));
}

TEST_F(PreviewTest, NextAndPreviousStopAtTheEnds) {
    QV_PageView control;
    storePages(control, 3);
    control.setimage();
    click("Previous");
    EXPECT_EQ(window().currentPage(), 1);
    for (int i = 0; i < 5; ++i) click("Next");
    EXPECT_EQ(window().currentPage(), 3);
    auto* shown = window().picture();
    EXPECT_TRUE(shown->isVisible());
    click("Previous");
    EXPECT_EQ(window().currentPage(), 2);
    EXPECT_EQ(window().findChild<QScrollBar*>(QStringLiteral("VScroll1"))->value(), 0);
}

// The pages by keyboard: Page Down/Up as Next/Previous, Home and End to the first and
// last page, + and - as the zoom buttons, the arrows scroll (Left and Right step
// through the pages while the page fits the width).
TEST_F(PreviewTest, TheKeysTurnZoomAndScrollThePages) {
    QV_PageView control;
    storePages(control, 3);
    control.setimage();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    auto* v = window().findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    const int fitted = viewWidth();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
        double widthFactor;
        bool scrolledDown;
    } steps[] = {
        {Qt::Key_PageDown, {}, 2, 1, false},      {Qt::Key_PageDown, {}, 3, 1, false},
        {Qt::Key_PageDown, {}, 3, 1, false},      {Qt::Key_PageUp, {}, 2, 1, false},
        {Qt::Key_Home, {}, 1, 1, false},          {Qt::Key_End, {}, 3, 1, false},
        {Qt::Key_Left, {}, 2, 1, false},          {Qt::Key_Right, {}, 3, 1, false},
        {Qt::Key_Down, {}, 3, 1, true},           {Qt::Key_Up, {}, 3, 1, false},
        {Qt::Key_Plus, Qt::ShiftModifier, 3, 1.2, false}, {Qt::Key_Minus, {}, 3, 1, false},
        {Qt::Key_Plus, Qt::KeypadModifier, 3, 1.2, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(&window(), step.key, step.modifiers);
        EXPECT_EQ(window().currentPage(), step.page);
        EXPECT_EQ(window().pageOnShow(), step.page);
        EXPECT_NEAR(viewWidth(), fitted * step.widthFactor, 2.0);
        EXPECT_EQ(v->value() > 0, step.scrolledDown);
    }
}

TEST_F(PreviewTest, ZoomStepsAreTwentyPercentAndNextKeepsTheSize) {
    QV_PageView control;
    storePages(control, 2);
    control.setimage();
    const int w0 = viewWidth();
    click("Zoom In");
    EXPECT_NEAR(viewWidth(), w0 * 1.2, 1.0);
    click("Next");
    EXPECT_NEAR(viewWidth(), w0 * 1.2, 1.0);
    EXPECT_EQ(window().currentPage(), 2);
    click("Zoom Out");
    EXPECT_NEAR(viewWidth(), w0, 2.0);
    for (int i = 0; i < 30; ++i) click("Zoom In");
    EXPECT_LE(viewWidth(), 8.5 * window().logicalDpiX() * 8 + 1);
    auto* h = window().findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    EXPECT_EQ(h->maximum(), viewWidth() - window().width());
}

TEST_F(PreviewTest, FitPageWidthAndHeight) {
    QV_PageView control;
    storePages(control, 1);
    control.setimage();
    const int toolbar = window().findChild<QToolBar*>(QStringLiteral("Toolbar1"))->height();
    const int hscroll = window().findChild<QScrollBar*>(QStringLiteral("HScroll1"))->height();
    const int areaW = window().width() - vscrollWidth();
    const int areaH = window().height() - toolbar - hscroll;

    click("Zoom Page");
    EXPECT_TRUE(viewHeight() == areaH || viewWidth() == areaW) << viewWidth() << "x" << viewHeight();
    EXPECT_LE(viewHeight(), areaH);
    EXPECT_LE(viewWidth(), areaW);

    control.setZoomLevel(zHeight);
    EXPECT_EQ(viewHeight(), areaH);
    EXPECT_EQ(control.zoomLevel(), zHeight);

    click("Zoom In");
    control.setZoomLevel(zWidth);
    EXPECT_EQ(viewWidth(), areaW);

    // The drop-down's "Whole Page" leaves no room for the horizontal scroll bar.
    window().resize(2000, 900);
    QAction* whole = window().findChild<QAction*>(QStringLiteral("Zoom_Page"));
    ASSERT_NE(whole, nullptr);
    whole->trigger();
    EXPECT_EQ(viewHeight(), window().height() - toolbar);
}

TEST_F(PreviewTest, ToolbarCarriesEveryKeyCaptionAndHint) {
    window();
    const struct {
        const char* key;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {"Previous", "Previous", ""},
        {"Next", "Next", ""},
        {"Zoom Page", "Fit Page", ""},
        {"Zoom Width", "Fit Width", "Zoom to the Page Width"},
        {"Zoom Out", "Zoom Out", "Zoom Out 20%"},
        {"Zoom In", "Zoom In", "Zoom In 20%"},
        {"Zoom_Pulldown", "Zoom", ""},
        {"Print", "Print", "Print Document"},
        {"SaveJPG", "Save JPG", "Save Page to JPG"},
    };
    QToolBar* bar = window().findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), int(std::size(buttons)));
    for (size_t i = 0; i < std::size(buttons); ++i) {
        QAction* a = bar->actions()[qsizetype(i)];
        EXPECT_EQ(a->objectName(), QLatin1String(buttons[i].key));
        EXPECT_EQ(a->text(), QLatin1String(buttons[i].caption));
        if (*buttons[i].hint) EXPECT_EQ(a->toolTip(), QLatin1String(buttons[i].hint));
    }
    QMenu* menu = bar->actions()[6]->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->objectName(), QStringLiteral("Zoom_Page"));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Whole Page"));
    EXPECT_EQ(menu->actions()[1]->objectName(), QStringLiteral("Zoom_Width"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Fit Page Width"));
    QLabel* wait = window().findChild<QLabel*>(QStringLiteral("waitcaption"));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->text(), QStringLiteral("Please wait - preparing preview"));
    EXPECT_FALSE(wait->isVisible());
}

// Scrolled down, the page passes under the toolbar: the toolbar shows as it did.
TEST_F(PreviewTest, APageScrolledUpPassesUnderTheToolbar) {
    QV_PageView control;
    draw::DrawingSurface* s = control.initialize();
    s->Box(0, 0, 8.5, 4, true);  // ink over the page's top
    control.nextpage();
    control.setimage();
    QToolBar* bar = window().findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    const QRect toolbarArea = bar->geometry();
    const QImage before = window().grab(toolbarArea).toImage();
    auto* vscroll = window().findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    vscroll->setValue(toolbarArea.height() * 2);
    ASSERT_LT(window().picture()->y(), 0);
    EXPECT_EQ(window().grab(toolbarArea).toImage(), before);
}

TEST_F(PreviewTest, CommandsWithoutStoredPagesDoNoHarm) {
    QV_PageView control;
    control.initialize();
    for (const char* key : {"Next", "Previous", "Zoom In", "Zoom Page", "Zoom Width", "Zoom_Pulldown", "Print"})
        click(key);
    control.setZoomLevel(zPage);
    control.setimage(7);
    EXPECT_EQ(window().storedPages(), 0);
}

TEST_F(PreviewTest, ZoomAndShowBeforeTheFirstRunKeepThePageShape) {
    QV_PageView control;
    control.setZoomLevel(zWidth);
    control.setimage();
    click("Zoom In");
    EXPECT_GT(viewWidth(), 0);
    EXPECT_NEAR(double(viewWidth()) / viewHeight(), 8.5 / 11, 0.01);
}

TEST_F(PreviewTest, TwoInstancesShareOneWindow) {
    QV_PageView a, b;
    draw::DrawingSurface* sa = a.initialize();
    sa->Line(1, 1, 2, 1);
    a.nextpage();
    a.nextpage();
    draw::DrawingSurface* sb = b.initialize();
    EXPECT_EQ(sa, sb);
    EXPECT_EQ(window().storedPages(), 0);  // b's run replaced a's pages
    b.nextpage();
    EXPECT_EQ(window().storedPages(), 1);
    EXPECT_EQ(frmPrintPreview::existing(), &window());
}

TEST_F(PreviewTest, ClosingTheWindowEndsItsPagesAndTheNextRunMakesANewOne) {
    QV_PageView control;
    storePages(control, 2);
    window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmPrintPreview::existing(), nullptr);
    control.initialize();
    EXPECT_EQ(window().storedPages(), 0);
}

// The window's first paint is readied on other threads while the job draws: a window
// deleted before any event goes without harm, and one painted shows the page drawn.
TEST_F(PreviewTest, AWindowShownForAJobIsPaintedWithItsPageOrGoesAtOnceWithoutHarm) {
    {
        QV_PageView control;
        control.initialize();
        delete frmPrintPreview::existing();
        EXPECT_EQ(frmPrintPreview::existing(), nullptr);
    }
    QV_PageView control;
    storePages(control, 1);
    control.setimage(1);
    const QImage shown = window().grab().toImage();
    const QPoint onLine = window().picture()->mapTo(&window(), QPoint(window().picture()->width() / 2,
                                                                       window().picture()->height() / 11));
    bool inked = false;  // the line at one inch, a pixel or two either way
    for (int dy = -2; dy <= 2; ++dy) inked |= qGray(shown.pixel(onLine + QPoint(0, dy))) < 128;
    EXPECT_TRUE(inked);
}

// A blank page started ahead of the window is the page the window's first job draws
// on: white, of the page's size, with what was drawn. A second start, or a start while
// a window or its surface lives, makes nothing new.
TEST_F(PreviewTest, APreviewPreparedAheadDrawsOnAWhitePageAndKeepsAnyLiveSurface) {
    QV_PageView control;
    control.prepare();
    control.prepare();
    storePages(control, 1);
    const QImage page = window().pageImage(1);
    ASSERT_EQ(page.size(), QSize(1020, 1320));
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(1015, 1315), qRgb(255, 255, 255));
    bool inked = false;  // the line at one inch
    for (int y = 118; y <= 122; ++y) inked |= qGray(page.pixel(510, y)) < 128;
    EXPECT_TRUE(inked);

    const draw::DrawingSurface* first = control.initialize();
    control.prepare();  // the window lives
    EXPECT_EQ(control.initialize(), first);
    window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frmPrintPreview::existing(), nullptr);
    control.prepare();  // the control still holds the surface
    EXPECT_EQ(control.initialize(), first);
}

// Each stored page holds only what was drawn on it (page n: one line at n inches),
// however many pages the job draws, and the surface is blank after each.
TEST_F(PreviewTest, EveryStoredPageHoldsOnlyItsOwnDrawing) {
    QV_PageView control;
    for (int pages : {1, 2, 5}) {
        storePages(control, pages);
        ASSERT_EQ(window().storedPages(), pages);
        for (int n = 1; n <= pages; ++n) {
            const QImage page = window().pageImage(n);
            int top = -1, bottom = -1;
            for (int y = 0; y < page.height(); ++y)
                if (qGray(page.pixel(510, y)) < 128) {
                    if (top < 0) top = y;
                    bottom = y;
                }
            EXPECT_NEAR(top, 120 * n, 2) << n << " of " << pages;
            EXPECT_NEAR(bottom, 120 * n, 2) << n << " of " << pages;
        }
        const QImage& surface = window().surface().image();
        for (int y = 0; y < surface.height(); y += 7) ASSERT_EQ(surface.pixel(510, y), qRgb(255, 255, 255)) << y;
    }
}

// A scroll bar with nothing to scroll (the page fitted to the width) shows an empty
// track, not a handle the length of the track.
TEST_F(PreviewTest, AScrollBarWithNothingToScrollShowsAnEmptyTrack) {
    QV_PageView control;
    storePages(control, 1);
    control.setimage(1);
    auto* bar = window().findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->maximum(), 0);
    const QPoint middle(bar->width() / 2, bar->height() / 2), farRight(bar->width() * 4 / 5, bar->height() / 2);
    const QRgb empty = bar->grab().toImage().pixel(middle);
    bar->setMaximum(1000);  // a short handle at the left end: the rest is track
    const QRgb track = bar->grab().toImage().pixel(farRight);
    EXPECT_EQ(empty, track);
}

TEST_F(PreviewTest, SettersAfterTheUserClosedThePreviewCreateNoWindow) {
    QV_PageView control;
    storePages(control, 1);
    window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frmPrintPreview::existing(), nullptr);
    QStringList changed;
    QObject::connect(&control, &QV_PageView::propertyChanged, [&](const QString& n) { changed << n; });
    control.setZoomLevel(zWidth);
    control.setShowgrid(true);
    control.setOrientation(1);
    EXPECT_EQ(frmPrintPreview::existing(), nullptr);  // no hidden window brought back
    EXPECT_EQ(changed, (QStringList{"zoomLevel", "showgrid", "Orientation"}));
    EXPECT_EQ(control.zoomLevel(), zWidth);
    EXPECT_TRUE(control.showgrid());
    EXPECT_EQ(control.orientation(), 1);
    // The next run lays its window out with what was set meanwhile.
    draw::DrawingSurface* s = control.initialize();
    EXPECT_EQ(window().orientation(), 1);
    EXPECT_DOUBLE_EQ(s->ScaleWidth(), 11);
}

TEST_F(PreviewTest, PropertiesStartAtTheirDefaultsAndReportChanges) {
    QV_PageView control;
    EXPECT_FALSE(control.showgrid());
    EXPECT_EQ(control.zoomLevel(), zPage);
    EXPECT_EQ(control.orientation(), 0);
    EXPECT_EQ(control.size(), QSize(77, 34));
    control.resize(300, 300);
    EXPECT_EQ(control.size(), QSize(77, 34));
    EXPECT_EQ(control.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Print Preview"));
    QStringList changed;
    QObject::connect(&control, &QV_PageView::propertyChanged, [&](const QString& n) { changed << n; });
    control.setShowgrid(true);
    control.setOrientation(1);
    control.setZoomLevel(zWidth);
    EXPECT_EQ(changed, (QStringList{"showgrid", "Orientation", "zoomLevel"}));
    EXPECT_TRUE(control.showgrid());
    EXPECT_EQ(window().orientation(), 1);
}

TEST_F(PreviewTest, StoredOrientationAndFontComeBackButDoNotTurnTheWindow) {
    QV_PageView first;
    first.setObjectName(QStringLiteral("QV_PageView1"));
    first.setOrientation(1);
    QFont font(QStringLiteral("Times New Roman"), 11);
    font.setBold(true);
    first.setControlFont(font);
    ASSERT_TRUE(first.writeProperties());
    delete frmPrintPreview::existing();

    QV_PageView second;
    second.setObjectName(QStringLiteral("QV_PageView1"));
    second.readProperties();
    EXPECT_EQ(second.orientation(), 1);
    EXPECT_EQ(second.controlFont().family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(second.controlFont().bold());
    EXPECT_EQ(window().orientation(), 0);  // the window keeps its own until written
    draw::DrawingSurface* s = second.initialize();
    EXPECT_EQ(s->FontName(), QStringLiteral("Times New Roman"));  // the surface gets the face's font
    EXPECT_TRUE(s->FontBold());
}

TEST_F(PreviewTest, LandscapeGridCoversThePageButNotTheFirstPage) {
    QV_PageView control;
    control.setShowgrid(true);
    control.setOrientation(1);
    draw::DrawingSurface* s = control.initialize();
    EXPECT_DOUBLE_EQ(s->ScaleWidth(), 11);
    EXPECT_TRUE(inkBounds(window().surface().image()).isNull());  // cleared after the layout
    control.nextpage();
    const QImage& img = window().surface().image();  // the grid is drawn on each blank page
    EXPECT_EQ(img.size(), QSize(1320, 1020));
    EXPECT_TRUE(isInk(img, 1260, 500));   // vertical line at 10.5 inches
    EXPECT_TRUE(isInk(img, 1300, 960));   // horizontal line at 8 inches reaches the right edge
    EXPECT_FALSE(isInk(img, 90, 500));    // vertical lines start at 1 inch
    EXPECT_FALSE(isInk(window().page(1).image(), 1260, 500));
}

}  // namespace
