#pragma once
// Writing a log into a document file (*.stk): one "Dataset" element under the
// root "Document", replacing the log's own dataset or appended as a new one.
#include <QString>
#include <optional>

namespace stratik {

class frmDocument;

// Writes the log of activeDocument into file. index (0-based) names the dataset
// to replace; without one, or past the last dataset, the log is appended. On
// success the window's tag is the log's position + 1 and true is returned. On
// failure one message names the file and the reason, the file stays as it was
// (also when it is not a document file) and false is returned.
bool savexml(const QString& file, std::optional<int> index = std::nullopt);

// The same for a given window, without any message: the reason goes to *error.
bool writeDocument(frmDocument& doc, const QString& file, std::optional<int> index, QString* error = nullptr);

} // namespace stratik
