/*
 * Reads and rewrites the label attributes of one header slot in an XML template file. Both getters
 * go through one lookup that loads the file afresh on each call, so nothing is cached between
 * calls. The setter changes a tree in memory and writes it back only after the load, the
 * completeness check and every attribute update have succeeded.
 */
#include "render/TemplateHeaderLabels.h"

#include "core/WholeFile.h"
#include "core/XmlNode.h"

#include <text/numbers.h>

#include <optional>

namespace stratik {
namespace {

const QString kHeader = QStringLiteral("Header");
const QString kIndexAttr = QStringLiteral("ScreenCaptionIndex");

// The comparison is made in double, so a fractional attribute is not rounded to a slot: "2.5"
// matches neither 2 nor 3.
bool matches(const XmlNode& element, const QString& attribute, int index)
{
    return text::val(element.attr(attribute).toStdString()) == double(index);
}

// The attribute of the last first-page header that matches index; nullopt when none does.
std::optional<QString> firstPageAttr(int index, const QString& templatePath, const QString& attribute)
{
    XmlNode root = XmlNode::create();
    if (!root || !root.loadFile(templatePath))
        return std::nullopt;
    const XmlNode firstPage = root.childWithTag(QStringLiteral("FirstPage"));
    if (!firstPage)
        return std::nullopt;
    // Stays empty until a header matches, which lets callers tell "no such header" from a header
    // whose attribute is empty.
    std::optional<QString> value;
    const int count = firstPage.countWithTag(kHeader);
    for (int i = 0; i < count; ++i) {
        const XmlNode header = firstPage.nthChildWithTag(kHeader, i);
        if (header && matches(header, kIndexAttr, index))
            value = header.attr(attribute);
    }
    return value;
}

// Empty text counts as blank too, since 0 spaces equal a size of 0: both "" and "   " become " ".
// Only the space character counts, so a lone tab is kept.
QString blankAsSpace(const QString& text)
{
    return text.count(u' ') == text.size() ? QStringLiteral(" ") : text;
}

} // namespace

QString getHeaderLabel(int index, const QString& templatePath)
{
    return firstPageAttr(index, templatePath, QStringLiteral("Label")).value_or(QString());
}

QString getHeaderLabelWidth(int index, const QString& templatePath)
{
    // The fallback replaces a missing header only; a matching header's own value is returned even
    // when it is empty.
    return firstPageAttr(index, templatePath, QStringLiteral("LabelWidth")).value_or(QStringLiteral("XXXXX"));
}

bool setHeaderCaption(int index, const QString& caption, const QString& label, const QString& labelWidth,
                      const QString& templatePath, QString* error)
{
    XmlNode root = XmlNode::create(error);
    if (!root)
        return false;
    // A template that does not load is never written: saving would replace it by an empty tree.
    if (!root.loadFile(templatePath)) {
        if (error)
            *error = QStringLiteral("The template \"") + templatePath + QStringLiteral("\" could not be read.");
        return false;
    }
    // This must come before the save, which would otherwise overwrite the cut-short file with
    // whatever part of it was parsed.
    if (const QString open = unclosedAtEndOfFile(templatePath); !open.isEmpty()) {
        if (error)
            *error = QStringLiteral("The template \"") + templatePath + QStringLiteral("\" is cut short (") + open + u')';
        return false;
    }

    // Each update stands to the left of "&& ok", so it still runs after an earlier one has failed,
    // and one failure is enough to prevent the save. When nothing matches, ok stays true and the
    // tree is saved unchanged.
    bool ok = true;
    if (XmlNode screen = root.childWithTag(QStringLiteral("Screen"))) {
        const QString tag = QStringLiteral("ScreenCaption");
        const int count = screen.countWithTag(tag);
        for (int i = 0; i < count; ++i) {
            XmlNode element = screen.nthChildWithTag(tag, i);
            if (element && matches(element, QStringLiteral("Index"), index))
                ok = element.updateAttribute(QStringLiteral("Caption"), blankAsSpace(caption)) && ok;
        }
    }
    for (const char* section : {"FirstPage", "Key", "RemainingPages"}) {
        XmlNode parent = root.childWithTag(QLatin1String(section));
        if (!parent)
            continue;
        const int count = parent.countWithTag(kHeader);
        for (int i = 0; i < count; ++i) {
            XmlNode header = parent.nthChildWithTag(kHeader, i);
            if (!header || !matches(header, kIndexAttr, index))
                continue;
            ok = header.updateAttribute(QStringLiteral("Label"), blankAsSpace(label)) && ok;
            ok = header.updateAttribute(QStringLiteral("LabelWidth"), labelWidth) && ok;
        }
    }
    // Up to here only the tree in memory has changed, so returning leaves the file as it was.
    if (!ok) {
        if (error)
            *error = QStringLiteral("The template \"") + templatePath + QStringLiteral("\" could not be changed.");
        return false;
    }
    // Collected locally so that the message can name the template before the reason, and so that
    // error may be null.
    QString reason;
    if (!root.save(templatePath, &reason)) {
        if (error)
            *error = QStringLiteral("The template \"") + templatePath + QStringLiteral("\" could not be saved.\n") +
                     reason;
        return false;
    }
    return true;
}

} // namespace stratik
