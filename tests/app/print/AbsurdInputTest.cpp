// Templates, pattern files and documents with absurd numbers, each printed to PDF and
// to the preview: every job ends at once with a message naming what is wrong, or
// with sane pages.
#include "PrintFixture.h"

#include "print/PrintJob.h"
#include "print/TemplateChecks.h"
#include "render/HatchPattern.h"

#include <preview/frmPrintPreview.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <cstdlib>

using namespace stratik;

namespace {

// One number of the shipped "Standard Boring Log" replaced: the text it stands in, and
// that text with %1 where the number goes.
struct TemplateNumber {
    const char* name;
    const char* from;
    const char* to;
};

const TemplateNumber kTemplateNumbers[] = {
    {"XOffset", "X-Offset=\"0.65\"", "X-Offset=\"%1\""},
    {"YOffset", "Y-Offset=\"0.5\"", "Y-Offset=\"%1\""},
    {"Range2", "Range2=\"34\"", "Range2=\"%1\""},
    {"BottomAdjust", "BottomAdjust=\"0\"", "BottomAdjust=\"%1\""},
    {"LegendBoxWidth", "BoxHeight=\"0.175\" BoxWidth=\"0.175\"", "BoxHeight=\"0.175\" BoxWidth=\"%1\""},
    {"LegendBoxHeight", "BoxHeight=\"0.175\" BoxWidth=\"0.175\"", "BoxHeight=\"%1\" BoxWidth=\"0.175\""},
    {"LegendColumns", "TotalWidth=\"7\" NumCols=\"3\"", "TotalWidth=\"7\" NumCols=\"%1\""},
    {"ColumnWidth", "Width=\"2.4\" XCoord=\"2.6\"", "Width=\"%1\" XCoord=\"2.6\""},
    {"ColumnXCoord", "Width=\"2.4\" XCoord=\"2.6\"", "Width=\"2.4\" XCoord=\"%1\""},
    {"ColumnTextWidth", "TextWidth=\"2.4\"", "TextWidth=\"%1\""},
    {"FooterFontSize", "Rotation=\"0\" FontSize=\"6\"", "Rotation=\"0\" FontSize=\"%1\""},
    {"FooterRotation", "Rotation=\"0\" FontSize=\"6\"", "Rotation=\"%1\" FontSize=\"6\""},
    {"HatchDensity", "<HatchDensity>1", "<HatchDensity>%1"},
    {"WidthScaling", "<WidthScaling Factor=\"1\"", "<WidthScaling Factor=\"%1\""},
    {"LogTextSize", "TextSize=\"7\"", "TextSize=\"%1\""},
    {"TotalDepthColumn", "TotalDepthCol=\"16\"", "TotalDepthCol=\"%1\""},
    {"FrameCorner", "X2=\"7.2\" Y2=\"9.45\"", "X2=\"%1\" Y2=\"9.45\""},
};

// The values tried in each: not a number, infinities, beyond any page, nought, negative.
const char* const kAbsurdValues[] = {"NaN", "1e999", "-1e999", "1e308", "-1e308", "0", "-5"};

// Answers every message box with its first button and keeps the texts: what a job says
// about absurd input is not known case by case.
class AnswerEveryMessage : public ui::DialogResponder {
public:
    AnswerEveryMessage() : previous_(ui::setDialogResponder(this)) {}
    ~AnswerEveryMessage() override { ui::setDialogResponder(previous_); }
    QStringList said;
    ui::Answer message(const ui::MessageRequest& request) override
    {
        said << request.text;
        // A job of thousands of pages is not wanted here.
        return request.buttons == ui::Buttons::YesNo || request.buttons == ui::Buttons::YesNoCancel
                   ? ui::Answer::No
                   : ui::Answer::Ok;
    }
    QString input(const ui::InputRequest&) override { return {}; }
    ui::FileResult file(const ui::FileRequest&, bool) override { return {}; }
    bool printer(QPrinter&, const QString&) override { return false; }
    int dialog(QDialog&) override { return 0; }

private:
    ui::DialogResponder* previous_;
};

class AbsurdInput : public PrintFixture {
protected:
    QStringList expectMessageOrSanePages(const QString& pdf);
};

// Prints to PDF and to the preview; each job either says what is wrong and prints
// nothing, or prints the key and a few log pages. Returns what the PDF job said.
QStringList AbsurdInput::expectMessageOrSanePages(const QString& pdf)
{
    AnswerEveryMessage responder;
    QFile::remove(pdf);
    stratik::printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
    stratik::printerChoice().pdfFileName = pdf;
    lastJob_ = printLogs({PrintPages::KeyAndLog});
    const QStringList said = responder.said;
    const bool refused =
        !said.isEmpty() && (said.last().contains("Nothing was printed") || said.last().contains("Print all"));
    if (refused) {
        EXPECT_FALSE(QFileInfo::exists(pdf));
    } else {
        EXPECT_EQ(pdfPages(pdf).section(' ', 0, 0).toInt(), lastJob().keySheets + lastJob().pageCount)
            << said.join("\n").toStdString();
        EXPECT_LE(lastJob().pageCount, 3);
        EXPECT_LE(lastJob().keySheets, 3);
    }
    responder.said.clear();
    lastJob_ = printLogs({.pages = PrintPages::KeyAndLog, .preview = true});
    EXPECT_EQ(responder.said, said);
    if (!refused) {
        frmPrintPreview* window = frmPrintPreview::existing();
        EXPECT_TRUE(window && window->storedPages() == lastJob().keySheets + lastJob().pageCount);
    }
    return said;
}

class AbsurdTemplate : public AbsurdInput, public ::testing::WithParamInterface<TemplateNumber> {};

TEST_P(AbsurdTemplate, PrintsWithAMessageOrSanePages)
{
    const TemplateNumber& number = GetParam();
    loadLog(writeLog("b.stk", "10"));
    for (const char* value : kAbsurdValues) {
        SCOPED_TRACE(value);
        writeTemplate("Absurd", {{number.from, QString::fromLatin1(number.to).arg(value)}});
        const QStringList said = expectMessageOrSanePages(file("absurd.pdf"));
        // Beyond a double's range, or beyond any page, a number is refused by name ("NaN"
        // is no number at all and reads as 0, as any text does).
        const double v = std::strtod(value, nullptr);
        if (!std::isnan(v) && !(std::fabs(v) <= 1e300)) {
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said.first().contains(file("templates/Absurd.tpl"))) << said.first().toStdString();
            EXPECT_TRUE(said.first().contains(QString::fromLatin1(value))) << said.first().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, AbsurdTemplate, ::testing::ValuesIn(kTemplateNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

// One number of a one-log document replaced, printed with a template (the well log's
// for the well's numbers).
struct DocumentNumber {
    const char* name;
    const char* from;
    const char* to;
    const char* templateName;
};

const DocumentNumber kDocumentNumbers[] = {
    {"LayerTop", "<Data Top=\"10\"", "<Data Top=\"%1\"", "Standard Boring Log"},
    {"TotalDepth", "Index=\"16\" Value=\"10\"", "Index=\"16\" Value=\"%1\"", "Standard Boring Log"},
    {"Elevation", "Index=\"17\" Value=\"100\"", "Index=\"17\" Value=\"%1\"", "Standard Boring Log"},
    {"LayerFontSize", "Description=\"Lean clay\"", "Description=\"Lean clay\" FontSize=\"%1\"",
     "Standard Boring Log"},
    {"FontSizeOverride", "<Dataset Label=\"B-7\"", "<Dataset Label=\"B-7\" FontSizeOverride=\"%1\"",
     "Standard Boring Log"},
    {"SampleTop", "</Soil_Layers>",
     "</Soil_Layers><Samples><Data Top=\"%1\" Type=\"1\" Number=\"1\" Length=\"18\" Blows=\"5\"></Data></Samples>",
     "Standard Boring Log"},
    {"SampleLength", "</Soil_Layers>",
     "</Soil_Layers><Samples><Data Top=\"5\" Type=\"1\" Number=\"1\" Length=\"%1\" Blows=\"5\"></Data></Samples>",
     "Standard Boring Log"},
    {"PipeDepth", "</Soil_Layers>",
     "</Soil_Layers><Well_Completion OffsetDepth=\"2\"><Pipe1 Enabled=\"1\" Depth=\"%1\"></Pipe1></Well_Completion>",
     "Standard Well Log"},
    {"WellOffset", "</Soil_Layers>",
     "</Soil_Layers><Well_Completion OffsetDepth=\"%1\"><Pipe1 Enabled=\"1\" Depth=\"8\"></Pipe1></Well_Completion>",
     "Standard Well Log"},
};

class AbsurdDocument : public AbsurdInput, public ::testing::WithParamInterface<DocumentNumber> {};

TEST_P(AbsurdDocument, PrintsWithAMessageOrSanePages)
{
    const DocumentNumber& number = GetParam();
    writeTemplate(number.templateName, {}, number.templateName);
    QFile in(writeLog("absurd.stk", "10"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString body = QString::fromUtf8(in.readAll());
    in.close();
    ASSERT_TRUE(body.contains(number.from));
    for (const char* value : kAbsurdValues) {
        SCOPED_TRACE(value);
        QString changed = body;
        changed.replace(number.from, QString::fromLatin1(number.to).arg(value));
        loadLog(write("absurd.stk", changed.toUtf8()));
        expectMessageOrSanePages(file("absurd.pdf"));
    }
}

INSTANTIATE_TEST_SUITE_P(, AbsurdDocument, ::testing::ValuesIn(kDocumentNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

// The gravel patterns of the pattern file with an absurd tile size, over a log of gravel.
class AbsurdPatternFile : public AbsurdInput, public ::testing::WithParamInterface<const char*> {};

TEST_P(AbsurdPatternFile, PrintsSanePages)
{
    QFile shipped(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/hatch.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString patterns = QString::fromUtf8(shipped.readAll());
    patterns.replace(QRegularExpression("defaultsize=\"[^\"]*\""), QStringLiteral("defaultsize=\"%1\"").arg(GetParam()));
    write("hatch.ini", patterns.toUtf8());
    stratik::hatchFile.clear();
    writeTemplate("Standard Boring Log");
    QFile in(writeLog("gravel.stk", "10"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString body = QString::fromUtf8(in.readAll());
    in.close();
    body.replace("Soil_Type=\"SM\"", "Soil_Type=\"GP\"").replace("Soil_Type=\"CL\"", "Soil_Type=\"GW\"");
    loadLog(write("gravel.stk", body.toUtf8()));
    EXPECT_TRUE(expectMessageOrSanePages(file("gravel.pdf")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, AbsurdPatternFile,
                         ::testing::Values("NaN", "1e999", "-1e999", "1e308", "-1e308", "0", "-5", "1e-9", "1e-300"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = c == '-' ? 'm' : '_';
                             return name;
                         });

TEST(TemplateNumbers, EveryShippedTemplateIsSane)
{
    for (const char* name : {"Standard Boring Log", "Standard Well Log"}) {
        const QString path = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/templates/") + name + ".tpl";
        XmlNode root = XmlNode::create();
        ASSERT_TRUE(root.loadFile(path));
        EXPECT_EQ(templateNumbersProblem(root, path).toStdString(), "") << name;
    }
}

// A typing slip that would print thousands of pages: the job asks first, naming the
// count and the depth that causes it, and a long job can be cancelled between pages.
class BigJob : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        writeTemplate("Standard");  // 25 feet on the first page, 34 on each later one
    }
    // A log whose second layer starts at top feet.
    void loadLayerTop(const QString& top)
    {
        QFile in(writeLog("slip.stk", "10"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QString body = QString::fromUtf8(in.readAll());
        in.close();
        body.replace("<Data Top=\"10\"", "<Data Top=\"" + top + "\"");
        loadLog(write("slip.stk", body.toUtf8()));
    }
    QString printAndSay(PrintPages what, std::optional<double> maxDepth, bool preview, const QString& pdf = {})
    {
        stratik::printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
        stratik::printerChoice().pdfFileName = pdf;
        lastJob_ = printLogs({what, false, preview, maxDepth});
        return responder_.messageTexts().isEmpty() ? QString() : responder_.messageTexts().last();
    }
};

TEST_F(BigJob, ALayerTopTypedTooDeepAsksNamingTheCountAndTheLayer)
{
    loadLayerTop("100000");
    responder_.answerMessage(ui::Answer::No);
    const QString pdf = file("slip.pdf");
    const QString said = printAndSay(PrintPages::KeyAndLog, std::nullopt, false, pdf);
    EXPECT_EQ(said, "This log would print on 2942 pages: the top of layer 2 is 100000 ft, and each page after the "
                    "first covers 34 ft.\n\nPrint all 2942 pages?");
    EXPECT_EQ(responder_.prompts().back().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(responder_.prompts().back().defaultButton, 2);  // No
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(responder_.progressTexts().isEmpty());
}

TEST_F(BigJob, AHundredPagesPrintWithoutAQuestion)
{
    loadLog(writeLog("hundred.stk", "3391"));  // 25 + 99 x 34 feet: 100 log pages
    responder_.cancelProgressAt(1);            // one is enough to see
    printAndSay(PrintPages::Log, std::nullopt, true);
    EXPECT_TRUE(responder_.messageTexts().isEmpty());
    EXPECT_EQ(lastJob().pageCount, 100);
    EXPECT_EQ(responder_.progressTexts(), QStringList({"Printing page 1 of 100...", "Printing page 2 of 100..."}));
}

// Each cause is named, and the figures said agree: the pages are those the depth and
// the pages' range give (the first page covers 25 ft); beyond what a print takes, the
// job is refused rather than printed short of its depth.
TEST_F(BigJob, EveryCauseIsNamedWithFiguresThatAgree)
{
    const struct {
        const char* name;
        const char* totalDepth;
        const char* range2;  // of the template, when not the shipped 34
        std::optional<double> maxDepth;
        const char* cause;
        bool asks;  // else refused
    } cases[] = {
        {"total depth", "1e308", nullptr, std::nullopt, "the total depth is 1E+308 ft", false},
        {"total depth within reach", "99999", nullptr, std::nullopt, "the total depth is 99999 ft", true},
        {"blank log", "10", nullptr, 1e9, "the maximum depth to print is 1000000000 ft", false},
        {"tiny page span", "30", "0.0001", std::nullopt,
         "the total depth is 30 ft, and each page after the first covers 0.0001 ft", false},
    };
    const QRegularExpression figures(QStringLiteral(
        "^This log (?:would print on (\\d+) pages|cannot be printed): .* is ([^ ]+) ft, and each page after the first covers ([^ ]+) ft"
        "(?:, which would take ([^ ]+) pages)?"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.range2)
            writeTemplate("Tiny", {{"Range2=\"34\"", QStringLiteral("Range2=\"%1\"").arg(c.range2)}});
        loadLog(writeLog("deep.stk", c.totalDepth));
        responder_.answerMessage(c.asks ? ui::Answer::No : ui::Answer::Ok);
        const QString said =
            printAndSay(c.maxDepth ? PrintPages::KeyAndLog : PrintPages::Log, c.maxDepth, false, file("n.pdf"));
        EXPECT_TRUE(said.contains(c.cause)) << said.toStdString();
        EXPECT_EQ(said.contains("Print all"), c.asks) << said.toStdString();
        EXPECT_EQ(said.contains("Nothing was printed"), !c.asks) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file("n.pdf")));
        const QRegularExpressionMatch m = figures.match(said);
        ASSERT_TRUE(m.hasMatch()) << said.toStdString();
        const double depth = m.captured(2).toDouble(), span = m.captured(3).toDouble();
        const double pages = (c.asks ? m.captured(1) : m.captured(4)).toDouble();
        const double expected = 1 + std::ceil((depth - 25) / span);
        EXPECT_NEAR(pages, expected, expected * 1e-12) << said.toStdString();  // said to 15 digits
    }
}

TEST_F(BigJob, ACancelledPdfLeavesTheOlderFileWhole)
{
    loadLayerTop("100000");
    const QString pdf = write("kept.pdf", "an older file");
    responder_.answerMessage(ui::Answer::Yes);
    responder_.answerMessage(ui::Answer::Ok);  // the log has no end below its total depth
    responder_.cancelProgressAt(3);
    printAndSay(PrintPages::KeyAndLog, std::nullopt, false, pdf);
    EXPECT_EQ(responder_.progressTexts().size(), 4);  // the fourth page was never begun
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an older file");
    EXPECT_FALSE(QFileInfo::exists(pdf + ".part"));
}

TEST_F(BigJob, ACancelledPreviewKeepsThePagesDrawn)
{
    loadLayerTop("100000");
    responder_.answerMessage(ui::Answer::Yes);
    responder_.answerMessage(ui::Answer::Ok);  // the log has no end below its total depth
    responder_.cancelProgressAt(3);
    printAndSay(PrintPages::Log, std::nullopt, true);
    frmPrintPreview* window = frmPrintPreview::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->storedPages(), 3);
    EXPECT_EQ(window->currentPage(), 1);
}

} // namespace
