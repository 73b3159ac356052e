#pragma once
// The print job: prints a log through the current template on the printer (a CUPS
// printer or a PDF file) or into the document window's preview, page by page: the
// key page (page 0) first, then the log pages 1 to n. The window hands in its log
// (document/WindowLog.h), so nothing here reads or changes the window.
#include "print/PrintRequest.h"

#include <draw/PrinterSettings.h>
#include <ui/Dialogs.h>

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

class QV_PageView;

namespace draw {
class DrawingSurface;
class PrinterSurface;
}

namespace stratik {

struct LogReader;
struct PrintJobState;
struct TemplateState;

// The printer the print commands print on; the system's default printer (or "Print
// to PDF") at first. With "Print to PDF" and no pdfFileName, each job asks for its file.
draw::PrinterSettings& printerChoice();

// What the jobs of one print command share (the copies of a print, the logs of Print
// All): the missing pattern file is said once for them all; a Cancel, or a job the
// printer did not take, ends them all with one message. With "Print to PDF" every job
// of the run goes into one file: the one chosen for this run under Setup/Change, else
// asked for by the first job; it is written when the run ends (whole, or not at all
// when cancelled), so no file is replaced that was not chosen for the run.
class PrintRun {
public:
    PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;
    // Finishes the run as finish() does.
    ~PrintRun();

    // True once a job was cancelled or failed: the run's later jobs print nothing.
    bool stopped() const { return cancelled || failed; }
    // Shows request, or gives the answer a job of the run had for the same text (the
    // copies of a print ask once).
    ui::Answer ask(const ui::MessageRequest& request);
    // Writes the run's PDF file, or says why it could not. Once; later calls do nothing.
    void finish();

    bool patternFileSaid = false;
    bool noEndSaid = false;
    bool cancelled = false;
    bool failed = false;
    // The questions the run's jobs asked, with their answers.
    QHash<QString, ui::Answer> answers;
    // The columns said to be left off, by template and caption.
    QSet<QString> saidColumns;
    // The run's PDF file, opened by its first job.
    std::unique_ptr<draw::PrinterSurface> pdf;
};

// What a job prints from, as the document window hands it in: a copy of its log (null
// when there is no document window), its preview control and the values of the
// template it prints with (the job copies them; none: the start-up values). None is kept.
struct PrintSource {
    const LogReader* log = nullptr;
    QV_PageView* previewPage = nullptr;
    // Draws here instead, pages ended with NewPage and the job with EndDoc, as on the
    // printer or (preview) the preview page would be drawn: a recording of the job.
    draw::DrawingSurface* surface = nullptr;
    // The run the job is one of; none for a job on its own.
    PrintRun* run = nullptr;
    const TemplateState* templateState = nullptr;
};

// Prints source's log as request asks: on the printer, or (request.preview) into
// source's preview control.
// No template, no log, a template that does not load or covers no depth, or a PDF
// file dialog cancelled: a message (none for the cancel) and nothing drawn. A job that
// is not one of a run is a run of its own. The printer's queue shows the job by the
// log's name and file.
// Gives back the job as it ended (its set-up and its plans; as far as it got when it
// stopped early), for who wants to look at what was printed; none when no job started
// (another job is running, or the run was stopped).
std::shared_ptr<const PrintJobState> printLog(const PrintSource& source, const PrintRequest& request);

} // namespace stratik
