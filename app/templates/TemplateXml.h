#pragma once
// Small helpers over a template's tree shared by the editor's loading and saving.
#include "core/XmlNode.h"
#include "print/KeyBlock.h"

#include <QString>
#include <vector>

namespace stratik {

// The children of parent with tag, in order.
std::vector<XmlNode> childrenWithTag(const XmlNode& parent, const QString& tag);

// "" when root holds every element the editor reads (forSave: and writes);
// otherwise a message naming the first missing element and file.
QString missingTemplateElement(const XmlNode& root, const QString& file, bool forSave);

// Replaces the attribute: removes every attribute of that name, then adds it last.
bool replaceAttribute(XmlNode& node, const QString& name, const QString& value);
// The same, an empty value written as " " (the attributes of columns, lines and
// sampler items are never empty).
bool replaceNonEmpty(XmlNode& node, const QString& name, const QString& value);

} // namespace stratik
