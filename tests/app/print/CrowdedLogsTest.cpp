// Crowded logs as engineers produce them, generated from fixed seeds: layers 0.5 to
// 10 feet thick, descriptions of 20 to 600 characters with line breaks, unbroken
// 80-character words, tabs and letters of other keyboards, samples at one depth and
// overlapping, long remarks on many samples, groundwater levels close together and at
// a sheet's foot, a well with many labels (some at one depth), pictures in every column
// that takes them, logs that start deep, logs without a "Bottom" row. Each is printed
// with the shipped templates or one with every column on and narrow and an odd scale,
// in feet and in metres, normal and fitted to one sheet, to PDF and to the preview.
// On every page no word stands over another, outside the frame, across a column line
// or under a picture; no text is smaller than 4 points (fitting that would need it
// asks first); every word of every description, remark, well label, sample label,
// blow count and laboratory value is printed once and in order; every description and
// remark is printed beside its own depth (or its sample's row), or led by it; and the
// preview prints the PDF's lines. The pages are kept as PNG beside the tests
// (print/crowded/) for a person to look at.
#include "CrowdedLogs.h"
#include "core/TemplateState.h"
#include "PrintFixture.h"
#include "PrintedWords.h"

#include "core/XmlNode.h"
#include "document/WindowLog.h"
#include "print/PrintJob.h"
#include "print/TemplateValues.h"
#include "render/LogReader.h"
#include "render/PagePlan.h"
#include "render/PrintJobState.h"

#include <draw/RecordingSurface.h>
#include <ui/DialogResponder.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

using namespace stratik;
using crowded::LogShape;

namespace {

// A template with every column on, each narrow, and an odd depth scale.
const char* const kNarrow = "Crowded Narrow";

void PrintTo(const LogShape& c, std::ostream* os) { *os << c.name; }

// Answers every question of a job as a user who wants the print: Yes to printing at
// the normal size instead of fitting below the smallest text, farAnswer to texts far
// from their depths, OK to the rest; keeps the texts asked.
class PrintingUser : public ui::DialogResponder {
public:
    explicit PrintingUser(ui::Answer farAnswer) : farAnswer_(farAnswer), previous_(ui::setDialogResponder(this)) {}
    ~PrintingUser() override { ui::setDialogResponder(previous_); }
    ui::Answer message(const ui::MessageRequest& request) override
    {
        asked << request.text;
        if (request.text.startsWith("These texts would print more than a sheet below their depths"))
            return farAnswer_;
        const bool yes = request.buttons == ui::Buttons::YesNo || request.buttons == ui::Buttons::YesNoCancel;
        return yes ? ui::Answer::Yes : ui::Answer::Ok;
    }
    QString input(const ui::InputRequest&) override { return {}; }
    ui::FileResult file(const ui::FileRequest&, bool) override { return {}; }
    bool printer(QPrinter&, const QString&) override { return false; }
    int dialog(QDialog&) override { return 0; }

    QStringList asked;

private:
    ui::Answer farAnswer_;
    ui::DialogResponder* previous_;
};

struct Printing {
    const char* templateName;
    bool metres;
    bool fitted;
};

QString nameOf(const LogShape& c, const Printing& p)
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

// Where each enabled column of a template stands across the page (inches, page offset
// added): by type, laboratory columns as "lab1" to "lab7".
QMap<QString, std::pair<double, double>> columnSpans(const QString& templatePath)
{
    QMap<QString, std::pair<double, double>> spans;
    XmlNode root = XmlNode::create();
    EXPECT_TRUE(root.loadFile(templatePath));
    const double ox = templateNumber(templateChild(root, "Global", "Page"), "X-Offset");
    for (const XmlNode& column : root.childWithTag("Print").childrenWithTag("Column")) {
        if (!isEnabled(column.attr("Enabled")))
            continue;
        const double left = templateNumber(column, "XCoord") + ox;
        QString type = column.attr("Type");
        if (type == QLatin1String("lab"))
            type += QString::number(int(templateNumber(column, "ID")));
        spans[type] = {left, left + templateNumber(column, "Width")};
    }
    return spans;
}

// The vertical lines a template's log pages draw across their log area (inches, page
// offset added): no word may cross them either.
QList<double> pageLines(const QString& templatePath)
{
    QList<double> lines;
    XmlNode root = XmlNode::create();
    EXPECT_TRUE(root.loadFile(templatePath));
    const double ox = templateNumber(templateChild(root, "Global", "Page"), "X-Offset");
    for (const char* page : {"FirstPage", "RemainingPages"})
        for (const XmlNode& line : root.childWithTag(QLatin1String(page)).childrenWithTag("Line"))
            if (isEnabled(line.attr("Enabled")) && templateNumber(line, "X1") == templateNumber(line, "X2") &&
                templateNumber(line, "Y2") > 4)
                lines << templateNumber(line, "X1") + ox;
    return lines;
}

// The shipped boring log template with every column on, narrow, and pages of 13.5 and 21 feet.
QList<std::pair<QString, QString>> narrowTemplate()
{
    QFile in(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/templates/Standard Boring Log.tpl"));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    const QMap<QString, std::pair<double, double>> places = {
        {"elevation", {0.35, 0}},     {"depth", {0.65, 0}},       {"sampletype", {0.65, 0.25}},
        {"samplenumber", {0.9, 0.3}}, {"blowcounts", {1.2, 0.35}}, {"graphiclog", {1.55, 0.3}},
        {"uscs", {1.85, 0.3}},        {"materialdescription", {2.15, 1.6}}, {"consistency", {3.75, 0.4}},
        {"well", {6.25, 0.4}},        {"remarks", {6.65, 0.55}}};
    QList<std::pair<QString, QString>> replacements;
    QMap<QString, double> leftOf;  // by the column's Index
    static const QRegularExpression element(QStringLiteral("<Column Index=[^>]*>"));
    for (auto it = element.globalMatch(text); it.hasNext();) {
        const QString old = it.next().captured(0);
        const QString type = QRegularExpression(QStringLiteral(" Type=\"([a-z]+)\"")).match(old).captured(1);
        std::pair<double, double> place = places.value(type, {-1, 0});
        if (type == QLatin1String("lab")) {
            const int id = QRegularExpression(QStringLiteral(" ID=\"([0-9])\"")).match(old).captured(1).toInt();
            place = {4.15 + 0.3 * (id - 1), 0.3};
        }
        if (place.first < 0)
            continue;
        leftOf[QRegularExpression(QStringLiteral("Index=\"([0-9]+)\"")).match(old).captured(1)] = place.first;
        QString changed = old;
        changed.replace(QRegularExpression(QStringLiteral(" Enabled=\"[A-Za-z]*\"")), QStringLiteral(" Enabled=\"Yes\""));
        changed.replace(QRegularExpression(QStringLiteral(" XCoord=\"[0-9.]*\"")),
                        QStringLiteral(" XCoord=\"%1\"").arg(place.first));
        changed.replace(QRegularExpression(QStringLiteral(" Width=\"[0-9.]*\"")),
                        QStringLiteral(" Width=\"%1\"").arg(place.second));
        replacements.push_back({old, changed});
    }
    // The page's line at each column's left edge moves and shows with it.
    static const QRegularExpression columnLine(QStringLiteral("<Line ColumnIndex=\"([0-9]+)\"[^>]*>"));
    QSet<QString> lines;
    for (auto it = columnLine.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!leftOf.contains(m.captured(1)) || lines.contains(m.captured(0)))
            continue;
        lines.insert(m.captured(0));
        QString changed = m.captured(0);
        changed.replace(QRegularExpression(QStringLiteral(" Enabled=\"[A-Za-z]*\"")), QStringLiteral(" Enabled=\"Yes\""));
        changed.replace(QRegularExpression(QStringLiteral(" X([12])=\"[0-9.]*\"")),
                        QStringLiteral(" X\\1=\"%1\"").arg(leftOf[m.captured(1)]));
        replacements.push_back({m.captured(0), changed});
    }
    replacements.push_back({QStringLiteral("Range1=\"25\" Range2=\"34\""), QStringLiteral("Range1=\"13.5\" Range2=\"21\"")});
    return replacements;
}

class CrowdedPrint : public PrintFixture {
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
        lastJob_ = printLog({&log, nullptr, surface, nullptr, &currentTemplate()}, {PrintPages::Log, p.fitted, preview});
    }

    void check(const LogShape& c, const Printing& p, ui::Answer farAnswer = ui::Answer::No)
    {
        const QString name = nameOf(c, p);
        SCOPED_TRACE(name.toStdString());
        crowded::GeneratedLog generated = crowded::generate(c, home_.path());
        const double factor = p.metres ? 0.3048 : 1;
        const QString unit = p.metres ? QStringLiteral("m") : QStringLiteral("ft");
        if (p.metres)
            generated.document.replace("Output=\"ft/in\"", "Output=\"m/cm\"");
        if (QLatin1String(p.templateName) == QLatin1String(kNarrow))
            writeTemplate(kNarrow, narrowTemplate());
        else
            writeTemplate(QLatin1String(p.templateName), {}, QLatin1String(p.templateName));
        loadLog(write("crowded.stk", generated.document.toUtf8()), 0);
        const std::optional<LogReader> log = readLog(*doc_);

        PrintingUser user(farAnswer);
        const QString folder = outputFolder() + "/crowded";
        QDir().mkpath(folder);
        // Only this print's own files: another test running beside it may share a prefix.
        for (const QString& old : QDir(folder).entryList({name + ".pdf", name + "-*.png"}))
            QFile::remove(folder + "/" + old);
        const QString pdf = folder + "/" + name + ".pdf";
        print(*log, p, nullptr, false, pdf);
        const QStringList asked = user.asked;
        const std::shared_ptr<const JobPlan> plan = lastJob().plan;
        ASSERT_TRUE(plan);
        draw::RecordingSurface printer(600, 8.5, 11, draw::kTwips);
        print(*log, p, &printer, false);
        draw::RecordingSurface preview(120, 8.5, 11, draw::kInches);
        print(*log, p, &preview, true);
        QProcess::execute("pdftoppm", {"-png", "-r", "60", pdf, folder + "/" + name});

        // The only questions: fitting would need text below 4 points; texts would stand
        // far from their depths; the log has no end; the template leaves off a column the
        // log fills (the well, laboratory values).
        for (const QString& question : asked)
            EXPECT_TRUE(question.startsWith("Fitting this log to one sheet would need text smaller than 4") ||
                        question.startsWith("These texts would print more than a sheet below their depths") ||
                        (c.end == LogShape::NoEnd && question.contains("has no \"Bottom\" row")) ||
                        question.contains("\", which the template \"" + QLatin1String(p.templateName) + "\" leaves off"))
                << question.toStdString();
        const bool refitted = asked.filter("Fitting this log").size() == 1;

        const QList<Word> words = pdfWords(pdf);
        ASSERT_FALSE(words.isEmpty());
        const int pages = words.last().page;
        EXPECT_EQ(pages, plan->sheets());
        const QString templatePath = home_.path() + "/templates/" + QLatin1String(p.templateName) + ".tpl";
        crowded::PageChecks checks;
        checks.footerWords =
            (log->caption + " [" + QLatin1String(p.templateName) + ".tpl] Figure " + log->figureNumber)
                .split(' ', Qt::SkipEmptyParts);
        checks.columns = printedColumns(templatePath);
        checks.columns.lines += pageLines(templatePath);
        std::sort(checks.columns.lines.begin(), checks.columns.lines.end());
        for (int page = 1; page <= plan->sheets(); ++page)
            for (const PlacedPicture& picture : plan->page(page)->pictures)
                checks.pictures[page] << QRectF(picture.x * kPoint, picture.y * kPoint,
                                                      picture.width * kPoint, picture.height * kPoint);
        crowded::expectPagesLegible(name, words, checks);
        if (p.fitted && !refitted)
            EXPECT_EQ(pages, 1) << "fitted to one sheet";

        // Every word of every text once and in order, in its column.
        const QMap<QString, std::pair<double, double>> spans = columnSpans(templatePath);
        auto box = [&](const QString& type, const QStringList& texts, bool ties) {
            crowded::ExpectedTexts expected;
            expected.what = type;
            expected.texts = texts;
            expected.ties = ties;
            const auto [left, right] = spans.value(type);
            for (int page = 1; page <= pages; ++page) {
                const PagePlan* sheet = plan->page(page);
                expected.boxes[page] = QRectF(QPointF(left * kPoint - 0.5, sheet->logTop * kPoint - 0.5),
                                              QPointF(right * kPoint + 0.5, sheet->logBottom * kPoint + 0.5));
                // The groundwater labels and a sheet's note are texts of their own.
                for (const PlacedText& t : sheet->texts)
                    if (t.role == TextRole::Water || t.role == TextRole::Note)
                        expected.leftOut[page] << QRectF(QPointF(t.left * kPoint, t.y * kPoint),
                                                         QPointF(t.right * kPoint, t.bottom() * kPoint));
            }
            return spans.contains(type) ? crowded::expectTextsOnce(name, words, expected)
                                        : QList<std::optional<crowded::TextStart>>();
        };
        QStringList descriptions, labels, blows, lab1, lab2, remarks;
        for (const crowded::GeneratedLayer& layer : generated.layers)
            descriptions << layer.description;
        for (const crowded::GeneratedSample& s : generated.samples) {
            labels << s.label;
            blows << s.blows;
            lab1 << s.lab1;
            lab2 << s.lab2;
            remarks << s.remarks;
        }
        const bool wellLabels = spans.contains("well") && spans.contains("remarks");
        const auto descriptionStarts = box("materialdescription", descriptions, true);
        const auto labelStarts = box("samplenumber", labels, false);
        box("blowcounts", blows, false);
        box("lab1", lab1, false);
        box("lab2", lab2, false);
        const auto remarkStarts = box("remarks", remarks + (wellLabels ? generated.wellLabels : QStringList()), true);

        // Each description beside its own depth, or led by it; each remark on its
        // sample's row, or led by its sample.
        const double line = 11;  // points: a line of the log's text, and more
        auto tieHolds = [&](const QString& tie, double depth) {
            const QStringList parts = tie.split(' ');
            return parts.size() == 2 && parts[1] == unit + ":" &&
                   std::abs(parts[0].toDouble() - std::round(depth * factor * 100) / 100) < 0.006;
        };
        for (int k = 0; k < descriptionStarts.size(); ++k) {
            const std::optional<crowded::TextStart>& at = descriptionStarts[k];
            if (!at)
                continue;
            const double depth = generated.layers[k].top;
            if (!at->tie.isEmpty()) {
                EXPECT_TRUE(tieHolds(at->tie, depth)) << "the layer at " << depth << " ft led by " << at->tie.toStdString();
                continue;
            }
            const double top = crowded::yOfDepth(*plan, at->page, depth * factor);
            const double end = k + 1 < generated.layers.size()
                                   ? crowded::yOfDepth(*plan, at->page, generated.layers[k + 1].top * factor)
                                   : 1e9;
            EXPECT_TRUE(at->top >= top - 1.5 * line && at->top <= std::max(end, top + 2 * line) + line)
                << "the description of the layer at " << depth << " ft stands beside "
                << crowded::depthBeside(*plan, at->page, at->top) / factor << " ft on sheet " << at->page;
        }
        for (int k = 0; k < generated.samples.size() && !remarkStarts.isEmpty(); ++k) {
            const std::optional<crowded::TextStart>& at = remarkStarts[k];
            if (!at || remarks[k].isEmpty())
                continue;
            if (!at->tie.isEmpty()) {
                EXPECT_TRUE(at->tie == labels[k] + ":" || tieHolds(at->tie, generated.samples[k].top))
                    << "the remark of " << labels[k].toStdString() << " led by " << at->tie.toStdString();
                continue;
            }
            const std::optional<crowded::TextStart> row = labelStarts.value(k);
            EXPECT_TRUE(row && row->page == at->page && std::abs(row->top - at->top) < 2)
                << "the remark of " << labels[k].toStdString() << " stands off its row, on sheet " << at->page;
        }
        // Each groundwater label once, beside the descriptions.
        QStringList column;
        const auto [descLeft, descRight] = spans.value("materialdescription");
        for (const Word& w : words)
            if (w.box.center().x() > descLeft * kPoint && w.box.center().x() < descRight * kPoint &&
                w.box.top() > plan->page(w.page)->logTop * kPoint)
                column << w.text;
        const QString beside = QLatin1Char(' ') + column.join(' ') + QLatin1Char(' ');
        for (const QString& label : generated.waterLabels)
            EXPECT_EQ(beside.count(QLatin1Char(' ') + label + QLatin1Char(' ')), 1) << label.toStdString();

        // The preview prints the PDF job's lines, at its places; no text below 4 points.
        const PrintedLines onPaper = printedLines(printer), onScreen = printedLines(preview);
        EXPECT_EQ(onScreen.lines, onPaper.lines);
        EXPECT_GE(onPaper.smallest, kSmallestLegible) << "text below 4 points";
    }

    // 4 points as the surface renders them (sizes snap to its pixels of text).
    static constexpr double kSmallestLegible = 4 - 0.05;
};

// The hard cases the engineers met, and logs from fixed seeds: with both shipped
// templates, in feet and metres, normal and fitted.
LogShape shape(const char* name, quint32 seed, int layers, double thinnest, double thickest, int shortest,
               int longest, bool lineBreaks, bool longWords, bool samplesTogether, bool waterClose, int wellLabels,
               LogShape::End end)
{
    LogShape s;
    s.name = name;
    s.seed = seed;
    s.layers = layers;
    s.thinnest = thinnest;
    s.thickest = thickest;
    s.shortest = shortest;
    s.longest = longest;
    s.lineBreaks = lineBreaks;
    s.longWords = longWords;
    s.samplesTogether = samplesTogether;
    s.waterClose = waterClose;
    s.wellLabels = wellLabels;
    s.end = end;
    return s;
}

const LogShape kCases[] = {
    // Sixty layers every two feet with descriptions of about 215 characters.
    shape("sixty layers", 60, 60, 2, 2, 200, 230, false, false, false, false, 0, LogShape::BottomRow),
    // Forty thin beds every 1.5 feet with two-line descriptions.
    shape("forty thin beds", 40, 40, 1.5, 1.5, 90, 120, false, false, false, false, 0, LogShape::BottomRow),
    // Samples at one depth and overlapping, groundwater levels close together, a well
    // with many labels.
    shape("samples together", 7, 14, 0.5, 10, 20, 200, true, false, true, true, 14, LogShape::BottomRow),
    // Long descriptions with line breaks and unbroken words, ending at the total depth
    // without a Bottom row.
    shape("long words", 11, 12, 1, 10, 300, 600, true, true, false, false, 6, LogShape::TotalDepthOnly),
    // No Bottom row and no total depth: the log has no end.
    shape("no end", 13, 8, 2, 8, 20, 120, false, false, true, false, 3, LogShape::NoEnd),
    // From seeds.
    shape("seed 1", 1, 25, 0.5, 10, 20, 600, true, true, true, true, 10, LogShape::BottomRow),
    shape("seed 2", 2, 35, 0.5, 6, 20, 400, true, false, false, true, 20, LogShape::BottomRow),
    shape("seed 3", 3, 18, 1, 10, 100, 600, false, true, true, false, 8, LogShape::TotalDepthOnly),
};

class CrowdedLogs : public CrowdedPrint,
                    public ::testing::WithParamInterface<std::tuple<LogShape, const char*, bool, bool>> {};

TEST_P(CrowdedLogs, PrintLegibly)
{
    check(std::get<0>(GetParam()), {std::get<1>(GetParam()), std::get<2>(GetParam()), std::get<3>(GetParam())});
}

QString testName(const QString& name)
{
    return QString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
}

INSTANTIATE_TEST_SUITE_P(Generated, CrowdedLogs,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values("Standard Boring Log", "Standard Well Log"),
                                            ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return testName(nameOf(std::get<0>(info.param),
                                                    Printing{std::get<1>(info.param), std::get<2>(info.param),
                                                             std::get<3>(info.param)}))
                                 .toStdString();
                         });

// The families grown from what a new user tried, each printed one way (its template,
// units and fit chosen to cover them all together), with the answer it gives when
// texts would stand far from their depths.
struct GrownCase {
    LogShape shape;
    Printing printing;
    ui::Answer farAnswer;
};

void PrintTo(const GrownCase& c, std::ostream* os) { *os << nameOf(c.shape, c.printing).toStdString(); }

GrownCase grown(const char* name, quint32 seed, const Printing& printing, ui::Answer farAnswer,
                const std::function<void(LogShape&)>& more)
{
    LogShape s;
    s.name = name;
    s.seed = seed;
    more(s);
    return {s, printing, farAnswer};
}

const GrownCase kGrown[] = {
    // Layers every foot with descriptions of about 215 characters, printed as laid out:
    // the texts running behind their depths are led by them, on sheets added for them.
    grown("layers every foot", 61, {"Standard Boring Log", false, false}, ui::Answer::No,
          [](LogShape& s) {
              s.layers = 40;
              s.thinnest = s.thickest = 1;
              s.shortest = 200;
              s.longest = 230;
          }),
    // Samples a foot apart with long remarks on each, at the closer scale offered.
    grown("long remarks", 59, {"Standard Boring Log", true, false}, ui::Answer::Yes,
          [](LogShape& s) {
              s.layers = 3;
              s.thinnest = s.thickest = 10;
              s.samplesEvery = 1;
              s.remarks = 220;
          }),
    // Every column on and narrow, an odd scale, pictures in every column that takes
    // them, tabs and letters of other keyboards, groundwater levels at a sheet's foot,
    // a well whose labels share depths.
    grown("narrow columns", 17, {kNarrow, false, false}, ui::Answer::No,
          [](LogShape& s) {
              s.layers = 14;
              s.thinnest = 0.5;
              s.thickest = 6;
              s.shortest = 20;
              s.longest = 260;
              s.lineBreaks = s.tabs = s.pictures = true;
              s.samplesTogether = true;
              s.remarks = 90;
              s.wellLabels = 8;
              s.waterAtFoot = 13.5;
          }),
    // A log that starts deep, on the well log in metres, fitted, with pictures.
    grown("deep start", 23, {"Standard Well Log", true, true}, ui::Answer::No,
          [](LogShape& s) {
              s.start = 61.5;
              s.layers = 16;
              s.thinnest = 0.5;
              s.thickest = 4;
              s.shortest = 40;
              s.longest = 300;
              s.tabs = s.pictures = true;
              s.wellLabels = 6;
              s.waterAtFoot = 93;
          }),
};

class CrowdedGrown : public CrowdedPrint, public ::testing::WithParamInterface<GrownCase> {};

TEST_P(CrowdedGrown, PrintLegibly)
{
    check(GetParam().shape, GetParam().printing, GetParam().farAnswer);
}

INSTANTIATE_TEST_SUITE_P(Generated, CrowdedGrown, ::testing::ValuesIn(kGrown), [](const auto& info) {
    return testName(nameOf(info.param.shape, info.param.printing)).toStdString();
});

} // namespace
