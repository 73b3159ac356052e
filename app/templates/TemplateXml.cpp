/*
 * Collects children by tag, checks that the elements the editor depends on are present, and
 * rewrites attributes. The two replace functions change the node they are given and report success
 * through their result.
 */
#include "templates/TemplateXml.h"

#include <QStringList>

namespace stratik {

std::vector<XmlNode> childrenWithTag(const XmlNode& parent, const QString& tag)
{
    std::vector<XmlNode> children;
    const int n = parent.countWithTag(tag);
    for (int k = 0; k < n; ++k)
        if (XmlNode child = parent.nthChildWithTag(tag, k))
            children.push_back(std::move(child));
    return children;
}

QString missingTemplateElement(const XmlNode& root, const QString& file, bool forSave)
{
    const XmlNode global = root.childWithTag(QStringLiteral("Global"));
    QStringList missing;
    if (!global)
        missing << QStringLiteral("Global");
    // The children are looked for only when Global exists, so a missing Global is not followed by
    // five more entries.
    for (const char* tag : {"Page", "Logo", "Footer", "Figure", "SheetNumber"})
        if (global && !global.childWithTag(QString::fromLatin1(tag)))
            missing << QStringLiteral("Global/") + QString::fromLatin1(tag);
    for (const char* tag : {"Print", "Key", "FirstPage", "RemainingPages"}) {
        // FirstPage and RemainingPages count as missing only for a save; Print and Key are needed
        // either way.
        const bool needed = forSave || (qstrcmp(tag, "Print") == 0 || qstrcmp(tag, "Key") == 0);
        if (needed && !root.childWithTag(QString::fromLatin1(tag)))
            missing << QString::fromLatin1(tag);
    }
    if (missing.isEmpty())
        return {};
    // One arg() call fills both places, so a "%2" inside the file name is not taken for the second
    // placeholder.
    return QStringLiteral("The template \"%1\" lacks the element %2.").arg(file, missing.first());
}

bool replaceAttribute(XmlNode& node, const QString& name, const QString& value)
{
    return node.removeAttribute(name) && node.addAttribute(name, value);
}

bool replaceNonEmpty(XmlNode& node, const QString& name, const QString& value)
{
    return replaceAttribute(node, name, value.isEmpty() ? QStringLiteral(" ") : value);
}

} // namespace stratik
