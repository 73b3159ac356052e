// The well column of a log page: intervals, labels and the parts above the ground.
#include "ColumnsTest.h"

#include "render/TextPlacer.h"
#include "render/WellColumn.h"

#include <QRegularExpression>

namespace {

using namespace stratik;

// The well column runs from 3 to 4 inches across the page, and the first pipe is installed down to
// 30. Depths 0 to 20 fall on page 1 and 20 to 50 on page 2, so this pipe crosses the page break
// unless a test changes its depth.
class WellColumnTest : public ColumnsTest {
protected:
    void SetUp() override
    {
        ColumnsTest::SetUp();
        setColumnLayout(context.columnLayout, "well", 3.0, 2, 1.0);
        log.pipeInstalled[0] = true;
        log.pipeDepth[0] = "30";
    }
    void draw(int pageNumber)
    {
        // The page is laid out first, for the same page number, because drawWellColumn works on
        // what the layout has put into the context.
        layOut(pageNumber);
        drawWellColumn(page, job, context, log, pageNumber);
    }
    // Each interval as "top-bottom fill/pipe1/pipe2".
    QStringList intervals(int pageNumber) const
    {
        const WellRecord list = wellIntervals(log, job, pageNumber);
        QStringList out;
        // numrecords() is the last index, not the count, so the loop must include it; with < the
        // deepest interval would be lost.
        for (int k = 0; k <= list.numrecords(); ++k) {
            const WellInterval r = *list.getrecord(k);
            out << QStringLiteral("%1-%2 %3/%4/%5").arg(r.top).arg(r.bottom).arg(r.fill, r.pipe1, r.pipe2);
        }
        return out;
    }
    void label(int r, const QString& depth, const QString& to, const QString& text, const QString& size = {})
    {
        row(log.wellLabels, r, {depth, to, text, size});
    }
};

TEST_F(WellColumnTest, NothingWithoutAWellColumnOrAnInstalledFirstPipe)
{
    // A label and a well box are set so that there is something to draw, and the empty page is due
    // to the missing column or pipe alone.
    label(1, "5", "Center", "Seal");
    log.wellBox = true;
    context.columnLayout.columns[QStringLiteral("well")].present = false;
    draw(1);
    EXPECT_TRUE(page.lines().isEmpty()) << page.lines().join("\n").toStdString();
    context.columnLayout.columns[QStringLiteral("well")].present = true;
    log.pipeInstalled[0] = false;
    // The second pipe alone is not enough: without the first, the column stays empty.
    log.pipeInstalled[1] = true;
    draw(1);
    EXPECT_TRUE(page.lines().isEmpty());
}

TEST_F(WellColumnTest, OnePipeEndsAtItsDepthWithoutASecondEndCap)
{
    row(log.backfill, 1, {"0", "2", "Grout"});
    row(log.backfill, 2, {"2", "35", "Sand"});
    row(log.slotted[0], 1, {"10", "30"});
    log.endCap = {true, true};
    // The second pipe is not installed, so neither its depth of 99 nor its end cap may add an
    // interval.
    log.pipeDepth[1] = "99";
    // The end cap takes the last 0.001 above the pipe's depth, 29.999 to 30. The slotted part is
    // split at 20, the foot of page 1. Below the pipe only the fill goes on, and the deepest
    // interval has no end, which shows as a bottom of 0. Both pages get the same list.
    const QStringList expected = {"0-2 Grout/Blank/Blank",         "2-10 Sand/Blank/Blank",
                                  "10-20 Sand/Slotted/Blank",      "20-29.999 Sand/Slotted/Blank",
                                  "29.999-30 Sand/End Cap/Blank",  "30-35 Sand/None/None",
                                  "35-0 Sand/None/None"};
    EXPECT_EQ(intervals(1), expected) << intervals(1).join("\n").toStdString();
    EXPECT_EQ(intervals(2), expected) << intervals(2).join("\n").toStdString();
}

TEST_F(WellColumnTest, SlottedIntervalCrossingThePageBottomResumesBlankOnTheNextPage)
{
    // The slots from 15 to 25 straddle the page break at 20, and the pipe goes on to 40, so there
    // must be blank pipe below them.
    log.pipeDepth[0] = "40";
    row(log.slotted[0], 1, {"15", "25"});
    // Page 1 (0 to 20): no blank at 25 yet; page 2 (20 to 50): blank from 25.
    const QStringList first = intervals(1);
    EXPECT_FALSE(first.join("|").contains("25-")) << first.join("\n").toStdString();
    EXPECT_TRUE(first.contains("15-20 None/Slotted/Blank")) << first.join("\n").toStdString();
    EXPECT_TRUE(intervals(2).join("|").contains("25-40 None/Blank/Blank")) << intervals(2).join("\n").toStdString();
}

TEST_F(WellColumnTest, CasingTopComesFromTheElevationOrTheStickup)
{
    // Height above ground is casing minus surface elevation: 102.5 - 100 puts the top at -2.5. A
    // surface of "0" is a value, so casing 1 gives -1. With either elevation missing the stickup
    // is used, and with no usable value there is no interval above ground.
    const struct {
        const char* elevation;
        const char* casing;
        const char* stickup;
        const char* first;  // the shallowest interval
    } cases[] = {
        {"Elev. 100 ft", "102.5", "", "-2.5-0 None/Blank/None"},
        {"0", "1", "", "-1-0 None/Blank/None"},
        {"", "102.5", "3", "-3-0 None/Blank/None"},
        {"unknown", "102.5", "", "0-20 None/Blank/Blank"},
        {"100", "", "2", "-2-0 None/Blank/None"},
    };
    for (const auto& c : cases) {
        log.header[17] = QLatin1String(c.elevation);
        log.casingElevation[0] = QLatin1String(c.casing);
        log.stickup[0] = QLatin1String(c.stickup);
        EXPECT_EQ(intervals(1).value(0), QLatin1String(c.first)) << c.elevation << " " << c.casing;
    }
}

TEST_F(WellColumnTest, AboveGroundPartsAreDrawnOnPageOneOnly)
{
    // The first casing stands 102 - 100 = 2 above the ground and the second 1 by its stickup; box
    // and protector come on top, so each kind of part above ground is present.
    job.wellOffset = 5;
    log.header[17] = "100";
    log.casingElevation[0] = "102";
    log.pipeInstalled[1] = true;
    log.pipeDepth[1] = "20";
    log.stickup[1] = "1";
    log.wellBox = true;
    log.protectorHeight = "3";
    draw(1);
    const QStringList first = compacted();
    expectGolden(QStringLiteral("well/above_ground.txt"), first);
    // Without this, the wide pens recorded for page 1 would be found again in the check of page 2.
    page.clearLines();
    draw(2);
    // Page 2 has no well box, stick-up or protector: its pens stay thin.
    EXPECT_TRUE(onPage({"DrawWidth"}).filter(QRegularExpression("^DrawWidth (6|15)$")).isEmpty());
    // This shows that the wide pen is used on page 1, so its absence on page 2 means something.
    EXPECT_FALSE(first.filter(QRegularExpression("^DrawWidth 15$")).isEmpty());
}

TEST_F(WellColumnTest, LabelsWithTheirSizesAndLeadersEvenTwoAtOneDepth)
{
    label(1, "0", "Pipe 1", "At the top", "default");
    label(2, "5", "Center", "First");
    label(3, "5", "Right Edge", "Also at 5");
    label(4, "8", "Left Fill", "Tiny", "0");
    label(5, "9", "Nowhere", "Odd size", "big");
    // Depth 20 is the foot of page 1, and a label there is not printed on this page.
    label(6, "20", "Center", "Next page");
    label(7, "10", "Pipe 2", "[water0]12.5 ft");
    label(8, "11", "Right Fill", "[water1]after 24 h");
    label(9, "0.1", "Center", "Just below");
    draw(1);
    expectGolden(QStringLiteral("well/labels.txt"), compacted());
    const QStringList texts = printed();
    EXPECT_TRUE(texts.contains("First"));
    EXPECT_FALSE(texts.contains("Next page"));
    // A second label at one depth stands right below the first, its leader running
    // from it to the same depth.
    auto top = [&](const char* text) { return onPage({"Print"}).filter(text).value(0).section(' ', -1).toDouble(); };
    // A text that was not printed would give a top of 0, so its presence is made sure of first.
    ASSERT_TRUE(texts.contains("Also at 5"));
    EXPECT_GE(top("Also at 5"), top("First") + page.TextHeight("A"));
    // Depth 5 lies at 2 + 5 * 0.4 = 4 inches down the page, and the column's right edge is at 4
    // across, hence the "4 4" where this leader ends.
    EXPECT_TRUE(onPage({"Line"}).filter(QRegularExpression("^Line 6.225 [0-9.]+ 4 4$")).size() == 1);
    // A label at the page top hangs below its line, clear of the column's top line at
    // 2 inches; the one just below it, too close to be centred on its depth, stands
    // right under it instead of over it.
    EXPECT_GE(top("At the top"), 2 + TextPlacer::kGap - 1e-9);
    EXPECT_LT(top("At the top"), 2.1);
    EXPECT_GE(top("Just below"), top("At the top") + page.TextHeight("A"));
    EXPECT_LT(top("Just below"), top("At the top") + page.TextHeight("A") + 0.05);
}

TEST_F(WellColumnTest, LeaderTargets)
{
    // One pipe stands at the centre, 3.5; the second pipe's leader ends 0.15 right of
    // it. With double casing the pipes' leaders end at the centre and at the right edge.
    const struct {
        const char* to;
        bool doubleCased;
        double x;  // end of the leader; 0 for none
    } cases[] = {{"Left Pipe", false, 3.5},         {"Pipe 1", false, 3.5},       {"Right Pipe", false, 3.65},
                 {"Pipe 2", false, 3.65},           {"Pipe 1", true, 3.5},        {"Pipe 2", true, 3.95},
                 {"Left Fill", false, 3 + 1.0 / 6}, {"Center", false, 3.5},       {"Right Fill", false, 3 + 5.0 / 6},
                 {"Right Edge", false, 4},          {"Something", false, 0}};
    for (const auto& c : cases) {
        log.doubleCasing = c.doubleCased;
        // The table is emptied so that each case starts with its own label only.
        log.wellLabels = LogTable();
        label(1, "5", QLatin1String(c.to), "Seal");
        page.clearLines();
        draw(1);
        // A leader starts beside the labels at 6.225, level with depth 5, which is 4 inches down.
        // This picks it out from the column's other lines.
        const QStringList leaders = onPage({"Line"}).filter(QRegularExpression("^Line 6.225 4 "));
        if (c.x == 0) {
            EXPECT_TRUE(leaders.isEmpty()) << c.to;
        } else {
            ASSERT_EQ(leaders.size(), 1) << c.to;
            EXPECT_NEAR(leaders[0].section(' ', 3, 3).toDouble(), c.x, 1e-9) << c.to;
        }
    }
}

TEST_F(WellColumnTest, TopOfCasingLabelsAreConvertedInTheFirstTwoRows)
{
    metricOutput();
    job.firstPageRange = 10;
    label(1, "1", "Pipe 1", "TOC 12.5 ft");
    // 12.5 ft is 3.81 m and 10 ft is 3.048 m, printed as 3.05. The third row starts with TOC too
    // but keeps its feet, because only the first two rows are converted.
    label(2, "2", "Pipe 2", "TOC 10 ft");
    label(3, "3", "Center", "TOC 8 ft");
    draw(1);
    const QStringList texts = printed();
    EXPECT_TRUE(texts.contains("TOC 3.81 m")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("TOC 3.05 m"));
    EXPECT_TRUE(texts.contains("TOC 8 ft"));
}

} // namespace
