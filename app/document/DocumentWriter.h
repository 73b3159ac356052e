#pragma once
// Writing a log into a document file (*.stk): one "Dataset" element under the
// root "Document", replacing the log's own dataset or appended as a new one.
#include <QString>
#include <optional>

namespace stratik {

class DocumentFile;
class frmDocument;

// Writes the log of activeDocument into file. index (0-based) names the dataset
// to replace; without one, or past the last dataset, the log is appended. On
// success the window's tag is the log's position + 1 and true is returned. On
// failure one message names the file and the reason, the file stays as it was
// (also when it is not a document file) and false is returned.
bool savexml(const QString& file, std::optional<int> index = std::nullopt);

// The same for a given window, without any message: the reason, in words, goes
// to *error. A read-only file is refused and left as it was.
bool writeDocument(frmDocument& doc, const QString& file, std::optional<int> index, QString* error = nullptr);
// The same into a file already read (or created): the log goes into that tree,
// which is then written; file keeps the written tree for reading back.
bool writeDocument(frmDocument& doc, DocumentFile& file, std::optional<int> index, QString* error = nullptr);

} // namespace stratik
