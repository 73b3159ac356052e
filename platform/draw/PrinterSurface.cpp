#include "draw/PrinterSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace draw {
namespace {

double pageWidth(const PrinterSettings& s) {
    double w, h;
    paperInches(s.paperSize, s.orientation, w, h);
    return w;
}

double pageHeight(const PrinterSettings& s) {
    double w, h;
    paperInches(s.paperSize, s.orientation, w, h);
    return h;
}

}  // namespace

PrinterSurface::PrinterSurface(const PrinterSettings& settings)
    : DrawingSurface(kDpi, pageWidth(settings), pageHeight(settings), kTwips),
      settings_(settings),
      printer_(QPrinter::HighResolution) {
    applyToPrinter(settings, printer_);
    printer_.setResolution(int(kDpi));
    printer_.setFullPage(true);
    printer_.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer_.setDocName(QStringLiteral("Stratik"));
    if (settings.deviceName == QLatin1String(kPrintToPdf)) {
        if (settings.pdfFileName.isEmpty()) {
            failed_ = true;
            error_ = QStringLiteral("No PDF file name was given.");
        } else {
            partFile_ = settings.pdfFileName + QStringLiteral(".part");
            printer_.setOutputFileName(partFile_);
        }
    }
}

PrinterSurface::~PrinterSurface() {
    if (painter_.isActive()) EndDoc();
}

bool PrinterSurface::start() {
    if (painter_.isActive()) return true;
    if (failed_) return false;
    if (!painter_.begin(&printer_)) {
        failed_ = true;
        error_ = QStringLiteral("Could not start printing on \"%1\".").arg(settings_.deviceName);
        if (!partFile_.isEmpty()) error_ += QStringLiteral(" Is \"%1\" writable?").arg(settings_.pdfFileName);
        return false;
    }
    // A device that refused 600 dpi still gets the page at its true size.
    const double actual = printer_.resolution();
    if (actual > 0 && actual != kDpi) painter_.scale(actual / kDpi, actual / kDpi);
    return true;
}

QPainter* PrinterSurface::painter() {
    if (!start()) return nullptr;
    if (pendingPage_) {
        printer_.newPage();
        pendingPage_ = false;
    }
    return &painter_;
}

void PrinterSurface::NewPage() {
    DrawingSurface::NewPage();
    if (!start()) return;
    if (pendingPage_) printer_.newPage();  // two in a row: the first page stays blank
    pendingPage_ = true;
}

void PrinterSurface::EndDoc() {
    DrawingSurface::EndDoc();
    pendingPage_ = false;
    if (!painter_.isActive()) return;
    painter_.end();
    if (partFile_.isEmpty()) return;
    // rename() replaces the target in one step, so readers never see half a file.
    if (std::rename(QFile::encodeName(partFile_).constData(), QFile::encodeName(settings_.pdfFileName).constData()) != 0) {
        error_ = QStringLiteral("Could not write \"%1\".").arg(settings_.pdfFileName);
        QFile::remove(partFile_);
    }
}

void PrinterSurface::Abort() {
    pendingPage_ = false;
    failed_ = true;  // painter() draws nothing from here on
    if (painter_.isActive()) {
        if (partFile_.isEmpty()) printer_.abort();
        painter_.end();
    }
    if (!partFile_.isEmpty()) QFile::remove(partFile_);
}

}  // namespace draw
