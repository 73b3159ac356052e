// Pictures placed beside the layers of a log page.
#include "BigPicture.h"
#include "ColumnsTest.h"

#include "render/ImagesColumn.h"
#include "render/PagePlan.h"
#include "render/TextPlacer.h"
#include "render/PictureFile.h"

#include <QImage>

namespace {

using namespace stratik;

class ImagesColumnTest : public ColumnsTest {
protected:
    void SetUp() override
    {
        ColumnsTest::SetUp();
        context.logTop = 2;
        context.logBottom = 10;
        // 200 by 100 pixels: half as high as wide.
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(programFile("wide.png")));
    }
    // Lays the job's pages out and paints the pictures of page pageNumber.
    void paint(int pageNumber)
    {
        layOut(pageNumber);
        drawImagesColumn(page, job, log, pageNumber);
    }
    // PaintPicture calls as "x y width height" (inches).
    QStringList paints() const
    {
        QStringList out;
        for (const QString& line : onPage({"PaintPicture"}))
            out << line.section(' ', -4);
        return out;
    }
};

TEST_F(ImagesColumnTest, PicturesAreScaledToTheirLengthAndFittedToTheColumn)
{
    // Page 1: 20 feet over 8 inches. 2 feet is 0.8 inch high, so 1.6 wide: fits the
    // description column (2.4 - 0.2). 10 feet would be 8 wide: shrunk to 2.2 by 1.1.
    row(log.images, 1, {"5", "Material Description", "Left", "2", programFile("wide.png")});
    row(log.images, 2, {"5", "Material Description", "Right", "10", programFile("wide.png")});
    row(log.images, 3, {"5", "Remarks", "Center", "1", programFile("wide.png")});
    row(log.images, 4, {"5", "Laboratory 2", "Sideways", "1", programFile("wide.png")});
    paint(1);
    const QStringList expected = {"1.8 4 1.6 0.8", "1.8 4 2.2 1.1", "6.4 4 0.8 0.4", "5.8 4 0.35 0.175"};
    ASSERT_EQ(paints().size(), expected.size()) << paints().join("\n").toStdString();
    for (int k = 0; k < expected.size(); ++k) {
        const QStringList got = paints()[k].split(' '), want = expected[k].split(' ');
        for (int v = 0; v < 4; ++v)
            EXPECT_NEAR(got[v].toDouble(), want[v].toDouble(), 1e-6) << k << ": " << paints()[k].toStdString();
    }
}

TEST_F(ImagesColumnTest, MissingSlotsFilesAndDepthsDrawNothing)
{
    row(log.images, 1, {"5", "Laboratory 3", "Left", "2", programFile("wide.png")});
    row(log.images, 2, {"5", "Material Description", "Left", "2", programFile("missing.png")});
    row(log.images, 3, {"", "Material Description", "Left", "2", programFile("wide.png")});
    row(log.images, 4, {"5", "Graphic Log", "Left", "2", programFile("wide.png")});
    paint(1);
    EXPECT_TRUE(paints().isEmpty()) << paints().join("\n").toStdString();
}

TEST_F(ImagesColumnTest, APictureRunningPastThePageIsDrawnWholeOnceInTheOutputUnit)
{
    metricOutput();
    // 60 ft is 18.288 m: on page 1 (0 to 20 m), 1 m is 0.4 inch; 3 ft is 0.9144 m.
    row(log.images, 1, {"60", "Material Description", "Left", "3", "wide.png"});
    log.images.setCell(1, 5, programFile("wide.png").replace('/', '\\'));
    paint(1);
    ASSERT_EQ(paints().size(), 1);
    const QStringList got = paints()[0].split(' ');
    EXPECT_NEAR(got[1].toDouble(), 2 + 0.4 * 18.288, 1e-6);
    EXPECT_NEAR(got[3].toDouble(), 0.4 * 0.9144, 1e-6);
    page.clearLines();
    paint(2);
    EXPECT_TRUE(paints().isEmpty());
}

TEST_F(ImagesColumnTest, APictureThatCannotBeReadIsLeftOutAndNamedOnceForTheJob)
{
    ASSERT_TRUE(writeNotAPicture(programFile("notes.png")));
    row(log.images, 1, {"5", "Material Description", "Left", "2", programFile("notes.png")});
    row(log.images, 2, {"6", "Remarks", "Left", "2", programFile("notes.png")});
    row(log.images, 3, {"7", "Remarks", "Left", "2", programFile("wide.png")});
    paint(1);
    EXPECT_EQ(paints().size(), 1) << paints().join("\n").toStdString();
    ASSERT_EQ(job.pictures.problems().size(), 1) << job.pictures.problems().join("\n").toStdString();
    EXPECT_TRUE(job.pictures.problems()[0].startsWith("The picture \"" + programFile("notes.png") +
                                                          "\" could not be read: it is not a picture"));
}

TEST(PictureFile, BackslashesAreSeparators)
{
    EXPECT_EQ(picturePath(QStringLiteral("C:\\logs\\a.png")), "C:/logs/a.png");
    EXPECT_FALSE(pictureAspect(QStringLiteral("/nonexistent/*.png")));
}

// No text stands over a picture: a description and a remark at a picture's depth stand
// below it, and a picture reaching past the log's foot is made smaller to end there.
TEST_F(ImagesColumnTest, TextsStandClearOfPicturesThatEndAboveTheFoot)
{
    row(log.layers, 1, {"0", "Known", "", "SP", "", "Sand"});
    row(log.layers, 2, {"5", "Known", "", "SM", "", "Silty sand beside its picture"});
    row(log.samples, 1, {"5", "SPT", "S-1", "6"});
    log.samples.setCell(1, 14, "Remark beside its picture");
    row(log.images, 1, {"5", "Material Description", "Left", "2", programFile("wide.png")});
    row(log.images, 2, {"4.5", "Remarks", "Center", "1", programFile("wide.png")});
    row(log.images, 3, {"19", "Material Description", "Left", "5", programFile("wide.png")});
    layOut(1);
    const PagePlan& sheet = *job.plan->page(1);
    ASSERT_EQ(sheet.pictures.size(), 3u);
    for (const PlacedPicture& p : sheet.pictures)
        for (const PlacedText& t : sheet.texts)
            EXPECT_FALSE(t.left < p.x + p.width && t.right > p.x && t.y < p.y + p.height && t.bottom() > p.y)
                << t.lines.join(' ').toStdString() << " under the picture at " << p.y;
    // 5 feet from 19 would reach 12 inches down the 8-inch page: it ends at the foot, 0.4
    // high and, half as high as wide, 0.8 wide.
    EXPECT_NEAR(sheet.pictures[2].y, 9.6, 1e-9);
    EXPECT_NEAR(sheet.pictures[2].height, 0.4, 1e-9);
    EXPECT_NEAR(sheet.pictures[2].width, 0.8, 1e-9);
    // The texts still stand beside their layer and sample, right below the pictures.
    EXPECT_NEAR(sheet.of(TextRole::Description, 2).at(0)->y, 4 + 0.8 + TextPlacer::kGap, 0.01);
}

} // namespace
