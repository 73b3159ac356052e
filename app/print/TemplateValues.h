#pragma once
// Reading template values as printing does: numbers are the leading number of the
// trimmed attribute text (0 when missing or not a number); a missing element reads
// as empty.
#include "core/XmlNode.h"

#include <QString>

namespace stratik {

// The leading number of node's trimmed attribute name; 0 for a missing node or attribute.
double templateNumber(const XmlNode& node, const QString& name);

// The attribute text; "" for a missing node.
QString templateText(const XmlNode& node, const QString& name);

// child of node's child: root/Global/Page and the like; null when either is missing.
XmlNode templateChild(const XmlNode& node, const QString& tag, const QString& childTag);

// True when text, trimmed and in lower case, is "yes" (a column's or a line's "Enabled").
bool isEnabled(const QString& text);

} // namespace stratik
