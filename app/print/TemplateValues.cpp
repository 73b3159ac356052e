/*
 * Lenient readers for template values: a number is taken by leadingNumber from the attribute's
 * text, and yes/no flags are compared without regard to case or outer blanks.
 */
#include "print/TemplateValues.h"

#include "core/Strings.h"

namespace stratik {

double templateNumber(const XmlNode& node, const QString& name)
{
    return leadingNumber(node.attr(name));
}

QString templateText(const XmlNode& node, const QString& name) { return node.attr(name); }

XmlNode templateChild(const XmlNode& node, const QString& tag, const QString& childTag)
{
    return node.childWithTag(tag).childWithTag(childTag);
}

bool isEnabled(const QString& text) { return text.trimmed().toLower() == QLatin1String("yes"); }

} // namespace stratik
