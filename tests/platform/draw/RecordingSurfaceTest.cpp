// Surface semantics that need no pixels: scale conversion, the current point, Print,
// text measure, fonts, and the recorded call lines.
#include "draw/FontMap.h"
#include "draw/RecordingSurface.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

using draw::RecordingSurface;

// The parameter is the device resolution in dots per inch.
class ScaleAtDpi : public ::testing::TestWithParam<double> {};

TEST_P(ScaleAtDpi, ConvertsBetweenTwipsPixelsAndInches) {
    RecordingSurface s(GetParam());
    EXPECT_DOUBLE_EQ(s.ScaleX(1, draw::kInches, draw::kPixels), GetParam());
    EXPECT_DOUBLE_EQ(s.ScaleY(1, draw::kInches, draw::kPixels), GetParam());
    EXPECT_DOUBLE_EQ(s.ScaleX(1440, draw::kTwips, draw::kInches), 1.0);
    // Half as many pixels as the resolution is half an inch at any dpi, hence 720 twips.
    EXPECT_DOUBLE_EQ(s.ScaleX(GetParam() / 2, draw::kPixels, draw::kTwips), 720.0);
    // No mode has been set yet: the surface starts on a letter page in inches.
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 8.5);
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), 11.0);
    // Width() is in twips even while the scale mode is inches, unlike ScaleWidth(), which follows
    // the mode.
    EXPECT_DOUBLE_EQ(s.Width(), 8.5 * 1440);
    ASSERT_TRUE(s.setScaleMode(draw::kPixels));
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 8.5 * GetParam());
    ASSERT_TRUE(s.setScaleMode(draw::kTwips));
    EXPECT_DOUBLE_EQ(s.ScaleHeight(), 11 * 1440.0);
}

INSTANTIATE_TEST_SUITE_P(PreviewAndPrinter, ScaleAtDpi, ::testing::Values(120.0, 600.0));

TEST(DrawingSurface, RefusesUnknownScaleModes) {
    RecordingSurface s(120);
    // A refused mode returns false and leaves the old one in force, as the check for inches below
    // shows.
    EXPECT_FALSE(s.setScaleMode(0));
    EXPECT_FALSE(s.setScaleMode(4));
    EXPECT_EQ(s.ScaleMode(), draw::kInches);
    // With an unknown unit on either side no conversion is possible, and the number comes back as
    // it went in.
    EXPECT_DOUBLE_EQ(s.ScaleX(3, 9, draw::kPixels), 3.0);
}

TEST(DrawingSurface, CurrentPointKeepsItsPlaceAcrossScaleModes) {
    RecordingSurface s(600);
    s.setCurrentX(1.5);
    s.setScaleMode(draw::kPixels);
    // The point stays 1.5 inches from the left and only its number changes: 1.5 * 600 = 900
    // pixels, then 1.5 * 1440 = 2160 twips.
    EXPECT_DOUBLE_EQ(s.CurrentX(), 900.0);
    s.setScaleMode(draw::kTwips);
    EXPECT_DOUBLE_EQ(s.CurrentX(), 2160.0);
}

struct NumberCase {
    double value;
    const char* printed;
};

// GoogleTest finds this function by the argument's type. Without it the struct would be shown as
// raw bytes, among them a pointer that can differ from run to run.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value; }  // stable test names

class PrintNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PrintNumber, ShortestFormWithSignPlaceAndTrailingSpace) {
    RecordingSurface s(120);
    s.Print(GetParam().value);
    ASSERT_EQ(s.lines().size(), 1);
    // Only the start of the line is compared, up to the space after the closing quote, because the
    // record goes on after the text.
    EXPECT_TRUE(s.lines()[0].startsWith(QStringLiteral("Print \"%1\" ").arg(QLatin1String(GetParam().printed))))
        << s.lines()[0].toStdString();
}

// Positive numbers get a blank where the sign would be, and a zero before the decimal point is
// dropped. 0.1 + 0.2 is really 0.30000000000000004 and still has to print as .3, so the last
// digits are rounded away.
INSTANTIATE_TEST_SUITE_P(Values, PrintNumber,
                         ::testing::Values(NumberCase{12, " 12 "}, NumberCase{-3, "-3 "}, NumberCase{0, " 0 "},
                                           NumberCase{0.5, " .5 "}, NumberCase{-0.25, "-.25 "},
                                           NumberCase{2.75, " 2.75 "}, NumberCase{0.1 + 0.2, " .3 "},
                                           NumberCase{1e20, " 1E+20 "}));

TEST(DrawingSurface, PrintEndsTheLineUnlessAskedToStay) {
    RecordingSurface s(120);
    s.setCurrentX(2);
    s.setCurrentY(3);
    const double w = s.TextWidth(QStringLiteral("Boring"));
    const double h = s.TextHeight(QStringLiteral("Boring"));
    ASSERT_GT(w, 0);
    // With true the current point stays on the line, right behind the text.
    s.Print(QStringLiteral("Boring"), true);
    EXPECT_NEAR(s.CurrentX(), 2 + w, 1e-9);
    EXPECT_DOUBLE_EQ(s.CurrentY(), 3);
    s.Print(QStringLiteral("Log"));
    // A Print that ends its line goes back to 0, the left edge, and not to the 2 where the first
    // text began.
    EXPECT_DOUBLE_EQ(s.CurrentX(), 0);
    EXPECT_NEAR(s.CurrentY(), 3 + h, 1e-9);
    // An empty Print still moves down by one line height.
    s.Print();
    EXPECT_NEAR(s.CurrentY(), 3 + 2 * h, 1e-9);
}

TEST(DrawingSurface, TextWithLineBreaksMeasuresAllItsLines) {
    RecordingSurface s(600);
    const QString a = QStringLiteral("Sand"), b = QStringLiteral("Clayey gravel");
    EXPECT_NEAR(s.TextHeight(a + QStringLiteral("\r\n") + b), 2 * s.TextHeight(a), 1e-9);
    // The width of several lines is that of the widest, here the second.
    EXPECT_NEAR(s.TextWidth(a + QStringLiteral("\r\n") + b), s.TextWidth(b), 1e-9);
    // An empty text counts as one line, so its height is not zero.
    EXPECT_NEAR(s.TextHeight(QString()), s.TextHeight(a), 1e-9);

    // Each kind of line break starts the next line below the first, where it started.
    for (const char* lineBreak : {"\r\n", "\r", "\n"}) {
        const QString text = a + QLatin1String(lineBreak) + b;
        EXPECT_NEAR(s.TextHeight(text), 2 * s.TextHeight(a), 1e-9) << lineBreak;
        s.setCurrentX(1);
        s.setCurrentY(1);
        s.Print(text, true);
        // The last line starts at 1 again, where the first did, so the point ends one width of b
        // to the right of that and one line lower.
        EXPECT_NEAR(s.CurrentX(), 1 + s.TextWidth(b), 1e-9) << lineBreak;
        EXPECT_NEAR(s.CurrentY(), 1 + s.TextHeight(a), 1e-9) << lineBreak;
    }
}

TEST(DrawingSurface, FontSizeReadsTheSizeActuallyUsed) {
    // Text is sized in whole pixels of its resolution, 600 dpi on the preview's page
    // as on the printer's.
    RecordingSurface preview(120), printer(600), coarse(120, 8.5, 11, draw::kInches, 120);
    // 10 points are 83.3 pixels at 600 dpi, rounded to 83 and read back as 9.96. The coarse
    // surface sizes its text at 120 dpi, where 16.7 becomes 17 and reads back as 10.2.
    preview.setFontSize(10);
    printer.setFontSize(10);
    coarse.setFontSize(10);
    EXPECT_DOUBLE_EQ(preview.FontSize(), 83 * 72.0 / 600);  // 9.96
    EXPECT_DOUBLE_EQ(printer.FontSize(), 83 * 72.0 / 600);
    EXPECT_DOUBLE_EQ(coarse.FontSize(), 17 * 72.0 / 120);   // 10.2
    const double before = printer.FontSize();
    // Zero and negative sizes are ignored, and the size in use stays.
    printer.setFontSize(0);
    printer.setFontSize(-4);
    EXPECT_DOUBLE_EQ(printer.FontSize(), before);
}

TEST(DrawingSurface, BoldTextIsWiderAndLargerTextTaller) {
    RecordingSurface s(600);
    s.setFontName(QStringLiteral("Arial"));
    const double plain = s.TextWidth(QStringLiteral("Silty sand"));
    const double height = s.TextHeight(QStringLiteral("Silty sand"));
    s.setFontBold(true);
    EXPECT_GT(s.TextWidth(QStringLiteral("Silty sand")), plain);
    s.setFontSize(20);
    // The first height was measured at the surface's starting size, so the ratio of 2 holds only
    // while that is about 10 points. The tolerance covers the rounding to whole pixels.
    EXPECT_NEAR(s.TextHeight(QStringLiteral("x")) / height, 2.0, 0.05);
}

TEST(DrawingSurface, TextMeasuresTheSameInInchesAtBothResolutions) {
    // At any size, also one whose pixels at 120 dpi round otherwise than at 600 (8
    // points are 13.3 and 66.7 pixels), so the preview wraps a text where the printer does.
    RecordingSurface preview(120), printer(600);
    const QString text =
        QStringLiteral("Well graded SAND with gravel, gray-brown, wet, fine to coarse grained, subrounded gravel");
    for (const double size : {12.0, 8.0, 7.0, 5.3}) {
        for (auto* s : {&preview, &printer}) {
            s->setFontName(QStringLiteral("Arial"));
            s->setFontSize(size);
        }
        // Equality is exact because both surfaces size their text at 600 dpi, whatever the device
        // resolution. 8 points become 67 pixels on both, which is 8.04 points.
        EXPECT_DOUBLE_EQ(preview.FontSize(), printer.FontSize()) << size;
        EXPECT_DOUBLE_EQ(preview.TextWidth(text), printer.TextWidth(text)) << size;
        EXPECT_DOUBLE_EQ(preview.TextHeight(text), printer.TextHeight(text)) << size;
    }
}

// Widths are kept per font: after any change of font a text measures as a surface that
// never measured it in another font measures it, and going back to a font finds its widths.
TEST(DrawingSurface, TextMeasuresAsNewAfterEveryFontChange) {
    // The order of the rows matters. At first each differs from the one before in a single
    // attribute, then the table returns to the first font, and the last two rows differ from it in
    // size alone.
    const struct Font {
        const char* name;
        double size;
        bool bold;
    } fonts[] = {{"Arial", 10, false}, {"Arial", 10, true},  {"Arial", 14, true},          {"Arial", 14, false},
                 {"Times New Roman", 14, false}, {"Courier New", 14, false}, {"Arial", 10, false},
                 {"Arial", 9.98, false}, {"Arial", 9, false}};
    // The second text has letter pairs that fonts often kern, so its width need not be the sum of
    // its single letters. The third joins the first two by a line break.
    const QStringList texts = {QStringLiteral("Silty SAND, fine"), QStringLiteral("AVA Tyre"),
                               QStringLiteral("Silty SAND, fine\r\nAVA Tyre")};
    RecordingSurface s(600);
    std::optional<double> before;
    for (const Font& f : fonts) {
        s.setFontName(QLatin1String(f.name));
        s.setFontSize(f.size);
        s.setFontBold(f.bold);
        RecordingSurface fresh(600);
        fresh.setFontName(QLatin1String(f.name));
        fresh.setFontSize(f.size);
        fresh.setFontBold(f.bold);
        for (const QString& text : texts)
            EXPECT_DOUBLE_EQ(s.TextWidth(text), fresh.TextWidth(text)) << f.name << ' ' << f.size << ' ' << f.bold;
        // Each change in the table changes the width, so a font attribute left out of
        // the widths' key would show.
        const double width = fresh.TextWidth(texts[0]);
        // Surfaces alive together share their widths, so fresh may be answered from what s has
        // just measured, and agreement alone proves little. Comparing with the previous row's
        // width shows whether the font really made a difference.
        if (before && f.size != 9.98) {  // 9.98 points round to the pixels of 10
            EXPECT_NE(width, *before) << f.name << ' ' << f.size << ' ' << f.bold;
        }
        before = width;
    }
    EXPECT_DOUBLE_EQ(s.TextWidth(texts[2]), s.TextWidth(texts[0]));  // the widest line

    // A text measured before in the same font costs nothing more.
    const qint64 measured = s.measuredCharacters();
    // The font is plain Arial at 9 points here. Going to 14 and back leads to widths already kept,
    // so the counter must not move.
    s.setFontSize(14);
    s.setFontSize(9);
    s.TextWidth(texts[1]);
    EXPECT_EQ(s.measuredCharacters(), measured);
    // Bold at 9 points was not in the table above, so the whole text is measured and the counter
    // grows by its length.
    s.setFontBold(true);
    s.TextWidth(texts[1]);
    EXPECT_EQ(s.measuredCharacters(), measured + texts[1].size());
}

// Wrapped lines are kept by font, width, scale mode and text: whatever changes one of
// them wraps again, and going back finds what was wrapped before.
TEST(RecordingSurface, KeepsWrappedLinesByFontWidthScaleModeAndText) {
    RecordingSurface s(600);
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(10);
    int wraps = 0;
    // Counts how often the wrapping function is really called. The lines it returns name the text,
    // width and font size they were made for, so an answer taken from the wrong entry shows in its
    // contents too.
    const auto wrap = [&](const QString& text, double width) {
        return s.wrapped(text, width, [&] {
            ++wraps;
            return QStringList{text, QString::number(width), QString::number(s.FontSize())};
        });
    };
    // The steps build on each other: a font or mode changed in one stays changed in the next, so
    // the underlined text is also bold and at 12 points. Width and text are given anew in each
    // row.
    const struct {
        const char* change;
        std::function<void()> apply;
        double width;
        const char* text;
        bool wrapsAgain;
    } steps[] = {
        {"first", [] {}, 1000, "silty SAND", true},
        {"nothing", [] {}, 1000, "silty SAND", false},
        {"width", [] {}, 1200, "silty SAND", true},
        {"text", [] {}, 1000, "silty CLAY", true},
        {"size", [&] { s.setFontSize(12); }, 1000, "silty SAND", true},
        {"bold", [&] { s.setFontBold(true); }, 1000, "silty SAND", true},
        {"underline", [&] { s.setFontUnderline(true); }, 1000, "silty SAND", true},
        {"name", [&] { s.setFontName(QStringLiteral("Courier New")); }, 1000, "silty SAND", true},
        {"scale mode", [&] { s.setScaleMode(draw::kPixels); }, 1000, "silty SAND", true},
        {"back to the first font and mode",
         [&] {
             // Undoes every earlier change, so the key equals that of the first step and its lines
             // are found again.
             s.setScaleMode(draw::kInches);
             s.setFontName(QStringLiteral("Arial"));
             s.setFontSize(10);
             s.setFontBold(false);
             s.setFontUnderline(false);
         },
         1000, "silty SAND", false},
    };
    for (const auto& step : steps) {
        step.apply();
        // Taken before the call, so the check sees only the wraps of this step.
        const int before = wraps;
        const QStringList lines = wrap(QLatin1String(step.text), step.width);
        EXPECT_EQ(wraps - before, step.wrapsAgain ? 1 : 0) << step.change;
        EXPECT_EQ(lines, (QStringList{QLatin1String(step.text), QString::number(step.width), QString::number(s.FontSize())}))
            << step.change;
    }
}

// Surfaces alive together share what they measured and wrapped (a job lays out on some
// and draws on another), but no wrap made at another resolution; the tables go with the
// last surface that holds them.
TEST(RecordingSurface, SurfacesAliveTogetherShareWhatTheyMeasured) {
    const QString text = QStringLiteral("silty SAND with gravel");
    int wraps = 0;
    // The lines returned hold the device and text resolutions of the surface that wrapped them,
    // which tells whose result a later call got.
    const auto wrapOn = [&](const RecordingSurface& s) {
        return s.wrapped(text, 1000, [&] {
            ++wraps;
            return QStringList{QString::number(s.dpi()), QString::number(s.textDpi())};
        });
    };
    // Held by a pointer so that it can be destroyed at a chosen point further down.
    auto layout = std::make_unique<RecordingSurface>(600);
    const double width = layout->TextWidth(text);
    EXPECT_EQ(layout->measuredCharacters(), text.size());
    EXPECT_EQ(wrapOn(*layout), (QStringList{"600", "600"}));
    {
        RecordingSurface page(600);
        EXPECT_DOUBLE_EQ(page.TextWidth(text), width);
        // The counter belongs to the surface, not to the shared widths: this one got its width
        // without measuring a single character.
        EXPECT_EQ(page.measuredCharacters(), 0);
        EXPECT_EQ(wrapOn(page), (QStringList{"600", "600"}));
        EXPECT_EQ(wraps, 1);
        // A device of another resolution wraps in its own pixels.
        RecordingSurface preview(120);
        // Its text resolution is 600 like the others, but the device has 120, so the lines wrapped
        // at 600 are not used.
        EXPECT_EQ(wrapOn(preview), (QStringList{"120", "600"}));
        EXPECT_EQ(wraps, 2);
        // 20 points at 300 dpi are the pixels of 10 at 600: the same font, another scale.
        RecordingSurface coarse(600, 8.5, 11.0, draw::kInches, 300);
        // 20 * 300 / 72 and 10 * 600 / 72 are both 83.3 and round to 83 pixels. Font size in
        // pixels and device resolution are thus the same as before, and only the text resolution
        // sets this wrap apart.
        coarse.setFontSize(20);
        EXPECT_EQ(wrapOn(coarse), (QStringList{"600", "300"}));
        EXPECT_EQ(wraps, 3);
    }
    // The surfaces of the inner block are gone already, so this drops the last holder. The next
    // surface has to measure the full text again.
    layout.reset();
    RecordingSurface later(600);
    EXPECT_DOUBLE_EQ(later.TextWidth(text), width);
    EXPECT_EQ(later.measuredCharacters(), text.size());
}

TEST(FontMap, MapsTheStoredFontNamesToInstalledFonts) {
    const struct {
        const char* from;
        const char* to;
    } cases[] = {{"Arial", "Liberation Sans"},         {"arial", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
                 {"MS Sans Serif", "Liberation Sans"}, {"DejaVu Sans", "DejaVu Sans"}};
    // The lookup ignores upper and lower case, and a name that needs no replacement comes back as
    // it is.
    for (const auto& c : cases) EXPECT_EQ(draw::fontFamilyFor(QLatin1String(c.from)), QLatin1String(c.to)) << c.from;
    QFont f(draw::fontFamilyFor(QStringLiteral("Arial")));
    // QFontInfo reports the font that Qt really picked, so this fails on a system where Liberation
    // Sans is not installed.
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Sans"));
}

TEST(DrawingSurface, RecordsCallsInCurrentUnitsAndDevicePixels) {
    RecordingSurface s(120);
    s.Line(1, 2, 3, 2);
    // LineTo starts where the Line before it ended, at 3, 2.
    s.LineTo(3, 4);
    s.setScaleMode(draw::kPixels);
    // The angles run from 1.5 pi to 0, a quarter circle. The record keeps them in radians before
    // the bar and has 270 and 90 after it, the start and the sweep in degrees.
    s.Circle(240, 240, 120, 1.5 * M_PI, 0);
    EXPECT_EQ(s.CurrentX(), 240);
    s.SetPolyFillMode(draw::kPolyWinding);
    s.Polygon({{0, 0}, {10, 0}, {5, 8}});
    s.NewPage();
    // Before the bar stand the numbers in the current scale mode, after it the device pixels: 1
    // inch at 120 dpi is 120. Once the mode is pixels, both sides show the same centre and radius.
    const QStringList expected = {
        QStringLiteral("Line 1 2 3 2 | 120 240 360 240"),
        QStringLiteral("Line 3 2 3 4 | 360 240 360 480"),
        QStringLiteral("ScaleMode 3"),
        QStringLiteral("Arc 240 240 120 4.71238898 0 | 240 240 120 270 90"),
        QStringLiteral("SetPolyFillMode | 2"),
        QStringLiteral("Polygon 0,0 10,0 5,8"),
        QStringLiteral("NewPage"),
    };
    EXPECT_EQ(s.lines(), expected);
    EXPECT_EQ(s.CurrentX(), 0);  // a new page starts at the top left
}

TEST(DrawingSurface, CirclesRecordLikeOneCircleCallEach) {
    const std::vector<QPointF> centres = {{1, 2}, {0.5, 0.25}, {3, 1}};
    RecordingSurface batched(120), single(120);
    batched.Circles(centres, 0.5);
    for (const QPointF& c : centres) single.Circle(c.x(), c.y(), 0.5);
    EXPECT_EQ(batched.lines(), single.lines());
    // The radius is converted like the centre: 0.5 * 120 = 60.
    EXPECT_EQ(batched.lines().first(), QStringLiteral("Circle 1 2 0.5 | 120 240 60"));
    EXPECT_EQ(batched.CurrentX(), 3);  // the current point ends on the last centre
    EXPECT_EQ(batched.CurrentY(), 1);
    batched.clearLines();
    // An empty list records nothing and leaves the current point on the last centre of the call
    // before.
    batched.Circles({}, 0.5);
    EXPECT_TRUE(batched.lines().isEmpty());
    EXPECT_EQ(batched.CurrentX(), 3);
}

TEST(DrawingSurface, PolyFillModeKeepsOnlyAlternateOrWinding) {
    RecordingSurface s(120);
    // Returns the mode that was in force before, which also shows that a surface starts with
    // alternate.
    EXPECT_EQ(s.SetPolyFillMode(draw::kPolyWinding), draw::kPolyAlternate);
    // An unknown mode gives 0 in place of the previous mode and changes nothing, so winding is
    // still set.
    EXPECT_EQ(s.SetPolyFillMode(7), 0);
    EXPECT_EQ(s.PolyFillMode(), draw::kPolyWinding);
}

}  // namespace
