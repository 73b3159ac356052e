// Header values and the key page as users fill them, generated from fixed seeds: header
// values of 0 to 600 characters with line breaks, and the key with every legend item
// switched on, long item texts and many notes, printed with both shipped templates and
// a customised one (every column on and narrow, fields without a value column or a
// right side), in feet and in metres, to PDF. On every page no word stands over
// another or outside the frame, every header value stays inside its box, every word of
// every header value and key item is printed once and in order, and nothing is smaller
// than 4 points unless the user chose it. Beside them, the hand cases: the choices
// offered where a log fits one sheet only with smaller text, the columns a log fills
// that its template leaves off, captions in the log's units, and rock layers named by
// their rock. The pages are kept beside the tests (print/boxes/) as PDF and PNG.
#include "PrintFixture.h"
#include "core/TemplateState.h"
#include "PrintedWords.h"

#include "document/WindowLog.h"
#include "print/HeaderPlan.h"
#include "print/PageFrame.h"
#include "print/PrintJob.h"
#include "render/FontSize.h"
#include "render/HeaderSlot.h"
#include "render/PageLayers.h"
#include "render/PrintJobState.h"

#include <ui/DialogResponder.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <map>

using namespace stratik;

namespace {

const QString kSample = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk");

// A small generator of numbers from a seed, the same on every machine.
class Numbers {
public:
    explicit Numbers(quint32 seed) : state_(seed * 2654435761u + 7) {}
    quint32 next(quint32 n)
    {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % n;
    }

private:
    quint32 state_;
};

const QStringList kVocabulary = {"silty", "sand", "gravel", "clay", "moist", "dense", "brown", "olive", "trace",
                                 "roots", "weathered", "cemented", "lenses", "with", "and", "fine", "coarse"};

// Words that say whose they are: "<word><owner><kind><place>", so that each printed
// word tells the text it belongs to (owner and kind) and its place in that text.
QString markedText(Numbers& n, int owner, QChar kind, int length, bool lineBreaks)
{
    QString text;
    for (int place = 0; text.size() < length; ++place) {
        if (!text.isEmpty())
            text += lineBreaks && n.next(7) == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
        text += kVocabulary[qsizetype(n.next(quint32(kVocabulary.size())))] + QString::number(owner) + kind +
                QString::number(place);
    }
    return text;
}

QString xmlText(QString text)
{
    return text.replace("&", "&amp;").replace("\"", "&quot;").replace("<", "&lt;").replace("\r\n", "&#13;&#10;");
}

// Where a marked word comes from.
struct Mark {
    int owner = -1;
    QChar kind;
    int place = -1;
};

Mark markOf(const QString& word)
{
    static const QRegularExpression marked(QStringLiteral("^[a-z]+(\\d+)([xy])(\\d+)$"));
    const QRegularExpressionMatch m = marked.match(word);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).at(0), m.captured(3).toInt()};
}

// Answers the job's questions as a user who wants everything printed: Yes to each
// (the normal size on more sheets; header values smaller, whole) or what is set;
// keeps the texts asked.
class User : public ui::DialogResponder {
public:
    User() : previous_(ui::setDialogResponder(this)) {}
    ~User() override { ui::setDialogResponder(previous_); }
    ui::Answer message(const ui::MessageRequest& request) override
    {
        asked << request.text;
        if (request.buttons == ui::Buttons::Ok)
            return ui::Answer::Ok;
        return answer;
    }
    QString input(const ui::InputRequest&) override { return {}; }
    ui::FileResult file(const ui::FileRequest&, bool) override { return {}; }
    bool printer(QPrinter&, const QString&) override { return false; }
    int dialog(QDialog&) override { return 0; }

    ui::Answer answer = ui::Answer::Yes;
    QStringList asked;

private:
    ui::DialogResponder* previous_;
};

// A template's text with each match of pattern changed by change.
QString changed(QString text, const QString& pattern, const std::function<QString(const QRegularExpressionMatch&)>& change)
{
    const QRegularExpression re(pattern);
    QString out;
    qsizetype at = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at) + change(m);
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

QString withAttribute(QString element, const QString& name, const QString& value)
{
    const QRegularExpression re(QStringLiteral(" %1=\"[^\"]*\"").arg(name));
    if (element.contains(re))
        return element.replace(re, QStringLiteral(" %1=\"%2\"").arg(name, value));
    return element.replace(QRegularExpression("\\s*/?>$"), QStringLiteral(" %1=\"%2\">").arg(name, value));
}

// The shipped Standard Boring Log customised: every column on and narrow; the Logged
// By value following its label (no value column) and Checked By without a right side.
QString customisedTemplate(QString text)
{
    // Widths of columns 3 to 18 side by side from 0.65 inch, to the frame's 7.2.
    const double widths[] = {0, 0, 0, 0.2, 0.3, 0.35, 0.3, 0.3, 1.55, 0.35, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.6, 0.5};
    double lefts[20] = {0, 0.35, 0.65};
    for (int i = 3; i <= 18; ++i)
        lefts[i] = i == 3 ? 0.65 : lefts[i - 1] + widths[i - 1];
    text = changed(text, "<Column Index=\"(\\d+)\"[^>]*>", [&](const QRegularExpressionMatch& m) {
        const int i = m.captured(1).toInt();
        QString column = withAttribute(m.captured(0), "Enabled", "Yes");
        if (i >= 3) {
            column = withAttribute(column, "Width", QString::number(widths[i]));
            column = withAttribute(column, "XCoord", QString::number(lefts[i]));
        }
        return column;
    });
    text = changed(text, "<Line ColumnIndex=\"(\\d+)\"[^>]*>", [&](const QRegularExpressionMatch& m) {
        const QString x = QString::number(lefts[m.captured(1).toInt()]);
        return withAttribute(withAttribute(withAttribute(m.captured(0), "Enabled", "Yes"), "X1", x), "X2", x);
    });
    text.replace("<Header Label=\"Logged By\" LabelWidth=\"Approximate Surface\"", "<Header Label=\"Logged By\" LabelWidth=\"\"");
    text = changed(text, "<Header Label=\"Checked By\"[^>]*>", [](const QRegularExpressionMatch& m) {
        return withAttribute(m.captured(0), "RightSide", "0");
    });
    return text;
}

// The key of a template with every legend item on and long texts: every item's
// description replaced by a marked text, and notes enough for two columns of text.
// expected gets each item's words in order, by item.
QString keyWithEverythingOn(QString text, Numbers& n, bool longTexts, QHash<int, int>& expected)
{
    const qsizetype from = text.indexOf("<Key>"), to = text.indexOf("</Key>");
    QString key = text.mid(from, to - from);
    key.replace("SymbolType=\"Unused\"", "SymbolType=\"Soil\"");
    // The sampler legend's items are samplers.
    const qsizetype samplers = key.indexOf("TYPICAL SAMPLER GRAPHIC SYMBOLS");
    const qsizetype samplersEnd = key.indexOf("</SymbolLegend>", samplers);
    key.replace(samplers, samplersEnd - samplers,
                key.mid(samplers, samplersEnd - samplers).replace("SymbolType=\"Soil\"", "SymbolType=\"Sampler\""));
    if (longTexts) {
        QString notes;
        for (int k = 5; k <= 8; ++k)
            notes += QStringLiteral("<Item Label=\"\" Description=\"Note %1\" BoxedText=\"%1.\" BoxSizeText=\"\"></Item>\n").arg(k);
        key.insert(key.indexOf("</TextBox>", key.indexOf("GENERAL NOTES")), notes);
    }
    int item = 100;
    key = changed(key, "(<Item [^>]*Description=\")([^\"]*)(\")", [&](const QRegularExpressionMatch& m) {
        const int length = longTexts ? int(40 + n.next(200)) : int(20 + n.next(40));
        const QString words = markedText(n, ++item, u'y', length, false);
        expected[item] = int(words.split(' ').size());
        return m.captured(1) + xmlText(words) + m.captured(3);
    });
    return text.replace(from, to - from, key);
}

struct Printed {
    QList<Word> words;
    QStringList asked;
};

class HeaderAndKey : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
    }

    // Writes templates/<name>.tpl as text, made from the shipped template base, and
    // makes it current.
    void useTemplate(const QString& name, const QString& base, const QString& text)
    {
        writeTemplate(name, {{shippedText(base), text}}, base);
    }

    static QString shippedText(const QString& name)
    {
        QFile in(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/templates/") + name + ".tpl");
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return QString::fromUtf8(in.readAll());
    }

    // Prints the current log (what) to print/boxes/<name>.pdf, answering as user does;
    // keeps the pages as PNG for a person to look at.
    Printed print(const QString& name, const PrintRequest& what, User& user, PrintRun* run = nullptr)
    {
        const QString folder = outputFolder() + "/boxes";
        QDir().mkpath(folder);
        for (const QString& old : QDir(folder).entryList({name + ".pdf", name + "-*.png"}))
            QFile::remove(folder + "/" + old);
        const QString pdf = folder + "/" + name + ".pdf";
        printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
        printerChoice().pdfFileName = pdf;
        lastJob_ = printLogs(what, run);
        if (run)
            run->finish();
        QProcess::execute("pdftoppm", {"-png", "-r", "60", pdf, folder + "/" + name});
        return {QFile::exists(pdf) ? pdfWords(pdf) : QList<Word>(), user.asked};
    }
};

// ---------------------------------------------------------------------------------
// Header values and the key page, generated.

struct Generated {
    const char* templateName;  // shipped, or "Customised"
    bool metres;
    quint32 seed;
    bool longKeyTexts;
};

void PrintTo(const Generated& g, std::ostream* os)
{
    *os << g.templateName << (g.metres ? " metres" : " feet") << " seed " << g.seed;
}

class GeneratedPages : public HeaderAndKey, public ::testing::WithParamInterface<Generated> {};

TEST_P(GeneratedPages, EveryWordOnceInOrderInsideItsBoxAndLegible)
{
    const Generated g = GetParam();
    Numbers n(g.seed);
    const QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(g.templateName), g.metres ? "metres" : "feet").arg(g.seed);
    SCOPED_TRACE(name.toStdString());

    // The template, with every key item on and its texts generated.
    const bool customised = QLatin1String(g.templateName) == QLatin1String("Customised");
    const QString base = customised ? QStringLiteral("Standard Boring Log") : QLatin1String(g.templateName);
    QString text = shippedText(base);
    if (customised)
        text = customisedTemplate(text);
    QHash<int, int> keyWords;
    text = keyWithEverythingOn(text, n, g.longKeyTexts, keyWords);
    useTemplate("Generated", base, text);

    // A short log whose header values are 0 to 600 characters with line breaks.
    QHash<int, int> headerWords;
    QString header;
    for (int index = 1; index <= 18; ++index) {
        const int length = n.next(5) == 0 ? 0 : int(n.next(601));
        const QString value = markedText(n, index, u'x', length, true);
        header += QStringLiteral("<Data Index=\"%1\" Value=\"%2\"></Data>").arg(index).arg(xmlText(value));
        if (!value.isEmpty())
            headerWords[index] = int(value.simplified().split(' ').size());
    }
    const QString units = g.metres ? "m/cm" : "ft/in";
    loadLog(write("generated.stk",
                  QStringLiteral("<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"G-1\">"
                                 "<Units Input=\"%1\" Output=\"%1\"></Units><Figure Number=\"A-5\" Date=\"\"></Figure>"
                                 "<Header>%2</Header><HeaderChecks><Sampler Auto=\"0\"></Sampler><Depth Auto=\"0\">"
                                 "</Depth></HeaderChecks><Soil_Layers>"
                                 "<Data Top=\"0\" Type=\"Known (---)\" Soil_Type=\"SM\" Description=\"Silty sand\"></Data>"
                                 "<Data Top=\"6\" Type=\"Bottom\" Soil_Type=\"\" Description=\"Bottom of boring\"></Data>"
                                 "</Soil_Layers></Dataset></Document>")
                      .arg(units, header)
                      .toUtf8()));

    User user;
    const Printed printed = print(name, {PrintPages::KeyAndLog}, user);
    ASSERT_FALSE(printed.words.isEmpty());
    // Only the questions about sizes: values that fit only below 4 points, the key
    // that fits one sheet only below 4 points.
    QStringList overflowing;
    for (const QString& question : printed.asked) {
        static const QRegularExpression fields(QStringLiteral("The values? of (.*) do(?:es)? not fit"));
        const QRegularExpressionMatch m = fields.match(question);
        EXPECT_TRUE(m.hasMatch() || question.startsWith("The key does not fit one sheet with text of 4 points"))
            << question.toStdString();
        if (m.hasMatch())
            for (const QString& field : m.captured(1).split(QRegularExpression("\", \"|\" and \"")))
                overflowing << QString(field).remove('"');
    }

    expectWordsApart(name, printed.words,
                     (lastJob().log.caption + " [Generated.tpl] Figure A-5").split(' ', Qt::SkipEmptyParts));

    // Every word of every header value and key item once, in order, on each page that
    // shows it; every header value on the first log page, every key item on a key sheet.
    const int firstLogPage = lastJob().keySheets + 1;
    std::map<std::tuple<int, QChar, int>, QList<Word>> shown;  // page, kind, owner
    for (const Word& w : printed.words) {
        const Mark m = markOf(w.text);
        if (m.owner >= 0)
            shown[{w.page, m.kind, m.owner}] << w;
    }
    QSet<int> headerOnFirstLogPage, keyItemsShown;
    for (auto& [where, words] : shown) {
        const auto& [page, kind, owner] = where;
        std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            return std::abs(a.box.top() - b.box.top()) > 1 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
        });
        QList<int> places;
        for (const Word& w : words)
            places << markOf(w.text).place;
        const int count = kind == u'x' ? headerWords.value(owner) : keyWords.value(owner);
        QList<int> all;
        for (int k = 0; k < count; ++k)
            all << k;
        EXPECT_EQ(places, all) << (kind == u'x' ? "header value " : "key item ") << owner << " on page " << page;
        if (kind == u'x' && page == firstLogPage)
            headerOnFirstLogPage.insert(owner);
        if (kind == u'y')
            keyItemsShown.insert(owner);
    }
    for (auto it = headerWords.cbegin(); it != headerWords.cend(); ++it)
        EXPECT_TRUE(headerOnFirstLogPage.contains(it.key())) << "header value " << it.key();
    for (auto it = keyWords.cbegin(); it != keyWords.cend(); ++it)
        EXPECT_TRUE(keyItemsShown.contains(it.key())) << "key item " << it.key();

    // Each header value inside its box, as the job placed it; nothing below 4 points but
    // the values the user chose to print smaller.
    XmlNode root = XmlNode::create();
    ASSERT_TRUE(root.loadFile(file("templates/Generated.tpl")));
    ASSERT_TRUE(lastJob().headerPlan);
    for (const int kind : {0, 1}) {
        const int page = kind == 0 ? 1 : firstLogPage;
        const std::vector<TemplateSlot> fields = pageSlots(lastJob(), root, kind);
        const std::vector<SlotBox> boxes = slotBoxes(lastJob(), root, kind, fields);
        const std::vector<PlacedSlot>& placed = lastJob().headerPlan->pages[kind];
        ASSERT_EQ(placed.size(), fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            for (const SlotLine& line : placed[i].lines)
                if (!overflowing.contains(fields[i].field))
                    EXPECT_GE(line.size, kSmallestTextSize - 0.01) << fields[i].field.toStdString();
            const Mark owner = markOf(fields[i].slot.value.section(' ', 0, 0));
            if (owner.owner < 0)
                continue;
            for (const Word& w : shown[{page, u'x', owner.owner}]) {
                EXPECT_GE(w.box.left(), boxes[i].left * kPoint - 0.5) << describe(w).toStdString();
                EXPECT_LE(w.box.right(), boxes[i].right * kPoint + 0.5) << describe(w).toStdString();
                EXPECT_GE(w.box.top(), fields[i].slot.y * kPoint - 0.5) << describe(w).toStdString();
                EXPECT_LE(w.box.bottom(), boxes[i].bottom * kPoint + 0.5) << describe(w).toStdString();
            }
        }
    }
    // The key's texts: 4 points or more (a word's box is 1.1 times its size high).
    for (const Word& w : printed.words)
        if (w.page < firstLogPage && markOf(w.text).kind == u'y')
            EXPECT_GE(w.box.height(), 4 * 1.1 - 0.1) << describe(w).toStdString();
}

const Generated kGenerated[] = {
    {"Standard Boring Log", false, 1, true}, {"Standard Boring Log", true, 2, false},
    {"Standard Well Log", false, 3, false},  {"Standard Well Log", true, 4, true},
    {"Customised", false, 5, true},          {"Customised", true, 6, false},
};

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPages, ::testing::ValuesIn(kGenerated), [](const auto& info) {
    QString name = QStringLiteral("%1_%2_%3")
                       .arg(QLatin1String(info.param.templateName), info.param.metres ? "metres" : "feet")
                       .arg(info.param.seed);
    return name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
});


// ---------------------------------------------------------------------------------
// Hand cases.

class HandCases : public HeaderAndKey {};

// Sixty numbered beds in B-1's last layer: fitted to one sheet they need text below
// 4 points, and each choice offered does what it says.
TEST_F(HandCases, ALogThatFitsOneSheetOnlyWithSmallerTextPrintsAsChosen)
{
    QStringList beds;
    for (int k = 1; k <= 60; ++k)
        beds << QStringLiteral("Bed%1 dense to very dense, moist, fine to coarse sand;").arg(k);
    writeTemplate("Standard Boring Log", {}, "Standard Boring Log");
    loadLog(sampleWith("beds.stk", {{"Description=\"Lean CLAY, brown, moist, medium plasticity, weathered siltstone "
                                     "fragments\"",
                                     "Description=\"" + beds.join(' ') + "\""}}));
    const struct {
        ui::Answer answer;
        int sheets;           // 0: nothing printed
        bool belowFour;
    } cases[] = {{ui::Answer::Yes, 4, false}, {ui::Answer::No, 1, true}, {ui::Answer::Cancel, 0, false}};
    for (const auto& c : cases) {
        User user;
        user.answer = c.answer;
        const QString name = QStringLiteral("fit answered %1").arg(int(c.answer));
        const Printed printed = print(name, {PrintPages::Log, true}, user);
        ASSERT_EQ(printed.asked.size(), 1) << name.toStdString();
        const QString& question = printed.asked.first();
        EXPECT_TRUE(question.startsWith("Fitting this log to one sheet would need text smaller than 4 points.\n\n"
                                        "Print it at its normal size on 4 sheets instead?"))
            << question.toStdString();
        EXPECT_TRUE(question.contains("No: on one sheet, with text of ")) << question.toStdString();
        if (c.sheets == 0) {
            EXPECT_TRUE(printed.words.isEmpty()) << name.toStdString();
            EXPECT_FALSE(QFile::exists(outputFolder() + "/boxes/" + name + ".pdf"));
            continue;
        }
        ASSERT_FALSE(printed.words.isEmpty()) << name.toStdString();
        EXPECT_EQ(printed.words.last().page, c.sheets) << name.toStdString();
        // Every bed once, in order.
        int bed = 0;
        double smallest = 1e9;
        for (const Word& w : printed.words)
            if (w.text.startsWith("Bed")) {
                EXPECT_EQ(w.text.mid(3).toInt(), ++bed) << describe(w).toStdString();
                smallest = std::min(smallest, w.box.height());
            }
        EXPECT_EQ(bed, 60) << name.toStdString();
        // A word's box is 1.1 times its size high.
        EXPECT_EQ(smallest < 4 * 1.1 - 0.1, c.belowFour) << name.toStdString() << ": " << smallest;
        expectWordsApart(name, printed.words,
                         (lastJob().log.caption + " [Standard Boring Log.tpl] Figure A-2").split(' ', Qt::SkipEmptyParts));
    }
}

// A project name too long for its box at 4 points: the user is told once, naming it,
// before printing, and chooses.
TEST_F(HandCases, AHeaderValueThatFitsOnlyBelowFourPointsPrintsAsChosen)
{
    QStringList words;
    for (int k = 0; k < 120; ++k)
        words << QStringLiteral("Riverside%1").arg(k);
    writeTemplate("Standard Boring Log", {}, "Standard Boring Log");
    loadLog(sampleWith("project.stk", {{"Value=\"Riverside Commons Mixed-Use Development\"",
                                        "Value=\"" + words.join(' ') + "\""}}));
    const struct {
        ui::Answer answer;
        bool whole;       // every word printed, smaller; else cut at 4 points with "..."
        bool printed;
    } cases[] = {{ui::Answer::Yes, true, true}, {ui::Answer::No, false, true}, {ui::Answer::Cancel, false, false}};
    for (const auto& c : cases) {
        User user;
        user.answer = c.answer;
        const QString name = QStringLiteral("project answered %1").arg(int(c.answer));
        const Printed printed = print(name, {PrintPages::Log}, user);
        ASSERT_EQ(printed.asked.size(), 1) << name.toStdString();
        EXPECT_TRUE(printed.asked.first().startsWith("The value of \"Project\" does not fit its box even with text "
                                                     "of 4 points."))
            << printed.asked.first().toStdString();
        if (!c.printed) {
            EXPECT_TRUE(printed.words.isEmpty());
            continue;
        }
        // The words of the project name on the sheets, in order from the first.
        for (int page = 1; page <= printed.words.last().page; ++page) {
            int next = 0;
            bool cut = false;
            for (const Word& w : printed.words) {
                if (w.page != page || !w.text.startsWith("Riverside"))
                    continue;
                cut = cut || w.text.endsWith("...");
                EXPECT_EQ(QString(w.text).remove("...").mid(9).toInt(), next++) << describe(w).toStdString();
                EXPECT_GE(w.box.height(), c.whole ? 0 : 4 * 1.1 - 0.1) << describe(w).toStdString();
                // Left of its right side (4.6 inches) and above Project Location (0.3).
                EXPECT_LE(w.box.right(), (4.6 + 0.65) * kPoint + 0.5) << describe(w).toStdString();
                EXPECT_LE(w.box.bottom(), (0.3 + 0.5) * kPoint + 0.5) << describe(w).toStdString();
            }
            EXPECT_EQ(next == 120, c.whole) << name.toStdString() << " page " << page << ": " << next;
            EXPECT_EQ(cut, !c.whole) << name.toStdString() << " page " << page;
        }
        expectWordsApart(name, printed.words,
                         (lastJob().log.caption + " [Standard Boring Log.tpl] Figure A-2").split(' ', Qt::SkipEmptyParts));
    }
}

// A key with every item on and notes too long for one sheet even at 4 points: the user
// chooses the key's own size on more sheets, or one sheet with smaller text.
TEST_F(HandCases, AKeyThatFitsOneSheetOnlyBelowFourPointsPrintsAsChosen)
{
    Numbers n(11);
    QHash<int, int> expected;
    QString text = keyWithEverythingOn(shippedText("Standard Boring Log"), n, true, expected);
    QString notes;
    for (int k = 1; k <= 12; ++k)
        notes += QStringLiteral("<Item Label=\"\" Description=\"%1\" BoxedText=\"%2.\" BoxSizeText=\"\"></Item>")
                     .arg(markedText(n, 300 + k, u'y', 400, false))
                     .arg(k + 10);
    text.insert(text.indexOf("</TextBox>", text.indexOf("GENERAL NOTES")), notes);
    writeTemplate("Standard Boring Log", {}, "Standard Boring Log");
    useTemplate("Crowded key", "Standard Boring Log", text);
    loadLog(kSample);
    for (const ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        User user;
        user.answer = answer;
        const QString name = QStringLiteral("key answered %1").arg(int(answer));
        const Printed printed = print(name, {PrintPages::Key}, user);
        ASSERT_EQ(printed.asked.size(), 1) << name.toStdString();
        EXPECT_TRUE(printed.asked.first().startsWith("The key does not fit one sheet with text of 4 points or more."))
            << printed.asked.first().toStdString();
        ASSERT_FALSE(printed.words.isEmpty());
        const int sheets = printed.words.last().page;
        EXPECT_EQ(sheets > 1, answer == ui::Answer::Yes) << name.toStdString() << ": " << sheets;
        double smallest = 1e9;
        for (int k = 1; k <= 12; ++k) {
            int next = 0;
            for (const Word& w : printed.words)
                if (markOf(w.text).owner == 300 + k) {
                    EXPECT_EQ(markOf(w.text).place, next++) << describe(w).toStdString();
                    smallest = std::min(smallest, w.box.height());
                }
            EXPECT_GT(next, 0) << "note " << k;
        }
        EXPECT_EQ(smallest < 4 * 1.1 - 0.1, answer == ui::Answer::No) << name.toStdString() << ": " << smallest;
        expectWordsApart(name, printed.words,
                         (lastJob().log.caption + " [Crowded key.tpl]").split(' ', Qt::SkipEmptyParts));
    }
}

// A log holding consistency values, printed with a template that leaves the column
// off: the print says so once, naming the column, for all the copies of a print.
TEST_F(HandCases, AColumnTheTemplateLeavesOffIsNamedOnce)
{
    writeTemplate("Standard Boring Log", {}, "Standard Boring Log");  // the log's own
    writeTemplate("No consistency", {{"Type=\"consistency\" Lab=\"No\" id=\" \" ScreenLabel=\" \" Caption=\"Consistency\"",
                                      "Type=\"consistency\" Lab=\"No\" id=\" \" ScreenLabel=\" \" Caption=\"Density\""}},
                  "Standard Boring Log");
    QFile in(file("templates/No consistency.tpl"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    in.close();
    text = changed(text, "<Column Index=\"9\"[^>]*>", [](const QRegularExpressionMatch& m) {
        return withAttribute(m.captured(0), "Enabled", "No");
    });
    useTemplate("No consistency", "Standard Boring Log", text);
    loadLog(kSample);
    User user;
    PrintRun run;
    print("left off, copy 1", {PrintPages::Log}, user, nullptr);
    const QStringList once = user.asked;
    ASSERT_EQ(once.size(), 1) << once.join("\n").toStdString();
    EXPECT_EQ(once.first(), "The log \"B-1\" holds values for the column \"Density\", which the template \"No "
                            "consistency\" leaves off: they are not printed. Switch it on in the template to print them.");
    // Two copies of one print: said once.
    user.asked.clear();
    printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
    printerChoice().pdfFileName = file("copies.pdf");
    printLogs({PrintPages::Log}, &run);
    printLogs({PrintPages::Log}, &run);
    run.finish();
    EXPECT_EQ(user.asked.size(), 1) << user.asked.join("\n").toStdString();
    // The same log with the shipped template prints its consistency values, without a word.
    user.asked.clear();
    writeTemplate("Standard Boring Log", {}, "Standard Boring Log");
    const Printed printed = print("consistency printed", {PrintPages::Log}, user);
    EXPECT_TRUE(user.asked.isEmpty()) << user.asked.join("\n").toStdString();
    EXPECT_TRUE(joined(printed.words, 1).contains("medium dense")) << joined(printed.words, 1).toStdString();
}

// Captions carrying units print in the log's units: a metric log's in metric, a feet
// log's in feet, on the log pages and on the key.
TEST_F(HandCases, CaptionsPrintInTheLogsUnits)
{
    const struct {
        int log;
        QStringList shown, hidden;
    } cases[] = {
        {2,
         {"Blows per 15 cm", "Dry Unit Weight, kN/m\u00B3", "Dry unit weight, kilonewtons per cubic meter",
          "Pocket penetrometer, kilopascals"},
         {"Blows per 6", "pcf", "pounds per cubic foot", "tons per square foot"}},
        {0,
         {"Blows per 6 in", "Dry Unit Weight, pcf", "Dry unit weight, pounds per cubic foot",
          "Pocket penetrometer, tons per square foot"},
         {"15 cm", "kN/m", "kilonewtons", "kilopascals"}},
    };
    writeTemplate("Standard Boring Log", {}, "Standard Boring Log");
    for (const auto& c : cases) {
        loadLog(kSample, c.log);
        User user;
        // The key and the log, read in their reading order (pdftotext -raw puts the
        // turned captions' words together).
        const Printed printed = print(QStringLiteral("captions %1").arg(c.log), {PrintPages::KeyAndLog}, user);
        QProcess raw;
        raw.start("pdftotext", {"-raw", outputFolder() + QStringLiteral("/boxes/captions %1.pdf").arg(c.log), "-"});
        ASSERT_TRUE(raw.waitForFinished(60000));
        const QString all = QString::fromUtf8(raw.readAllStandardOutput()).simplified();
        for (const QString& caption : c.shown)
            EXPECT_TRUE(all.contains(caption)) << c.log << ": " << caption.toStdString() << "\n" << all.toStdString();
        for (const QString& caption : c.hidden)
            EXPECT_FALSE(all.contains(caption)) << c.log << ": " << caption.toStdString();
    }
}

// A rock layer prints its rock in the group-symbol column, whether the layer names it
// ("Sandstone") or the legend's key for it ("User1", "User 1"); a template naming the
// rock otherwise prints its name for the key.
TEST_F(HandCases, ARockLayerPrintsItsRocksName)
{
    writeTemplate("Standard Boring Log", {}, "Standard Boring Log");
    const struct {
        const char* soil;
        const char* printed;
    } cases[] = {{"Sandstone", "Sandstone"}, {"User1", "Sandstone"}, {"User 1", "Sandstone"},
                 {"Siltstone", "Siltstone"}, {"User2", "Siltstone"}, {"Claystone", "Claystone"},
                 {"User3", "Claystone"},     {"SM", "SM"},           {"CL-ML*", "CL-ML"}};
    for (const auto& c : cases)
        EXPECT_EQ(PageLayers::symbolText(currentTemplate(), QLatin1String(c.soil)).toStdString(), c.printed) << c.soil;

    writeTemplate("Granite", {{"UserType=\"Sandstone\"", "UserType=\"Granite\""}}, "Standard Boring Log");
    EXPECT_EQ(PageLayers::symbolText(currentTemplate(), "User1").toStdString(), "Granite");
    EXPECT_EQ(PageLayers::symbolText(currentTemplate(), "Sandstone").toStdString(), "Sandstone");

    // And on the printed page, in the USCS Symbol column (2.2 to 2.6 inches, 2.85 to
    // 3.25 on the page).
    writeTemplate("Standard Boring Log", {}, "Standard Boring Log");
    loadLog(sampleWith("rock.stk", {{"Soil_Type=\"CL\" Consistency=\"hard\"", "Soil_Type=\"User1\" Consistency=\"hard\""}}));
    User user;
    const Printed printed = print("rock", {PrintPages::Log}, user);
    QStringList symbols;
    for (const Word& w : printed.words)
        if (w.box.left() >= 2.85 * kPoint - 0.5 && w.box.right() <= 3.25 * kPoint + 0.5 && w.box.top() > 4.28 * kPoint)
            symbols << w.text;
    EXPECT_TRUE(symbols.contains("Sandstone") || symbols.join("").contains("Sandstone")) << symbols.join(" ").toStdString();
    EXPECT_FALSE(symbols.join(" ").contains("User")) << symbols.join(" ").toStdString();
}

} // namespace
