// The print job end to end: codes, templates, PDF pages and the preview.
#include "PrintFixture.h"

#include "print/PrintJob.h"

#include <preview/QV_PageView.h>

#include <QFileInfo>
#include <QProcess>

using namespace stratik;

namespace {

class PrintJobTest : public PrintFixture {
protected:
    // Range1 20, Range2 30 and a 75-foot log: log pages 0-20, 20-50, 50-80.
    void SetUp() override
    {
        PrintFixture::SetUp();
        writeTemplate("Twenty", {{"Range1=\"25\" Range2=\"34\"", "Range1=\"20\" Range2=\"30\""}});
        loadLog(writeLog("b7.stk", "75"));
    }
};

TEST_F(PrintJobTest, ASeventyFiveFootLogPrintsTheKeyAndThreeLetterPagesToPdf)
{
    const QString pdf = file("b7.pdf");
    printToPdf(3, pdf);
    EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join("\n").toStdString();
    EXPECT_EQ(pdfPages(pdf), "4 612 x 792");
    EXPECT_EQ(printJob.pageCount, 3);
    EXPECT_EQ(printJob.pageBreak(1), 20);
    EXPECT_EQ(printJob.pageBreak(2), 50);
    // The first two pages, for a person to look at.
    QFile::remove(outputFolder() + "/b7 key.png");
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "2", pdf, outputFolder() + "/b7"});
    EXPECT_TRUE(QFileInfo::exists(outputFolder() + "/b7-1.png") || QFileInfo::exists(outputFolder() + "/b7-01.png"));
}

TEST_F(PrintJobTest, CodesChooseThePages)
{
    const struct {
        int what;
        const char* pages;
    } cases[] = {{1, "1 612 x 792"}, {2, "3 612 x 792"}, {3, "4 612 x 792"}, {13, "2 612 x 792"},
                 {-13, "2 612 x 792"}, {12, "1 612 x 792"}, {11, "1 612 x 792"}};
    for (const auto& c : cases) {
        const QString pdf = file(QStringLiteral("code%1.pdf").arg(c.what));
        printToPdf(c.what, pdf);
        EXPECT_EQ(pdfPages(pdf), c.pages) << c.what;
    }
    // Code 10 asks for no page at all: no file is written.
    printToPdf(10, file("code10.pdf"));
    EXPECT_FALSE(QFileInfo::exists(file("code10.pdf")));
}

TEST_F(PrintJobTest, DepthsFiftyAndFiftyAndAHalfGiveTwoAndThreeLogPages)
{
    for (const auto& [depth, pages] : {std::pair<const char*, int>{"50", 2}, {"50.5", 3}}) {
        loadLog(writeLog("d.stk", depth));
        printToPdf(2, file("d.pdf"));
        EXPECT_EQ(printJob.pageCount, pages) << depth;
        EXPECT_EQ(pdfPages(file("d.pdf")).section(' ', 0, 0).toInt(), pages) << depth;
    }
}

TEST_F(PrintJobTest, AFiftyFootLogFittedToOneSheetRunsTo55)
{
    loadLog(writeLog("f.stk", "50"));
    printToPdf(12, file("f.pdf"));
    EXPECT_EQ(pdfPages(file("f.pdf")), "1 612 x 792");
    EXPECT_EQ(printJob.pageBreak(0), 0);
    EXPECT_EQ(printJob.pageBreak(1), 55);
}

TEST_F(PrintJobTest, NoTemplateOrAMissingFileDrawsNoPage)
{
    for (const QString& name : {QString(), QStringLiteral("Not There")}) {
        link_.templateName = name;
        responder_.answerMessage(ui::Answer::Ok);
        printToPdf(3, file("none.pdf"));
        EXPECT_FALSE(QFileInfo::exists(file("none.pdf")));
    }
    EXPECT_EQ(responder_.messageTexts(),
              (QStringList{"Please choose a valid template.", "Please choose a valid template."}));
}

TEST_F(PrintJobTest, ATemplateWithoutDepthPerPageIsReportedAndNothingPrinted)
{
    for (const QString& range : {QStringLiteral("Range1=\"0\""), QStringLiteral("Range1=\"-5\"")}) {
        writeTemplate("Flat", {{"Range1=\"25\"", range}});
        responder_.answerMessage(ui::Answer::Ok);
        printToPdf(3, file("flat.pdf"));
        EXPECT_FALSE(QFileInfo::exists(file("flat.pdf")));
    }
    ASSERT_EQ(responder_.messageTexts().size(), 2);
    EXPECT_TRUE(responder_.messageTexts()[0].contains("Flat.tpl"));
}

TEST_F(PrintJobTest, ATemplateThatDoesNotLoadIsNamedAndNothingPrinted)
{
    QFile bad(file("templates/Broken.tpl"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<StratikTemplate><Global>");
    bad.close();
    link_.templateName = "Broken";
    responder_.answerMessage(ui::Answer::Ok);
    printToPdf(3, file("broken.pdf"));
    EXPECT_FALSE(QFileInfo::exists(file("broken.pdf")));
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts()[0].contains("Broken.tpl"));
}

TEST_F(PrintJobTest, PrintToPdfAsksForTheFileAndCancelDrawsNothing)
{
    printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
    printerChoice().pdfFileName.clear();
    responder_.cancelFile();
    printLogs(3);
    const QString asked = file("asked.pdf");
    responder_.answerFile(asked);
    printLogs(1);
    EXPECT_EQ(pdfPages(asked), "1 612 x 792");
    ASSERT_EQ(responder_.prompts().size(), 2u);
    EXPECT_EQ(responder_.prompts()[0].filter, "PDF Files (*.pdf)|*.pdf");
}

TEST_F(PrintJobTest, PrintingLeavesTheLogUnchangedAndTheTemplateAsItWas)
{
    QFile tpl(file("templates/Twenty.tpl"));
    ASSERT_TRUE(tpl.open(QIODevice::ReadOnly));
    const QByteArray before = tpl.readAll();
    tpl.close();
    doc_->modified(false);
    printToPdf(3, file("same.pdf"));
    EXPECT_FALSE(doc_->changeddata());
    ASSERT_TRUE(tpl.open(QIODevice::ReadOnly));
    EXPECT_EQ(tpl.readAll(), before);
}

TEST_F(PrintJobTest, PreviewHoldsTheLogPagesAndShowsTheFirst)
{
    printLogs(2, std::nullopt, true);
    EXPECT_TRUE(printJob.previewMode);
    EXPECT_EQ(printJob.pageCount, 3);
    EXPECT_TRUE(responder_.messageTexts().isEmpty());
}

} // namespace
