#include "print/TemplateChecks.h"

#include "core/Strings.h"
#include "core/XmlNode.h"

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
};

const Range kPosition{"position in inches", -100, 100};
const Range kSize{"size in inches", 0, 100};
const Range kFontSize{"font size in points", 0, 400};
const Range kCount{"count or index", 0, 100000};
const Range kAngle{"angle in degrees", -360, 360};
const Range kFactor{"scale factor", 0, 100};
const Range kDepthSpan{"depth range", -100000, 100000};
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
        {"Factor", &kFactor},         {"Range1", &kDepthSpan},      {"Range2", &kDepthSpan},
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

bool inRange(double v, const Range& range) { return std::isfinite(v) && v >= range.low && v <= range.high; }

QString problem(const QString& path, const QString& element, const QString& item, const QString& value,
                const Range& range)
{
    return QStringLiteral("The template \"%1\" cannot be printed: %2 %3 is \"%4\", which is not a %5 from %6 "
                          "to %7. Nothing was printed.")
        .arg(path, element, item, value, QString::fromLatin1(range.what), numberText(range.low),
             numberText(range.high));
}

} // namespace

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
        for (const auto& [name, value] : p.node.attributes()) {
            const Range* range = attributeRanges().value(name);
            if (range && !value.trimmed().isEmpty() && !inRange(leadingNumber(value), *range))
                return problem(path, p.name, QStringLiteral("attribute \"%1\"").arg(name), value, *range);
        }
        if (const Range* range = contentRanges().value(p.node.tag())) {
            const QString content = p.node.content();
            if (isNumber(content.trimmed()) && !inRange(leadingNumber(content), *range))
                return problem(path, p.name, QStringLiteral("content"), content.trimmed(), *range);
        }
        const int n = p.node.numChildren();
        for (int i = n - 1; i >= 0; --i)
            if (XmlNode c = p.node.child(i))
                pending.push_back({c, p.name + QLatin1Char('/') + c.tag()});
    }
    return {};
}

} // namespace stratik
