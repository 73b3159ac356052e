#pragma once
// The defaults file defaults.ini: the pick lists of the 18 header inputs and the
// three type lists of the header dialogs. The program keeps one copy of the lists;
// every document window offers it, and the file is rewritten whenever a list
// changes and when a window closes.
#include <QString>
#include <QStringList>
#include <array>

namespace stratik {

// The entry that ends every header pick list on screen; never stored.
inline const QString kAddEditList = QStringLiteral("Add/Edit List");

// Program-wide header pick lists, index 1 to 18 (without "Add/Edit List").
extern std::array<QStringList, 19> headerPickLists;
// True once the defaults file has been read in this run.
extern bool defaultsRead;
// True when the defaults file exists but could not be read in this run: the
// user's lists are in it, so it is kept as it is and not written until the next run.
extern bool defaultsKept;

// The type lists used when the file lacks their element.
QStringList builtInElevationTypes();  // "MSL", "MLLW", "MHW"
QStringList builtInHammerTypes();     // "rope & cathead", "downhole", "auto trip"
QStringList builtInBitTypes();        // "soil bit", "tricone bit", "rock bit"

// A list as stored: CR LF, then every entry followed by CR LF.
QString encodeList(const QStringList& entries);
// The entries of a stored header list, each trimmed of spaces and tabs (empty
// lines inside kept); an empty content gives no entries. LF alone also separates.
QStringList decodeHeaderList(const QString& content);
// The entries of a stored type list, untrimmed.
QStringList decodeTypeList(const QString& content);

// programFolder() + "/defaults.ini".
QString defaultsFilePath();

// Reads path into headerPickLists and the three type lists; a missing or short
// file gives empty header lists and the built-in type lists for what it lacks.
// Returns false, with the reason in words in *reason, when the file exists but
// cannot be read as a defaults file (not XML, or another root element); that
// sets defaultsKept, any other reading clears it.
bool readDefaultsFile(const QString& path, QString* reason = nullptr);

// Writes headerPickLists (each "ComboList" with ID = ids[i]) and the type lists
// to path, atomically. False with the reason in *error.
bool writeDefaultsFile(const QString& path, const std::array<QString, 19>& ids, QString* error = nullptr);

} // namespace stratik
