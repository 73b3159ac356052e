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

namespace {

struct Paper {
    int size;
    QPageSize::PageSizeId id;
    const char* name;
};

constexpr Paper kPapers[] = {
    {kPaperLetter, QPageSize::Letter, "Letter"},          {kPaperTabloid, QPageSize::Tabloid, "Tabloid"},
    {kPaperLegal, QPageSize::Legal, "Legal"},             {kPaperExecutive, QPageSize::Executive, "Executive"},
    {kPaperA3, QPageSize::A3, "A3"},                      {kPaperA4, QPageSize::A4, "A4"},
    {kPaperA5, QPageSize::A5, "A5"},
};

const Paper& paper(int paperSize) {
    for (const Paper& paper : kPapers)
        if (paper.size == paperSize) return paper;
    return kPapers[0];
}

QPageSize::PageSizeId pageSizeId(int paperSize) { return paper(paperSize).id; }

int paperSizeOf(QPageSize::PageSizeId id) {
    for (const Paper& paper : kPapers)
        if (paper.id == id) return paper.size;
    return kPaperLetter;
}

}  // namespace

PrinterSettings defaultPrinterSettings() {
    PrinterSettings settings;
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) return settings;
    settings.deviceName = name;
    // The job prints on the paper the printer is set up for, and the log scales to it.
    settings.paperSize = paperSizeOf(QPrinterInfo::printerInfo(name).defaultPageSize().id());
    return settings;
}

bool printerInstalled(const QString& deviceName) {
    return deviceName == QLatin1String(kPrintToPdf) || QPrinterInfo::availablePrinterNames().contains(deviceName);
}

void applyToPrinter(const PrinterSettings& settings, QPrinter& printer) {
    if (settings.deviceName == QLatin1String(kPrintToPdf)) {
        // In this order a PDF printer stays one without a file yet (the other way round
        // an empty name makes it the system's default printer).
        printer.setOutputFileName(settings.pdfFileName);
        printer.setOutputFormat(QPrinter::PdfFormat);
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
    // From the size as the standard defines it: A4 is 210 x 297 mm exactly, not 8.27 x 11.69 in.
    const QPageSize page(pageSizeId(paperSize));
    const QSizeF size = page.definitionSize();
    const double perInch = page.definitionUnits() == QPageSize::Millimeter ? 25.4
                           : page.definitionUnits() == QPageSize::Point    ? 72.0
                                                                           : 1.0;
    width = size.width() / perInch;
    height = size.height() / perInch;
    if (orientation == kLandscape) std::swap(width, height);
}

QString paperName(int paperSize) { return QString::fromLatin1(paper(paperSize).name); }

}  // namespace draw
