#pragma once
// The sanity check of a template's numbers before anything prints: a position, size,
// range, density, count or font size that is not a finite number in a sane range would
// have the job draw for ever or nothing sensible, so the job refuses the template.
#include <QString>

namespace stratik {

class XmlNode;

// "" when every number that printing reads from the template rooted at root is a
// finite number in its range; otherwise one message naming the file (path), the
// element, the attribute (or element content) and the value of the first that is not,
// with the range it must lie in.
QString templateNumbersProblem(const XmlNode& root, const QString& path);

} // namespace stratik
