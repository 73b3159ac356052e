#pragma once
// The columns a log holds values for that its template leaves off: those values
// would not be printed, and the print says so.
#include <QStringList>

namespace stratik {

class XmlNode;
struct LogReader;

// The captions (placeholders replaced in log's units) of the template's columns that
// are switched off while log holds values for them and no enabled column of the same
// kind prints them, in the template's order, each once.
QStringList unprintedColumns(const XmlNode& root, const LogReader& log);

} // namespace stratik
