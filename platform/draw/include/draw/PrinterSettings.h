#pragma once
// The printer choice: installed printers plus "Print to PDF", so a user without a
// printer still prints to a file.
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

class QPrinter;

namespace draw {

inline constexpr const char* kPrintToPdf = "Print to PDF";

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

inline constexpr int kMonochrome = 1;
inline constexpr int kColour = 2;

inline constexpr int kSimplex = 1;
inline constexpr int kDuplexLongEdge = 2;
inline constexpr int kDuplexShortEdge = 3;

// Paper sizes by their usual printer-driver numbers.
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperTabloid = 3;
inline constexpr int kPaperLegal = 5;
inline constexpr int kPaperExecutive = 7;
inline constexpr int kPaperA3 = 8;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperA5 = 11;
// A paper without a number of its own (ISO B5, say): known by its size alone.
inline constexpr int kPaperUser = 256;

struct PrinterSettings {
    QString deviceName = QString::fromLatin1(kPrintToPdf);
    int copies = 1;                // kept for the caller, which prints once per copy
    int orientation = kPortrait;   // kPortrait or kLandscape
    int paperSize = kPaperLetter;  // one of the kPaper sizes
    QPageSize userPaper;           // the paper when paperSize is kPaperUser
    int colorMode = kColour;       // kMonochrome or kColour
    int duplex = kSimplex;         // kSimplex, kDuplexLongEdge or kDuplexShortEdge
    int paperBin = 6;              // the paper source, as QPrinter::PaperSource (6: automatic)
    int printQuality = 0;          // dots per inch asked of the printer; 0 for its default
    QString pdfFileName;           // the file written when deviceName is "Print to PDF"
};

// The installed printers' device names followed by "Print to PDF".
QStringList Printers();
// Settings for the system's default printer with its own default paper, or for
// "Print to PDF" on letter paper when there is none.
PrinterSettings defaultPrinterSettings();
// True when deviceName is "Print to PDF" or a printer the print service knows now.
bool printerInstalled(const QString& deviceName);
// Sets up printer (device or PDF file, paper, orientation, one copy) for settings.
void applyToPrinter(const PrinterSettings& settings, QPrinter& printer);
// The paper of settings turned as they say, with no margins: the page a PDF is written on.
QPageLayout pageLayoutOf(const PrinterSettings& settings);
// The settings a printer set-up dialog left in printer.
PrinterSettings settingsFromPrinter(const QPrinter& printer);
// Paper width and height in inches for a paper size and orientation (letter when unknown).
void paperInches(int paperSize, int orientation, double& width, double& height);
// The same for the paper of settings, a paper without a number by its own size.
void paperInches(const PrinterSettings& settings, int orientation, double& width, double& height);
// The paper's name as printers call it ("Letter", "A4"; letter when unknown).
QString paperName(int paperSize);
// The same for the paper of settings, a paper without a number as its printer names it.
QString paperName(const PrinterSettings& settings);

}  // namespace draw
