#include "print/TemplateChecks.h"

#include "core/Strings.h"
#include "core/Units.h"
#include "core/WholeFile.h"
#include "core/XmlNode.h"
#include "print/TemplateValues.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace stratik {
namespace {

// A kind of template number and the values it may take. The ranges are wide enough
// for any page a printer takes (inches), any type a page can hold (points) and any
// log a page can scale (depth units), and narrow enough that nothing runs away.
struct Range {
    const char* what;
    double low, high;
    bool aboveLow = false;  // low itself is not in the range
};

const Range kPosition{"position in inches", -100, 100};
const Range kSize{"size in inches", 0, 100};
const Range kFontSize{"font size in points", 0, 400};
const Range kCount{"count or index", 0, 100000};
const Range kAngle{"angle in degrees", -360, 360};
const Range kFactor{"scale factor", 0, 100};
const Range kFirstRange{"depth range above 0", 0, kDeepestDepth, true};
const Range kLaterRange{"depth range (0: that of the first page)", 0, kDeepestDepth};
const Range kDensity{"hatch density", 0, 100};
const Range kSpacing{"spacing in inches", 0, 10};

// The numeric attributes printing reads, by name, wherever they stand.
const QHash<QString, const Range*>& attributeRanges()
{
    static const QHash<QString, const Range*> ranges = {
        {"XCoord", &kPosition},       {"YCoord", &kPosition},       {"X1", &kPosition},
        {"X2", &kPosition},           {"Y1", &kPosition},           {"Y2", &kPosition},
        {"RightSide", &kPosition},    {"X-Offset", &kPosition},     {"Y-Offset", &kPosition},
        {"BottomAdjust", &kPosition}, {"VerticalTextOffset", &kPosition},
        {"Top", &kPosition},          {"OffsetFromBox", &kPosition}, {"Width", &kSize},
        {"TotalWidth", &kSize},       {"BoxWidth", &kSize},         {"BoxHeight", &kSize},
        {"TextWidth", &kSize},        {"Length", &kSize},
        {"LineSpacing", &kSize},      {"FontSize", &kFontSize},     {"ValueFontSize", &kFontSize},
        {"TitleFontSize", &kFontSize}, {"ItemFontSize", &kFontSize}, {"TextFontSize", &kFontSize},
        {"TextSize", &kFontSize},     {"TickSize", &kFontSize},     {"Size", &kFontSize},
        {"NumCols", &kCount},         {"ItemsPerCol", &kCount},     {"TotalDepthCol", &kCount},
        {"ElevationCol", &kCount},    {"ScreenCaptionIndex", &kCount}, {"ID", &kCount},
        {"id", &kCount},              {"Rotation", &kAngle},        {"RotationAngle", &kAngle},
        {"Factor", &kFactor},         {"Range1", &kFirstRange},     {"Range2", &kLaterRange},
    };
    return ranges;
}

// The value elements of Global whose content is a number.
const QHash<QString, const Range*>& contentRanges()
{
    static const QHash<QString, const Range*> ranges = {{"HatchDensity", &kDensity},
                                                         {"LogVerticalSpacing", &kSpacing}};
    return ranges;
}

bool inRange(double v, const Range& range)
{
    return std::isfinite(v) && (range.aboveLow ? v > range.low : v >= range.low) && v <= range.high;
}

// A value as a message quotes it: a long one shortened.
QString shown(const QString& value)
{
    constexpr int kLongest = 40;
    return value.size() > kLongest ? value.left(kLongest) + QStringLiteral("...") : value;
}

// What is wrong with value in range ("" when nothing): blanks read as 0 where 0 is
// in the range; anything but a number as a whole is refused (a leading number would
// print something else than the text says: "2,7x" as 2).
QString valueProblem(const QString& value, const Range& range)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty() ? inRange(0, range) : isNumber(trimmed) && inRange(leadingNumber(trimmed), range))
        return {};
    return QStringLiteral("is \"%1\", which is not a %2 from %3 to %4")
        .arg(shown(value), QString::fromLatin1(range.what), numberText(range.low), numberText(range.high));
}

QString problem(const QString& path, const QString& element, const QString& item, const QString& what)
{
    return QStringLiteral("The template \"%1\" cannot be printed: %2 %3 %4. Nothing was printed.")
        .arg(path, element, item, what);
}

} // namespace

QString templateValueProblem(const QString& item, const QString& value)
{
    const Range* range = attributeRanges().value(item);
    if (!range)
        range = contentRanges().value(item);
    return range ? valueProblem(value, *range) : QString();
}

QString columnEndProblem(double xOffset, double left, double width)
{
    // The print moves the log no further right than leaves its 7.2-inch frame and
    // 0.2 inches on the sheet.
    const double end = std::min(xOffset, kSheetWidth - 7.2 - 0.2) + left + width;
    if (!std::isfinite(end) || end <= kSheetWidth + 1e-6)
        return {};
    return QStringLiteral("makes the column end %1 inches from the sheet's left edge, beyond the sheet's %2 inches")
        .arg(numberText(std::round(end * 1000) / 1000), numberText(kSheetWidth));
}

QString templateNumbersProblem(const XmlNode& root, const QString& path)
{
    // Depth first over the elements, each with the path of tags that names it.
    struct Pending {
        XmlNode node;
        QString name;
    };
    std::vector<Pending> pending;
    const int top = root.numChildren();
    for (int i = top - 1; i >= 0; --i)
        if (XmlNode c = root.child(i))
            pending.push_back({c, c.tag()});
    while (!pending.empty()) {
        const Pending p = std::move(pending.back());
        pending.pop_back();
        // Boundary's Width is a word ("Full", "Normal"), not a size.
        const bool words = p.node.tag() == QLatin1String("Boundary");
        for (const auto& [name, value] : p.node.attributes())
            if (const QString what = words ? QString() : templateValueProblem(name, value); !what.isEmpty())
                return problem(path, p.name, QStringLiteral("attribute \"%1\"").arg(name), what);
        if (const Range* range = contentRanges().value(p.node.tag())) {
            if (const QString what = valueProblem(p.node.content(), *range); !what.isEmpty())
                return problem(path, p.name, QStringLiteral("content"), what);
        }
        const int n = p.node.numChildren();
        for (int i = n - 1; i >= 0; --i)
            if (XmlNode c = p.node.child(i))
                pending.push_back({c, p.name + QLatin1Char('/') + c.tag()});
    }
    // A column that ends beyond the sheet prints off it, and the columns after it too.
    const double xOffset =
        leadingNumber(root.childWithTag(QStringLiteral("Global")).childWithTag(QStringLiteral("Page")).attr(
            QStringLiteral("X-Offset")));
    for (const XmlNode& column : root.childWithTag(QStringLiteral("Print")).childrenWithTag(QStringLiteral("Column")))
        if (isEnabled(column.attr(QStringLiteral("Enabled"))))
            if (const QString what = columnEndProblem(xOffset, leadingNumber(column.attr(QStringLiteral("XCoord"))),
                                                      leadingNumber(column.attr(QStringLiteral("Width"))));
                !what.isEmpty())
                return problem(path, QStringLiteral("Print/Column"),
                               QStringLiteral("\"%1\" (Index %2)")
                                   .arg(column.attr(QStringLiteral("Caption")), column.attr(QStringLiteral("Index"))),
                               what);
    return {};
}

namespace {

// Reads path's bytes (a file whose save was cut short has its old content put back
// first); false, with read's problem saying why, when they cannot be read.
bool readTemplateBytes(const QString& path, QByteArray& bytes, TemplateFile& read)
{
    if (QString why; !readRegularFile(path, bytes, nullptr, &why)) {
        read.problem = QStringLiteral("The template \"%1\" cannot be read: %2.").arg(path, why);
        return false;
    }
    return true;
}

// Checks and parses the bytes of the template file at path.
TemplateFile templateFromBytes(const QString& path, const QByteArray& bytes)
{
    TemplateFile read;
    bool cutShort = false;
    if (const QString open = unclosedAtEnd(bytes, &cutShort); !open.isEmpty()) {
        read.problem = QStringLiteral("The template \"%1\" is %2 (%3).")
                           .arg(path, cutShort ? QStringLiteral("cut short") : QStringLiteral("damaged"), open);
        return read;
    }
    read.root = XmlNode::create();
    QString reason;
    if (read.root && !read.root.loadBytesValidated(bytes, &reason)) {
        // The parser's reason is a phrase; the message goes on with more sentences.
        QString why = reason.isEmpty() ? QStringLiteral("its XML cannot be read") : reason;
        if (!why.endsWith(u'.'))
            why += u'.';
        read.problem = QStringLiteral("The template \"%1\" is damaged: %2").arg(path, why);
        read.root = XmlNode();
        return read;
    }
    // The tree the program uses is the component's own parser's, as a file it loads.
    read.loaded = read.root && read.root.loadBytes(bytes);
    return read;
}

} // namespace

TemplateFile readTemplateFile(const QString& path)
{
    QByteArray bytes;
    TemplateFile read;
    if (!readTemplateBytes(path, bytes, read))
        return read;
    return templateFromBytes(path, bytes);
}

TemplateFile readTemplateFile(const QString& path, KeptTemplateRead& kept, bool* readAnew)
{
    QByteArray bytes;
    TemplateFile read;
    if (readAnew)
        *readAnew = true;
    if (!readTemplateBytes(path, bytes, read))
        return read;
    // A tree the XML component could not make is tried again: it may be there now.
    const bool noComponent = !kept.file.root && kept.file.problem.isEmpty();
    const bool changed = kept.path != path || kept.bytes != bytes || noComponent;
    if (changed)
        kept = {path, bytes, templateFromBytes(path, bytes)};
    if (readAnew)
        *readAnew = changed;
    return kept.file;
}


} // namespace stratik
