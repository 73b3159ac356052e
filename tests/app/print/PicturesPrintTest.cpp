// Pictures of any size a camera or scanner makes print beside the log; one that cannot
// be read is named once, after the pages.
#include "PrintFixture.h"

#include "../render/BigPicture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace stratik;

namespace {

class PicturesPrintTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        writeTemplate("Pictures");
    }
    // A 30-foot log with one picture row per file, 4 feet apart.
    void loadLogWithPictures(const QStringList& pictures)
    {
        QString rows;
        for (int i = 0; i < pictures.size(); ++i)
            rows += QStringLiteral("<Data Top=\"%1\" Column=\"Material Description\" Justify=\"Left\" Height=\"3\" "
                                   "Filename=\"%2\"></Data>")
                        .arg(2 + 4 * i)
                        .arg(pictures[i]);
        QFile in(writeLog("pictures.stk", "30"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(in.readAll());
        in.close();
        xml.replace("</Soil_Layers>", "</Soil_Layers><Images>" + rows + "</Images>");
        loadLog(write("pictures.stk", xml.toUtf8()));
    }
    // The width and height of each picture in the PDF, by pdfimages.
    static QStringList pdfImageSizes(const QString& pdf)
    {
        QProcess list;
        list.start("pdfimages", {"-list", pdf});
        list.waitForFinished(60000);
        QStringList sizes;
        for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n').mid(2)) {
            const QStringList cells = line.simplified().split(' ');
            if (cells.size() > 4)
                sizes << cells[3] + "x" + cells[4];
        }
        return sizes;
    }
};

TEST_F(PicturesPrintTest, PicturesOf8000And20000PixelsPrint)
{
    ASSERT_TRUE(writeBigPng(file("camera.png"), 8000, 8000));
    ASSERT_TRUE(writeBigPng(file("scan.png"), 20000, 20000));
    loadLogWithPictures({file("camera.png"), file("scan.png")});
    const QString pdf = file("pictures.pdf");
    printToPdf({PrintPages::Log}, pdf);
    EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join("\n").toStdString();
    // Each 3 feet tall on a page of 25 feet over 7 inches and more: read at 600 dpi for
    // the inch or so it covers, not at its own size.
    const QStringList sizes = pdfImageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2) << sizes.join(" ").toStdString();
    for (const QString& size : sizes) {
        const int side = size.section('x', 0, 0).toInt();
        EXPECT_EQ(size, QStringLiteral("%1x%1").arg(side));
        EXPECT_GT(side, 300);
        EXPECT_LT(side, 1200);
    }
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdf, outputFolder() + "/pictures"});
}

TEST_F(PicturesPrintTest, APictureThatCannotBeReadIsNamedOnceAfterThePages)
{
    ASSERT_TRUE(writeNotAPicture(file("notes.png")));
    ASSERT_TRUE(writeBigPng(file("camera.png"), 8000, 8000));
    loadLogWithPictures({file("notes.png"), file("camera.png"), file("notes.png")});
    responder_.answerMessage(ui::Answer::Ok);
    const QString pdf = file("notes.pdf");
    printToPdf({PrintPages::KeyAndLog}, pdf);
    ASSERT_EQ(responder_.messageTexts().size(), 1) << responder_.messageTexts().join("\n").toStdString();
    EXPECT_TRUE(responder_.messageTexts()[0].startsWith("The picture \"" + file("notes.png") + "\" could not be read"))
        << responder_.messageTexts()[0].toStdString();
    EXPECT_EQ(pdfImageSizes(pdf).size(), 1);  // the picture that reads
}

// A picture cut short (a copy stopped half way) would print as a grey block or as
// garbage: it is named after the pages, as one that cannot be read is, and left out.
TEST_F(PicturesPrintTest, APictureCutShortIsNamedAfterThePagesAndLeftOut)
{
    ASSERT_TRUE(writeCutPicture(file("site.jpg"), "jpg", 0.5));
    ASSERT_TRUE(writeCutPicture(file("core.png"), "png", 0.6));
    ASSERT_TRUE(writeBigPng(file("whole.png"), 400, 400));
    loadLogWithPictures({file("site.jpg"), file("whole.png"), file("core.png")});
    responder_.answerMessage(ui::Answer::Ok);
    const QString pdf = file("cut.pdf");
    printToPdf({PrintPages::KeyAndLog}, pdf);
    ASSERT_EQ(responder_.messageTexts().size(), 1) << responder_.messageTexts().join("\n").toStdString();
    const QString said = responder_.messageTexts()[0];
    for (const QString& name : {file("site.jpg"), file("core.png")})
        EXPECT_TRUE(said.contains("The picture \"" + name + "\" could not be read: it is cut short"))
            << said.toStdString();
    EXPECT_EQ(pdfImageSizes(pdf).size(), 1);  // the whole picture alone
}

} // namespace
