#pragma once
// The sanity check of a template's numbers before anything prints: a position, size,
// range, density, count or font size that is not a finite number in a sane range would
// have the job draw for ever or nothing sensible, so the job refuses the template.
#include "core/XmlNode.h"

#include <QByteArray>
#include <QString>

namespace stratik {

class XmlNode;

// "" when every number that printing reads from the template rooted at root is a
// number (the whole text, blanks aside; a blank text reads as 0) in its range, and
// every enabled log column ends on the sheet; otherwise one message naming
// the file (path), the element, the attribute (or element content) and the value of
// the first that is not, with the range it must lie in.
QString templateNumbersProblem(const XmlNode& root, const QString& path);

// The check above for one value: "" when value may stand in the attribute (or the
// content of the value element) named item; otherwise what is wrong, as the end of a
// sentence ("is \"-3\", which is not a size in inches from 0 to 100"). Items
// printing does not read as numbers take anything.
QString templateValueProblem(const QString& item, const QString& value);

// The width of the sheet a template is laid out for, inches (Letter): every enabled
// column ends on it. One beyond prints off the sheet, and so do those after it.
inline constexpr double kSheetWidth = 8.5;
// "" when a column from left (inches, from the log's left edge, which stands
// xOffset from the sheet's) of width ends on the sheet; otherwise what is wrong,
// as the end of a sentence.
QString columnEndProblem(double xOffset, double left, double width);

// A template file read once, as everything that uses a whole template reads it.
struct TemplateFile {
    // Why the file cannot be used as a template, as a sentence naming the file: it is
    // no regular file or cannot be read, it is cut short, or the validating parser
    // refuses it; "" when it is whole.
    QString problem;
    // The tree, parsed from the same bytes when there is no problem: null when the
    // XML component is not available; not loaded (its errorText says why) when the
    // component's parser refuses it.
    XmlNode root;
    bool loaded = false;
};
// Reads path's bytes once (a file whose save was cut short has its old content put
// back first) and checks and parses them.
TemplateFile readTemplateFile(const QString& path);

// A template file as the last read through it found it: its path, its bytes and what
// they were read as.
struct KeptTemplateRead {
    QString path;
    QByteArray bytes;
    TemplateFile file;
};
// As readTemplateFile, but when path's bytes are those kept for it, what was read from
// them is given again without checking and parsing them anew (most of the cost of a
// read); otherwise kept takes this read, and *readAnew (when given) is set. The bytes
// are read every time, so a changed file is always read anew. The kept tree is shared:
// callers must not change it.
TemplateFile readTemplateFile(const QString& path, KeptTemplateRead& kept, bool* readAnew = nullptr);

} // namespace stratik
