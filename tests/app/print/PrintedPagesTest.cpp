// Every printed page as a client gets it: each log of the sample file with each
// shipped template, and the hard cases (a feet log in metres, blank forms with a log
// open, a log fitted to one sheet, a long description at the page foot, a well with
// stick-up and no shift, descriptions with line breaks), printed to PDF. The words of
// each page are read back with their boxes (pdftotext -bbox); no word may be printed
// over another word, and none may leave the page frame but the footer and figure
// label below it. The pages are kept as PNG beside the tests for a person to look at.
#include "PrintFixture.h"
#include "core/TemplateState.h"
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

#include <draw/RecordingSurface.h>

#include <algorithm>
#include <cmath>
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


    // Prints log index of file with template (key page and log, or what) to
    // pages/<name>.pdf beside the tests, keeps its pages as PNG, and checks its words.
    // The messages shown must be asked (each the start of one shown, in order).
    // Returns the words.
    QList<Word> printChecked(const QString& name, const QString& stk, int index, const QString& templateName,
                             const PrintRequest& what = {PrintPages::KeyAndLog},
                             std::optional<double> maxDepth = std::nullopt,
                             const QStringList& asked = {})
    {
        writeTemplate(templateName, {}, templateName);
        loadLog(stk, index);
        const QString folder = outputFolder() + "/pages";
        QDir().mkpath(folder);
        // Only this print's own files: another test running beside it may share a prefix.
        for (const QString& old : QDir(folder).entryList({name + ".pdf", name + "-*.png"}))
            QFile::remove(folder + "/" + old);
        const QString pdf = folder + "/" + name + ".pdf";
        printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
        printerChoice().pdfFileName = pdf;
        const qsizetype before = responder_.messageTexts().size();
        PrintRequest request = what;
        request.blankLogDepth = maxDepth;
        lastJob_ = printLogs(request);
        const QStringList shown = responder_.messageTexts().mid(before);
        EXPECT_EQ(shown.size(), asked.size()) << name.toStdString() << ": " << shown.join("\n").toStdString();
        for (qsizetype k = 0; k < std::min(shown.size(), asked.size()); ++k)
            EXPECT_TRUE(shown[k].startsWith(asked[k])) << name.toStdString() << ": " << shown[k].toStdString();
        QProcess::execute("pdftoppm", {"-png", "-r", "80", pdf, folder + "/" + name});

        const QList<Word> words = pdfWords(pdf);
        EXPECT_FALSE(words.isEmpty()) << name.toStdString();
        // Only the footer (the file and template) and the figure label stand below the frame.
        const QString footer = lastJob().log.caption + " [" + templateName + ".tpl] Figure " +
                               lastJob().log.figureNumber + " " + lastJob().keyFigure;
        expectWordsApart(name, words, footer.split(' ', Qt::SkipEmptyParts));
        expectWordsInColumns(name, words, printedColumns(home_.path() + "/templates/" + templateName + ".tpl"),
                             what.keyPage() ? 2 : 1);
        return words;
    }
};

// The log holds values for columns the template leaves off: said before printing.
const QString kLeftOff = QStringLiteral("The log \"");

// What printing log index of the sample file with template says first.
QStringList leftOff(const QString& templateName, int index)
{
    const bool well = templateName == QLatin1String("Standard Well Log");
    return (well ? index != 1 : index == 1) ? QStringList{kLeftOff} : QStringList{};
}

TEST_F(PrintedPagesTest, EverySampleLogWithEveryShippedTemplate)
{
    for (const char* shipped : {"Standard Boring Log", "Standard Well Log"})
        for (int index = 0; index < 3; ++index) {
            if (!leftOff(QLatin1String(shipped), index).isEmpty())
                responder_.answerMessage(ui::Answer::Ok);
            printChecked(QStringLiteral("%1 %2").arg(QLatin1String(shipped)).arg(index), kSample, index,
                         QLatin1String(shipped), {PrintPages::KeyAndLog}, std::nullopt,
                         leftOff(QLatin1String(shipped), index));
        }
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
    const QList<Word> words = printChecked("blank", kSample, 0, "Standard Boring Log", {PrintPages::KeyAndLog}, 50.0);
    const QString text = joined(words);
    for (const char* data : {"B-1", "Riverside", "61.5", "212.5", "14.5", "Carlson", "A-2", "Alder"})
        EXPECT_FALSE(text.contains(QLatin1String(data))) << data << " in: " << text.toStdString();
}

TEST_F(PrintedPagesTest, ALogFittedToOneSheet)
{
    for (int index = 0; index < 3; ++index) {
        if (!leftOff("Standard Boring Log", index).isEmpty())
            responder_.answerMessage(ui::Answer::Ok);
        printChecked(QStringLiteral("fitted %1").arg(index), kSample, index, "Standard Boring Log",
                     {PrintPages::KeyAndLog, true}, std::nullopt,
                     leftOff("Standard Boring Log", index));
    }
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
    const QList<Word> words =
        printChecked("long description at the foot", stk, 0, "Standard Boring Log", {PrintPages::Log});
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
    const QList<Word> words =
        printChecked("description cut at the foot", stk, 0, "Standard Boring Log", {PrintPages::Log});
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
    const QList<Word> words = printChecked("description at the foot of the last sheet", stk, 0,
                                           "Standard Boring Log", {PrintPages::Log, true}, std::nullopt,
                                           {"Fitting this log to one sheet would need text smaller than 4 "
                                            "points.\n\nPrint it at its normal size on "});
    const QList<int> pages = bedPages(words);
    int printedSheets = 0;
    for (const Word& w : words)
        printedSheets = std::max(printedSheets, w.page);
    for (int k = 1; k <= 60; ++k)
        EXPECT_NE(pages[k], 0) << "Bed" << k << " is not printed once";
    // The print has the sheets the question named; the beds are on the depth sheets
    // (a sheet after them may carry the end of the boring's last text).
    static const QRegularExpression sheets(QStringLiteral("normal size on ([0-9]+) sheets"));
    const QRegularExpressionMatch named = sheets.match(responder_.messageTexts().value(0));
    ASSERT_TRUE(named.hasMatch());
    EXPECT_EQ(printedSheets, named.captured(1).toInt());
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
    const QList<Word> words = printChecked("well with stick-up", stk, 1, "Standard Well Log", {PrintPages::Log});
    EXPECT_TRUE(joined(words, 1).contains("TOC 213.3 ft")) << joined(words, 1).toStdString();
}

TEST_F(PrintedPagesTest, DescriptionsWithLineBreaks)
{
    const QString stk = sampleWith(
        "breaks.stk", {{"Description=\"Sandy SILT, olive brown, moist, low plasticity, fine sand\"",
                        "Description=\"Sandy SILT, olive brown&#13;&#10;moist, low plasticity&#10;fine sand&#13;"
                        "with roots\""}});
    const QList<Word> words = printChecked("line breaks", stk, 0, "Standard Boring Log", {PrintPages::Log});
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

// What a job drew on a recording surface: each text printed and each line drawn
// (inches), page by page.
struct Drawn {
    struct Text {
        int page;
        QString text;
        double x, y, size;
    };
    struct Line {
        int page;
        double x1, y1, x2, y2;
    };
    QList<Text> texts;
    QList<Line> lines;
    QString textOf(int page) const
    {
        QStringList out;
        for (const Text& t : texts)
            if (t.page == page)
                out << t.text;
        return out.join(' ');
    }
};

Drawn drawnOn(const draw::RecordingSurface& surface)
{
    Drawn d;
    int page = 1;
    double size = 0;
    for (const QString& line : surface.lines()) {
        const QString units = line.section(QLatin1String(" | "), 0, 0);
        if (line.startsWith(QLatin1String("NewPage"))) {
            ++page;
        } else if (line.startsWith(QLatin1String("FontSize "))) {
            size = line.section(QLatin1String(" | "), 1).toDouble() * 72 / 600;
        } else if (line.startsWith(QLatin1String("Print \""))) {
            const QStringList at = units.section('"', -1).split(' ', Qt::SkipEmptyParts);
            d.texts.push_back({page, units.section('"', 1, -2), at.value(0).toDouble(), at.value(1).toDouble(), size});
        } else if (line.startsWith(QLatin1String("Line "))) {
            const QStringList v = units.split(' ');
            d.lines.push_back({page, v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble()});
        }
    }
    return d;
}

class HardCasesTest : public PrintedPagesTest {
protected:
    // Prints log index of stk with templateName (what) on a recording, as the printer
    // (600 dpi) or the preview (120 dpi) job draws it.
    Drawn record(const QString& stk, int index, const QString& templateName, const PrintRequest& what,
                 bool preview = false)
    {
        writeTemplate(templateName, {}, templateName);
        loadLog(stk, index);
        const LogReader log = readLog(*doc_);
        draw::RecordingSurface surface(preview ? 120 : 600, 8.5, 11, preview ? draw::kInches : draw::kTwips);
        PrintRequest request = what;
        request.preview = preview;
        printLog({&log, nullptr, &surface, nullptr, &currentTemplate()}, request);
        return drawnOn(surface);
    }
};

TEST_F(HardCasesTest, WellLabelsStandApartInMetresAndFitted)
{
    const QString metres = sampleWith("mw1m.stk", {{"<Units Input=\"ft/in\" Output=\"ft/in\"></Units>\n<Figure "
                                                    "Number=\"A-3\"",
                                                    "<Units Input=\"ft/in\" Output=\"m/cm\"></Units>\n<Figure "
                                                    "Number=\"A-3\""}});
    printChecked("MW-1 in metres", metres, 1, "Standard Well Log", {PrintPages::Log});
    printChecked("MW-1 fitted", kSample, 1, "Standard Well Log", {PrintPages::Log, true});
    // A sample remark and a well label at one depth share the remarks column.
    const QString remark = sampleWith(
        "remark.stk", {{"Blows=\"4-6-7\" Consistency=\"\" Lab1=\"\" Lab2=\"\" Lab3=\"\" Lab4=\"\" Lab5=\"\" "
                        "Lab6=\"\" Lab7=\"\" Remarks=\"\"",
                        "Blows=\"4-6-7\" Consistency=\"\" Lab1=\"\" Lab2=\"\" Lab3=\"\" Lab4=\"\" Lab5=\"\" "
                        "Lab6=\"\" Lab7=\"\" Remarks=\"pocket penetrometer 2.5 tsf\""}});
    printChecked("remark beside a well label", remark, 1, "Standard Well Log", {PrintPages::Log});
}

TEST_F(HardCasesTest, SamplesAtOneDepthReadAcrossInRows)
{
    // Samples 4 and 5 moved to 10 feet beside sample 4's 10, and 6 to 10.2.
    const QString stk = sampleWith("together.stk", {{"<Data Top=\"12.5\" Type=\"SPT\" Number=\"5\"",
                                                     "<Data Top=\"10\" Type=\"SPT\" Number=\"5\""},
                                                    {"<Data Top=\"15\" Type=\"Modified California\" Number=\"6\"",
                                                     "<Data Top=\"10.2\" Type=\"Modified California\" Number=\"6\""}});
    const QList<Word> words = printChecked("samples at one depth", stk, 0, "Standard Boring Log", {PrintPages::Log});
    // Each label on the line of its blow count and water content.
    const struct {
        const char* label;
        const char* blows;
        const char* water;
    } rows[] = {{"4", "3-4-6", "29"}, {"5", "2-3-3", "26"}, {"6", "7-10-12", "22"}};
    auto top = [&](const QString& text, double left, double right) {
        for (const Word& w : words)
            if (w.page == 1 && w.text == text && w.box.left() >= left * kPoint && w.box.right() <= right * kPoint)
                return w.box.top();
        return -1.0;
    };
    for (const auto& r : rows) {
        const double label = top(r.label, 1.6, 2.0), blows = top(r.blows, 2.0, 2.45), water = top(r.water, 6.05, 6.45);
        ASSERT_GT(label, 0) << r.label;
        EXPECT_NEAR(blows, label, 1) << r.label;
        EXPECT_NEAR(water, label, 1) << r.label;
    }
}

TEST_F(HardCasesTest, AWordLongerThanItsColumnIsBrokenAtItsEdge)
{
    const QString word(70, u'x');
    const QString address = QStringLiteral("1400AlderStreetHarlowWashington98225UnitedStatesOfAmericaParcel42B");
    const QString stk = sampleWith("long.stk", {{"Sandy SILT, olive brown, moist", "Sandy SILT " + word + " olive"},
                                                {"Value=\"1400 Alder Street, Harlow\"", "Value=\"" + address + "\""}});
    const QList<Word> words =
        printChecked("a word longer than its column", stk, 0, "Standard Boring Log", {PrintPages::Log});
    // The address stays left of its slot's right side (4.6 inches, 5.25 on the page).
    for (const Word& w : words)
        if (w.text.startsWith("1400Alder") || address.contains(w.text) && w.text.size() > 8)
            EXPECT_LE(w.box.right(), 5.25 * kPoint + 0.5) << describe(w).toStdString();
}

TEST_F(HardCasesTest, TheMetricKeyPageStatesATrueBlowCountInterval)
{
    const QString stk = sampleWith("key.stk", {{"<Units Input=\"ft/in\" Output=\"ft/in\">",
                                                "<Units Input=\"ft/in\" Output=\"m/cm\">"}});
    for (const char* shipped : {"Standard Boring Log", "Standard Well Log"}) {
        const QString text = joined(printChecked(QStringLiteral("key in metres %1").arg(QLatin1String(shipped)), stk,
                                                 0, QLatin1String(shipped), {PrintPages::Key}));
        EXPECT_TRUE(text.contains("Hammer blows for each 6 in (150 mm) of sampler drive")) << text.toStdString();
        EXPECT_FALSE(text.contains("6 centimeter")) << text.toStdString();
    }
}

TEST_F(HardCasesTest, ANumberNotConvertedPrintsAsTyped)
{
    const QString text =
        joined(printChecked("levels as typed", kSample, 0, "Standard Boring Log", {PrintPages::Log}), 1);
    EXPECT_TRUE(text.contains("14.5 ft ATD, 12.0 ft after 24 hours")) << text.toStdString();
}

TEST_F(HardCasesTest, WaterLabelsStandBesideTheirMarksInTheirOrder)
{
    const QString metres = sampleWith("b1m.stk", {{"<Units Input=\"ft/in\" Output=\"ft/in\">",
                                                   "<Units Input=\"ft/in\" Output=\"m/cm\">"}});
    for (const bool fit : {false, true}) {
        const Drawn d = record(metres, 0, "Standard Boring Log", {PrintPages::Log, fit});
        // The water lines run 0.15 inch left from the description column's right edge
        // (5.65 inches on the page).
        const double edge = 5.65;
        QList<double> marks;
        for (const Drawn::Line& l : d.lines)
            if (l.page == 1 && std::abs(l.x1 - edge) < 1e-6 && std::abs(l.x2 - (edge - 0.15)) < 1e-6 && l.y1 == l.y2)
                marks << l.y1;
        std::sort(marks.begin(), marks.end());
        QList<double> labels;
        double height = 0;
        for (const Drawn::Text& t : d.texts)
            if (t.page == 1 && (t.text == "(ATD)" || t.text == "(after 24 hours)")) {
                labels << t.y;
                height = t.size / 72 * 1.15;
            }
        ASSERT_EQ(marks.size(), 2) << fit;
        ASSERT_EQ(labels.size(), 2) << fit;
        // 3.66 m after 24 hours above 4.42 m at the time of drilling, each beside its mark.
        draw::RecordingSurface measure(600, 8.5, 11, draw::kInches);
        for (const Drawn::Text& t : d.texts) {
            if (t.page != 1)
                continue;
            if (t.text == "(after 24 hours)")
                EXPECT_NEAR(t.y + height / 2, marks[0], height) << fit;
            if (t.text == "(ATD)")
                EXPECT_NEAR(t.y + height / 2, marks[1], height) << fit;
            // The descriptions beside a mark end short of it (0.18 inch from the edge).
            if (t.x < 3.25 || t.x > edge - 0.45 || t.text.startsWith("("))
                continue;
            measure.setFontSize(t.size);
            for (const double mark : marks)
                if (t.y < mark + 0.05 && t.y + height > mark - 0.05)
                    EXPECT_LE(t.x + measure.TextWidth(t.text.trimmed()), edge - 0.18)
                        << fit << ": \"" << t.text.toStdString() << "\" runs into the mark at " << mark;
        }
    }
}

TEST_F(HardCasesTest, ALogWithoutABottomRowEndsAtItsTotalDepthOrSaysWhyNot)
{
    const QString lastRow = "<Data Top=\"61.5\" Type=\"Bottom\" Bottom=\"\" Soil_Type=\"\" Consistency=\"\" "
                            "Description=\"Bottom of boring at 61.5 feet. Groundwater encountered at 14.5 feet during "
                            "drilling.\" FontSize=\"Default\"></Data>";
    const QString open = sampleWith("open.stk", {{lastRow, ""}, {"Value=\"61.5 feet\"", "Value=\"59.5 feet\""}});
    // The last layer (at 57.5 feet) ends at the total depth of 59.5 feet: its fill and a
    // full-width bottom line reach there on the third sheet (25 + 34 feet: 59 on sheet 2,
    // so 59.5 is on sheet 3, which runs from 59 to 93 feet over 7.77 inches from 2.18).
    const Drawn d = record(open, 0, "Standard Boring Log", {PrintPages::Log});
    EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join("\n").toStdString();
    const double bottom = 2.18 + 7.77 * 0.5 / 34;
    bool full = false;  // from the depth column's edge (1.3 inches), as a bottom contact runs
    for (const Drawn::Line& l : d.lines)
        full = full || (l.page == 3 && std::abs(l.y1 - bottom) < 1e-6 && std::abs(l.y2 - bottom) < 1e-6 &&
                        std::abs(l.x1 - 1.3) < 1e-6);
    EXPECT_TRUE(full) << "no bottom line at 59.5 feet";

    // Without a total depth the log has no end: the user is told once, before printing.
    const QString endless = sampleWith("endless.stk", {{lastRow, ""}, {"Value=\"61.5 feet\"", "Value=\"\""}});
    responder_.answerMessage(ui::Answer::Ok);
    record(endless, 0, "Standard Boring Log", {PrintPages::Log});
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts().first().contains("has no \"Bottom\" row"))
        << responder_.messageTexts().first().toStdString();
}

TEST_F(HardCasesTest, ThePreviewPrintsThePdfsLines)
{
    for (const int index : {0, 1, 2}) {
        const char* templateName = index == 1 ? "Standard Well Log" : "Standard Boring Log";
        const Drawn paper = record(kSample, index, templateName, {PrintPages::KeyAndLog});
        const Drawn screen = record(kSample, index, templateName, {PrintPages::KeyAndLog}, true);
        ASSERT_EQ(screen.texts.size(), paper.texts.size()) << index;
        for (qsizetype k = 0; k < paper.texts.size(); ++k) {
            EXPECT_EQ(screen.texts[k].text, paper.texts[k].text) << index;
            EXPECT_NEAR(screen.texts[k].x, paper.texts[k].x, 1e-6) << paper.texts[k].text.toStdString();
            EXPECT_NEAR(screen.texts[k].y, paper.texts[k].y, 1e-6) << paper.texts[k].text.toStdString();
        }
    }
}

TEST_F(HardCasesTest, LabelsAndHeaderValuesKeepClearOfLinesAndFrames)
{
    // A header value holding a line break, B-1 fitted to one sheet, MW-1's date beside
    // its 13-foot contact line.
    const QString stk = sampleWith("header.stk", {{"Value=\"1400 Alder Street, Harlow\"",
                                                   "Value=\"1400 Alder Street, Harlow&#13;&#10;WA\""}});
    printChecked("a header value with a line break", stk, 0, "Standard Boring Log", {PrintPages::Log});
    const QList<Word> fitted = printChecked("B-1 fitted", kSample, 0, "Standard Boring Log", {PrintPages::Log, true});
    // Scale labels stand clear of the frame's left line and its rounded corner (0.65
    // inch, radius 0.05).
    for (const Word& w : fitted)
        if (w.box.right() <= 1.3 * kPoint && w.box.top() > 4.28 * kPoint)
            EXPECT_GE(w.box.left(), 0.70 * kPoint) << describe(w).toStdString();

    // No label on a contact line: each line across the description column at y lies
    // outside every text printed in the column (inches: B-1 and MW-1, fitted and not).
    for (const int index : {0, 1})
        for (const bool fit : {false, true}) {
            const Drawn d = record(kSample, index, index == 1 ? "Standard Well Log" : "Standard Boring Log",
                                   {PrintPages::Log, fit});
            const double left = index == 1 ? 3.1 : 3.25, right = index == 1 ? 5.1 : 5.65;
            draw::RecordingSurface measure(600, 8.5, 11, draw::kInches);
            for (const Drawn::Text& t : d.texts) {
                if (t.x < left || t.x > right || t.text.trimmed().isEmpty() || t.text == "?")
                    continue;  // the question marks of a queried line stand on it
                measure.setFontSize(t.size);
                const double h = t.size / 72 * 1.15 * 0.8;  // the glyphs, less the leading
                const double w = measure.TextWidth(t.text.trimmed());
                for (const Drawn::Line& l : d.lines)
                    if (l.page == t.page && l.y1 == l.y2 && l.x1 < right && l.x2 > left &&
                        std::min(l.x1, l.x2) < t.x + w && std::max(l.x1, l.x2) > t.x)
                        EXPECT_FALSE(l.y1 > t.y + 0.1 * h && l.y1 < t.y + h)
                            << index << " " << fit << ": \"" << t.text.toStdString() << "\" at " << t.y
                            << " over the line at " << l.y1;
            }
        }
}

// Forty thin beds every 1.5 feet with descriptions of two lines: what a sheet cannot
// hold goes on on the next, marked "(cont.)" only where a bed's text was begun.
TEST_F(HardCasesTest, AContinuationIsMarkedOnlyWhereTheTextWasBegun)
{
    QString layers;
    for (int k = 1; k <= 40; ++k)
        layers += QStringLiteral("<Data Top=\"%1\" Type=\"Known (---)\" Bottom=\"\" Soil_Type=\"SM\" Consistency=\"\" "
                                 "Description=\"Bed%2 silty fine sand with thin clay partings, moist, gray, medium "
                                 "dense, micaceous, trace organics and roots\" FontSize=\"Default\"></Data>")
                      .arg((k - 1) * 1.5)
                      .arg(k);
    layers += "<Data Top=\"60\" Type=\"Bottom\" Bottom=\"\" Soil_Type=\"\" Consistency=\"\" Description=\"\" "
              "FontSize=\"Default\"></Data>";
    QFile in(kSample);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    const qsizetype from = text.indexOf("<Soil_Layers>") + 13, to = text.indexOf("</Soil_Layers>");
    text.replace(from, to - from, layers);
    const QString stk = write("beds.stk", text.toUtf8());
    // The description column's words in reading order (pdftotext may list a line with
    // its neighbours across the page first).
    QList<Word> words;
    for (const Word& w : printChecked("forty thin beds", stk, 0, "Standard Boring Log", {PrintPages::Log}))
        if (w.box.left() > 3.2 * kPoint && w.box.right() < 5.95 * kPoint)
            words << w;
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return a.page != b.page ? a.page < b.page : a.box.top() < b.box.top();
    });
    int lastBedPage = 0, bed = 0;
    for (const Word& w : words) {
        if (w.text.startsWith("Bed")) {
            bed = w.text.mid(3).toInt();
            lastBedPage = w.page;
        }
        if (w.text == "(cont.)")
            EXPECT_LT(lastBedPage, w.page) << "Bed" << bed << " was begun on page " << lastBedPage;
    }
    EXPECT_EQ(bed, 40);
}

} // namespace
