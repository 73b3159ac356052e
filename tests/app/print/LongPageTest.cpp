// A log whose one description runs over hundreds of sheets: laying it out and drawing
// a page that runs long can be cancelled as between pages, and a cancelled PDF is not
// written.
#include "PrintFixture.h"

#include "print/PrintJob.h"
#include "render/CancelCheck.h"

#include <QFile>

using namespace stratik;

namespace {

class LongPage : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        writeTemplate("Standard");
        // Every page counts as long at once: the test need not wait two seconds.
        kept_ = std::exchange(CancelCheck::longPage(), std::chrono::milliseconds(0));
        QString text;
        static const char* const kWords[] = {"silty", "SAND", "with", "gravel", "brown", "moist", "dense", "fine"};
        for (int i = 0; text.size() < 60000; ++i)
            text += QLatin1String(kWords[i % 8]) + QLatin1Char(' ');
        QFile in(writeLog("long.stk", "10"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QString body = QString::fromUtf8(in.readAll());
        // The first layer's text runs on; the layer below has none to stand behind it.
        body.replace("Description=\"Silty sand\"", "Description=\"" + text.trimmed() + "\"");
        body.replace("Description=\"Lean clay\"", "Description=\"\"");
        loadLog(write("long.stk", body.toUtf8()));
    }
    void TearDown() override
    {
        CancelCheck::longPage() = kept_;
        PrintFixture::TearDown();
    }
    // Prints the log pages to a PDF file that held an older text; true when that file
    // is still whole (nothing was written over it).
    bool printLeavesOlderFile()
    {
        const QString pdf = write("kept.pdf", "an older file");
        printToPdf({PrintPages::Log}, pdf);
        QFile kept(pdf);
        return kept.open(QIODevice::ReadOnly) && kept.readAll() == "an older file" &&
               !QFileInfo::exists(pdf + ".part");
    }

    std::chrono::milliseconds kept_{};
};

TEST_F(LongPage, LayingOutCanBeCancelled)
{
    responder_.cancelProgressAt(0);
    EXPECT_TRUE(printLeavesOlderFile());
    EXPECT_EQ(responder_.progressTexts(), QStringList{"Laying out the pages..."});
    EXPECT_TRUE(responder_.messageTexts().isEmpty());  // a cancel says nothing
}

// Cancel is pressed while page 1 is drawn, after its own step went on.
class CancelWithinPage : public ui::ScriptedResponder {
public:
    bool progress(const QString& title, const QString& text, int done, int steps) override
    {
        ScriptedResponder::progress(title, text, done, steps);
        return !(text.startsWith(QLatin1String("Printing page 1 ")) && ++pageOneAsks_ > 1);
    }

private:
    int pageOneAsks_ = 0;
};

TEST_F(LongPage, APageCanBeCancelledWhileItIsDrawn)
{
    CancelWithinPage within;
    EXPECT_TRUE(printLeavesOlderFile());
    const QStringList asked = within.progressTexts();
    ASSERT_GE(asked.size(), 3);
    EXPECT_TRUE(asked.front() == "Laying out the pages...");
    EXPECT_TRUE(asked.back().startsWith("Printing page 1 of ")) << asked.back().toStdString();
    EXPECT_EQ(asked.filter("Printing page 2 ").size(), 0);
    EXPECT_TRUE(within.messageTexts().isEmpty());
}

TEST_F(LongPage, PrintsEveryPageWhenNotCancelled)
{
    const QString pdf = file("long.pdf");
    printToPdf({PrintPages::Log}, pdf);
    EXPECT_TRUE(responder_.messageTexts().isEmpty());
    EXPECT_GT(pdfPages(pdf).section(u' ', 0, 0).toInt(), 10);
}

} // namespace
