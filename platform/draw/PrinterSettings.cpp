#include "draw/PrinterSettings.h"

#include <QPrinterInfo>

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

void paperInches(int paperSize, int orientation, double& width, double& height) {
    switch (paperSize) {
    case kPaperLegal: width = 8.5, height = 14.0; break;
    case kPaperA4: width = 210.0 / 25.4, height = 297.0 / 25.4; break;
    default: width = 8.5, height = 11.0; break;
    }
    if (orientation == kLandscape) std::swap(width, height);
}

}  // namespace draw
