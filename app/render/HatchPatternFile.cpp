#include "render/HatchPattern.h"

#include <NorvaneXml.h>
#include <com/bstr.h>
#include <com/comptr.h>

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <text/numbers.h>

namespace stratik {
namespace {

using Node = com::ComPtr<INorvaneXml>;

com::Bstr bstr(const QString& text)
{
    return com::Bstr(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
}

QString takeText(BSTR b)
{
    QString t = QString::fromUtf16(b ? b : u"", SysStringLen(b));
    SysFreeString(b);
    return t;
}

QString tagOf(const Node& node)
{
    BSTR b = nullptr;
    node->get_Tag(&b);
    return takeText(b);
}

QString contentOf(const Node& node)
{
    BSTR b = nullptr;
    node->get_Content(&b);
    return takeText(b);
}

QString attrOf(const Node& node, const QString& name)
{
    BSTR b = nullptr;
    node->GetAttrValue(bstr(name).get(), &b);
    return takeText(b);
}

int childCount(const Node& node)
{
    LONG n = 0;
    return node->get_NumChildren(&n) == S_OK ? int(n) : 0;
}

Node childOf(const Node& node, int index)
{
    Node child;
    node->GetChild(index, child.put());
    return child;
}

// The patterns of one pattern file as last read, with the file's stamp: the file is
// shipped data, so it is parsed once per run unless it changes.
struct PatternFileCache {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    bool loaded = false;
    QHash<QString, HatchPattern> patterns;  // by tag, first element of each tag
};

PatternFileCache& cache()
{
    static PatternFileCache c;
    return c;
}

HatchPattern readPattern(const Node& element)
{
    HatchPattern pattern;
    pattern.tileInches = text::val(attrOf(element, QStringLiteral("defaultsize")).toStdString());
    const bool defaultFill = parseDefaultFill(attrOf(element, QStringLiteral("defaultfill")));
    const int count = childCount(element);
    pattern.shapes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Node child = childOf(element, i);
        if (!child)
            continue;
        HatchShape shape;
        const QString tag = tagOf(child);
        if (tag == QLatin1String("shape") || tag == QLatin1String("line"))
            shape.vertices = parseShapePoints(contentOf(child));
        const QString fill = attrOf(child, QStringLiteral("fill"));
        shape.filled = fill == QLatin1String("true") ? true : fill == QLatin1String("false") ? false : defaultFill;
        pattern.shapes.push_back(std::move(shape));
    }
    return pattern;
}

void reload(PatternFileCache& c, const QString& file)
{
    c.patterns.clear();
    c.loaded = false;
    Node root;
    LONG ok = 0;
    if (FAILED(CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml, root.putVoid()))
        || !root || root->LoadXmlFile(bstr(file).get(), &ok) != S_OK || !ok)
        return;
    c.loaded = true;
    for (int i = 0, n = childCount(root); i < n; ++i) {
        const Node element = childOf(root, i);
        if (!element)
            continue;
        const QString tag = tagOf(element);
        if (!c.patterns.contains(tag))
            c.patterns.insert(tag, readPattern(element));
    }
}

} // namespace

std::optional<HatchPattern> loadHatchPattern(const QString& file, const QString& name)
{
    const QFileInfo info(file);
    PatternFileCache& c = cache();
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (c.path != file || c.modified != modified || c.size != size) {
        c.path = file;
        c.modified = modified;
        c.size = size;
        reload(c, file);
    }
    const auto found = c.patterns.constFind(name.toLower());
    if (found == c.patterns.cend())
        return std::nullopt;
    return *found;
}

} // namespace stratik
