// Page splits, header values in the output units, the page frame and the page
// decorations, on a recording surface in inches.
#include "PrintFixture.h"
#include "../render/RenderTest.h"

#include "core/XmlNode.h"
#include "core/Units.h"
#include "print/PageDecorations.h"
#include "print/PageFrame.h"

#include <draw/RecordingSurface.h>

#include <QImage>
#include <QRegularExpression>

using namespace stratik;

namespace {

// Calls the functions that split a log into pages, convert header values, place the frame and draw
// its parts, using small hand-written templates and, in one test, shipped ones. Most tests fill
// the print job, pass it on with a template's root node and then check either the job's fields or
// the calls that the recording surface noted as text. The job, the context and the surface last
// for a whole test, so recorded calls pile up and are cleared where earlier ones would get in the
// way. Drawing functions take the offsets from the job, so a test sets them itself or runs
// applyPageGeometry first.
class PageFrameTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        job.log.units = unitWordsFor(kImperialUnits, kImperialUnits);
    }
    // The recorded calls named, without their device-pixel half.
    QStringList calls(const QStringList& names) const { return recorded(page, names); }

    PrintJobState job;
    PageContext context;
    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
};

TEST(HeaderValues, AreConvertedToTheOutputUnits)
{
    // The first argument is the system the log was typed in, the second the one it is printed in.
    const UnitWords toMetric = unitWordsFor(kImperialUnits, kMetricUnits);
    const UnitWords same = unitWordsFor(kImperialUnits, kImperialUnits);
    // The index is the header field, and it decides how a value is treated: field 17 converts a
    // bare number, so 212.5 becomes 64.77, while field 4 leaves even "12 feet" alone. Feet come
    // out with at most two decimals, 40 x 0.3048 = 12.192 giving 12.19, and inches with one, 8 x
    // 2.54 = 20.32 giving 20.3.
    const struct {
        int index;
        const char* value;
        const UnitWords* units;
        const char* expected;
    } cases[] = {
        {16, "12.5 feet", &toMetric, "3.81 meters"},
        {16, "75 ft", &toMetric, "22.86 m"},
        {16, "75 feet bgs", &toMetric, "22.86 meters bgs"},
        {16, "40 ft, 45 ft", &toMetric, "12.19 m, 13.72 m"},
        {11, "8 inch", &toMetric, "20.3 centimeter"},
        {8, "12.5 feet ATD", &toMetric, "3.81 meters ATD"},
        {8, "water at 12.5 feetish", &toMetric, "water at 12.5 feetish"},   // whole words only
        {8, "14.5 ft ATD, 12.0 ft after 24 hours", &toMetric, "4.42 m ATD, 3.66 m after 24 hours"},
        {8, "measured in feet: 12", &toMetric, "measured in feet: 12"},     // no unit without its number
        {17, "100 feet MSL", &toMetric, "30.48 meters MSL"},
        // Number and unit convert together, whichever way the unit is written.
        {17, "212.5 ft MSL", &toMetric, "64.77 m MSL"},
        {17, "212.5", &toMetric, "64.77"},
        {17, "212.5 NAVD88", &toMetric, "64.77 NAVD88"},
        {17, "about 212 feet.", &toMetric, "about 64.62 meters."},
        {17, "212.5 ft", &same, "212.5 ft"},
        {17, "", &toMetric, ""},
        {18, "140 lb hammer, 30 in drop", &toMetric, "63.5 kg hammer, 76.2 cm drop"},
        {4, "B-1  12 feet", &toMetric, "B-1  12 feet"},                      // no conversion
        {16, "75 ft", &same, "75 ft"},
        // Nothing converted, nothing rewritten: each number as typed.
        {8, "14.5 ft ATD, 12.0 ft after 24 hours", &same, "14.5 ft ATD, 12.0 ft after 24 hours"},
        {16, "61.50 feet", &same, "61.50 feet"},
        {17, "212.50 feet", &same, "212.50 feet"},
        {18, "140.0 lb hammer, 30.0 in drop", &same, "140.0 lb hammer, 30.0 in drop"},
    };
    // The input text is added to the message because the rows have no names.
    for (const auto& c : cases)
        EXPECT_EQ(convertHeaderValue(c.index, c.value, *c.units).toStdString(), c.expected) << c.value;
}

TEST(HeaderValues, AutomaticTotalDepthUsesTheInputDepthWord)
{
    LogReader log;
    // Input and output differ on purpose: the automatic depth must come out in feet, the input
    // word, although the log is printed in meters.
    log.units = unitWordsFor(kImperialUnits, kMetricUnits);
    EXPECT_EQ(autoTotalDepth(log), "");   // no layer, no pipe: no depth at all
    // A zero, a blank and a padded 60: the blank cell does no harm, and the deepest value is used
    // without its spaces.
    log.layers.setCell(1, 1, "0");
    log.layers.setCell(2, 1, "");
    log.layers.setCell(3, 1, " 60 ");
    log.pipeDepth[0] = "75";
    EXPECT_EQ(autoTotalDepth(log), "60 feet bgs");   // the pipe is not ticked
    // Once ticked, the pipe counts too, and its 75 goes deeper than the layers' 60.
    log.pipeInstalled[0] = true;
    EXPECT_EQ(autoTotalDepth(log), "75 feet bgs");
    // Conversion is a separate, later step, 75 x 0.3048 = 22.86. If autoTotalDepth already gave
    // meters, the value would be converted twice.
    EXPECT_EQ(convertHeaderValue(16, autoTotalDepth(log), log.units), "22.86 meters bgs");
}

TEST_F(PageFrameTest, PagesAreCutByTheTemplatesDepthSpans)
{
    // Tells the split which header field holds the total depth. The field is filled on the next
    // line and changed further down.
    job.totalDepthColumn = 16;
    job.log.header[16] = "75";
    // With no second range the pages end at 20, 40, 60 and 80, so a depth of 75 needs four.
    const XmlNode noSecondRange = templateFrom("<Global><Page Range1=\"20\" Range2=\"0\"/></Global>");
    ASSERT_TRUE(splitPages(job, noSecondRange, false));
    EXPECT_EQ(job.remainingPageRange, 20);   // every page split by Range1
    EXPECT_EQ(job.pageCount, 4);

    // An enabled well column starts page 1 at minus the offset depth.
    job.log.offsetDepth = " 5 ";
    // The first page covers 20 from -5 to 15, and later ones cover 30, to 45 and then 75. The log
    // ends exactly at the last break, so no fourth page is added. The column's "YES" counts as
    // enabled in capitals.
    const XmlNode well = templateFrom("<Global><Page Range1=\"20\" Range2=\"30\"/></Global>"
                                      "<Print><Column Type=\"Well\" Enabled=\"YES\"/></Print>");
    ASSERT_TRUE(splitPages(job, well, false));
    EXPECT_EQ(job.pageBreak(0), -5);
    EXPECT_EQ(job.pageBreak(1), 15);
    EXPECT_EQ(job.pageBreak(2), 45);
    EXPECT_EQ(job.pageCount, 3);

    // Fitted: one page from -offset down to the next multiple of 5 past the foot.
    job.log.header[16] = "50";
    // The ranges of 20 and 30 play no part in a fitted page. A foot at 50 is itself a multiple of
    // 5, yet the page runs on to 55, so the log never ends right on the edge.
    ASSERT_TRUE(splitPages(job, well, true));
    EXPECT_EQ(job.pageCount, 1);
    EXPECT_EQ(job.pageBreak(0), -5);
    EXPECT_EQ(job.pageBreak(1), 55);
}

TEST_F(PageFrameTest, ATemplateWithoutAPositiveFirstRangeIsRefused)
{
    // No page element, a zero, a negative first range, and a good first range with a second one
    // far too large.
    for (const QString& body : {QStringLiteral("<Global/>"), QStringLiteral("<Global><Page Range1=\"0\"/></Global>"),
                                QStringLiteral("<Global><Page Range1=\"-3\" Range2=\"30\"/></Global>"),
                                QStringLiteral("<Global><Page Range1=\"20\" Range2=\"1e9\"/></Global>")}) {
        QString error;
        // A marker value: a refused template must leave the job's page count as it was.
        job.pageCount = 7;
        EXPECT_FALSE(splitPages(job, templateFrom(body), false, &error)) << body.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(job.pageCount, 7);
    }
    // Reading the ranges does not fail by itself. It gives zeros, and it is splitPages that
    // refuses them.
    const PageRange none = getPageRange(templateFrom("<Global/>"));
    EXPECT_EQ(none.first, 0);
    EXPECT_EQ(none.remaining, 0);
}

TEST_F(PageFrameTest, OffsetsKeepTheFrameOnThePage)
{
    // X-Offset is small enough to be kept. Y-Offset would push a frame 9.45 inches high down to
    // 12.45 on an 11 inch page.
    const XmlNode root = templateFrom("<Global><Page X-Offset=\"0.65\" Y-Offset=\"3\"/></Global>"
                                      "<Print><WidthScaling Factor=\"1.2\"/></Print>");
    job.lineScale = 1;
    applyPageGeometry(job, root, 8.5, 11);
    EXPECT_DOUBLE_EQ(job.pageOffsetX, 0.65);
    // The offset is cut to 1.35, which leaves 0.2 inches free below the frame.
    EXPECT_DOUBLE_EQ(job.pageOffsetY, 11 - 9.45 - 0.2);
    EXPECT_DOUBLE_EQ(job.widthFactor, 3);
    EXPECT_DOUBLE_EQ(job.lineScale, 1);
    // The same template again as a preview: the width factor drops to 1, while the line scale set
    // by the caller is left alone in both modes.
    job.previewMode = true;
    job.lineScale = 0.2;
    applyPageGeometry(job, root, 8.5, 11);
    EXPECT_DOUBLE_EQ(job.widthFactor, 1);
    EXPECT_DOUBLE_EQ(job.lineScale, 0.2);
}

TEST_F(PageFrameTest, BoxesAndLinesGolden)
{
    // BottomAdjust applies to a round box reaching below 9 inches only; a disabled
    // line sets its width (3 pixels) and puts the old one back; a width below 1 pixel
    // is 1.
    const XmlNode root = templateFrom(
        "<Global><Page X-Offset=\"0.5\" Y-Offset=\"0.25\" BottomAdjust=\"0.3\"/></Global>"
        "<FirstPage>"
        "<Line Width=\"3\" Enabled=\"no\" X1=\"0\" Y1=\"1\" X2=\"7\" Y2=\"1\"/>"
        "<Line Width=\"3\" Enabled=\"Yes\" X1=\"0\" Y1=\"2\" X2=\"7\" Y2=\"2\"/>"
        "<SquareBox Width=\"0.5\" X1=\"1\" Y1=\"3\" X2=\"2\" Y2=\"4\"/>"
        "<RoundBox Width=\"1\" X1=\"0\" Y1=\"0\" X2=\"7.2\" Y2=\"9\"/>"
        "<RoundBox Width=\"1\" X1=\"0\" Y1=\"0\" X2=\"7.2\" Y2=\"9.1\"/>"
        "</FirstPage>");
    // Set by hand to the template's own offsets, because applyPageGeometry is not run here.
    job.pageOffsetX = 0.5;
    job.pageOffsetY = 0.25;
    job.lineScale = 1;
    // The last argument is the page: 1 draws the FirstPage part, and 0, used in the next test,
    // draws the Key part.
    printPageBoxes(page, job, context, root, 1);
    // Limiting the record to these calls keeps fonts and texts out of the golden file. DrawWidth
    // has to be among them, since it is what shows a width being set and put back.
    expectGoldenFile("frame_boxes_lines.txt", calls({"Line", "Arc", "DrawWidth"}));
}

TEST_F(PageFrameTest, HeaderFieldsOfTheKeyPageAndOfABlankLog)
{
    const XmlNode root = templateFrom(
        "<Key>"
        "<Header Label=\"Project:\" ScreenCaptionIndex=\"1\" XCoord=\"0.1\" YCoord=\"0.1\" FontSize=\"8\" RightSide=\"4\"/>"
        "<Header Label=\"Log of Boring\" ScreenCaptionIndex=\"4\" XCoord=\"6\" YCoord=\"0.1\" FontSize=\"12\" "
        "Centered=\"True\" RightSide=\"7\"/>"
        "<Header Label=\"Depth, [L1]\" ScreenCaptionIndex=\"16\" XCoord=\"1\" YCoord=\"1\" FontSize=\"8\" RightSide=\"4\"/>"
        "</Key>"
        "<FirstPage>"
        "<Header Label=\"Project:\" ScreenCaptionIndex=\"1\" XCoord=\"0.1\" YCoord=\"0.1\" FontSize=\"8\" RightSide=\"4\"/>"
        "<Header Label=\"Log of Boring\" ScreenCaptionIndex=\"5\" XCoord=\"6\" YCoord=\"0.1\" FontSize=\"12\" RightSide=\"7\"/>"
        "<Text Label=\"Date:\" LabelType=\" Figure Date: \" XCoord=\"1\" YCoord=\"2\" FontSize=\"8\"/>"
        "</FirstPage>");
    job.log.header[1] = "Main Street";
    // Typed without a unit. Input and output units are the same here, so it must be printed as
    // plain 75.
    job.log.header[16] = "75";
    job.log.figureDate = "5/12/2004";
    job.keyTitle = "Key to the Logs";
    printPageBoxes(page, job, context, root, 0);
    // Drops Print calls without a quoted text, such as "Print 1.5 9.75", which just set a place.
    const QStringList key = calls({"Print"}).filter(QRegularExpression("\"[^\"]"));
    // The closing quote and the blank after it make the whole text match, so a longer text
    // beginning with the label would not count.
    EXPECT_TRUE(key.filter("\"Project:\" ").size() == 1) << key.join("\n").toStdString();
    EXPECT_EQ(key.filter("Main Street").size(), 1);
    EXPECT_EQ(key.filter("\"Key to Log\" ").size(), 1);   // the field of index 4 on the key page
    // The [L1] in the label is replaced by the log's short length unit.
    EXPECT_EQ(key.filter("\"Depth, ft\" ").size(), 1);
    EXPECT_EQ(key.filter("\"75\"").size(), 1);

    // The key page's calls would otherwise be counted with those of the blank log.
    page.clearLines();
    // A new reader also drops the units, header values and figure date set above.
    job.log = LogReader();
    job.blankLog = true;
    printPageBoxes(page, job, context, root, 1);
    const QStringList blank = calls({"Print"}).filter(QRegularExpression("\"[^\"]"));
    // Fields to be filled in by hand get a rule of underscores, 30 for the project and 6 for field
    // 5. The quotes on both sides keep the long rule from matching the short one.
    EXPECT_EQ(blank.filter("\"" + QString(30, u'_') + "\"").size(), 1) << blank.join("\n").toStdString();
    EXPECT_EQ(blank.filter("\"" + QString(6, u'_') + "\"").size(), 1);
    EXPECT_EQ(blank.filter("\"Date:5/12/2004\" ").size(), 0);
    EXPECT_EQ(blank.filter("\"Date:\" ").size(), 1);   // no figure date in a blank copy
}

TEST_F(PageFrameTest, NoHeaderTextOfAShippedTemplateStandsOnALine)
{
    // Every text printed over the header's boxes, one or two lines high, keeps clear of
    // the horizontal lines of the boxes around it.
    for (const char* shipped : {"Standard Boring Log", "Standard Well Log"}) {
        XmlNode root = XmlNode::create();
        ASSERT_TRUE(root.loadFile(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/templates/") + shipped + ".tpl"));
        // A new job keeps values of the first template out of the second pass. It also loses the
        // units given in SetUp, so they are set again.
        job = PrintJobState();
        job.log.units = unitWordsFor(kImperialUnits, kImperialUnits);
        job.log.header[8] = "15.2 ft ATD, 13.1 ft measured on 3/27/2024";
        job.log.header[16] = "56 feet";
        job.lineScale = 1;
        // Must come before printPageBoxes, which draws with the offsets worked out here.
        applyPageGeometry(job, root, page.ScaleWidth(), page.ScaleHeight());
        page.clearLines();
        printPageBoxes(page, job, context, root, 1);

        // The calls replayed on a surface of the same kind to measure each text.
        draw::RecordingSurface measure{600, 8.5, 11, draw::kInches};
        QList<QRectF> texts;
        QList<QLineF> lines;
        // Font calls are replayed in their recorded order, so a text is measured in the font that
        // was in force when it was printed.
        for (const QString& call : page.lines()) {
            const QString name = call.section(' ', 0, 0);
            if (name == "FontSize") {
                measure.setFontSize(call.section(' ', 1, 1).toDouble());
            } else if (name == "FontBold") {
                measure.setFontBold(call.section(' ', 1, 1) == "1");
            } else if (name == "FontName") {
                measure.setFontName(call.section('"', 1, 1));
            } else if (name == "Print" && call.count('"') >= 2) {
                // Takes what lies between the first and the last quote, so a text that itself
                // contains a quote, such as an inch mark, stays whole.
                const QString text = call.section('"', 1, -2);
                // What follows the last quote begins with a blank, so the coordinates are parts 1
                // and 2 and part 0 is empty.
                const QString place = call.section('"', -1);
                if (!text.trimmed().isEmpty())
                    texts << QRectF(place.section(' ', 1, 1).toDouble(), place.section(' ', 2, 2).toDouble(),
                                    measure.TextWidth(text.trimmed()), measure.TextHeight(text));
            } else if (name == "Line") {
                const QLineF l(call.section(' ', 1, 1).toDouble(), call.section(' ', 2, 2).toDouble(),
                               call.section(' ', 3, 3).toDouble(), call.section(' ', 4, 4).toDouble());
                // Vertical and slanted lines, such as the sides of a box, are left out.
                if (l.y1() == l.y2())
                    lines << l;
            }
        }
        // Without this the loops below would pass on an empty list if the form of the recorded
        // calls changed.
        ASSERT_GT(texts.size(), 20) << shipped;
        // A line counts as crossing when it overlaps the text sideways and lies strictly between
        // its top and bottom. For a text from 1.0 to 1.2, a line at 1.1 fails and one at 1.2 just
        // touches and passes. The min and max allow for lines drawn from right to left.
        for (const QRectF& t : texts)
            for (const QLineF& l : lines)
                if (std::min(l.x1(), l.x2()) < t.right() && std::max(l.x1(), l.x2()) > t.left())
                    EXPECT_FALSE(l.y1() > t.top() && l.y1() < t.bottom())
                        << shipped << ": the line at " << l.y1() << " crosses the text at (" << t.left() << ", "
                        << t.top() << ")-(" << t.right() << ", " << t.bottom() << ")";
    }
}

TEST_F(PageFrameTest, SheetNumbers)
{
    const XmlNode root = templateFrom("<Global><SheetNumber XCoord=\"6\" YCoord=\"0.5\"/></Global>");
    job.pageCount = 3;
    // Page 0 is the key page, numbered as a set of its own: "1 of 1" although the job has three
    // pages.
    printsheet(page, job, context, root, 0);
    printsheet(page, job, context, root, 2);
    QStringList texts;
    for (const QString& line : calls({"Print"}))
        texts << line.section(u'"', 1, 1);
    EXPECT_EQ(texts, (QStringList{"Sheet 1 of 1", "Sheet 2 of 3"}));
    EXPECT_EQ(page.FontSize(), 9.96);   // put back after the 12 points of the number

    page.clearLines();
    // Zero coordinates mean that no sheet number is wanted.
    printsheet(page, job, context, templateFrom("<Global><SheetNumber XCoord=\"0\" YCoord=\"0\"/></Global>"),
               1);
    job.pageOffsetX = job.pageOffsetY = -0.5;
    printsheet(page, job, context,
               templateFrom("<Global><SheetNumber XCoord=\"-0.5\" YCoord=\"-0.5\"/></Global>"), 1);
    EXPECT_TRUE(calls({"Print"}).isEmpty());
}

TEST_F(PageFrameTest, TheFooterStandsAtItsCoordinatePlusTheOffset)
{
    const XmlNode root =
        templateFrom("<Global><Footer XCoord=\"1\" YCoord=\"9.5\" Rotation=\"0\" FontSize=\"6\"/></Global>");
    job.pageOffsetX = 0.5;
    job.pageOffsetY = 0.25;
    job.log.caption = "/logs/site.stk";
    job.templateName = "Standard";
    printfooter(page, job, root);
    // Coordinate plus offset: 1 + 0.5 and 9.5 + 0.25. This call carries no text and just sets the
    // place; the text follows as RotatedText, even with a rotation of 0.
    EXPECT_EQ(calls({"Print"}), QStringList{"Print 1.5 9.75"});
    const QStringList text = page.lines().filter("RotatedText");
    ASSERT_EQ(text.size(), 1);
    EXPECT_TRUE(text[0].startsWith("RotatedText \"/logs/site.stk [Standard.tpl]\"")) << text[0].toStdString();
}

TEST_F(PageFrameTest, ALogoTwoInchesWideFromATwoToOnePictureIsPaintedTwoByOne)
{
    // The template below gives a width and no height, so the height follows from the picture: 2 x
    // 100 / 200 = 1.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QString logo = file("logo.png");
    ASSERT_TRUE(picture.save(logo));
    job.pageOffsetX = 0.5;
    printlogo(page, job, context, templateFrom("<Global><Logo FileName=\"" + logo + "\" XCoord=\"4\" YCoord=\"10\" Width=\"2\"/></Global>"));
    // The coordinates name the logo's center. Across, 4 + 0.5 gives 4.5, less half the width is
    // 3.5; down, 10 less half the height is 9.5.
    EXPECT_EQ(calls({"PaintPicture"}), QStringList{"PaintPicture \"" + logo + "\" 3.5 9.5 2 1"});
    EXPECT_EQ(context.logoCenterX, 4.5);
    EXPECT_EQ(context.logoHeight, 1);

    page.clearLines();
    // As a pattern this name would match the logo.png saved above.
    printlogo(page, job, context, templateFrom("<Global><Logo FileName=\"" + file("log*.png") + "\" XCoord=\"0\" YCoord=\"0\" Width=\"2\"/></Global>"));
    EXPECT_TRUE(calls({"PaintPicture"}).isEmpty());   // no wildcards: that exact file does not exist
    // The context still held the first logo's size, so a logo that is not found has to set it back
    // to zero.
    EXPECT_EQ(context.logoWidth, 0);
    EXPECT_EQ(context.logoHeight, 0);
}

TEST_F(PageFrameTest, AFigureLabelWithoutANumberIsNotPrintedAndTheFontComesBack)
{
    const XmlNode root = templateFrom("<Global><Figure XCoord=\"7.2\" YCoord=\"9.75\" Alignment=\"Right\" "
                                      "FontSize=\"10\" FigureText=\"\" FontBold=\"true\" FontName=\"Courier New\"/></Global>");
    // A known font that differs from the template's bold Courier New, so a font left behind would
    // show.
    page.setFontName("Arial");
    const double size = page.FontSize();
    printfigure(page, job, root, 1);
    EXPECT_TRUE(calls({"Print"}).isEmpty());
    EXPECT_EQ(page.FontName(), "Arial");
    EXPECT_EQ(page.FontSize(), size);
    EXPECT_FALSE(page.FontBold());
    // The same template now prints its label, which shows that the missing number alone held it
    // back.
    job.log.figureNumber = "A-2";
    printfigure(page, job, root, 1);
    const QStringList printed = calls({"Print"});
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].startsWith("Print \"Figure A-2\" ")) << printed[0].toStdString();
    EXPECT_EQ(page.FontName(), "Arial");
}

} // namespace
