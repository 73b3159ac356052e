// Every printed page as a client gets it: each log of the sample file with each
// shipped template, and the hard cases (a feet log in metres, blank forms with a log
// open, a log fitted to one sheet, a long description at the page foot, a well with
// stick-up and no shift, descriptions with line breaks), printed to PDF. The words of
// each page are read back with their boxes (pdftotext -bbox); no word may be printed
// over another word, and none may leave the page frame but the footer and figure
// label below it. The pages are kept as PNG beside the tests for a person to look at.
#include "PrintFixture.h"
#include "PrintedWords.h"

#include "document/WindowLog.h"
#include "print/PrintJob.h"
#include "render/HatchPattern.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>

#include <optional>

using namespace stratik;

namespace {

const QString kSample = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk");

class PrintedPagesTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        for (const char* shipped : {"Standard Boring Log", "Standard Well Log"})
            writeTemplate(QLatin1String(shipped), {}, QLatin1String(shipped));
    }

    // The sample file with the replacements made (each must occur), written as name.
    QString sampleWith(const QString& name, const QList<std::pair<QString, QString>>& replacements)
    {
        QFile in(kSample);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(in.readAll());
        for (const auto& [from, to] : replacements) {
            EXPECT_TRUE(text.contains(from)) << from.toStdString();
            text.replace(from, to);
        }
        return write(name, text.toUtf8());
    }

    // Prints log index of file with template (key page and log: what 3, or what) to
    // pages/<name>.pdf beside the tests, keeps its pages as PNG, and checks its words.
    // The messages shown must be asked (each the start of one shown, in order).
    // Returns the words.
    QList<Word> printChecked(const QString& name, const QString& stk, int index, const QString& templateName,
                             int what = 3, std::optional<double> maxDepth = std::nullopt,
                             const QStringList& asked = {})
    {
        writeTemplate(templateName, {}, templateName);
        loadLog(stk, index);
        const QString folder = outputFolder() + "/pages";
        QDir().mkpath(folder);
        for (const QString& old : QDir(folder).entryList({name + "*"}))
            QFile::remove(folder + "/" + old);
        const QString pdf = folder + "/" + name + ".pdf";
        printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
        printerChoice().pdfFileName = pdf;
        const qsizetype before = responder_.messageTexts().size();
        printLogs(what, maxDepth);
        const QStringList shown = responder_.messageTexts().mid(before);
        EXPECT_EQ(shown.size(), asked.size()) << name.toStdString() << ": " << shown.join("\n").toStdString();
        for (qsizetype k = 0; k < std::min(shown.size(), asked.size()); ++k)
            EXPECT_TRUE(shown[k].startsWith(asked[k])) << name.toStdString() << ": " << shown[k].toStdString();
        QProcess::execute("pdftoppm", {"-png", "-r", "80", pdf, folder + "/" + name});

        const QList<Word> words = pdfWords(pdf);
        EXPECT_FALSE(words.isEmpty()) << name.toStdString();
        // Only the footer (the file and template) and the figure label stand below the frame.
        const QString footer = printJob.log.caption + " [" + templateName + ".tpl] Figure " +
                               printJob.log.figureNumber + " " + printJob.keyFigure;
        expectWordsApart(name, words, footer.split(' ', Qt::SkipEmptyParts));
        expectWordsInColumns(name, words, printedColumns(home_.path() + "/templates/" + templateName + ".tpl"),
                             what == 2 || what == 12 ? 1 : 2);
        return words;
    }
};

TEST_F(PrintedPagesTest, EverySampleLogWithEveryShippedTemplate)
{
    for (const char* shipped : {"Standard Boring Log", "Standard Well Log"})
        for (int index = 0; index < 3; ++index)
            printChecked(QStringLiteral("%1 %2").arg(QLatin1String(shipped)).arg(index), kSample, index,
                         QLatin1String(shipped));
}

TEST_F(PrintedPagesTest, AFeetLogPrintedInMetres)
{
    // The surface elevation written with the unit's abbreviation.
    const QString stk = sampleWith("metres.stk", {{"<Units Input=\"ft/in\" Output=\"ft/in\">",
                                                   "<Units Input=\"ft/in\" Output=\"m/cm\">"},
                                                  {"Index=\"17\" Value=\"212.5 feet\"",
                                                   "Index=\"17\" Value=\"212.5 ft MSL\""}});
    const QList<Word> words = printChecked("B-1 in metres", stk, 0, "Standard Boring Log");
    const QString text = joined(words);
    EXPECT_TRUE(text.contains("18.75 meters")) << text.toStdString();
    EXPECT_TRUE(text.contains("64.77 m MSL")) << text.toStdString();
    EXPECT_TRUE(text.contains("4.42 m ATD, 3.66 m after 24 hours")) << text.toStdString();
    // No number printed with a unit it was not converted to.
    for (const char* wrong : {"61.5 meters", "64.77 ft", "212.5 m", "14.5 ft"})
        EXPECT_FALSE(text.contains(QLatin1String(wrong))) << wrong << " in: " << text.toStdString();
}

TEST_F(PrintedPagesTest, BlankFormsWithALogOpenCarryNoneOfItsData)
{
    const QList<Word> words = printChecked("blank", kSample, 0, "Standard Boring Log", 3, 50.0);
    const QString text = joined(words);
    for (const char* data : {"B-1", "Riverside", "61.5", "212.5", "14.5", "Carlson", "A-2", "Alder"})
        EXPECT_FALSE(text.contains(QLatin1String(data))) << data << " in: " << text.toStdString();
}

TEST_F(PrintedPagesTest, ALogFittedToOneSheet)
{
    for (int index = 0; index < 3; ++index)
        printChecked(QStringLiteral("fitted %1").arg(index), kSample, index, "Standard Boring Log", 13);
}

TEST_F(PrintedPagesTest, ALongDescriptionAtThePageFootStaysInTheFrame)
{
    // A layer two feet above the foot of page 1 (25 feet) with a description of many lines.
    QString longText;
    for (int k = 0; k < 5; ++k)
        longText += QStringLiteral("Dense to very dense, moist, fine to coarse grained sand with gravel and cobbles. ");
    const QString stk = sampleWith("foot.stk", {{"<Data Top=\"23\" ", "<Data Top=\"23.5\" "}});
    QFile in(stk);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    in.close();
    const qsizetype layer = text.indexOf("<Data Top=\"23.5\" ");
    ASSERT_GE(layer, 0);
    const qsizetype d = text.indexOf("Description=\"", layer) + 13;
    text.replace(d, text.indexOf('"', d) - d, longText.trimmed());
    write("foot.stk", text.toUtf8());
    const QList<Word> words = printChecked("long description at the foot", stk, 0, "Standard Boring Log", 2);
    EXPECT_TRUE(joined(words, 1).contains("Dense to very dense")) << "the description is printed, made smaller";
}

// Sixty numbered beds of one layer's description: too many lines for the foot of a
// page even at the smallest size the page foot allows.
QString longBeds()
{
    QStringList beds;
    for (int k = 1; k <= 60; ++k)
        beds << QStringLiteral("Bed%1 dense to very dense, moist, fine to coarse sand;").arg(k);
    return beds.join(' ');
}

// Each bed of longBeds printed once, on the page it is on (0 when missing or twice).
QList<int> bedPages(const QList<Word>& words)
{
    QList<int> pages(61, 0);
    QList<int> seen(61, 0);
    for (const Word& w : words)
        if (w.text.startsWith("Bed"))
            if (const int k = w.text.mid(3).toInt(); k >= 1 && k <= 60) {
                pages[k] = w.page;
                ++seen[k];
            }
    for (int k = 1; k <= 60; ++k)
        if (seen[k] != 1)
            pages[k] = 0;
    return pages;
}

TEST_F(PrintedPagesTest, ADescriptionTooLongForThePageFootGoesOnOnTheNextSheet)
{
    // The layer at 23 feet, two feet above the foot of sheet 1, and a layer starting
    // right at the top of sheet 2, so that no layer is carried over there.
    const QString stk = sampleWith(
        "cut.stk", {{"Description=\"Poorly graded GRAVEL with sand, gray, wet, subrounded, cobbles to 4 inches\"",
                     "Description=\"" + longBeds() + "\""},
                    {"<Data Top=\"27\" ", "<Data Top=\"25\" "}});
    const QList<Word> words = printChecked("description cut at the foot", stk, 0, "Standard Boring Log", 2);
    const QList<int> pages = bedPages(words);
    for (int k = 1; k <= 60; ++k)
        EXPECT_NE(pages[k], 0) << "Bed" << k << " is not printed once";
    EXPECT_EQ(pages[1], 1);
    EXPECT_EQ(pages[60], 2);
    EXPECT_TRUE(joined(words, 2).contains("(cont.)"));
}

TEST_F(PrintedPagesTest, ADescriptionTooLongForTheOneFittedSheetAsksAndPrintsAtItsOwnSize)
{
    // Fitted to one sheet, the layer at 57.5 feet has no sheet to go on to, and its text
    // would need less than 4 points: the user is asked, and prints the log at its own
    // size on the sheets it needs, every bed once, none over another.
    const QString stk = sampleWith(
        "last.stk", {{"Description=\"Lean CLAY, brown, moist, medium plasticity, weathered siltstone fragments\"",
                      "Description=\"" + longBeds() + "\""}});
    responder_.answerMessage(ui::Answer::Yes);
    const QList<int> pages = bedPages(printChecked("description at the foot of the last sheet", stk, 0,
                                                   "Standard Boring Log", 12, std::nullopt,
                                                   {"Fitting this log to one sheet would need text smaller than 4 "
                                                    "points.\n\nPrint it at its normal size on 3 sheets instead?"}));
    for (int k = 1; k <= 60; ++k)
        EXPECT_NE(pages[k], 0) << "Bed" << k << " is not printed once";
    EXPECT_EQ(pages[60], 3);
}

TEST_F(PrintedPagesTest, AWellWithStickUpAndNoShift)
{
    const QString stk = sampleWith(
        "stickup.stk", {{"txtCasing0=\"210.42\" txtCasing1=\"210.38\" txtStickup=\"-0.4\" txtStickup2=\"-0.4\"",
                         "txtCasing0=\"213.3\" txtCasing1=\"213.3\" txtStickup=\"2.5\" txtStickup2=\"2.5\""},
                        {"WellBox=\"1\"", "WellBox=\"0\""},
                        {"<Labels Depth=\"1\" PointsTo=\"Center\"",
                         "<Labels Depth=\"-2.5\" PointsTo=\"Pipe 1\" Label=\"TOC 213.3 ft\" FontSizeOverride=\"Default\">"
                         "</Labels><Labels Depth=\"1\" PointsTo=\"Center\""}});
    const QList<Word> words = printChecked("well with stick-up", stk, 1, "Standard Well Log", 2);
    EXPECT_TRUE(joined(words, 1).contains("TOC 213.3 ft")) << joined(words, 1).toStdString();
}

TEST_F(PrintedPagesTest, DescriptionsWithLineBreaks)
{
    const QString stk = sampleWith(
        "breaks.stk", {{"Description=\"Sandy SILT, olive brown, moist, low plasticity, fine sand\"",
                        "Description=\"Sandy SILT, olive brown&#13;&#10;moist, low plasticity&#10;fine sand&#13;"
                        "with roots\""}});
    const QList<Word> words = printChecked("line breaks", stk, 0, "Standard Boring Log", 2);
    // Each line starts at the description column's left edge, right of the graphic log.
    for (const char* first : {"moist,", "fine", "with"}) {
        bool found = false;
        for (const Word& w : words)
            if (w.page == 1 && w.text == QLatin1String(first) && w.box.left() > 3.2 * kPoint) {
                found = true;
                break;
            }
        EXPECT_TRUE(found) << first;
    }
}

} // namespace
