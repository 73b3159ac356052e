// A print whose texts would stand more than a sheet below their depths asks first,
// naming them and how far, and prints at the closer scale offered, as laid out with
// each led by its depth, or not at all; samples without a length are named in one
// message for the job.
#include "PrintFixture.h"
#include "PrintedWords.h"

#include "print/FarTexts.h"
#include "print/PrintJob.h"
#include "render/PagePlan.h"
#include "render/PrintJobState.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace stratik;

namespace {

class FarTextsTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        writeTemplate("Standard");
    }
    // Layers every foot down to `depth` feet, each with a description of about
    // `characters` characters (200: six lines or so).
    void loadCrowdedLog(int depth = 30, int characters = 200)
    {
        QString layers;
        for (int k = 0; k < depth; ++k) {
            QString text = QStringLiteral("Layer%1").arg(k);
            while (text.size() < characters)
                text += QStringLiteral(" silty SAND brown moist");
            layers += QStringLiteral("<Data Top=\"%1\" Type=\"Known\" Soil_Type=\"SM\" Description=\"%2\"></Data>")
                          .arg(k)
                          .arg(text);
        }
        layers += QStringLiteral("<Data Top=\"%1\" Type=\"Bottom\" Description=\"Bottom of Boring.\"></Data>").arg(depth);
        loadLog(write("far.stk", QStringLiteral("<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"F-1\">"
                                                "<Units Input=\"ft/in\" Output=\"ft/in\"></Units><Header><Data "
                                                "Index=\"16\" Value=\"%1\"></Data></Header><Soil_Layers>%2"
                                                "</Soil_Layers></Dataset></Document>")
                                     .arg(depth)
                                     .arg(layers)
                                     .toUtf8()));
    }
};

TEST_F(FarTextsTest, TheUserChoosesACloserScaleThePrintAsLaidOutOrNone)
{
    loadCrowdedLog();
    const struct {
        ui::Answer answer;
        bool printed;
        bool closer;  // at a scale other than the template's
    } cases[] = {{ui::Answer::Yes, true, true}, {ui::Answer::No, true, false}, {ui::Answer::Cancel, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        const QString pdf = file("far.pdf");
        QFile::remove(pdf);
        responder_.answerMessage(c.answer);
        const int asked = int(responder_.messageTexts().size());
        printToPdf({PrintPages::Log}, pdf);
        ASSERT_EQ(responder_.messageTexts().size(), asked + 1);
        const QString question = responder_.messageTexts().last();
        // The texts and how far, then the choices.
        EXPECT_TRUE(question.startsWith("These texts would print more than a sheet below their depths:\n"
                                        "- the description of the layer at "))
            << question.toStdString();
        EXPECT_TRUE(question.contains(QRegularExpression(" ft below it\n")));
        EXPECT_TRUE(question.contains("\n\nYes: print at ") && question.contains("\nNo: print at 34 ft a sheet") &&
                    question.endsWith("\nCancel: print nothing."))
            << question.toStdString();
        EXPECT_EQ(QFileInfo::exists(pdf), c.printed);
        if (!c.printed)
            continue;
        EXPECT_EQ(lastJob().remainingPageRange != 34, c.closer);
        EXPECT_EQ(lastJob().plan->farTexts.empty(), c.closer);
        // As laid out, the texts behind their depths are led by them.
        const QString words = joined(pdfWords(pdf));
        EXPECT_EQ(words.contains(QRegularExpression(" [0-9]+ ft: Layer")), !c.closer);
    }
}

// Descriptions of several sheets each on layers a foot apart: no scale keeps them
// within a sheet of their depths, so the question offers the print as laid out or none.
TEST_F(FarTextsTest, WithNoCloserScaleTheUserChoosesThePrintAsLaidOutOrNone)
{
    loadCrowdedLog(6, 6000);
    for (const ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        SCOPED_TRACE(int(answer));
        const QString pdf = file("far.pdf");
        QFile::remove(pdf);
        responder_.answerMessage(answer);
        const int asked = int(responder_.messageTexts().size());
        printToPdf({PrintPages::Log}, pdf);
        ASSERT_EQ(responder_.messageTexts().size(), asked + 1);
        const QString question = responder_.messageTexts().last();
        EXPECT_TRUE(question.startsWith("These texts would print more than a sheet below their depths:\n"))
            << question.toStdString();
        EXPECT_TRUE(question.contains(QRegularExpression(
            "\n\nNo scale of up to 100 sheets keeps each within a sheet of its depth.\n\nYes: print at 34 ft a "
            "sheet, on [0-9]+ sheets, each of these texts led by its depth\\.\nNo: print nothing\\.$")))
            << question.toStdString();
        EXPECT_EQ(QFileInfo::exists(pdf), answer == ui::Answer::Yes);
        if (answer == ui::Answer::Yes) {
            EXPECT_EQ(lastJob().remainingPageRange, 34);
            EXPECT_FALSE(lastJob().plan->farTexts.empty());
        }
    }
}

TEST_F(FarTextsTest, ASheetAddedForTextsThatGoOnShowsNoDepthsAndSaysWhatItCarries)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    loadCrowdedLog();
    responder_.answerMessage(ui::Answer::No);
    const QString pdf = file("far.pdf");
    printToPdf({PrintPages::Log}, pdf);
    ASSERT_TRUE(lastJob().plan);
    const int depthSheets = lastJob().plan->depthSheets;
    ASSERT_GT(lastJob().plan->sheets(), depthSheets);
    const QList<Word> words = pdfWords(pdf);
    for (int page = 1; page <= lastJob().plan->sheets(); ++page) {
        const QString text = joined(words, page);
        // The depth scale's labels stand left of the depth column (1.3 inches).
        bool numbers = false;
        for (const Word& w : words)
            numbers = numbers || (w.page == page && w.box.right() < 1.3 * kPoint &&
                                  w.box.top() > lastJob().plan->page(page)->logTop * kPoint &&
                                  w.text.contains(QRegularExpression("^-?[0-9.]+$")));
        const bool added = page > depthSheets;
        EXPECT_EQ(lastJob().plan->page(page)->continuation, added) << page;
        EXPECT_EQ(numbers, !added) << page;
        EXPECT_EQ(text.contains(QStringLiteral("Continued from sheet %1: texts that did not fit beside their depths, "
                                               "each led by its depth or sample. The log ends on sheet %2.")
                                    .arg(page - 1)
                                    .arg(depthSheets)),
                  added)
            << page;
    }
}

// A hand-auger log: samples with depths only. One message names them all for the
// job (it was a box for each sample, on every page printed).
TEST_F(FarTextsTest, SamplesWithoutALengthAreNamedOnceForTheJob)
{
    loadLog(write("auger.stk", "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"HA-1\">"
                               "<Units Input=\"ft/in\" Output=\"ft/in\"></Units><Header><Data Index=\"16\" Value=\"60\">"
                               "</Data></Header><Samples>"
                               "<Data Top=\"1.1\" Type=\"SPT\" Number=\"1\" Length=\"\"></Data>"
                               "<Data Top=\"2.5\" Type=\"None\" Number=\"2\" Length=\"\"></Data>"
                               "<Data Top=\"40\" Type=\"SPT\" Number=\"\" Length=\"0\"></Data>"
                               "</Samples></Dataset></Document>"));
    responder_.answerMessage(ui::Answer::Ok);
    printToPdf({PrintPages::Log}, file("auger.pdf"));
    EXPECT_EQ(responder_.messageTexts(),
              QStringList{"These samples have a zero length:\r\n1.1 feet (1)\r\n40 feet\r\nEach prints its symbol at "
                          "its depth; assign it a length to show the interval it was taken from."});
}

} // namespace
