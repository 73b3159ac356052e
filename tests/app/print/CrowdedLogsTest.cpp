// Crowded logs as engineers produce them, generated from fixed seeds: layers 0.5 to
// 10 feet thick, descriptions of 20 to 600 characters with line breaks and unbroken
// 80-character words, samples at one depth and overlapping, groundwater levels close
// together, a well with many labels, logs without a "Bottom" row. Each is printed with
// both shipped templates, in feet and in metres, normal and fitted to one sheet, to PDF
// and to the preview. On every page no word stands over another, every word stays
// inside the frame and its column, no text is smaller than 4 points (fitting that would
// need it asks first), every word of every description is printed once and in order,
// and the preview prints the PDF's lines. The pages are kept as PNG beside the tests
// (print/crowded/) for a person to look at.
#include "PrintFixture.h"
#include "PrintedWords.h"

#include "document/WindowLog.h"
#include "print/PrintJob.h"
#include "render/LogReader.h"
#include "render/PrintJobState.h"

#include <draw/RecordingSurface.h>
#include <ui/DialogResponder.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

using namespace stratik;

namespace {

struct CrowdedCase {
    const char* name;
    quint32 seed;
    int layers;
    double thinnest, thickest;   // feet
    int shortest, longest;       // characters of a description
    bool lineBreaks;             // descriptions hold line breaks
    bool longWords;              // and unbroken words of 80 characters
    bool samplesTogether;        // samples at one depth and overlapping
    bool waterClose;             // groundwater levels close together
    int wellLabels;
    enum End { BottomRow, TotalDepthOnly, NoEnd } end;
};

void PrintTo(const CrowdedCase& c, std::ostream* os) { *os << c.name; }

// A small generator of numbers from a seed, the same on every machine.
class Numbers {
public:
    explicit Numbers(quint32 seed) : state_(seed * 2654435761u + 1) {}
    quint32 next(quint32 n)
    {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % n;
    }
    double between(double low, double high) { return low + (high - low) * next(10001) / 10000.0; }

private:
    quint32 state_;
};

const QStringList kWords = {"silty", "SAND", "clayey", "GRAVEL", "lean", "CLAY", "fine", "coarse", "grained",
                            "moist", "wet", "dense", "loose", "stiff", "brown", "gray", "olive", "mottled",
                            "trace", "organics", "with", "and", "subrounded", "angular", "cobbles", "roots",
                            "laminated", "weathered", "fragments", "micaceous", "plasticity", "medium", "low",
                            "high", "cemented", "zones", "lenses", "partings", "slickensided", "oxidized"};
const QStringList kSoils = {"SM", "CL", "ML", "SP", "SW", "GP", "GW", "SC", "CH", "MH", "GM", "SP-SM", "CL-ML"};
const QStringList kConsistency = {"loose", "medium dense", "dense", "very dense", "soft", "stiff", "very stiff"};

QString xmlText(QString text)
{
    return text.replace("&", "&amp;").replace("\"", "&quot;").replace("<", "&lt;").replace("\r\n", "&#13;&#10;");
}

// A description of about length characters, in words of the vocabulary.
QString description(Numbers& n, int length, bool lineBreaks, bool longWord)
{
    QString text;
    const int longAt = longWord ? int(n.next(quint32(std::max(1, length / 2)))) : -1;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += lineBreaks && n.next(9) == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
        if (longAt >= 0 && text.size() >= longAt && !text.contains(QLatin1String("Interbedded"))) {
            QString word = QStringLiteral("Interbedded");
            while (word.size() < 80)
                word += kWords[qsizetype(n.next(quint32(kWords.size())))].toLower();
            text += word.left(80);
            continue;
        }
        text += kWords[qsizetype(n.next(quint32(kWords.size())))];
    }
    return text;
}

struct GeneratedLog {
    QString document;                // one "Dataset"
    QStringList descriptions;        // every description printed, in depth order
};

GeneratedLog generate(const CrowdedCase& c)
{
    Numbers n(c.seed);
    GeneratedLog log;
    QString layers;
    double top = 0;
    for (int k = 0; k < c.layers; ++k) {
        const QString text = description(n, int(n.between(c.shortest, c.longest)), c.lineBreaks,
                                         c.longWords && n.next(3) == 0);
        const QString type = k > 0 && n.next(4) == 0 ? "Inferred (- -)" : "Known (---)";
        layers += QStringLiteral("<Data Top=\"%1\" Type=\"%2\" Bottom=\"\" Soil_Type=\"%3\" Consistency=\"%4\" "
                                 "Description=\"%5\" FontSize=\"Default\"></Data>")
                      .arg(top)
                      .arg(type, kSoils[qsizetype(n.next(quint32(kSoils.size())))],
                           kConsistency[qsizetype(n.next(quint32(kConsistency.size())))], xmlText(text));
        log.descriptions << text;
        top = std::round((top + n.between(c.thinnest, c.thickest)) * 10) / 10;
    }
    const double total = top;
    if (c.end == CrowdedCase::BottomRow) {
        layers += QStringLiteral("<Data Top=\"%1\" Type=\"Bottom\" Bottom=\"\" Soil_Type=\"\" Consistency=\"\" "
                                 "Description=\"Bottom of Boring.\" FontSize=\"Default\"></Data>")
                      .arg(total);
        log.descriptions << QStringLiteral("Bottom of Boring.");
    }

    QString samples;
    auto sample = [&](double depth, int number, const QString& type, const QString& blows, const QString& lab1,
                      const QString& lab2, const QString& remarks) {
        samples += QStringLiteral("<Data Top=\"%1\" Type=\"%2\" Number=\"S-%3\" Length=\"18\" Blows=\"%4\" "
                                  "Consistency=\"\" Lab1=\"%5\" Lab2=\"%6\" Lab3=\"\" Lab4=\"\" Lab5=\"\" Lab6=\"\" "
                                  "Lab7=\"\" Remarks=\"%7\" Style=\"Normal\" Offset=\"0\" FontSize=\"Default\"></Data>")
                       .arg(depth)
                       .arg(type)
                       .arg(number)
                       .arg(blows, lab1, lab2, xmlText(remarks));
    };
    int number = 0;
    for (double depth = 2.5; depth < total - 1; depth += n.between(2, 8))
        sample(std::round(depth * 2) / 2, ++number, n.next(2) ? "SPT" : "Modified California",
               QStringLiteral("%1-%2-%3").arg(n.next(20)).arg(n.next(30)).arg(n.next(40)),
               QString::number(10 + n.next(30)), n.next(3) ? QString() : QString::number(90 + n.next(40)),
               n.next(4) ? QString() : QStringLiteral("LL=%1, PI=%2").arg(20 + n.next(30)).arg(n.next(25)));
    if (c.samplesTogether) {
        sample(10, ++number, "SPT", "3-4-6", "29", "102", "-200=52%");
        sample(10, ++number, "SPT", "5-6-7", "31", "", "UC=2,150 psf");
        sample(10.2, ++number, "Modified California", "8-11-14", "27", "98", "LL=31, PI=6");
    }

    const QString water = c.waterClose ? "14.5 ft ATD, 14.2 ft after 24 hours" : "12.0 ft ATD";
    QString labels;
    for (int k = 0; k < c.wellLabels; ++k) {
        static const QStringList to = {"Center", "Pipe 1", "Left Fill", "Right Fill", "Right Edge"};
        QString text = description(n, int(n.between(5, 45)), false, false);
        labels += QStringLiteral("<Labels Depth=\"%1\" PointsTo=\"%2\" Label=\"%3\" FontSizeOverride=\"Default\">"
                                 "</Labels>")
                      .arg(std::round(n.between(0, total) * 2) / 2)
                      .arg(to[qsizetype(n.next(quint32(to.size())))], xmlText(text));
    }
    const QString totalDepth = c.end == CrowdedCase::NoEnd ? QString() : QStringLiteral("%1 feet").arg(total);
    log.document =
        QStringLiteral(
            "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"%1\" FontSizeOverride=\"Default\">"
            "<Units Input=\"ft/in\" Output=\"ft/in\"></Units><Figure Number=\"A-9\" Date=\"\"></Figure>"
            "<Header><Data Index=\"1\" Value=\"Crowded log %1\"></Data><Data Index=\"4\" Value=\"C-1\"></Data>"
            "<Data Index=\"8\" Value=\"%2\"></Data><Data Index=\"16\" Value=\"%3\"></Data>"
            "<Data Index=\"17\" Value=\"212.5 feet\"></Data></Header>"
            "<HeaderChecks><Sampler Auto=\"0\"></Sampler><Depth Auto=\"0\"></Depth></HeaderChecks>"
            "<Soil_Layers>%4</Soil_Layers><Samples>%5</Samples><Images></Images>"
            "<Well_Completion txtCasing0=\"\" txtCasing1=\"\" txtStickup=\"\" txtStickup2=\"\" "
            "txtStickupProtector=\"\" OffsetDepth=\"0\" chkDoubleCasing=\"0\">"
            "<Pipe1 Enabled=\"1\" Depth=\"%6\" WellBox=\"0\" EndCap=\"1\"><SlottedSections Top=\"%7\" Bottom=\"%6\">"
            "</SlottedSections></Pipe1><Pipe2 Enabled=\"0\" Depth=\"\" WellBox=\"0\" EndCap=\"0\"></Pipe2>"
            "<Backfill Top=\"0\" Bottom=\"%6\" Backfill=\"Sand\"></Backfill>%8</Well_Completion>"
            "</Dataset></Document>")
            .arg(QLatin1String(c.name), water, totalDepth, layers, samples)
            .arg(total)
            .arg(std::max(0.0, total - 10))
            .arg(labels);
    return log;
}

// Answers every question of a job as a user who wants the print: Yes to printing at
// the normal size instead of fitting below the smallest text, OK to the rest; keeps
// the texts asked.
class PrintingUser : public ui::DialogResponder {
public:
    PrintingUser() : previous_(ui::setDialogResponder(this)) {}
    ~PrintingUser() override { ui::setDialogResponder(previous_); }
    ui::Answer message(const ui::MessageRequest& request) override
    {
        asked << request.text;
        const bool yes = request.buttons == ui::Buttons::YesNo || request.buttons == ui::Buttons::YesNoCancel;
        return yes ? ui::Answer::Yes : ui::Answer::Ok;
    }
    QString input(const ui::InputRequest&) override { return {}; }
    ui::FileResult file(const ui::FileRequest&, bool) override { return {}; }
    bool printer(QPrinter&, const QString&) override { return false; }
    int dialog(QDialog&) override { return 0; }

    QStringList asked;

private:
    ui::DialogResponder* previous_;
};

struct Printing {
    const char* templateName;
    bool metres;
    bool fitted;
};

QString nameOf(const CrowdedCase& c, const Printing& p)
{
    return QStringLiteral("%1 - %2 - %3%4")
        .arg(QLatin1String(c.name), QLatin1String(p.templateName), p.metres ? "metres" : "feet",
             p.fitted ? " - fitted" : "");
}

// The lines a job printed on a 600-dpi recording, "text x y" (inches), in order; and
// the smallest text size.
struct PrintedLines {
    QStringList lines;
    double smallest = 1e9;
};

PrintedLines printedLines(const draw::RecordingSurface& surface)
{
    PrintedLines out;
    double size = 0;
    for (const QString& line : surface.lines()) {
        if (line.startsWith(QLatin1String("FontSize "))) {
            size = line.section(QLatin1String(" | "), 1).toDouble() * 72 / 600;  // its pixels at 600 dpi
        } else if (line.startsWith(QLatin1String("Print \""))) {
            const QString units = line.section(QLatin1String(" | "), 0, 0);
            const QString text = units.section('"', 1, -2);
            const QStringList at = units.section('"', -1).split(' ', Qt::SkipEmptyParts);
            out.lines << QStringLiteral("%1 %2 %3")
                             .arg(text)
                             .arg(at.value(0).toDouble(), 0, 'f', 6)
                             .arg(at.value(1).toDouble(), 0, 'f', 6);
            if (!text.trimmed().isEmpty())
                out.smallest = std::min(out.smallest, size);
        }
    }
    return out;
}

class CrowdedLogs : public PrintFixture,
                    public ::testing::WithParamInterface<std::tuple<CrowdedCase, const char*, bool, bool>> {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
    }

    // Prints the log as p says through log (the window's copy) on surface, or to pdf.
    void print(const LogReader& log, const Printing& p, draw::DrawingSurface* surface, bool preview,
               const QString& pdf = {})
    {
        printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
        printerChoice().pdfFileName = pdf;
        printLog({&log, nullptr, surface, nullptr}, p.fitted ? 12 : 2, std::nullopt, preview);
    }

    void check(const CrowdedCase& c, const Printing& p)
    {
        const QString name = nameOf(c, p);
        SCOPED_TRACE(name.toStdString());
        GeneratedLog generated = generate(c);
        if (p.metres)
            generated.document.replace("Output=\"ft/in\"", "Output=\"m/cm\"");
        writeTemplate(QLatin1String(p.templateName), {}, QLatin1String(p.templateName));
        loadLog(write("crowded.stk", generated.document.toUtf8()), 0);
        const std::optional<LogReader> log = readLog(*doc_);

        PrintingUser user;
        const QString folder = outputFolder() + "/crowded";
        QDir().mkpath(folder);
        // Only this print's own files: another test running beside it may share a prefix.
        for (const QString& old : QDir(folder).entryList({name + ".pdf", name + "-*.png"}))
            QFile::remove(folder + "/" + old);
        const QString pdf = folder + "/" + name + ".pdf";
        print(*log, p, nullptr, false, pdf);
        const QStringList asked = user.asked;
        draw::RecordingSurface printer(600, 8.5, 11, draw::kTwips);
        print(*log, p, &printer, false);
        draw::RecordingSurface preview(120, 8.5, 11, draw::kInches);
        print(*log, p, &preview, true);
        QProcess::execute("pdftoppm", {"-png", "-r", "60", pdf, folder + "/" + name});

        // The only questions: fitting would need text below 4 points; the log has no end;
        // the template leaves off a column the log fills (the well, laboratory values).
        for (const QString& question : asked)
            EXPECT_TRUE(question.startsWith("Fitting this log to one sheet would need text smaller than 4") ||
                        (c.end == CrowdedCase::NoEnd && question.contains("has no \"Bottom\" row")) ||
                        question.contains("\", which the template \"" + QLatin1String(p.templateName) + "\" leaves off"))
                << question.toStdString();
        const bool refitted = asked.filter("Fitting this log").size() == 1;

        const QList<Word> words = pdfWords(pdf);
        ASSERT_FALSE(words.isEmpty());
        const QStringList footer = (log->caption + " [" + QLatin1String(p.templateName) + ".tpl] Figure " +
                                    log->figureNumber)
                                       .split(' ', Qt::SkipEmptyParts);
        expectWordsApart(name, words, footer);
        const PrintedColumns columns =
            printedColumns(home_.path() + "/templates/" + QLatin1String(p.templateName) + ".tpl");
        expectWordsInColumns(name, words, columns, 1);
        if (p.fitted && !refitted)
            EXPECT_EQ(words.last().page, 1) << "fitted to one sheet";

        // Every description once and in order: the description column's words, page by
        // page and line by line, less the groundwater labels beside their marks and the
        // marks of texts going on from the sheet before.
        QString shown;
        for (int page = 1; page <= words.last().page; ++page) {
            QList<Word> column;
            for (const Word& w : words)
                if (w.page == page && w.box.left() >= columns.descriptionLeft * kPoint - 0.5 &&
                    w.box.right() <= columns.descriptionRight * kPoint + 0.5 &&
                    w.box.top() >= (page == 1 ? columns.firstTop : columns.laterTop) * kPoint - 0.5)
                    column << w;
            std::sort(column.begin(), column.end(), [](const Word& a, const Word& b) {
                return std::abs(a.box.top() - b.box.top()) > 1 ? a.box.top() < b.box.top()
                                                                 : a.box.left() < b.box.left();
            });
            for (const Word& w : column)
                if (!QStringList{"(ATD)", "(after", "24", "hours)", "(cont.)"}.contains(w.text))
                    shown += w.text;
        }
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QString expected = generated.descriptions.join(QString()).remove(space);
        EXPECT_EQ(shown.toStdString(), expected.toStdString());

        // The preview prints the PDF job's lines, at its places; no text below 4 points.
        const PrintedLines onPaper = printedLines(printer), onScreen = printedLines(preview);
        EXPECT_EQ(onScreen.lines, onPaper.lines);
        EXPECT_GE(onPaper.smallest, kSmallestLegible) << "text below 4 points";
    }

    // 4 points as the surface renders them (sizes snap to its pixels of text).
    static constexpr double kSmallestLegible = 4 - 0.05;
};

// The hard cases the engineers met, and logs from fixed seeds.
const CrowdedCase kCases[] = {
    // Sixty layers every two feet with descriptions of about 215 characters.
    {"sixty layers", 60, 60, 2, 2, 200, 230, false, false, false, false, 0, CrowdedCase::BottomRow},
    // Forty thin beds every 1.5 feet with two-line descriptions.
    {"forty thin beds", 40, 40, 1.5, 1.5, 90, 120, false, false, false, false, 0, CrowdedCase::BottomRow},
    // Samples at one depth and overlapping, groundwater levels close together, a well
    // with many labels.
    {"samples together", 7, 14, 0.5, 10, 20, 200, true, false, true, true, 14, CrowdedCase::BottomRow},
    // Long descriptions with line breaks and unbroken words, ending at the total depth
    // without a Bottom row.
    {"long words", 11, 12, 1, 10, 300, 600, true, true, false, false, 6, CrowdedCase::TotalDepthOnly},
    // No Bottom row and no total depth: the log has no end.
    {"no end", 13, 8, 2, 8, 20, 120, false, false, true, false, 3, CrowdedCase::NoEnd},
    // From seeds.
    {"seed 1", 1, 25, 0.5, 10, 20, 600, true, true, true, true, 10, CrowdedCase::BottomRow},
    {"seed 2", 2, 35, 0.5, 6, 20, 400, true, false, false, true, 20, CrowdedCase::BottomRow},
    {"seed 3", 3, 18, 1, 10, 100, 600, false, true, true, false, 8, CrowdedCase::TotalDepthOnly},
};

TEST_P(CrowdedLogs, PrintLegibly)
{
    check(std::get<0>(GetParam()), {std::get<1>(GetParam()), std::get<2>(GetParam()), std::get<3>(GetParam())});
}

INSTANTIATE_TEST_SUITE_P(Generated, CrowdedLogs,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values("Standard Boring Log", "Standard Well Log"),
                                            ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             QString name = nameOf(std::get<0>(info.param),
                                                   Printing{std::get<1>(info.param), std::get<2>(info.param),
                                                            std::get<3>(info.param)});
                             return name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
                         });

} // namespace
