// The samples of a log page: symbols, texts, undefined types and water marks.
#include "ColumnsTest.h"

#include "render/SamplesColumn.h"
#include "render/TextPlacer.h"

#include <QRegularExpression>

#include <ui/ScriptedResponder.h>

#include <cmath>

namespace {

using namespace stratik;

class SamplesColumnTest : public ColumnsTest {
protected:
    void SetUp() override
    {
        ColumnsTest::SetUp();
        context.logTop = 2;
        context.logBottom = 10;
    }
    void draw(int pageNumber, bool water = true, bool shrinkBlows = true)
    {
        job.shrinkBlowCount = shrinkBlows;
        layOut(pageNumber, water);
        drawSamplesColumn(page, job, context, log, pageNumber, water);
    }
    // Print calls as "text x y" (inches).
    QStringList prints() const
    {
        QStringList out;
        for (const QString& line : onPage({"Print"}))
            out << line.mid(6);
        return out;
    }
};

TEST_F(SamplesColumnTest, SamplerCodesFollowTheLegendPositions)
{
    const struct {
        const char* type;
        const char* code;
        bool found;
    } cases[] = {
        {"SPT", "SPT", true},   {"Modified California", "Mod", true}, {"ModCal", "Mod", true},
        {"Other2", "Ot2", true}, {"XYZ", "None", false},              {"", "None", false},
        {"spt", "None", false},
    };
    for (const auto& c : cases) {
        bool found = !c.found;
        EXPECT_EQ(samplerCode(job.templateState, QLatin1String(c.type), &found), QLatin1String(c.code)) << c.type;
        EXPECT_EQ(found, c.found) << c.type;
    }
    job.templateState.samplerSymbols[2] = QStringLiteral("ModCal");
    EXPECT_EQ(samplerCode(job.templateState, QStringLiteral("Modified California")), "Mod");
    job.templateState.samplerSymbols[7] = QStringLiteral("SPT");  // the last match wins
    EXPECT_EQ(samplerCode(job.templateState, QStringLiteral("SPT")), "Pit");
}

TEST_F(SamplesColumnTest, UndefinedTypesAreListedOncePerPageTheyFallOn)
{
    metricOutput();
    row(log.samples, 1, {"12", "XYZ", "S-1", "18"});
    row(log.samples, 2, {"14", "None", "S-2", "18"});
    row(log.samples, 3, {"15", "", "S-3", "18"});
    row(log.samples, 4, {"100", "ABC", "S-4", "18"});
    row(log.samples, 5, {"65", "XYZ", "S-5", "1000"});  // 19.8 m, running on over page 2
    draw(2);
    ASSERT_EQ(job.plan->sheets(), 2);
    EXPECT_EQ(job.plan->page(1)->undefinedSamplers,
              QStringList({"12 ft/3.7 m - XYZ", "65 ft/19.8 m - XYZ"}));
    EXPECT_EQ(job.plan->page(2)->undefinedSamplers, QStringList{"100 ft/30.5 m - ABC"});
}

// A hand-auger sample has a depth and no length: it shows its symbol at its depth, a
// line of text high, with its row beside it; the plan lists it for the job's one message.
TEST_F(SamplesColumnTest, ASampleWithoutALengthShowsItsSymbolAtItsDepth)
{
    row(log.samples, 1, {"5", "SPT", "S-1", ""});
    row(log.samples, 2, {"7", "None", "S-2", ""});
    row(log.samples, 3, {"9", "Cal", "S-3", "0"});
    draw(1);
    EXPECT_EQ(job.plan->samplesWithoutLength, (std::vector<int>{1, 3}));
    // Each outline runs across the column (4.5 to 4.7 inches) from its depth down
    // kZeroLengthHeight: y = 2 + 0.4 x depth.
    QList<double> heights;
    for (const QString& line : page.lines()) {
        if (!line.startsWith("Polyline "))
            continue;
        const QStringList points = line.section(" | ", 0, 0).mid(9).split(' ');
        heights << (points[2].section(',', 1, 1).toDouble() - points[1].section(',', 1, 1).toDouble()) / 600;
    }
    ASSERT_EQ(heights.size(), 2) << page.lines().filter("Polyline").join("\n").toStdString();
    for (double h : heights)
        EXPECT_NEAR(h, kZeroLengthHeight, 2.0 / 600);
    // The rows stand beside their symbols.
    for (const QString& text : prints())
        if (text.startsWith("\"S-1\"") || text.startsWith("\"S-3\"")) {
            const double depth = text.startsWith("\"S-1\"") ? 5 : 9;
            const double middle = text.section(' ', 2, 2).toDouble() + page.TextHeight("A") / 2;
            EXPECT_NEAR(middle, 2 + 0.4 * depth + kZeroLengthHeight / 2, 0.01) << text.toStdString();
        }
}

TEST_F(SamplesColumnTest, SamplesCrossingThePageEdgesAreCut)
{
    // Page 2 runs from 20 to 50 over 8 inches; each sample is 24 inches (2 feet) long.
    row(log.samples, 1, {"19", "Cal", "S-1", "24"});
    row(log.samples, 2, {"49", "Cal", "S-2", "24"});
    draw(2);
    // Both symbols show their part of the page, 20 to 21 and 49 to 50; a label is centred
    // on its sample's part where it begins, and printed there only.
    const QStringList texts = prints();
    ASSERT_EQ(texts.size(), 1);
    const double aHalf = page.TextHeight("A") / 2;
    EXPECT_TRUE(texts[0].startsWith("\"S-2\""));
    EXPECT_NEAR(texts[0].section(' ', 2, 2).toDouble(), 2 + 8 * 29.5 / 30 - aHalf, 1e-3);
    expectGolden(QStringLiteral("samples/cut_at_page_edges.txt"), compacted());
}

TEST_F(SamplesColumnTest, LaboratoryValuesSplitAtOneColon)
{
    QStringList cells = {"5", "SPT", "", "18", "", "", "12:34", "1:2:3"};
    row(log.samples, 1, cells);
    draw(1);
    QStringList texts;
    for (const QString& text : prints())
        if (text.section(' ', -2, -2).toDouble() >= 5.4)
            texts << text;
    ASSERT_EQ(texts.size(), 3) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts[0].startsWith("\"12:\" 5.425 ")) << texts[0].toStdString();
    // "34" follows "12:" on its line (measured at the log's size).
    EXPECT_TRUE(texts[1].startsWith("\"34\" ")) << texts[1].toStdString();
    EXPECT_NEAR(texts[1].section(' ', 1, 1).toDouble(), 5.425 + page.TextWidth("12:"), 0.01);
    EXPECT_EQ(texts[0].section(' ', 2, 2), texts[1].section(' ', 2, 2));
    const double centred = 5.8 + 0.2 - page.TextWidth("1:2:3") / 2;
    EXPECT_NEAR(texts[2].section(' ', 1, 1).toDouble(), centred, 1e-3);
}

TEST_F(SamplesColumnTest, RemarksTakeTheirOwnSizeOnlyWhenAboveZero)
{
    row(log.samples, 1, {"1", "SPT", "", "18"});
    log.samples.setCell(1, 14, "wet");
    const struct {
        const char* size;
        double expected;
    } cases[] = {{"10", 10}, {"Default", 8}, {"DEFAULT", 8}, {"0", 8}, {"-2", 8}, {"", 8}};
    page.setFontSize(8);
    const double logSize = page.FontSize();  // 8 points as the surface renders them
    for (const auto& c : cases) {
        log.samples.setCell(1, 17, c.size);
        page.clearLines();
        draw(1);
        double size = 0;
        for (const QString& line : onPage({"FontSize", "Print"})) {
            if (line.startsWith("FontSize"))
                size = line.section(' ', 1, 1).toDouble();
            else if (line.contains("\"wet\""))
                break;
        }
        EXPECT_NEAR(size, c.expected, 0.01) << c.size;
        EXPECT_EQ(page.FontSize(), logSize) << c.size;
    }
}

TEST_F(SamplesColumnTest, WaterMarksStandAtTheDepthsOfTheText)
{
    const struct {
        const char* text;
        QStringList marks;    // labels drawn on page 1
        QList<double> depths; // the water line of each, in the same order
    } cases[] = {
        {"12.5 ft ATD", {"(ATD)"}, {12.5}},
        {"10 ft after 24 hours", {"(after 24 hours)"}, {10}},
        {"12.5 ft ATD, 10 ft after 24 hours", {"(ATD)", "(after 24 hours)"}, {12.5, 10}},
        {"10.0 ft measured on 5/12/2004", {"5/12/2004"}, {10}},
        // Every level of the text at its own depth with its own label.
        {"15.2 ft ATD, 13.1 ft measured on 3/27/2024", {"3/27/2024", "(ATD)"}, {13.1, 15.2}},
        // The comma that ends a note is not part of it.
        {"15.5 ft ATD, 15.0 ft after 24 hours, 14.5 ft measured on 3/27/2024",
         {"3/27/2024", "(ATD)", "(after 24 hours)"}, {14.5, 15.5, 15}},
        // A level written in the engineer's own words keeps them.
        {"14 ft (estimated) while drilling", {"(estimated) while drilling"}, {14}},
        {"14 ft while drilling", {"(while drilling)"}, {14}},
        {"Not Measured", {}, {}},
    };
    for (const auto& c : cases) {
        log.header[8] = QLatin1String(c.text);
        page.clearLines();
        draw(1);
        QStringList labels;
        for (const QString& text : printed())
            labels << text;
        EXPECT_EQ(labels, c.marks) << c.text;
        // The water line runs left from the description column's right edge (4.1).
        QList<double> depths;
        for (const QString& line : onPage({"Line"})) {
            const QStringList v = line.split(' ');
            if (v[1].toDouble() == 4.1 && std::abs(v[3].toDouble() - 3.95) < 1e-9)
                depths << std::round((v[2].toDouble() - 2) / 0.4 * 100) / 100;
        }
        EXPECT_EQ(depths, c.depths) << c.text;
        // Nothing above the ground: every mark lies inside the log.
        for (const QString& line : onPage({"Line"}))
            EXPECT_GE(line.section(' ', 2, 2).toDouble(), 1.9) << c.text << " " << line.toStdString();
    }
}

// A level at a sheet break shows once, at the foot of the sheet above, its line on the
// column's foot and nothing of it below; printed on both, its label would be printed
// twice and its short lines crossed the frame.
TEST_F(SamplesColumnTest, WaterOnAPageBoundaryIsDrawnOnceAtTheFootOfTheSheetAbove)
{
    log.header[8] = QStringLiteral("20 ft ATD");
    layOut(2);
    drawSamplesColumn(page, job, context, log, 1, true);
    EXPECT_EQ(printed(), QStringList{"(ATD)"});
    for (const QString& line : onPage({"Line"}))
        EXPECT_LE(std::max(line.section(' ', 2, 2).toDouble(), line.section(' ', 4, 4).toDouble()), 10 + 1e-9)
            << line.toStdString();
    EXPECT_TRUE(onPage({"Line"}).contains("Line 4.1 10 3.95 10"));
    page.clearLines();
    drawSamplesColumn(page, job, context, log, 2, true);
    EXPECT_TRUE(printed().isEmpty());
    page.clearLines();
    draw(1, false);
    EXPECT_TRUE(printed().isEmpty());
}

// Samples at one depth read across in rows, and each remark starts on its own sample's
// row: they stood at the samples' tops, one below the other, each beside another row.
TEST_F(SamplesColumnTest, EachRemarkStartsOnItsSamplesRow)
{
    row(log.samples, 1, {"10", "SPT", "6A", "18", "3-4-6"});
    row(log.samples, 2, {"10", "Tub", "T-3", "18", "5-6-7"});
    row(log.samples, 3, {"10.2", "SPT", "S-7", "18", "8-11-14"});
    log.samples.setCell(1, 14, "Close below");
    log.samples.setCell(2, 14, "Tube at the same depth");
    log.samples.setCell(3, 14, "Third");
    draw(1);
    auto yOf = [&](const QString& text) {
        const QStringList found = prints().filter(QRegularExpression("^\"" + QRegularExpression::escape(text)));
        return found.isEmpty() ? -1.0 : found[0].section(' ', -1).toDouble();
    };
    const QString labels[] = {"6A", "T-3", "S-7"};
    const QString remarks[] = {"Close below", "Tube at the", "Third"};
    for (int k = 0; k < 3; ++k) {
        ASSERT_GT(yOf(labels[k]), 0) << labels[k].toStdString();
        // The second remark wraps: the third starts a line below its row, led by its sample.
        const QString shown = k == 2 ? "S-7: Third" : remarks[k];
        EXPECT_NEAR(yOf(shown), yOf(labels[k]) + (k == 2 ? page.TextHeight("A") : 0), 1e-6) << shown.toStdString();
    }
    EXPECT_LT(yOf("T-3"), yOf("S-7"));
    EXPECT_LT(yOf("6A"), yOf("T-3"));
}

// A blow count is made smaller to fit its column rather than broken at its hyphens.
TEST_F(SamplesColumnTest, ABlowCountIsNeverBrokenInsideAWord)
{
    row(log.samples, 1, {"5", "SPT", "S-1", "18", "WOH-WOH-2"});
    for (const bool shrink : {true, false}) {
        page.clearLines();
        draw(1, true, shrink);
        EXPECT_EQ(printed(), (QStringList{"S-1", "WOH-WOH-2"})) << shrink;
    }
}

// Three levels at a sheet's foot: their labels stand apart, in depth order, each as
// near its mark as the others let it and above the foot (they stood on one spot there).
TEST_F(SamplesColumnTest, LabelsOfLevelsAtASheetFootStandApartAboveIt)
{
    log.header[8] = QStringLiteral("19.7 ft ATD, 19.85 ft after 24 hours, 20 ft measured on 3/27/2024");
    layOut(2);
    drawSamplesColumn(page, job, context, log, 1, true);
    const std::vector<const PlacedText*> labels = {job.plan->page(1)->of(TextRole::Water, 1).at(0),
                                                   job.plan->page(1)->of(TextRole::Water, 2).at(0),
                                                   job.plan->page(1)->of(TextRole::Water, 0).at(0)};
    EXPECT_EQ(labels[0]->lines, QStringList{"(ATD)"});
    EXPECT_EQ(labels[1]->lines, QStringList{"(after 24 hours)"});
    EXPECT_EQ(labels[2]->lines, QStringList{"3/27/2024"});
    for (size_t k = 0; k < labels.size(); ++k) {
        EXPECT_LE(labels[k]->bottom(), 10 + 1e-9);
        if (k > 0)
            EXPECT_GE(labels[k]->y, labels[k - 1]->bottom()) << k;
    }
    EXPECT_NEAR(labels[2]->bottom(), 10, TextPlacer::kGap + 1e-9);
}

} // namespace
