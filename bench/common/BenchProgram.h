#pragma once
// A program folder for benchmarks that run the program's own code without its main
// window: a temporary home and registry, the XML component registered, the shipped
// hatch.ini beside it, and every dialog answered rather than shown.
#include "core/ProgramState.h"

#include <ui/DialogResponder.h>

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace stratik {
class frmDocument;
}

namespace bench {

// The main window as the print and document code see it: template "Bench" selected,
// nothing listed.
class BenchLink : public stratik::MainWindowLink {
public:
    QString currentTemplateName() const override { return QStringLiteral("Bench"); }
    QString activeDocumentCaption() const override;
    QStringList templateNodeTexts() const override { return {QStringLiteral("Bench")}; }
    void selectTemplateNode(int) override {}
    void fillrecords(const QString&) override {}
    int logNodeCount() const override { return 0; }
    void selectLogNode(int) override {}
    void showModifiedIcon(bool) override {}
    bool isMinimized() const override { return false; }
    bool saveActiveDocument() override { return true; }
    void applySelectedTemplate() override {}
};

// Counts message boxes and answers them: Yes wherever Yes is offered (a long print
// runs, texts far from their depths print where each stands within a sheet of it).
class QuietResponder : public ui::DialogResponder {
public:
    int messages = 0;
    QStringList texts;  // each message's text, in order
    ui::Answer message(const ui::MessageRequest& request) override;
    QString input(const ui::InputRequest&) override { return {}; }
    ui::FileResult file(const ui::FileRequest&, bool) override { return {}; }
    bool printer(QPrinter&, const QString&) override { return false; }
    int dialog(QDialog&) override { return 0; }
    // Each step of long work goes on unless onProgress, when set, answers false (as
    // Cancel would).
    std::function<bool(const QString& text, int steps)> onProgress;
    bool progress(const QString&, const QString& text, int, int steps) override
    {
        return !onProgress || onProgress(text, steps);
    }
};

// The program state a benchmark runs the document and print code in: dialogs
// answered by quiet, the main window stood in for by link, a fresh program state and
// one document window, the active one. Undone when it goes.
class BenchSession {
public:
    BenchSession();
    ~BenchSession();
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;
    stratik::frmDocument& window() { return *window_; }

    QuietResponder quiet;

private:
    BenchLink link_;
    ui::DialogResponder* previous_ = nullptr;
    std::unique_ptr<stratik::frmDocument> window_;
};

// Makes home the program folder (with a "templates" folder and the shipped
// hatch.ini, which printing reads) and registers the XML component. False, with the
// reason on stderr, when the component cannot be registered.
bool setUpProgramHome(const QTemporaryDir& home);

} // namespace bench
