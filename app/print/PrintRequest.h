#pragma once
// What a print command asks the print job for: which pages, fitted or not, on the
// printer or into the preview, of the log or of a blank form. The print options
// dialog answers with one; the job reads it and keeps nothing of it. Beside it, what
// the user chose there that outlives one command: the print options.
#include <QString>

#include <optional>

namespace stratik {

// The pages a job prints: the key page (the legends, page 0), the log pages (1 to n),
// both, or none (a job that only checks its template and log, then prints nothing).
enum class PrintPages { None, Key, Log, KeyAndLog };

struct PrintRequest {
    PrintPages pages = PrintPages::Log;
    // The log pages fitted to one sheet (asked about where the text would be too small).
    bool fitToOneSheet = false;
    // Into the document window's preview instead of onto the printer.
    bool preview = false;
    // A blank log form down to this depth (output depth units), in place of the log.
    std::optional<double> blankLogDepth = std::nullopt;

    bool keyPage() const { return pages == PrintPages::Key || pages == PrintPages::KeyAndLog; }
    bool logPages() const { return pages == PrintPages::Log || pages == PrintPages::KeyAndLog; }
};

// What the user chose in the print options besides the pages, kept from one print
// command to the next: the copies of a print, and the key page's title and figure
// number. Loading a template into the editor sets the title as well.
struct PrintOptions {
    int copies = 1;
    QString keyTitle;
    QString keyFigure;
};

// The options chosen last: the next print command starts from them, and a job takes
// the key page's title and figure from them when it is set up.
PrintOptions& printOptions();

} // namespace stratik
