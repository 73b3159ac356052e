// Column headings and scales, and the column pass over a template's columns.
#include "PrintFixture.h"
#include "../render/RenderTest.h"

#include "core/XmlNode.h"
#include "core/Units.h"
#include "print/ColumnPass.h"
#include "render/ColumnHeadings.h"
#include "render/FontSize.h"
#include "render/PageContext.h"

#include <draw/RecordingSurface.h>

#include <QRegularExpression>

using namespace stratik;

namespace {

class ColumnPassTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        job.log.units = unitWordsFor(kImperialUnits, kImperialUnits);
        job.firstPageRange = 20;
        job.remainingPageRange = 30;
        context.columnLength = 7;
        job.pageCount = 3;
    }
    QStringList calls(const QStringList& names = {}) const { return recorded(page, names); }
    // Labels printed, in order.
    QStringList labels() const
    {
        QStringList out;
        for (const QString& line : calls({"Print"}))
            if (line.contains(u'"'))
                out << line.section(u'"', 1, 1).trimmed();
        return out;
    }
    HeadingColumn depthColumn(const QString& ticks) const
    {
        HeadingColumn c;
        c.type = "depth";
        c.caption = "Depth, ft";
        c.titleWidth = 0.7;
        c.left = 1.3;
        c.top = 2;
        c.columnLength = 7;
        c.tickMarks = ticks;
        c.tickLabels = "5";
        c.rotation = 90;
        c.titleFontSize = 7;
        c.verticalTextOffset = 0.1;
        return c;
    }

    // The job's column pass over pageNumber from its element pageNode, as the job takes it.
    void columnPass(const XmlNode& root, const XmlNode& pageNode, int pageNumber)
    {
        placeColumns(context, job, root, pageNode, pageNumber);
        printColumns(page, job, context, root, pageNumber, previousColumnType);
    }

    PrintJobState job;
    PageContext context;
    QString previousColumnType;
    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
};

TEST_F(ColumnPassTest, DepthScaleTickMarksGolden)
{
    // Page 2 runs from 20 to 50: "left" puts ticks, labels and heading on the left;
    // "none" and "right" draw the ticks on the right, without labels, the heading 1.25
    // text heights right of the edge.
    for (const char* ticks : {"left", "right", "none"}) {
        page.clearLines();
        drawColumnFrame(page, job, context, depthColumn(ticks), 2);
        expectGoldenFile(QStringLiteral("depth_ticks_%1.txt").arg(ticks), calls({"Line", "Print", "RotatedText"}));
    }
    page.clearLines();
    drawColumnFrame(page, job, context, depthColumn("left"), 2);
    EXPECT_EQ(labels(), (QStringList{"20", "25", "30", "35", "40", "45", "50"}));
}

TEST_F(ColumnPassTest, AOneLineHeadingStandsAboveTheColumnTopLine)
{
    // The shipped description heading: 8 pt bold, offset 0.1 inch (0.05 doubled), less
    // than its own height.
    HeadingColumn c;
    c.type = "materialdescription";
    c.caption = "MATERIAL DESCRIPTION";
    c.titleWidth = 2.7;
    c.left = 3.25;
    c.width = 2.7;
    c.top = 4.28;
    c.columnLength = 5.67;
    c.tickMarks = "none";
    c.titleFontSize = 8;
    c.titleBold = true;
    c.verticalTextOffset = 0.1;
    drawColumnFrame(page, job, context, c, 1);
    const QStringList prints = calls({"Print"}).filter("MATERIAL DESCRIPTION");
    ASSERT_EQ(prints.size(), 1);
    const double y = prints[0].section('"', -1).section(' ', 2, 2).toDouble();
    setFontSize(page, 8, false);
    page.setFontBold(true);
    EXPECT_LE(y + page.TextHeight("MATERIAL DESCRIPTION"), c.top) << prints[0].toStdString();
    EXPECT_GT(y, c.top - 0.2);
}

TEST_F(ColumnPassTest, ElevationScaleRunsFromTheSurfaceElevationLessThePageDepths)
{
    HeadingColumn c = depthColumn("left");
    c.type = "elevation";
    job.elevationColumn = 17;
    job.log.header[17] = "Elev. 100 ft";
    job.remainingPageRange = 20;   // page 2 from 20 to 40
    drawColumnFrame(page, job, context, c, 2);
    EXPECT_EQ(labels(), (QStringList{"80", "75", "70", "65", "60"}));

    page.clearLines();
    job.log.header[17] = "100.25";
    drawColumnFrame(page, job, context, c, 1);
    EXPECT_EQ(labels().value(0), "100.2");

    page.clearLines();
    job.log.header[17] = "not measured";
    drawColumnFrame(page, job, context, c, 1);
    EXPECT_TRUE(labels().isEmpty());
    EXPECT_GT(calls({"Line"}).size(), 20);   // ticks at every foot, no labels
}

TEST_F(ColumnPassTest, TheKeyPageHasHeadingsAndNumbersOnly)
{
    const XmlNode root = templateFrom(
        "<Global><Page X-Offset=\"0.5\" Y-Offset=\"0.5\"/></Global>"
        "<Print><LogFont TextSize=\"7\"/>"
        "<Column Enabled=\"Yes\" Type=\"depth\" XCoord=\"0.65\" Width=\"0\" Caption=\"Depth, [L1]\" TickMarks=\"left\" "
        "RotationAngle=\"90\" TitleFontSize=\"7\" VerticalTextOffset=\"0.05\"/>"
        "<Column Enabled=\"true\" Type=\"uscs\" XCoord=\"1\" Width=\"0.4\" Caption=\"USCS\" RotationAngle=\"90\"/>"
        "<Column Enabled=\"YES\" Type=\"materialdescription\" XCoord=\"1.4\" Width=\"2.7\" Caption=\"MATERIAL DESCRIPTION\" "
        "RotationAngle=\"0\" TitleFontSize=\"8\" TitleFontBold=\"True\" VerticalTextOffset=\"0.05\"/>"
        "<Column Enabled=\"yes\" Type=\"lab\" ID=\"2\" XCoord=\"4.1\" Width=\"0.45\" Caption=\"DD\" TickMarks=\"none\" "
        "RotationAngle=\"90\"/>"
        "</Print>"
        "<Key><Column Top=\"1.7\" Length=\"0\"/></Key>");
    job.pageOffsetX = job.pageOffsetY = 0.5;
    columnPass(root, root.childWithTag("Key"), 0);
    expectGoldenFile("key_page_columns.txt", calls());
    EXPECT_EQ(labels(), (QStringList{"1", "MATERIAL DESCRIPTION", "2", "3"}));
    EXPECT_TRUE(context.columnLayout.column("materialdescription").present);
    EXPECT_FALSE(context.columnLayout.columns.contains("uscs"));   // "true" does not enable a column
    EXPECT_TRUE(context.columnLayout.lab[2].present);
    EXPECT_EQ(previousColumnType, "lab");
}

TEST_F(ColumnPassTest, AColumnAfterTheDescriptionGetsLeftTicksOnLogPages)
{
    const XmlNode root = templateFrom(
        "<Print>"
        "<Column Enabled=\"Yes\" Type=\"materialdescription\" XCoord=\"1\" Width=\"2\" Caption=\"M\" RotationAngle=\"0\"/>"
        "<Column Enabled=\"No\" Type=\"uscs\" XCoord=\"3\" Width=\"0.4\" Caption=\"U\" RotationAngle=\"90\"/>"
        "<Column Enabled=\"Yes\" Type=\"remarks\" XCoord=\"3\" Width=\"1\" Caption=\"R\" TickMarks=\"none\" "
        "TickLabels=\"5\" RotationAngle=\"90\"/>"
        "</Print>"
        "<FirstPage><Column Top=\"2\" Length=\"7\"/></FirstPage>");
    job.blankLog = true;   // headings and scales only
    columnPass(root, root.childWithTag("FirstPage"), 1);
    EXPECT_EQ(context.columnTop, 2);
    EXPECT_EQ(context.columnLength, 7);
    // The remarks column's left edge carries ticks and labels of the page's depths.
    EXPECT_EQ(labels().mid(labels().indexOf("0")), (QStringList{"0", "5", "10", "15", "20"}));
    EXPECT_FALSE(calls({"Line"}).filter(QRegularExpression("^Line 3 [0-9.]+ 2.9 ")).isEmpty());
}

// How far the depth scale's labels may reach depends on every column of the page: an
// elevation column left of the scale keeps them short of it on every page, the first
// one too, wherever the template lists it.
TEST_F(ColumnPassTest, TheDepthScaleMakesRoomForAnElevationColumnWhereverItIsListed)
{
    const QString depth = "<Column Enabled=\"Yes\" Type=\"depth\" XCoord=\"0.65\" Width=\"0\" Caption=\"D\" "
                          "TickMarks=\"left\" RotationAngle=\"90\"/>";
    const QString elevation = "<Column Enabled=\"Yes\" Type=\"elevation\" XCoord=\"0.35\" Width=\"0.3\" "
                              "Caption=\"E\" TickMarks=\"none\" TickLabels=\"none\" RotationAngle=\"90\"/>";
    const QString page1 = "<FirstPage><Column Top=\"2\" Length=\"7\"/></FirstPage>";
    job.blankLog = true;
    // Page 1 shows 10000 to 10020: labels of five figures, too wide at 8 points for the
    // room between the elevation column and the ticks.
    job.wellOffset = -10000;
    job.firstPageRange = 10020;
    // The size the label "10005" is printed at.
    const auto labelSize = [&](const QString& columns) {
        page.clearLines();
        context = PageContext();
        previousColumnType.clear();
        const XmlNode root = templateFrom("<Print>" + columns + "</Print>" + page1);
        columnPass(root, root.childWithTag("FirstPage"), 1);
        double size = 0;
        for (const QString& line : page.lines()) {
            if (line.startsWith("FontSize "))
                size = line.section(' ', 1, 1).toDouble();
            if (line.startsWith("Print \"10005\""))
                return size;
        }
        return 0.0;
    };
    const double afterElevation = labelSize(elevation + depth);
    EXPECT_GT(afterElevation, 0);
    EXPECT_LT(afterElevation, 8);
    EXPECT_EQ(labelSize(depth + elevation), afterElevation);
    EXPECT_EQ(labelSize(depth), 8);   // nothing to its left but the frame
}

} // namespace
