// Printing through a real print service (a private cupsd, never the machine's): a job
// goes to the queue chosen, named after its log, on that printer's paper; a queue that
// refuses it, a printer that went and a service that stopped each end with a message
// and no job anywhere else.
#include "PrintFixture.h"
#include "PrivateCups.h"

#include "print/PrintDialogForm.h"
#include "print/PrintJob.h"

#include <draw/PrinterSettings.h>
#include <draw/PrinterSurface.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

using namespace stratik;

namespace {

class CupsPrintTest : public PrintFixture {
protected:
    void SetUp() override
    {
        if (!cups_.start())
            GTEST_SKIP() << "no print service of the test's own: " << cups_.why().toStdString();
        PrintFixture::SetUp();
        writeTemplate("Standard");
        loadLog(writeLog("b7.stk", "40"));
        ASSERT_TRUE(cups_.addQueue("Office-A4", "A4"));
        ASSERT_TRUE(cups_.addQueue("Plotter", "Letter"));
        ASSERT_TRUE(cups_.command("lpadmin", {"-d", "Office-A4"}));
    }
    // What the print said, as one text.
    QString said() const { return responder_.messageTexts().join("\n"); }
    static QString pageSize(const QString& pdf)
    {
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished(60000);
        return QRegularExpression("Page size:\\s+([0-9.]+ x [0-9.]+)")
            .match(QString::fromUtf8(info.readAllStandardOutput()))
            .captured(1);
    }

    PrivateCups cups_;
};

TEST_F(CupsPrintTest, AJobGoesToTheDefaultPrinterOnItsPaperNamedAfterTheLog)
{
    printerChoice() = draw::defaultPrinterSettings();
    EXPECT_EQ(printerChoice().deviceName, "Office-A4");
    EXPECT_EQ(printerChoice().paperSize, draw::kPaperA4);
    PrintDialogForm form;
    EXPECT_EQ(form.findChild<QLabel*>("lblPaper")->text(), "Paper: A4");

    printLogs({PrintPages::KeyAndLog});
    EXPECT_TRUE(said().isEmpty()) << said().toStdString();
    const QList<PrivateCups::Job> jobs = cups_.jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].title, "B-7 - b7.stk");
    // A4 (595 x 842 points), the log scaled to its width.
    const QStringList size = pageSize(jobs[0].file).split(" x ");
    ASSERT_EQ(size.size(), 2) << jobs[0].file.toStdString();
    EXPECT_NEAR(size[0].toDouble(), 595.3, 0.5);
    EXPECT_NEAR(size[1].toDouble(), 841.9, 0.5);
    // What the queue received, kept for a person to look at.
    const QString kept = outputFolder() + "/queued on A4.pdf";
    QFile::remove(kept);
    QFile::copy(jobs[0].file, kept);
    EXPECT_TRUE(cups_.jobs("Plotter").isEmpty());
}

// A default paper the program has no number for (ISO B5, 176 x 250 mm) is used by its
// size, named as the printer names it: on Letter the log would be cut at B5's edges.
TEST_F(CupsPrintTest, ADefaultPaperWithoutANumberIsPrintedOnByItsSize)
{
    ASSERT_TRUE(cups_.addQueue("Office-B5", "ISOB5"));
    ASSERT_TRUE(cups_.command("lpadmin", {"-d", "Office-B5"}));
    printerChoice() = draw::defaultPrinterSettings();
    EXPECT_EQ(printerChoice().deviceName, "Office-B5");
    PrintDialogForm form;
    EXPECT_EQ(form.findChild<QLabel*>("lblPaper")->text(), "Paper: B5 (ISO)");

    printLogs({PrintPages::KeyAndLog});
    EXPECT_TRUE(said().isEmpty()) << said().toStdString();
    const QList<PrivateCups::Job> jobs = cups_.jobs("Office-B5");
    ASSERT_EQ(jobs.size(), 1);
    const QStringList size = pageSize(jobs[0].file).split(" x ");
    ASSERT_EQ(size.size(), 2) << jobs[0].file.toStdString();
    EXPECT_NEAR(size[0].toDouble(), 498.9, 0.5);
    EXPECT_NEAR(size[1].toDouble(), 708.7, 0.5);
    const QString kept = outputFolder() + "/queued on B5.pdf";
    QFile::remove(kept);
    QFile::copy(jobs[0].file, kept);
}

TEST_F(CupsPrintTest, AQueueThatRefusesJobsIsSaidWithTheServicesReason)
{
    ASSERT_TRUE(cups_.command("cupsreject", {"Plotter"}));
    printerChoice() = draw::PrinterSettings();
    printerChoice().deviceName = QStringLiteral("Plotter");
    responder_.answerMessage(ui::Answer::Ok);
    printLogs({PrintPages::KeyAndLog});
    EXPECT_EQ(said(), "The log could not be printed: The printer \"Plotter\" did not take the job: Destination "
                      "\"Plotter\" is not accepting jobs.");
    EXPECT_TRUE(cups_.jobs().isEmpty());
}

TEST_F(CupsPrintTest, APrinterRemovedAfterItWasChosenIsSaidAndNoOtherPrinterGetsTheJob)
{
    printerChoice() = draw::PrinterSettings();
    printerChoice().deviceName = QStringLiteral("Plotter");
    ASSERT_TRUE(cups_.command("lpadmin", {"-x", "Plotter"}));
    responder_.answerMessage(ui::Answer::Ok);
    printLogs({PrintPages::KeyAndLog});
    EXPECT_EQ(said(), "The log could not be printed: The printer \"Plotter\" is no longer installed, so nothing was "
                      "sent to it. Choose another printer with Setup/Change under Printing Options.");
    EXPECT_TRUE(cups_.jobs().isEmpty());  // not on the default printer either
}

// A queue deleted while the job's pages are drawn: the service cannot take the job,
// and the message says the printer was removed, not what the service answered.
TEST_F(CupsPrintTest, APrinterRemovedDuringTheJobIsSaidToBeRemoved)
{
    draw::PrinterSettings settings;
    settings.deviceName = QStringLiteral("Plotter");
    draw::PrinterSurface surface(settings, QStringLiteral("B-7 - b7.stk"));
    surface.setScaleMode(draw::kInches);
    surface.Line(1, 1, 5, 5);
    ASSERT_TRUE(surface.errorText().isEmpty()) << surface.errorText().toStdString();
    ASSERT_TRUE(cups_.command("lpadmin", {"-x", "Plotter"}));
    surface.EndDoc();
    EXPECT_EQ(surface.errorText().toStdString(),
              "The printer \"Plotter\" was removed while the job was printed, so it did not get the job. Choose "
              "another printer with Setup/Change under Printing Options.");
    EXPECT_TRUE(cups_.jobs().isEmpty());
}

TEST_F(CupsPrintTest, AStoppedServiceIsSaidOnceForAllCopies)
{
    printerChoice() = draw::PrinterSettings();
    printerChoice().deviceName = QStringLiteral("Office-A4");
    cups_.stop();
    responder_.answerMessage(ui::Answer::Ok);
    // Three copies, as the print command runs them.
    PrintRun run;
    for (int copy = 1; copy <= 3 && !run.stopped(); ++copy)
        printLogs({PrintPages::KeyAndLog}, &run);
    ASSERT_EQ(responder_.messageTexts().size(), 1) << said().toStdString();
    EXPECT_TRUE(said().startsWith("The log could not be printed: The print service cannot be reached ("))
        << said().toStdString();
    EXPECT_TRUE(said().endsWith("), so nothing was sent to \"Office-A4\".")) << said().toStdString();
}

TEST_F(CupsPrintTest, APdfInColourAsksThePrintServiceNothing)
{
    // The requests the service has answered once its log has stood still for 300 ms.
    const auto settled = [this] {
        qint64 count = cups_.requests();
        QElapsedTimer still, waited;
        still.start();
        waited.start();
        while (still.elapsed() < 300 && waited.elapsed() < 10000) {
            QThread::msleep(20);
            if (const qint64 now = cups_.requests(); now != count) {
                count = now;
                still.restart();
            }
        }
        return count;
    };
    QTemporaryDir dir;
    const auto printPdf = [&](int colourMode) {
        draw::PrinterSettings settings;
        settings.deviceName = QString::fromLatin1(draw::kPrintToPdf);
        settings.pdfFileName = dir.filePath(QStringLiteral("log.pdf"));
        settings.colorMode = colourMode;
        draw::PrinterSurface surface(settings, QStringLiteral("B-7 - b7.stk"));
        surface.Line(100, 100, 5000, 5000);
        surface.EndDoc();
        return surface.errorText();
    };
    // A PDF in shades of grey is written by the printer engine, which asks the service
    // for its printers: the service's log sees a job's questions.
    const qint64 start = settled();
    EXPECT_TRUE(printPdf(draw::kMonochrome).isEmpty());
    ASSERT_GT(settled(), start);
    const qint64 before = settled();
    EXPECT_TRUE(printPdf(draw::kColour).isEmpty());
    EXPECT_EQ(settled(), before);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("log.pdf"))));
}

} // namespace
