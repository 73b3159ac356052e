/*
 * Gives print tests a program home of their own, with templates and logs written as files, and
 * prints to PDF through the program's own job code. A test usually writes a template, writes and
 * loads a log, calls printToPdf() and then inspects the PDF or lastJob(). The program finds its
 * document, main window and printer through globals, which SetUp points at the fixture's objects
 * and TearDown clears. Only one such fixture can therefore be active in a process at a time.
 */
#include "PrintFixture.h"
#include "core/TemplateState.h"
#include "../render/RenderTest.h"

#include "core/ProgramFolder.h"
#include "document/DatasetLoader.h"
#include "print/PrintJob.h"
#include "render/HatchPattern.h"
#include "render/PrintValues.h"
#include "print/MaterialLegend.h"
#include "print/SamplerLegend.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

void PrintFixture::SetUp()
{
    // A null value here means the variable was not set, which TearDown tells apart from set but
    // empty.
    oldHome_ = qgetenv("STRATIK_HOME");
    qputenv("STRATIK_HOME", home_.path().toUtf8());
    // Must follow the change of variable, or a folder remembered from an earlier test would still
    // be used. TearDown keeps the same order.
    stratik::forgetProgramFolder();
    QDir(home_.path()).mkpath("templates");
    // Printing as installed: with the shipped pattern file beside the program.
    QFile::copy(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/hatch.ini"), home_.path() + "/hatch.ini");
    stratik::hatchFile.clear();
    stratik::resetProgramState();
    stratik::resetPrintValues();
    stratik::mainForm = &link_;
    doc_ = std::make_unique<stratik::frmDocument>();
    doc_->setCaption("Document 1");
    stratik::activeDocument = stratik::documentForm = doc_.get();
    stratik::printerChoice() = draw::PrinterSettings();
}

void PrintFixture::TearDown()
{
    doc_.reset();
    // These globals do not own the document that doc_ has just freed, so they must not outlive it.
    stratik::activeDocument = stratik::documentForm = nullptr;
    stratik::mainForm = nullptr;
    stratik::resetProgramState();
    stratik::printerChoice() = draw::PrinterSettings();
    if (oldHome_.isNull())
        qunsetenv("STRATIK_HOME");
    else
        qputenv("STRATIK_HOME", oldHome_);
    stratik::forgetProgramFolder();
}

void PrintFixture::writeTemplate(const QString& name, const QList<std::pair<QString, QString>>& replacements,
                                 const QString& shipped)
{
    QFile in(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/templates/") + shipped + ".tpl");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    for (const auto& [from, to] : replacements) {
        // A replacement that matches nothing would leave the test running on the unchanged
        // template. Pairs apply in order, each to all occurrences, so an earlier one can alter
        // what a later one finds.
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(from, to);
    }
    const QString path = write("templates/" + name + ".tpl", text.toUtf8());
    link_.templateName = name;
    link_.installed << name;
    // As when the template becomes current in the main window.
    stratik::buildSamplerLegend(path, stratik::activeHeaderCaptions(), stratik::currentTemplate());
    stratik::buildMaterialLegend(path, stratik::currentTemplate());
}

// Wraps the body in a root element and loads it from disk. Each call overwrites t.tpl, and the
// template does not become the current one.
stratik::XmlNode PrintFixture::templateFrom(const QString& body)
{
    const QString path = write("t.tpl", ("<StratikTemplate Version=\"2.9\">" + body + "</StratikTemplate>").toUtf8());
    stratik::XmlNode root = stratik::XmlNode::create();
    EXPECT_TRUE(root.loadFile(path));
    return root;
}

QString PrintFixture::sampleWith(const QString& name, const QList<std::pair<QString, QString>>& replacements) const
{
    QFile in(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk"));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    for (const auto& [from, to] : replacements) {
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(from, to);
    }
    return write(name, text.toUtf8());
}

// Replaces a file of the same name, as the picture tests do with pictures.stk. The file is closed
// on return, so the caller can read it at once.
QString PrintFixture::write(const QString& name, const QByteArray& content) const
{
    QFile out(file(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << name.toStdString();
    out.write(content);
    return out.fileName();
}

void PrintFixture::loadLog(const QString& path, int index)
{
    // Empties the document first, so that a second load in one test does not add to the first.
    doc_->cleardata();
    QString error;
    ASSERT_TRUE(stratik::loadxml(*doc_, path, index, &error)) << error.toStdString();
    doc_->setCaption(path);
}

// The depth fills header value 16. The second layer starts at 10, so a greater depth keeps both
// inside the log. The picture tests insert their rows after the closing Soil_Layers tag, which
// must stay.
QString PrintFixture::writeLog(const QString& name, const QString& depth)
{
    return write(name, QStringLiteral(
                  "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"B-7\">"
                  "<Units Input=\"ft/in\" Output=\"ft/in\"></Units><Figure Number=\"A-7\" Date=\"\"></Figure>"
                  "<Header><Data Index=\"1\" Value=\"Main Street\"></Data><Data Index=\"4\" Value=\"B-7\"></Data>"
                  "<Data Index=\"16\" Value=\"%1\"></Data><Data Index=\"17\" Value=\"100\"></Data></Header>"
                  "<HeaderChecks><Sampler Auto=\"0\"></Sampler><Depth Auto=\"0\"></Depth></HeaderChecks>"
                  "<Soil_Layers><Data Top=\"0\" Soil_Type=\"SM\" Description=\"Silty sand\"></Data>"
                  "<Data Top=\"10\" Soil_Type=\"CL\" Description=\"Lean clay\"></Data></Soil_Layers>"
                  "</Dataset></Document>")
                  .arg(depth)
                  .toUtf8());
}

QString PrintFixture::outputFolder()
{
    // Beside the test programs, as the other tests keep their pictures.
    QDir().mkpath("print");
    return QDir::current().absoluteFilePath("print");
}

// Returns page count and size as one string: "Pages: 2" and "Page size: 612 x 792 pts" give "2 612
// x 792".
QString PrintFixture::pdfPages(const QString& pdf)
{
    QProcess info;
    info.start("pdfinfo", {pdf});
    if (!info.waitForFinished(60000))
        return "pdfinfo did not finish";
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const QString pages = QRegularExpression("Pages:\\s+(\\d+)").match(out).captured(1);
    const QString size = QRegularExpression("Page size:\\s+([0-9.]+ x [0-9.]+)").match(out).captured(1);
    return pages + " " + size;
}

void PrintFixture::printToPdf(const stratik::PrintRequest& request, const QString& pdf)
{
    // Sets the printer and file alone, so paper or orientation a test chose beforehand still
    // applies.
    stratik::printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
    stratik::printerChoice().pdfFileName = pdf;
    lastJob_ = stratik::printLogs(request);
}

const stratik::PrintJobState& PrintFixture::lastJob() const
{
    // Stands in when there is no job; static, so the returned reference stays valid.
    static const stratik::PrintJobState kNone;
    return lastJob_ ? *lastJob_ : kNone;
}

void expectGoldenFile(const QString& name, const QStringList& lines)
{
    expectGolden(name, lines, QStringLiteral("app/print"));
}
