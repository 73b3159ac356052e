// What the surface members put on a page image at 120 dpi.
#include "InkProbe.h"
#include "draw/PageImageSurface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace {

using draw::PageImageSurface;

const double kPi = std::numbers::pi;

TEST(PageImageSurface, IsAWhiteLetterPageInInches) {
    PageImageSurface portrait, landscape(1);
    EXPECT_EQ(portrait.image().size(), QSize(1020, 1320));
    EXPECT_EQ(landscape.image().size(), QSize(1320, 1020));
    EXPECT_EQ(portrait.ScaleMode(), draw::kInches);
    EXPECT_DOUBLE_EQ(portrait.ScaleWidth(), 8.5);
    EXPECT_DOUBLE_EQ(landscape.ScaleWidth(), 11.0);
    EXPECT_TRUE(inkBounds(portrait.image()).isNull());
}

TEST(PageImageSurface, TextHasItsTopAtCurrentY) {
    PageImageSurface s;
    s.setFontSize(24);
    s.setCurrentX(1);
    s.setCurrentY(2);
    s.Print(QStringLiteral("HEIGHT"));
    const QRect ink = inkBounds(s.image(), QRect(0, 100, 1020, 300));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), 240);                                   // nothing above the current point
    EXPECT_LE(ink.top(), 240 + 0.3 * s.TextHeight("H") * 120);  // capitals start near it
    EXPECT_NEAR(ink.left(), 120, 6);
    EXPECT_LE(ink.bottom(), 240 + s.TextHeight("H") * 120);
}

TEST(PageImageSurface, ArcFromThreeHalvesPiToZeroIsTheLowerRightQuarter) {
    PageImageSurface s;
    s.setDrawWidth(3);
    s.Circle(2, 2, 1, 1.5 * kPi, 0);  // centre (240, 240), radius 120 pixels
    const int d = int(std::lround(120 * std::cos(kPi / 4)));
    auto inkNear = [&](int x, int y) {
        return !inkBounds(s.image(), QRect(x - 3, y - 3, 7, 7)).isNull();
    };
    EXPECT_TRUE(inkNear(240 + d, 240 + d));   // lower right: drawn
    EXPECT_FALSE(inkNear(240 + d, 240 - d));  // upper right
    EXPECT_FALSE(inkNear(240 - d, 240 - d));  // upper left
    EXPECT_FALSE(inkNear(240 - d, 240 + d));  // lower left
    const QRect all = inkBounds(s.image());
    EXPECT_NEAR(all.left(), 240, 3);
    EXPECT_NEAR(all.top(), 240, 3);
    EXPECT_NEAR(all.right(), 360, 3);
    EXPECT_NEAR(all.bottom(), 360, 3);
}

TEST(PageImageSurface, FullCircleIsFilledByFillStyle) {
    PageImageSurface s;
    s.Circle(2, 2, 0.5);
    EXPECT_FALSE(isInk(s.image(), 240, 240));  // transparent by default
    s.setFillStyle(draw::kFillSolid);
    s.Circle(2, 2, 0.5);
    EXPECT_TRUE(isInk(s.image(), 240, 240));
}

// Dots drawn in one batch cover what one Circle call per dot covers, give or take a
// pixel at the rim, whatever the pen and fill.
TEST(PageImageSurface, CirclesCoverWhatOneCircleCallEachCovers) {
    const std::vector<QPointF> centres = {{1, 1}, {1.04, 1.02}, {2, 1.5}, {3.5, 0.75}};
    const struct {
        double radius;
        int fillStyle, drawStyle, drawWidth;
        draw::Color fore;
    } cases[] = {{0.05, draw::kFillSolid, 0, 1, 0},   {0.2, draw::kFillSolid, 0, 3, draw::rgb(255, 0, 0)},
                 {0.1, draw::kFillSolid, 5, 1, 0},    {0.1, draw::kFillTransparent, 0, 1, 0},
                 {0.1, 6 /* cross lines */, 0, 2, 0}};
    for (const auto& c : cases) {
        PageImageSurface batched, single;
        for (PageImageSurface* s : {&batched, &single}) {
            s->setFillStyle(c.fillStyle);
            s->setDrawStyle(c.drawStyle);
            s->setDrawWidth(c.drawWidth);
            s->setForeColor(c.fore);
        }
        batched.Circles(centres, c.radius);
        for (const QPointF& centre : centres) single.Circle(centre.x(), centre.y(), c.radius);
        const QImage& a = batched.image();
        const QImage& b = single.image();
        const auto inked = [](const QImage& img, int x, int y) { return img.pixel(x, y) != 0xFFFFFFFF; };
        int differing = 0, inkedPixels = 0;
        for (int y = 1; y + 1 < a.height(); ++y)
            for (int x = 1; x + 1 < a.width(); ++x) {
                inkedPixels += inked(a, x, y);
                differing += a.pixel(x, y) != b.pixel(x, y);
                if (inked(a, x, y) == inked(b, x, y)) continue;
                bool nearRim = false;  // where ink differs, the other image's rim is a pixel away
                for (int v = y - 1; v <= y + 1; ++v)
                    for (int u = x - 1; u <= x + 1; ++u) nearRim |= inked(b, u, v) == inked(a, x, y);
                ASSERT_TRUE(nearRim) << "radius " << c.radius << " at " << x << "," << y;
            }
        EXPECT_GT(inkedPixels, 0) << c.radius;
        EXPECT_LT(differing, inkedPixels / 4 + 1) << "radius " << c.radius;
    }
}

// A five-pointed star drawn in one stroke crosses itself: its centre is inside twice.
std::vector<QPoint> star(QPoint c, int r) {
    std::vector<QPoint> pts;
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + i * 4 * kPi / 5;
        pts.emplace_back(c.x() + int(std::lround(r * std::cos(a))), c.y() + int(std::lround(r * std::sin(a))));
    }
    return pts;
}

TEST(PageImageSurface, PolyFillModeDecidesTheStarsCentre) {
    PageImageSurface s;
    s.setFillStyle(draw::kFillSolid);
    s.SetPolyFillMode(draw::kPolyAlternate);
    s.Polygon(star({200, 200}, 100));
    s.SetPolyFillMode(draw::kPolyWinding);
    s.Polygon(star({600, 200}, 100));
    EXPECT_FALSE(isInk(s.image(), 200, 200));
    EXPECT_TRUE(isInk(s.image(), 600, 200));
    EXPECT_TRUE(isInk(s.image(), 200, 130));  // a point of the star is filled in both modes
    EXPECT_TRUE(isInk(s.image(), 600, 130));
}

TEST(PageImageSurface, RotatedTextAtNinetyDegreesRunsUpward) {
    PageImageSurface s;
    s.setFontName(QStringLiteral("Arial"));
    s.RotatedText(500, 800, QStringLiteral("DEPTH IN FEET"), 90, 30);
    const QRect ink = inkBounds(s.image());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_LE(ink.bottom(), 801);
    EXPECT_GE(ink.left(), 499);
    EXPECT_LE(ink.right(), 500 + 32);
}

TEST(PageImageSurface, RotatedTextAtZeroDegreesHangsBelowItsPoint) {
    PageImageSurface s;
    s.RotatedText(100, 100, QStringLiteral("SAND"), 0, 30);
    const QRect ink = inkBounds(s.image());
    EXPECT_GT(ink.width(), ink.height());
    EXPECT_GE(ink.top(), 100);
    EXPECT_GE(ink.left(), 100);
}

// A preview's layout font is larger than its turned text: the text is that font scaled
// down, and must look as drawn in a font of its own height.
TEST(PageImageSurface, RotatedTextLooksAlikeWhateverTheSurfaceFontSize) {
    for (const double angle : {0.0, 90.0}) {
        PageImageSurface ownHeight, scaledDown;
        ownHeight.setFontSize(3);    // under 30 pixels
        scaledDown.setFontSize(20);  // far over
        for (PageImageSurface* s : {&ownHeight, &scaledDown}) s->RotatedText(300, 600, QStringLiteral("DEPTH IN FEET"), angle, 30);
        const QRect a = inkBounds(ownHeight.image()), b = inkBounds(scaledDown.image());
        ASSERT_FALSE(a.isNull()) << angle;
        for (const auto& [edgeA, edgeB] : {std::pair{a.left(), b.left()}, {a.top(), b.top()}, {a.right(), b.right()}, {a.bottom(), b.bottom()}})
            EXPECT_NEAR(edgeA, edgeB, 1) << angle;
        const double inkA = inkCount(ownHeight.image()), inkB = inkCount(scaledDown.image());
        EXPECT_NEAR(inkB / inkA, 1.0, 0.05) << angle;
    }
}

TEST(PageImageSurface, FillStylesHatchTheBox) {
    struct Case {
        int style;
        bool verticalRuns;  // some column inked all the way down the box
    };
    for (const Case c : {Case{3, true}, Case{7, false}}) {
        PageImageSurface s;
        s.setScaleMode(draw::kPixels);
        s.setFillStyle(c.style);
        s.Box(100, 100, 200, 200);
        int fullColumns = 0, blankColumns = 0, inkInside = 0;
        for (int x = 110; x < 190; ++x) {
            int inked = 0;
            for (int y = 110; y < 190; ++y) inked += isInk(s.image(), x, y);
            fullColumns += inked == 80;
            blankColumns += inked == 0;
            inkInside += inked;
        }
        EXPECT_GT(inkInside, 0) << c.style;
        EXPECT_LT(inkInside, 80 * 80 / 2) << c.style;
        EXPECT_EQ(fullColumns > 0 && blankColumns > 0, c.verticalRuns) << c.style;
    }
}

TEST(PageImageSurface, DrawWidthIsInDevicePixels) {
    PageImageSurface s;
    s.setDrawWidth(5);
    s.Line(1, 1, 3, 1);
    const QRect ink = inkBounds(s.image());
    EXPECT_NEAR(ink.height(), 5, 1);
    s.clear();
    EXPECT_TRUE(inkBounds(s.image()).isNull());
}

// Each way of drawing leaves ink that the next clear takes away, also when the page
// was cleared (and so white) just before it was drawn on.
TEST(PageImageSurface, ClearWhitensWhateverWasDrawnSinceTheLastClear) {
    const std::pair<const char*, std::function<void(PageImageSurface&)>> drawings[] = {
        {"line", [](PageImageSurface& s) { s.Line(1, 1, 3, 1); }},
        {"box", [](PageImageSurface& s) { s.setFillStyle(draw::kFillSolid); s.Box(1, 1, 2, 2); }},
        {"dots", [](PageImageSurface& s) { s.setFillStyle(draw::kFillSolid); s.Circles({{1, 1}, {2, 2}}, 0.05); }},
        {"text", [](PageImageSurface& s) { s.setCurrentX(1); s.setCurrentY(1); s.Print(QStringLiteral("Sand")); }},
        {"picture", [](PageImageSurface& s) {
             s.PaintPicture(QStringLiteral(STRATIK_FIXTURES "/draw/red-left-blue-right.bmp"), 1, 1, 2, 1); }},
    };
    PageImageSurface s;
    for (const auto& [name, draw] : drawings) {
        s.clear();
        draw(s);
        EXPECT_FALSE(inkBounds(s.image()).isNull()) << name;
        s.clear();
        EXPECT_TRUE(inkBounds(s.image()).isNull()) << name;
        s.clear();
        EXPECT_TRUE(inkBounds(s.image()).isNull()) << name;
    }
    s.Line(1, 1, 3, 1);
    s.setOrientation(1);
    EXPECT_TRUE(inkBounds(s.image()).isNull());
}

// A page taken is the page as drawn, and the surface goes on on a white page, on the
// memory handed in only where that is a page of its shape nobody else holds.
TEST(PageImageSurface, TakingAPageLeavesItAsDrawnAndGoesOnWhite) {
    PageImageSurface s;
    const auto drawLine = [&] {
        s.setDrawWidth(5);
        s.Line(1, 1, 3, 1);
    };
    drawLine();
    const QImage drawn = s.image().copy();
    const QImage page = s.takePage();
    EXPECT_EQ(page, drawn);
    EXPECT_FALSE(inkBounds(page).isNull());

    QImage held(1020, 1320, QImage::Format_RGB32);  // a page still on show elsewhere
    held.fill(Qt::black);
    const QImage onShow = held;
    QImage wrongShape(1320, 1020, QImage::Format_RGB32), free(1020, 1320, QImage::Format_RGB32);
    wrongShape.fill(Qt::black);
    free.fill(Qt::black);
    free.setDotsPerMeterX(1000);
    const uchar* freeMemory = free.constBits();
    struct {
        const char* name;
        QImage spare;
        bool reused;
    } cases[] = {{"none", QImage(), false}, {"held", held, false}, {"wrong shape", wrongShape, false},
                 {"free", std::move(free), true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawLine();
        const QImage before = s.image().copy();
        const QImage taken = s.takePage(std::move(c.spare));
        EXPECT_EQ(taken, before);
        EXPECT_EQ(s.image().size(), QSize(1020, 1320));
        EXPECT_EQ(s.image().dotsPerMeterX(), page.dotsPerMeterX());
        EXPECT_TRUE(inkBounds(s.image()).isNull());
        EXPECT_EQ(s.image().constBits() == freeMemory, c.reused);
        drawLine();  // the next page: drawn over nothing anybody holds
        EXPECT_EQ(taken, before);
        EXPECT_EQ(onShow.pixel(240, 120), qRgb(0, 0, 0));
    }

    // What is set between a page taken and the first drawing on the next one holds there:
    // the text stands at the point given, the only ink on a white page.
    s.takePage();
    s.setFontSize(24);
    s.setCurrentX(4);
    s.setCurrentY(5);
    s.Print(QStringLiteral("HEIGHT"));
    const QRect ink = inkBounds(s.image());
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.left(), 480, 6);
    EXPECT_GE(ink.top(), 600);
    EXPECT_LE(ink.bottom(), 600 + s.TextHeight("H") * 120);
}

TEST(PageImageSurface, PaintPictureScalesTheFileIntoTheRectangle) {
    PageImageSurface s;
    ASSERT_TRUE(s.PaintPicture(QStringLiteral(STRATIK_FIXTURES "/draw/red-left-blue-right.bmp"), 1, 1, 2, 1));
    const QImage& img = s.image();
    EXPECT_EQ(QColor(img.pixel(150, 180)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(330, 180)), QColor(Qt::blue));
    EXPECT_EQ(QColor(img.pixel(370, 180)), QColor(Qt::white));  // right of the rectangle
    EXPECT_EQ(QColor(img.pixel(150, 250)), QColor(Qt::white));  // below it
    EXPECT_FALSE(s.PaintPicture(QStringLiteral("/no/such/picture.bmp"), 1, 1, 2, 1));
}

// A picture read whole because it is shown near its size is shrunk as it is drawn:
// one-pixel black and white stripes shown at two thirds of their size turn grey, where
// picking the nearest pixels would leave pure black and white.
TEST(PageImageSurface, APictureLargerThanItsPlaceIsShrunkSmoothly) {
    QImage stripes(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x) stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    PageImageSurface s;
    s.PaintPicture(stripes, QStringLiteral("stripes"), 1, 1, 200.0 / 120, 200.0 / 120);
    int grey = 0;
    for (int x = 130; x < 310; ++x) {
        const int level = qGray(s.image().pixel(x, 220));
        grey += level > 40 && level < 215;
    }
    EXPECT_GT(grey, 120);
}

// Dot fills put tens of thousands of dots a pixel or two wide on a page: each covers
// what a round pen tip of its size covers there, to a sixteenth of a pixel.
TEST(PageImageSurface, SmallDotsCoverWhatARoundPenTipCovers) {
    std::vector<QPointF> centres;  // inches, at every fraction of a pixel
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) centres.emplace_back(0.5 + i * 0.05 + j * 0.00037, 0.5 + j * 0.05 + i * 0.00041);
    for (const double radiusPx : {0.15, 0.3, 0.6, 1.2}) {
        for (const int drawWidth : {1, 2}) {
            PageImageSurface s;
            s.setFillStyle(draw::kFillSolid);
            s.setDrawWidth(drawWidth);
            s.setForeColor(draw::rgb(0, 0, 160));
            s.setFillColor(draw::rgb(0, 0, 160));  // one tip, no inside of another colour
            s.Circles(centres, radiusPx / 120);
            QImage tips(s.image().size(), QImage::Format_RGB32);
            tips.fill(Qt::white);
            {
                QPainter p(&tips);
                p.setPen(QPen(QColor(0, 0, 160), 2 * radiusPx + drawWidth, Qt::SolidLine, Qt::RoundCap));
                for (const QPointF& c : centres) p.drawPoint(c * 120);
            }
            int differing = 0, inked = 0, stamped = 0;
            for (int y = 0; y < tips.height(); ++y)
                for (int x = 0; x < tips.width(); ++x) {
                    inked += tips.pixel(x, y) != 0xFFFFFFFF;
                    stamped += s.image().pixel(x, y) == qRgb(0, 0, 160);
                    differing += tips.pixel(x, y) != s.image().pixel(x, y);
                }
            SCOPED_TRACE(radiusPx);
            SCOPED_TRACE(drawWidth);
            EXPECT_GE(inked, int(centres.size()));
            EXPECT_LE(differing, inked / 10);  // a pixel here and there at a dot's edge
            EXPECT_NEAR(stamped, inked, inked / 20);
        }
    }
}

// A page keeps every colour it shows, also when it shows more than a palette of 255.
TEST(PageImageSurface, StoredPageKeepsAColourfulPageExactly) {
    PageImageSurface s;
    QImage colours(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x) colours.setPixel(x, y, qRgb(x % 256, y, (x * y) % 251));
    const QString file = QDir::temp().filePath(QStringLiteral("stored-page-colours.png"));
    ASSERT_TRUE(colours.save(file));
    s.setForeColor(draw::rgb(0, 128, 0));
    s.Line(0.1, 0.1, 8.4, 10.9);
    ASSERT_TRUE(s.PaintPicture(file, 1, 1, 2.5, 2));
    ASSERT_TRUE(s.PaintPicture(file, 5, 7, 3.5, 4));  // reaching past the page
    const draw::StoredPage page = s.storePage();
    EXPECT_EQ(page.image(), s.image());
    QFile::remove(file);
}

TEST(PageImageSurface, StoredPageGivesBackThePixelsCompactly) {
    PageImageSurface s(1);
    s.setFillStyle(draw::kFillSolid);
    s.setForeColor(draw::rgb(200, 0, 0));
    s.Box(1, 1, 4, 2);
    const draw::StoredPage page = s.storePage();
    EXPECT_EQ(page.size(), QSize(1320, 1020));
    EXPECT_LT(page.byteSize(), 1320 * 1020 * 4 / 20);
    const QImage back = page.image();
    EXPECT_EQ(back, s.image());
    EXPECT_NEAR(back.dotsPerMeterX() * 0.0254, 120, 0.1);
    s.clear();
    EXPECT_EQ(page.image(), back);  // the stored page does not follow the surface
    EXPECT_TRUE(draw::StoredPage().image().isNull());
}

// A stored page kept as bytes (in the preview's file) comes back as the same page;
// bytes that are not a whole page give a null page, never a wrong one or a huge one.
TEST(PageImageSurface, StoredPageAsBytesComesBackWholeOrNotAtAll) {
    PageImageSurface s;
    s.Line(0.5, 0.5, 8, 10);
    s.setCurrentX(1);
    s.setCurrentY(1);
    s.Print(QStringLiteral("Log of Boring B-1"));
    const draw::StoredPage page = s.storePage();
    const QByteArray bytes = page.toBytes();
    const draw::StoredPage back = draw::StoredPage::fromBytes(bytes);
    EXPECT_EQ(back.image(), s.image());
    EXPECT_EQ(back.byteSize(), page.byteSize());
    EXPECT_NEAR(back.dpi(), page.dpi(), 1e-9);
    // A page of 2^16 by 2^16 pixels claimed in the header, as any other damage.
    QByteArray huge = bytes;
    huge.replace(0, 8, QByteArray::fromHex("0001000000010000"));
    const QByteArray damaged[] = {{}, bytes.left(bytes.size() - 1), bytes + 'x', bytes.left(12), huge};
    for (const QByteArray& d : damaged) EXPECT_TRUE(draw::StoredPage::fromBytes(d).isNull()) << d.size();
    EXPECT_TRUE(draw::StoredPage::fromBytes(draw::StoredPage().toBytes()).isNull());
}

}  // namespace
