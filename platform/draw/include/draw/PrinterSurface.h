#pragma once
// The printer at 600 dpi, origin at the paper's corner: a CUPS printer, or a PDF file
// for "Print to PDF" (written through the program's writer and made the file's at
// EndDoc, so a failed or killed job leaves an older file whole and no partial
// file behind). Starts in twips.
#include "draw/DrawingSurface.h"
#include "draw/PrinterSettings.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <memory>

namespace platform::file {
class ReplacingFile;
}

namespace draw {

class PrinterSurface : public DrawingSurface {
public:
    static constexpr double kDpi = 600.0;

    // jobName is what the printer's queue shows for the job. A printer the print
    // service does not know (any more) is not replaced by another: the surface draws
    // nothing and errorText() says so.
    explicit PrinterSurface(const PrinterSettings& settings, const QString& jobName = QStringLiteral("Stratik"));
    ~PrinterSurface() override;

    const PrinterSettings& settings() const { return settings_; }
    int Orientation() const { return settings_.orientation; }
    int Copies() const { return settings_.copies; }
    QString DeviceName() const { return settings_.deviceName; }
    // Ends the page; a NewPage right before EndDoc adds no blank page.
    void NewPage() override;
    // Sends the job (for a PDF: renames the finished file over the target; when
    // the PDF could not be written whole the target stays as it was, the partial
    // file goes and errorText() names the file and the reason). A job the print
    // service refused (a queue that rejects jobs, a service that stopped) is named
    // in errorText() with the service's reason.
    void EndDoc() override;
    // Gives the job up: nothing more is drawn or sent, and a PDF file is neither
    // written nor replaced (an older file stays as it was).
    void Abort();
    // Empty while all went well, else what failed.
    QString errorText() const { return error_; }

protected:
    QPainter* painter() override;

private:
    bool start();

    PrinterSettings settings_;
    // A printer of the print service, or a PDF in shades of grey (the PDF writer has no
    // such mode); a PDF in colour is written without asking the print service anything.
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPdfWriter> pdfWriter_;
    QPagedPaintDevice* device_ = nullptr;  // the one of the two drawn on
    QPainter painter_;
    std::unique_ptr<platform::file::ReplacingFile> pdf_;  // the PDF while it is written
    QString partFile_;                                      // the name the PDF engine writes to
    bool pendingPage_ = false;
    bool failed_ = false;
    QString error_;
};

}  // namespace draw
