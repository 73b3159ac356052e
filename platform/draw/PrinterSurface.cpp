#include "draw/PrinterSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CupsLibrary.h"

#include <file/ReplaceFile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace draw {
namespace {

double pageWidth(const PrinterSettings& s) {
    double w, h;
    paperInches(s, s.orientation, w, h);
    return w;
}

double pageHeight(const PrinterSettings& s) {
    double w, h;
    paperInches(s, s.orientation, w, h);
    return h;
}

// Why the print service cannot be reached; empty when it answers.
QString unreachableService() {
    std::string why;
    const CupsLibrary* cups = cupsLibrary(&why);
    if (!cups) return QStringLiteral("its library cannot be loaded: ") + QString::fromLocal8Bit(why.c_str());
    http_t* http = cups->connect(cups->server(), cups->port(), nullptr, AF_UNSPEC, cups->encryption(), 1, 5000, nullptr);
    if (http) {
        cups->close(http);
        return {};
    }
    return QString::fromLocal8Bit(cups->server()) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Why a printer the service does not know got nothing: the service is gone, or the
// printer was removed before the job (or while it was printed).
QString unknownPrinterText(const QString& name, bool duringTheJob = false) {
    if (const QString why = unreachableService(); !why.isEmpty())
        return QStringLiteral("The print service cannot be reached (%1), so nothing was sent to \"%2\".").arg(why, name);
    return (duringTheJob ? QStringLiteral("The printer \"%1\" was removed while the job was printed, so it did not "
                                          "get the job.")
                         : QStringLiteral("The printer \"%1\" is no longer installed, so nothing was sent to it."))
               .arg(name) +
           QStringLiteral(" Choose another printer with Setup/Change under Printing Options.");
}

// A finished PDF ends with "%%EOF" (and maybe a line end).
bool endsWithPdfTrailer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 5) return false;
    file.seek(std::max<qint64>(0, file.size() - 16));
    return file.readAll().trimmed().endsWith("%%EOF");
}

}  // namespace

PrinterSurface::PrinterSurface(const PrinterSettings& settings, const QString& jobName)
    : DrawingSurface(kDpi, pageWidth(settings), pageHeight(settings), kTwips), settings_(settings) {
    const bool toPdf = settings.deviceName == QLatin1String(kPrintToPdf);
    // A printer asks the print service for its default printer as it is made: a PDF
    // in colour needs nothing of it, and a slow service would hold up every job.
    if (!toPdf || settings.colorMode == kMonochrome) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        applyToPrinter(settings, *printer_);
        printer_->setResolution(int(kDpi));
        printer_->setFullPage(true);
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0));
        printer_->setDocName(jobName);
        device_ = printer_.get();
    }
    if (!toPdf) {
        // Qt quietly keeps another printer for a name it does not know.
        if (printer_->outputFormat() != QPrinter::NativeFormat || printer_->printerName() != settings.deviceName) {
            failed_ = true;
            error_ = unknownPrinterText(settings.deviceName);
        }
    } else {
        auto pdf = std::make_unique<platform::file::ReplacingFile>();
        platform::file::Failure why;
        platform::file::Options options;
        options.inPlace = true;  // the user's own file, kept what it is
        if (settings.pdfFileName.isEmpty()) {
            failed_ = true;
            error_ = QStringLiteral("No PDF file name was given.");
        } else if (!pdf->open(QFile::encodeName(settings.pdfFileName).toStdString(), &why, options)) {
            failed_ = true;
            error_ = QStringLiteral("Could not write \"%1\": %2.")
                         .arg(settings.pdfFileName, QString::fromLocal8Bit(why.text.c_str()));
        } else {
            // The engine writes the writer's file, unnamed where the file system allows:
            // a killed job leaves nothing behind.
            pdf_ = std::move(pdf);
            partFile_ = QFile::decodeName(pdf_->nameForOtherWriter().c_str());
            if (printer_) {
                printer_->setOutputFileName(partFile_);
            } else {
                pdfWriter_ = std::make_unique<QPdfWriter>(partFile_);
                pdfWriter_->setPageLayout(pageLayoutOf(settings));
                pdfWriter_->setResolution(int(kDpi));
                pdfWriter_->setTitle(jobName);
                device_ = pdfWriter_.get();
            }
        }
    }
}

PrinterSurface::~PrinterSurface() {
    if (painter_.isActive()) EndDoc();
}

bool PrinterSurface::start() {
    if (painter_.isActive()) return true;
    if (failed_ || !device_) return false;
    if (!painter_.begin(device_)) {
        failed_ = true;
        error_ = QStringLiteral("Could not start printing on \"%1\".").arg(settings_.deviceName);
        if (pdf_) error_ += QStringLiteral(" Is \"%1\" writable?").arg(settings_.pdfFileName);
        return false;
    }
    // A device that refused 600 dpi still gets the page at its true size.
    const double actual = printer_ ? printer_->resolution() : pdfWriter_->resolution();
    if (actual > 0 && actual != kDpi) painter_.scale(actual / kDpi, actual / kDpi);
    return true;
}

QPainter* PrinterSurface::painter() {
    if (!start()) return nullptr;
    if (pendingPage_) {
        device_->newPage();
        pendingPage_ = false;
    }
    return &painter_;
}

void PrinterSurface::NewPage() {
    DrawingSurface::NewPage();
    if (!start()) return;
    if (pendingPage_) device_->newPage();  // two in a row: the first page stays blank
    pendingPage_ = true;
}

void PrinterSurface::EndDoc() {
    DrawingSurface::EndDoc();
    pendingPage_ = false;
    if (!painter_.isActive()) return;
    const bool ended = painter_.end();
    if (!pdf_) {
        // The printer engine does not say whether the service took the job; libcups
        // keeps the answer to its last request, the job's.
        // (Qt's print support has loaded the library by now: it is the one that answered.)
        const CupsLibrary* cups = cupsLibrary();
        const bool refused = cups && cups->lastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
        const QString reason = cups ? QString::fromUtf8(cups->lastErrorString()) : QString();  // before another request replaces it
        if (!ended)
            error_ = QStringLiteral("The print job could not be finished on \"%1\".").arg(settings_.deviceName);
        else if (refused)
            // The service answers a queue deleted meanwhile with a file that is not there.
            error_ = printerInstalled(settings_.deviceName)
                         ? QStringLiteral("The printer \"%1\" did not take the job: %2").arg(settings_.deviceName, reason)
                         : unknownPrinterText(settings_.deviceName, true);
        failed_ = failed_ || !error_.isEmpty();
        return;
    }
    // The PDF engine does not report a write that failed (a full disk): a file
    // without its trailer was not written whole, and the writer learns why.
    QString problem;
    if (!ended) {
        problem = QStringLiteral("the PDF could not be finished");
    } else if (!endsWithPdfTrailer(partFile_)) {
        const int reason = pdf_->whyWritingStops();
        problem = reason ? QString::fromLocal8Bit(std::strerror(reason)) : QStringLiteral("the PDF was not written whole");
    }
    platform::file::Failure why;
    if (problem.isEmpty() && !pdf_->commit(&why))
        problem = QString::fromLocal8Bit(why.text.c_str());
    pdf_.reset();  // an uncommitted PDF goes; an older file stays as it was
    if (problem.isEmpty()) return;
    failed_ = true;
    error_ = QStringLiteral("Could not write \"%1\": %2.").arg(settings_.pdfFileName, problem);
}

void PrinterSurface::Abort() {
    pendingPage_ = false;
    failed_ = true;  // painter() draws nothing from here on
    if (painter_.isActive()) {
        if (!pdf_) printer_->abort();
        painter_.end();
    }
    pdf_.reset();
}

}  // namespace draw
