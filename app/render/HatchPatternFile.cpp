#include "render/HatchPattern.h"

#include "core/FileStamp.h"
#include "core/WholeFile.h"
#include "core/XmlNode.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <text/numbers.h>

namespace stratik {
namespace {

// The patterns of one pattern file as last read, with the file's stamp: the file is
// shipped data, so it is parsed once per run unless it changes.
struct PatternFileCache {
    QString path;
    FileStamp stamp;
    QHash<QString, HatchPattern> patterns;  // by tag, first element of each tag
    bool loaded = false;                     // the file was read as XML
};

PatternFileCache& cache()
{
    static PatternFileCache c;
    return c;
}

HatchPattern readPattern(const XmlNode& element)
{
    HatchPattern pattern;
    pattern.tileInches = text::val(element.attr(QStringLiteral("defaultsize")).toStdString());
    const bool defaultFill = parseDefaultFill(element.attr(QStringLiteral("defaultfill")));
    const int count = element.numChildren();
    pattern.shapes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const XmlNode child = element.child(i);
        HatchShape shape;
        const QString tag = child.tag();
        if (tag == QLatin1String("shape") || tag == QLatin1String("line"))
            shape.vertices = parseShapePoints(child.content());
        const QString fill = child.attr(QStringLiteral("fill"));
        shape.filled = fill == QLatin1String("true") ? true : fill == QLatin1String("false") ? false : defaultFill;
        pattern.shapes.push_back(std::move(shape));
    }
    return pattern;
}

void reload(PatternFileCache& c, const QString& file)
{
    c.patterns.clear();
    c.loaded = false;
    XmlNode root = XmlNode::create();
    if (!root || !root.loadFile(file))
        return;
    c.loaded = true;
    for (int i = 0, n = root.numChildren(); i < n; ++i) {
        const XmlNode element = root.child(i);
        const QString tag = element.tag();
        if (element && !c.patterns.contains(tag))
            c.patterns.insert(tag, readPattern(element));
    }
}

// The cache holding file, read again when the file changed.
PatternFileCache& cacheOf(const QString& file)
{
    PatternFileCache& c = cache();
    const FileStamp stamp = fileStamp(file);  // looked at for every hatched box: one stat
    if (c.path != file || !(c.stamp == stamp)) {
        c.path = file;
        c.stamp = stamp;
        reload(c, file);
    }
    return c;
}

} // namespace

QString hatchFileProblem(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("The hatch pattern file \"") + file +
               QStringLiteral("\" is missing, so material patterns cannot be drawn.");
    // A folder or FIFO in its place is named as what it is (and never waited on).
    QFile opened;
    if (QString why; !openRegularFile(opened, file, &why))
        return QStringLiteral("The hatch pattern file \"") + file + QStringLiteral("\" cannot be read (") + why +
               QStringLiteral("), so material patterns cannot be drawn.");
    if (!cacheOf(file).loaded)
        return QStringLiteral("The hatch pattern file \"") + file +
               QStringLiteral("\" could not be read, so material patterns cannot be drawn.");
    return QString();
}

std::optional<HatchPattern> loadHatchPattern(const QString& file, const QString& name)
{
    const PatternFileCache& c = cacheOf(file);
    const auto found = c.patterns.constFind(name.toLower());
    if (found == c.patterns.cend())
        return std::nullopt;
    return *found;
}

} // namespace stratik
