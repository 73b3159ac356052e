#pragma once
// A print job's surroundings without a main window: a temporary program folder with
// the shipped pattern file and templates, a stand-in main window naming the current template, one
// document window holding the log, and scripted dialog answers.
#include "core/ProgramState.h"
#include "core/XmlNode.h"
#include "document/WindowLog.h"
#include "document/frmDocument.h"
#include "render/PrintJobState.h"

#include <ui/ScriptedResponder.h>

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class TemplateLink : public stratik::MainWindowLink {
public:
    QString templateName;
    QStringList installed;   // every template written; a log naming one keeps the current
    QString currentTemplateName() const override { return templateName; }
    QString activeDocumentCaption() const override { return stratik::commandDocumentCaption(); }
    QStringList templateNodeTexts() const override { return installed; }
    void selectTemplateNode(int) override {}
    void fillrecords(const QString&) override {}
    int logNodeCount() const override { return 0; }
    void selectLogNode(int) override {}
    void showModifiedIcon(bool) override {}
    bool isMinimized() const override { return false; }
    bool saveActiveDocument() override { return true; }
    void applySelectedTemplate() override {}
};

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes templates/<name>.tpl: the shipped "Standard Boring Log" with these
    // replacements made (each pair: text, replacement; every one must occur), and
    // makes it the current template.
    void writeTemplate(const QString& name, const QList<std::pair<QString, QString>>& replacements = {},
                       const QString& shipped = QStringLiteral("Standard Boring Log"));
    // A template whose root holds body, read back from a file.
    stratik::XmlNode templateFrom(const QString& body);
    // Loads dataset index of a document file into the window.
    void loadLog(const QString& file, int index = 0);
    // A one-log document of total depth depth feet (header 16, no layers below 10 feet).
    QString writeLog(const QString& name, const QString& depth);
    QString file(const QString& name) const { return home_.path() + u'/' + name; }
    // Writes content to name in the program folder; returns its path.
    QString write(const QString& name, const QByteArray& content) const;
    // The shipped sample document with the replacements made (each must occur),
    // written as name; returns its path.
    QString sampleWith(const QString& name, const QList<std::pair<QString, QString>>& replacements) const;
    // The folder the test keeps its output in for a person to look at.
    static QString outputFolder();
    // Pages and page size of a PDF, by pdfinfo ("pages WxH").
    static QString pdfPages(const QString& pdf);
    // Prints to PDF file pdf.
    void printToPdf(const stratik::PrintRequest& request, const QString& pdf);
    // The job printed last (kept by the fixture's prints); an empty job before any.
    const stratik::PrintJobState& lastJob() const;

    QTemporaryDir home_;
    QByteArray oldHome_;
    TemplateLink link_;
    ui::ScriptedResponder responder_;
    std::unique_ptr<stratik::frmDocument> doc_;
    std::shared_ptr<const stratik::PrintJobState> lastJob_;
};

// Compares lines with the golden file fixtures/app/print/<name> (expectGolden).
void expectGoldenFile(const QString& name, const QStringList& lines);
