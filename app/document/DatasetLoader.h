#pragma once
// Reading one log (a "Dataset" of a document file) into the active document window.
#include <QString>
#include <optional>

namespace stratik {

class DocumentFile;
class frmDocument;

// Fills doc, which the caller has emptied, from dataset index (0-based; below 0
// reads 0) of the parsed file, and has the main window list the file's logs
// from the same tree. An index past the last dataset reads nothing.
void loadxml(frmDocument& doc, const DocumentFile& file, int index);
// The same after reading file; false, with the reason in words in *error and
// nothing read, when it cannot be read as a Stratik document.
bool loadxml(frmDocument& doc, const QString& file, int index, QString* error = nullptr);

// Empties activeDocument and loads dataset index of the parsed file into it; the
// window's file stamp becomes the file's. The grids keep at least one data row.
void loadDataset(const DocumentFile& file, int index);

// Shows dataset index of the parsed file in activeDocument as loadDataset does,
// for a window that holds the log just written from it into that dataset: only
// the controls that show something else than the file holds are changed. The
// caller re-templates the window afterwards (updatetemplate), which fits its columns.
void refreshDataset(const DocumentFile& file, int index);

// Empties activeDocument and loads dataset index of file into it (the first when
// absent); the layer and sample grids keep at least one data row and the log name
// gets the focus when the window is visible. A file that cannot be read is
// reported in a message naming it and the reason, the window is unbound from it
// and keeps its log. True when the file was read.
bool loadDataset(const QString& file, std::optional<int> index = std::nullopt);

// Removes dataset index (0-based among the "Dataset" elements) from file, saves
// it and shows the file's first log in activeDocument, all from one reading of
// the file. False, with a message naming the file and the reason and the file
// unchanged, when there is no such dataset or the file cannot be written.
bool loadDatasetForDelete(const QString& file, int index);

// Forgets which unknown template names were reported in this run (tests).
void resetTemplateWarnings();

} // namespace stratik
