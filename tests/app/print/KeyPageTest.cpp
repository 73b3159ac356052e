// The key page of a shipped template, printed to PDF: its six blocks with the
// log's unit words.
#include "PrintFixture.h"

#include "print/PrintJob.h"

#include <QProcess>

namespace {

class KeyPageTest : public PrintFixture {};

TEST_F(KeyPageTest, TheShippedKeyPageShowsItsSixBlocksInTheLogsUnits)
{
    writeTemplate("Key");
    loadLog(writeLog("b7.stk", "30"));
    const QString pdf = file("key.pdf");
    printToPdf({stratik::PrintPages::Key}, pdf);
    EXPECT_EQ(pdfPages(pdf), "1 612 x 792");
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* title : {"COLUMN DESCRIPTIONS", "FIELD AND LABORATORY TEST ABBREVIATIONS",
                              "TYPICAL MATERIAL GRAPHIC SYMBOLS", "TYPICAL SAMPLER GRAPHIC SYMBOLS",
                              "OTHER GRAPHIC SYMBOLS", "GENERAL NOTES"})
        EXPECT_TRUE(page.contains(title)) << title;
    EXPECT_TRUE(page.contains("Depth, ft")) << page.toStdString();
    EXPECT_FALSE(page.contains("[L1]"));
    // The notes come last, below the side-by-side symbol blocks.
    EXPECT_GT(page.indexOf("GENERAL NOTES"), page.indexOf("TYPICAL SAMPLER GRAPHIC SYMBOLS"));
    EXPECT_GT(page.indexOf("TYPICAL SAMPLER GRAPHIC SYMBOLS"), page.indexOf("TYPICAL MATERIAL GRAPHIC SYMBOLS"));
}

} // namespace
