#include "draw/PrinterSettings.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <utility>

namespace draw {

QStringList Printers() {
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.removeAll(QString::fromLatin1(kPrintToPdf));
    names << QString::fromLatin1(kPrintToPdf);
    return names;
}

PrinterSettings defaultPrinterSettings() {
    PrinterSettings settings;
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) settings.deviceName = name;
    return settings;
}

namespace {

QPageSize::PageSizeId pageSizeId(int paperSize) {
    switch (paperSize) {
    case kPaperLegal: return QPageSize::Legal;
    case kPaperA4: return QPageSize::A4;
    default: return QPageSize::Letter;
    }
}

int paperSizeOf(QPageSize::PageSizeId id) {
    switch (id) {
    case QPageSize::Legal: return kPaperLegal;
    case QPageSize::A4: return kPaperA4;
    default: return kPaperLetter;
    }
}

}  // namespace

void applyToPrinter(const PrinterSettings& settings, QPrinter& printer) {
    if (settings.deviceName == QLatin1String(kPrintToPdf)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(settings.pdfFileName);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(settings.deviceName);
    }
    printer.setPageSize(QPageSize(pageSizeId(settings.paperSize)));
    printer.setPageOrientation(settings.orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(1);  // the print job runs once per copy
    printer.setColorMode(settings.colorMode == kMonochrome ? QPrinter::GrayScale : QPrinter::Color);
    printer.setDuplex(settings.duplex == kDuplexLongEdge    ? QPrinter::DuplexLongSide
                      : settings.duplex == kDuplexShortEdge ? QPrinter::DuplexShortSide
                                                            : QPrinter::DuplexNone);
    if (settings.paperBin >= 0 && settings.paperBin <= QPrinter::LastPaperSource)
        printer.setPaperSource(QPrinter::PaperSource(settings.paperBin));
}

PrinterSettings settingsFromPrinter(const QPrinter& printer) {
    PrinterSettings settings;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        settings.deviceName = QString::fromLatin1(kPrintToPdf);
        settings.pdfFileName = printer.outputFileName();
    } else {
        settings.deviceName = printer.printerName();
    }
    settings.copies = std::max(1, printer.copyCount());
    settings.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
    settings.paperSize = paperSizeOf(printer.pageLayout().pageSize().id());
    settings.colorMode = printer.colorMode() == QPrinter::GrayScale ? kMonochrome : kColour;
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: settings.duplex = kDuplexLongEdge; break;
    case QPrinter::DuplexShortSide: settings.duplex = kDuplexShortEdge; break;
    default: settings.duplex = kSimplex; break;
    }
    settings.paperBin = int(printer.paperSource());
    settings.printQuality = printer.resolution();
    return settings;
}

void paperInches(int paperSize, int orientation, double& width, double& height) {
    switch (paperSize) {
    case kPaperLegal: width = 8.5, height = 14.0; break;
    case kPaperA4: width = 210.0 / 25.4, height = 297.0 / 25.4; break;
    default: width = 8.5, height = 11.0; break;
    }
    if (orientation == kLandscape) std::swap(width, height);
}

}  // namespace draw
