#include "print/TemplateValues.h"

#include "core/Strings.h"

namespace stratik {

double templateNumber(const XmlNode& node, const QString& name)
{
    return node ? leadingNumber(node.attr(name)) : 0;
}

QString templateText(const XmlNode& node, const QString& name) { return node ? node.attr(name) : QString(); }

XmlNode templateChild(const XmlNode& node, const QString& tag, const QString& childTag)
{
    const XmlNode parent = node ? node.childWithTag(tag) : XmlNode();
    return parent ? parent.childWithTag(childTag) : XmlNode();
}

bool isEnabled(const QString& text) { return text.trimmed().toLower() == QLatin1String("yes"); }

} // namespace stratik
