// Pages drawn through the control with a print job's calls hold what the same calls
// record on the recording surface.
#include "InkProbe.h"
#include "PreviewFixture.h"

#include <draw/RecordingSurface.h>

#include <QRegularExpression>

namespace {

const QString kPicture = QStringLiteral(STRATIK_FIXTURES "/draw/red-left-blue-right.bmp");

void drawJobPage(draw::DrawingSurface& s, int page) {
    s.setScaleMode(draw::kInches);
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(10);
    s.Box(0.5, 0.5, 8, 10.5);
    // Page 1 has this line at 2 inches, page 2 at 3 and page 3 at 4, so a stored page can be told
    // from the others.
    s.Line(1, 1 + page, 7.5, 1 + page);
    s.setCurrentX(1);
    s.setCurrentY(0.75);
    s.Print(QStringLiteral("LOG OF BORING B-%1").arg(page));
    s.setScaleMode(draw::kPixels);
    // The polygon's points are whole pixels, so the inch is converted first: at 120 pixels to the
    // inch the triangle is (240,720), (480,720), (360,960).
    const int px = int(s.ScaleX(1, draw::kInches, draw::kPixels));
    s.setFillStyle(draw::kFillSolid);
    s.SetPolyFillMode(draw::kPolyAlternate);
    s.Polygon({{2 * px, 6 * px}, {4 * px, 6 * px}, {3 * px, 8 * px}});
    // Set back to transparent so that a surface that keeps its state between pages does not fill
    // the next page's box.
    s.setFillStyle(draw::kFillTransparent);
    s.setScaleMode(draw::kInches);
    s.PaintPicture(kPicture, 5, 6, 2, 1);
}

struct Recorded {
    QString name;
    // Pixels in the order the checks read them: two corners for Line and Box, x and y for each
    // Polygon point, the position for Print, and position then size for PaintPicture.
    QList<double> px;
};

// Polygon lines hold x,y pairs straight after the name, so "Polygon 240,720 480,720" gives 240,
// 720, 480, 720. Other lines hold their numbers after " | "; one without it gives no numbers.
Recorded parse(const QString& line) {
    Recorded r;
    r.name = line.section(QLatin1Char(' '), 0, 0);
    if (r.name == QLatin1String("Polygon")) {
        for (const QString& pt : line.section(QLatin1Char(' '), 1).split(QLatin1Char(' ')))
            r.px << pt.section(QLatin1Char(','), 0, 0).toDouble() << pt.section(QLatin1Char(','), 1, 1).toDouble();
    } else if (line.contains(QLatin1String(" | "))) {
        for (const QString& v : line.section(QLatin1String(" | "), 1).split(QLatin1Char(' '))) r.px << v.toDouble();
    }
    return r;
}

TEST_F(PreviewTest, StoredPagesHoldWhatTheRecordingSurfaceRecords) {
    QV_PageView control;
    draw::DrawingSurface* surface = control.initialize();
    for (int page = 1; page <= 3; ++page) {
        drawJobPage(*surface, page);
        control.nextpage();
    }
    control.setimage();
    ASSERT_EQ(window().storedPages(), 3);

    for (int page = 1; page <= 3; ++page) {
        // The same 120 pixels to the inch as the stored pages, so recorded positions can be used
        // directly as image positions.
        draw::RecordingSurface recorder(120);
        drawJobPage(recorder, page);
        const QImage img = window().page(page).image();
        int checked = 0;
        for (const QString& line : recorder.lines()) {
            const Recorded r = parse(line);
            SCOPED_TRACE(line.toStdString());
            if (r.name == QLatin1String("Line")) {
                EXPECT_TRUE(isInk(img, int((r.px[0] + r.px[2]) / 2), int((r.px[1] + r.px[3]) / 2)));
                ++checked;
            } else if (r.name == QLatin1String("Box")) {
                EXPECT_TRUE(isInk(img, int(r.px[0]), int((r.px[1] + r.px[3]) / 2)));
                EXPECT_FALSE(isInk(img, int(r.px[0]) + 3, int(r.px[3]) - 3));  // transparent inside
                ++checked;
            } else if (r.name == QLatin1String("Polygon")) {
                EXPECT_TRUE(isInk(img, int((r.px[0] + r.px[2] + r.px[4]) / 3), int((r.px[1] + r.px[3] + r.px[5]) / 3)));
                ++checked;
            } else if (r.name == QLatin1String("Print")) {
                const QRect text = inkBounds(img, QRect(int(r.px[0]), int(r.px[1]), 400, 20));
                EXPECT_FALSE(text.isNull());
                EXPECT_GE(text.top(), int(r.px[1]));
                ++checked;
            } else if (r.name == QLatin1String("PaintPicture")) {
                // A quarter and three quarters across keep clear of the middle, where scaling may
                // blend the two colours.
                EXPECT_EQ(QColor(img.pixel(int(r.px[0] + r.px[2] / 4), int(r.px[1] + r.px[3] / 2))), QColor(Qt::red));
                EXPECT_EQ(QColor(img.pixel(int(r.px[0] + 3 * r.px[2] / 4), int(r.px[1] + r.px[3] / 2))), QColor(Qt::blue));
                ++checked;
            }
        }
        // One check for each of the five drawing calls. Lines with other names are skipped, so
        // without this count a missing or renamed one would pass unnoticed.
        EXPECT_EQ(checked, 5);
        // Only this page's line lies at 1 + page inches.
        for (int other = 1; other <= 3; ++other)
            EXPECT_EQ(isInk(img, 480, (1 + other) * 120), other == page) << page << " " << other;
    }
}

}  // namespace
