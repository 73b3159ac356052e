#pragma once
// What a print command asks the print job for: which pages, fitted or not, on the
// printer or into the preview, of the log or of a blank form. The print options
// dialog answers with one; the job reads it and keeps nothing of it.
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
    std::optional<double> blankLogDepth;

    bool keyPage() const { return pages == PrintPages::Key || pages == PrintPages::KeyAndLog; }
    bool logPages() const { return pages == PrintPages::Log || pages == PrintPages::KeyAndLog; }
};

} // namespace stratik
