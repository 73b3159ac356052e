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

// Gives settings the paper page: by its number when it has one of those listed, else
// by its size (a printer's ISO B5 printed on as Letter would lose the log's edges).
// An invalid page (a printer that names none) leaves letter.
void setPaper(PrinterSettings& settings, const QPageSize& page) {
    settings.paperSize = kPaperLetter;
    settings.userPaper = QPageSize();
    for (const Paper& paper : kPapers)
        if (paper.id == page.id()) {
            settings.paperSize = paper.size;
            return;
        }
    if (page.isValid() && !page.definitionSize().isEmpty()) {
        settings.paperSize = kPaperUser;
        settings.userPaper = page;
    }
}

QPageSize pageOf(const PrinterSettings& settings) {
    if (settings.paperSize == kPaperUser && settings.userPaper.isValid()) return settings.userPaper;
    return QPageSize(pageSizeId(settings.paperSize));
}

}  // namespace

PrinterSettings defaultPrinterSettings() {
    PrinterSettings settings;
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) return settings;
    settings.deviceName = name;
    // The job prints on the paper the printer is set up for, and the log scales to it.
    setPaper(settings, QPrinterInfo::printerInfo(name).defaultPageSize());
    return settings;
}

QPageLayout pageLayoutOf(const PrinterSettings& settings) {
    return QPageLayout(pageOf(settings),
                       settings.orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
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
    printer.setPageSize(pageOf(settings));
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
    setPaper(settings, printer.pageLayout().pageSize());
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
    PrinterSettings settings;
    settings.paperSize = paperSize;
    paperInches(settings, orientation, width, height);
}

void paperInches(const PrinterSettings& settings, int orientation, double& width, double& height) {
    // From the size as the standard defines it: A4 is 210 x 297 mm exactly, not 8.27 x 11.69 in.
    const QPageSize page = pageOf(settings);
    const QSizeF size = page.definitionSize();
    const double perInch = page.definitionUnits() == QPageSize::Millimeter ? 25.4
                           : page.definitionUnits() == QPageSize::Point    ? 72.0
                                                                           : 1.0;
    width = size.width() / perInch;
    height = size.height() / perInch;
    if (orientation == kLandscape) std::swap(width, height);
}

QString paperName(int paperSize) { return QString::fromLatin1(paper(paperSize).name); }

QString paperName(const PrinterSettings& settings) {
    if (settings.paperSize == kPaperUser && settings.userPaper.isValid()) return settings.userPaper.name();
    return paperName(settings.paperSize);
}

}  // namespace draw
