// Changing the input units of each sample log, both ways, answering that its numbers
// are to be converted or that they were typed in the new units: every depth, length
// and header text, checked in the saved file and in the printed log.
#include "MainWindowFixture.h"

#include "core/XmlNode.h"
#include "print/PrintJob.h"

#include <draw/PrinterSettings.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>
#include <map>

using namespace stratik;

namespace {

QString pdfText(const QString& pdf)
{
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// What a value of the log measures: a depth (feet or meters), a small length (inches or
// centimeters), or a text whose numbers carry their own units.
enum class Kind { Depth, Length, Text };

struct Value {
    QString where;
    QString text;
    Kind kind;
};

// Every depth, length and free text of a dataset, in file order.
QList<Value> valuesOf(const XmlNode& dataset)
{
    QList<Value> values;
    auto take = [&](const XmlNode& node, const QString& where, const char* attr, Kind kind) {
        values << Value{where + "." + attr, node.attr(attr), kind};
    };
    auto rows = [&](const XmlNode& parent, const char* tag, auto each) {
        for (int i = 0; i < parent.countWithTag(tag); ++i)
            each(parent.nthChildWithTag(tag, i), QStringLiteral("%1[%2]").arg(tag).arg(i));
    };
    rows(dataset.childWithTag("Soil_Layers"), "Data", [&](const XmlNode& row, const QString& at) {
        take(row, "layer " + at, "Top", Kind::Depth);
        take(row, "layer " + at, "Bottom", Kind::Depth);
        take(row, "layer " + at, "Description", Kind::Text);
    });
    rows(dataset.childWithTag("Samples"), "Data", [&](const XmlNode& row, const QString& at) {
        take(row, "sample " + at, "Top", Kind::Depth);
        take(row, "sample " + at, "Length", Kind::Length);
        take(row, "sample " + at, "Offset", Kind::Depth);
        take(row, "sample " + at, "Remarks", Kind::Text);
    });
    rows(dataset.childWithTag("Images"), "Data", [&](const XmlNode& row, const QString& at) {
        take(row, "image " + at, "Top", Kind::Depth);
        take(row, "image " + at, "Height", Kind::Depth);
    });
    const XmlNode well = dataset.childWithTag("Well_Completion");
    for (const char* attr : {"txtCasing0", "txtCasing1", "txtStickup", "txtStickup2", "txtStickupProtector", "OffsetDepth"})
        take(well, "well", attr, Kind::Depth);
    for (const char* pipe : {"Pipe1", "Pipe2"}) {
        take(well.childWithTag(pipe), pipe, "Depth", Kind::Depth);
        rows(well.childWithTag(pipe), "SlottedSections", [&](const XmlNode& row, const QString& at) {
            take(row, QString(pipe) + " " + at, "Top", Kind::Depth);
            take(row, QString(pipe) + " " + at, "Bottom", Kind::Depth);
        });
    }
    rows(well, "Backfill", [&](const XmlNode& row, const QString& at) {
        take(row, at, "Top", Kind::Depth);
        take(row, at, "Bottom", Kind::Depth);
    });
    rows(well, "Labels", [&](const XmlNode& row, const QString& at) {
        take(row, at, "Depth", Kind::Depth);
        take(row, at, "Label", Kind::Text);
    });
    return values;
}

std::map<int, QString> headerTexts(const XmlNode& dataset)
{
    std::map<int, QString> header;
    const XmlNode node = dataset.childWithTag("Header");
    for (int i = 0; i < node.countWithTag("Data"); ++i)
        header[node.nthChildWithTag("Data", i).attr("Index").toInt()] = node.nthChildWithTag("Data", i).attr("Value");
    return header;
}

XmlNode datasetOf(const XmlNode& root, int position) { return root.nthChildWithTag("Dataset", position); }

// A number and the unit after it, of one system or the other.
const QRegularExpression kImperialQuantity(R"(\d\s?(feet|foot|ft|inches|inch|in|lb|lbs|pounds?)\b)");
const QRegularExpression kMetricQuantity(R"(\d\s?(meters?|m|centimeters?|cm|kg|kilograms?)\b)");

// A text without its numbers and the units after them: what a conversion keeps.
QString words(QString text)
{
    static const QRegularExpression quantity(
        R"([\d.,/]+(\s?(feet|foot|ft|inches|inch|in|lb|lbs|pounds?|meters?|m|centimeters?|cm|kg|kilograms?)\b)?)");
    return text.remove(quantity);
}

struct SwitchCase {
    int log;                 // 1-based, in the sample document
    ui::Answer answer;       // Yes converts, No keeps the numbers
    const char* from;
    const char* to;
    std::map<int, QString> headers;  // converted header texts (the others stay)
    QStringList printed;     // on the printed log, printed in the new units
    QStringList notPrinted;
    bool leftAsTyped = false;  // texts that cannot be converted for sure are named
};

void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << "log " << c.log << (c.answer == ui::Answer::Yes ? " converted to " : " relabelled ") << c.to;
}

const std::map<int, QString> kB1Metric{{8, "4.4196 m ATD, 3.6576 m after 24 hours"},
                                       {11, "20.32 cm O.D. hollow-stem auger"},
                                       {16, "18.7452 meters"},
                                       {17, "64.77 meters"},
                                       {18, "63.503 kg, 76.2 cm drop, automatic trip"}};
const std::map<int, QString> kMW1Metric{{8, "4.633 m ATD, 3.9929 m measured on 3/27/2024"},
                                        {11, "26.035 cm O.D. hollow-stem auger"},
                                        {16, "17.069 meters"},
                                        {17, "64.2518 meters"},
                                        {18, "63.503 kg, 76.2 cm drop, automatic trip"}};
const std::map<int, QString> kB2Imperial{{11, "5.906 in solid-stem auger"},
                                         {16, "21.325 feet"},
                                         {17, "688.648 feet"},
                                         {18, "139.994 lb, 29.921 in drop, rope and cathead"}};

class UnitSwitchTest : public MainWindowTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // The active log printed (without the key page) into a PDF, as text.
    QString printedText()
    {
        printerChoice() = draw::PrinterSettings();
        responder_.answerDialog([](QDialog& d) {
            auto* key = d.findChild<QCheckBox*>("CheckKey");
            if (key->isChecked())
                key->click();
            d.findChild<QPushButton*>("CmdPrint")->click();
        });
        const QString pdf = home_.file("log.pdf");
        QFile::remove(pdf);
        responder_.answerFile(pdf);
        main_->mnuFilePrint_Click();
        return pdfText(pdf);
    }
};

TEST_P(UnitSwitchTest, EveryNumberFollowsTheAnswerInTheFileAndThePrint)
{
    const SwitchCase& c = GetParam();
    const bool toMetric = QString(c.to) == "m/cm";
    const bool convert = c.answer == ui::Answer::Yes;
    XmlNode before = XmlNode::create();
    ASSERT_TRUE(before.loadFile(sample_));
    const XmlNode original = datasetOf(before, c.log - 1);
    ASSERT_EQ(original.childWithTag("Units").attr("Input"), c.from);

    open(sample_);
    clickLog(c.log);
    responder_.answerMessage(c.answer);
    if (c.leftAsTyped)
        responder_.answerMessage(ui::Answer::Ok);
    frmDocument::setComboText(doc()->comboInput(), c.to);
    doc()->comboInput_Click();
    ASSERT_EQ(responder_.prompts().back().title, "Input Units");
    const QString named = c.leftAsTyped ? responder_.messageTexts().last() : QString();
    EXPECT_EQ(named.startsWith("These texts were left as typed"), c.leftAsTyped) << named.toStdString();
    // The log prints in its new units.
    frmDocument::setComboText(doc()->comboOutput(), c.to);
    doc()->comboOutput_Change();
    ASSERT_TRUE(main_->mnuFileSave_Click());

    XmlNode after = XmlNode::create();
    ASSERT_TRUE(after.loadFile(sample_));
    const XmlNode saved = datasetOf(after, c.log - 1);
    EXPECT_EQ(saved.childWithTag("Units").attr("Input"), c.to);

    // The header: each text with a unit converted with it, or every text as it was.
    const std::map<int, QString> headerBefore = headerTexts(original);
    const std::map<int, QString> headerAfter = headerTexts(saved);
    for (const auto& [index, text] : headerBefore) {
        const auto expected = c.headers.find(index);
        EXPECT_EQ(headerAfter.at(index), convert && expected != c.headers.end() ? expected->second : text)
            << "header " << index;
    }

    // Every depth and length: converted, keeping what was typed, or as typed; every
    // text with its numbers and units converted, its words unchanged.
    const QList<Value> was = valuesOf(original);
    const QList<Value> now = valuesOf(saved);
    ASSERT_EQ(was.size(), now.size());
    const double metricPerImperial[] = {0.3048, 2.54};
    int converted = 0;
    for (qsizetype i = 0; i < was.size(); ++i) {
        const QString where = was[i].where;
        const QString typed = was[i].text.trimmed();
        const QString got = now[i].text.trimmed();
        bool number = false;
        const double value = typed.toDouble(&number);
        if (!convert || (was[i].kind != Kind::Text && (!number || value == 0))) {
            EXPECT_EQ(got, typed) << where.toStdString();
            continue;
        }
        if (was[i].kind == Kind::Text) {
            if (got == typed && named.contains(u'"' + typed + u'"'))
                continue;  // left as typed, and said so
            EXPECT_EQ(words(got), words(typed)) << where.toStdString();
            EXPECT_FALSE((toMetric ? kImperialQuantity : kMetricQuantity).match(got).hasMatch()) << got.toStdString();
            converted += got != typed;
            continue;
        }
        const double f = metricPerImperial[was[i].kind == Kind::Length];
        const double back = toMetric ? got.toDouble() / f : got.toDouble() * f;
        const int decimals = typed.contains('.') ? int(typed.size() - typed.indexOf('.') - 1) : 0;
        EXPECT_LE(std::abs(back - value), 0.5 * std::pow(10.0, -decimals) + 1e-9)
            << where.toStdString() << ": " << typed.toStdString() << " became " << got.toStdString();
        EXPECT_NE(got, typed) << where.toStdString();
        ++converted;
    }
    if (convert)
        EXPECT_GT(converted, 10);

    // The printed log.
    const QString page = printedText();
    ASSERT_TRUE(page.contains(original.attr("Label"))) << page.left(3000).toStdString();
    EXPECT_TRUE(page.contains(toMetric ? "Depth, m" : "Depth, ft"));
    for (const QString& text : c.printed)
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << " is not printed";
    for (const QString& text : c.notPrinted)
        EXPECT_FALSE(page.contains(text)) << text.toStdString() << " is printed";
}

// Each sample log converted into the other system and back, answering Yes both times:
// every value is the text typed again, byte for byte in the saved file, and the
// printed log reads as before.
TEST_F(UnitSwitchTest, EverySampleLogConvertedThereAndBackIsAsTypedInTheFileAndThePrint)
{
    const QByteArray file = home_.read("data/sample.stk");
    for (int log = 1; log <= 3; ++log) {
        SCOPED_TRACE(log);
        open(sample_);
        clickLog(log);
        const QString typedIn = doc()->comboInput()->currentText();
        const QString other = typedIn == "ft/in" ? "m/cm" : "ft/in";
        const QString before = printedText();
        ASSERT_FALSE(before.isEmpty());
        for (const QString& system : {other, typedIn}) {
            responder_.answerMessage(ui::Answer::Yes);
            // A text left as typed on the way is named once.
            const size_t asked = responder_.prompts().size();
            frmDocument::setComboText(doc()->comboInput(), system);
            if (system == other && log == 2)
                responder_.answerMessage(ui::Answer::Ok);
            doc()->comboInput_Click();
            EXPECT_GT(responder_.prompts().size(), asked);
            EXPECT_EQ(doc()->comboInput()->currentText(), system);
        }
        ASSERT_TRUE(main_->mnuFileSave_Click());
        EXPECT_EQ(home_.read("data/sample.stk"), file);
        EXPECT_EQ(printedText(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SampleLogs, UnitSwitchTest,
    ::testing::Values(
        SwitchCase{1, ui::Answer::Yes, "ft/in", "m/cm", kB1Metric,
                   {"18.7452 meters", "64.77 meters", "4.4196 m ATD, 3.6576 m after 24 hours",
                    "20.32 cm O.D. hollow-stem auger", "63.503 kg, 76.2 cm drop", "Bottom of boring at 18.7452",
                    "Sheet 1 of 1"},
                   {"61.5", "212.5", " feet", " ft ", " lb"}},
        SwitchCase{1, ui::Answer::No, "ft/in", "m/cm", kB1Metric,
                   {"61.5 feet", "212.5 feet", "14.5 ft ATD", "8 in O.D.", "140 lb, 30 in drop", "Bottom of boring at 61.5",
                    "Sheet 1 of 3"},
                   {"18.7452", "64.77"}},
        SwitchCase{2, ui::Answer::Yes, "ft/in", "m/cm", kMW1Metric,
                   {"17.069 meters", "64.2518 meters", "4.633 m ATD, 3.9929 m measured on 3/27/2024", "26.035 cm O.D."},
                   {"56 feet", "210.8", " lb"},
                   true},
        SwitchCase{2, ui::Answer::No, "ft/in", "m/cm", kMW1Metric, {"56 feet", "210.8 feet", "15.2 ft ATD"}, {"17.069"}},
        SwitchCase{3, ui::Answer::Yes, "m/cm", "ft/in", kB2Imperial,
                   {"21.325 feet", "688.648 feet", "5.906 in solid-stem auger", "139.994 lb, 29.921 in drop",
                    "Bottom of boring at 21.325 feet"},
                   {"6.5 meters", "209.9", " kg"}},
        SwitchCase{3, ui::Answer::No, "m/cm", "ft/in", kB2Imperial,
                   {"6.5 meters", "209.9 meters", "15 cm solid-stem auger", "63.5 kg, 76 cm drop"}, {"21.325", "688.648"}}));

} // namespace
