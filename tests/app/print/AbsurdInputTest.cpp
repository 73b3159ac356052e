// Templates, pattern files and documents with absurd numbers, each printed to PDF and
// to the preview: every job ends at once with a message naming what is wrong, or
// with sane pages.
#include "PrintFixture.h"

#include "print/PrintJob.h"
#include "print/TemplateChecks.h"
#include "render/HatchPattern.h"

#include <preview/frmPrintPreview.h>

#include <QFileInfo>

#include <cmath>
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
    {"ColumnWidth", "Width=\"2.7\" XCoord=\"2.6\"", "Width=\"%1\" XCoord=\"2.6\""},
    {"ColumnXCoord", "Width=\"2.7\" XCoord=\"2.6\"", "Width=\"2.7\" XCoord=\"%1\""},
    {"ColumnTextWidth", "TextWidth=\"2.7\"", "TextWidth=\"%1\""},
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
        return request.buttons == ui::Buttons::YesNo || request.buttons == ui::Buttons::YesNoCancel
                   ? ui::Answer::Yes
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
    printLogs(3);
    const QStringList said = responder.said;
    const bool refused = !said.isEmpty() && said.last().contains("Nothing was printed");
    if (refused)
        EXPECT_FALSE(QFileInfo::exists(pdf));
    else
        EXPECT_EQ(pdfPages(pdf).section(' ', 0, 0).toInt(), 1 + printJob.pageCount) << said.join("\n").toStdString();
    EXPECT_LE(printJob.pageCount, 3);
    responder.said.clear();
    printLogs(3, std::nullopt, true);
    EXPECT_EQ(responder.said, said);
    if (!refused) {
        frmPrintPreview* window = frmPrintPreview::existing();
        EXPECT_TRUE(window && window->storedPages() == 1 + printJob.pageCount);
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

TEST(TemplateNumbers, EveryShippedTemplateIsSane)
{
    for (const char* name : {"Standard Boring Log", "Standard Well Log"}) {
        const QString path = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/templates/") + name + ".tpl";
        XmlNode root = XmlNode::create();
        ASSERT_TRUE(root.loadFile(path));
        EXPECT_EQ(templateNumbersProblem(root, path), QString()) << name;
    }
}

} // namespace
