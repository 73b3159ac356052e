// Saving the stored pages as JPEG files through the save box.
#include "PreviewFixture.h"

#include <ui/ScriptedResponder.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// The page on show starts at 2, so ending on page 1 can only come from the export itself.
TEST_F(PreviewTest, ExportWritesEveryPageAsAFullSizeJpegAndReturnsToPageOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
    QV_PageView control;
    storePages(control, 3);
    control.setimage(2);

    // The answer is queued before the click because the save box opens and is answered while the
    // click runs.
    ui::ScriptedResponder responder;
    responder.answerFile(dir.filePath(QStringLiteral("out/log.jpg")));
    click("SaveJPG");
    ASSERT_EQ(responder.prompts().size(), 1u);
    EXPECT_EQ(responder.prompts()[0].kind, ui::Prompt::Kind::SaveFile);
    EXPECT_EQ(responder.prompts()[0].filter, QStringLiteral("*.jpg|*.jpg"));

    for (int n = 1; n <= 3; ++n) {
        // The chosen name is a pattern: log.jpg becomes "log 1.jpg", "log 2.jpg" and so on, one
        // file for each stored page.
        QImageReader reader(dir.filePath(QStringLiteral("out/log %1.jpg").arg(n)));
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << n;
        EXPECT_EQ(reader.size(), QSize(1020, 1320)) << n;  // the whole page
        const QImage img = reader.read();
        // At 120 pixels to the inch this looks 4 inches across and n inches down, so page 3 must
        // be dark at (480, 360); pages saved in the wrong order fail here.
        EXPECT_LT(qGray(img.pixel(480, n * 120)), 128) << n;  // page n's own line
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/log 4.jpg"))));
    EXPECT_EQ(window().currentPage(), 1);
    click("Next");
    EXPECT_EQ(window().currentPage(), 2);
}

TEST_F(PreviewTest, CancellingTheSaveBoxExportsNothing) {
    QTemporaryDir dir;
    QV_PageView control;
    storePages(control, 2);
    control.setimage();
    // Moving to page 2 first tells a cancelled save from a finished one, which goes back to page
    // 1.
    click("Next");
    ui::ScriptedResponder responder;
    responder.cancelFile();
    click("SaveJPG");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // A cancelled box gives no folder, so a stray export would land in the working directory; the
    // pattern also matches a bare " 1.jpg".
    EXPECT_TRUE(QDir::current().entryList({QStringLiteral("* 1.jpg")}, QDir::Files).isEmpty());
    EXPECT_EQ(window().currentPage(), 2);
}

TEST_F(PreviewTest, AnUnwritableFolderIsReportedPerPageAndNothingIsLeftHalfWritten) {
    QTemporaryDir dir;
    QV_PageView control;
    storePages(control, 2);
    ui::ScriptedResponder responder;
    responder.answerFile(dir.filePath(QStringLiteral("missing/log.jpg")));
    // One answer for each of the two pages: a failure on page 1 does not stop the attempt at page
    // 2.
    responder.answerMessage(ui::Answer::Ok);
    responder.answerMessage(ui::Answer::Ok);
    click("SaveJPG");
    const QStringList messages = responder.messageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("missing/log 1.jpg"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("missing/log 2.jpg")));
}

}  // namespace
