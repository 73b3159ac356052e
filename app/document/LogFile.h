#pragma once
// Whole-file work on document files (*.stk): the labels of their logs, merging
// two files, moving a log to another position.
#include <QString>
#include <QStringList>
#include <optional>

namespace stratik {

// The "Label" of every "Dataset" of file in order; empty when it does not load.
QStringList datasetLabels(const QString& file);

// The "Label" of every "Dataset" of file whose template is templateName, in order;
// empty when none is, or the file does not load.
QStringList labelsUsingTemplate(const QString& file, const QString& templateName);

// True when file loads as XML; otherwise false with the reason in *error.
bool isReadableDocument(const QString& file, QString* error = nullptr);

// Writes to target the logs of baseFile followed by those of otherFile, under
// baseFile's root (a new "Document" root when baseFile is empty). The two sources
// are not changed unless one of them is the target. False with the reason in *error.
bool mergeDocuments(const QString& baseFile, const QString& otherFile, const QString& target,
                    QString* error = nullptr);

// "merged file " + n + ".stk" for the first n from 1 whose file does not exist in folder.
QString proposeMergedName(const QString& folder);

// Moves the log at oldPosition (0-based among the "Dataset" elements) to newPosition;
// the logs between move one place towards oldPosition. False with the reason in
// *error (the file then stays as it was).
bool moveDataset(const QString& file, int oldPosition, int newPosition, QString* error = nullptr);

// Where the log at position p (0-based) stands after the log at deleted was
// removed; nothing when it was that log.
std::optional<int> positionAfterDelete(int p, int deleted);
// Where the log at position p stands after the log at oldPosition moved to
// newPosition (the logs between move one place towards oldPosition).
int positionAfterMove(int p, int oldPosition, int newPosition);

// The path with symbolic links and "." / ".." resolved, for a file that need not exist.
QString canonicalPath(const QString& path);

} // namespace stratik
