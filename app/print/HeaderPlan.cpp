/*
 * Works out which texts the header slots of a page hold, the room each has and the size it prints
 * at. pageSlots builds labels and values from the template and the job, and slotBoxes bounds each
 * slot by the page's lines, boxes, sheet number and other slots. planHeaders runs both for every
 * page it is given and then lays the texts out. It does so in two passes, because the size shared
 * by a group of texts is known only after all of them are measured.
 */
#include "print/HeaderPlan.h"

#include "core/Strings.h"
#include "core/Units.h"
#include "core/XmlNode.h"
#include "print/PageDecorations.h"
#include "print/PageFrame.h"
#include "print/TemplateValues.h"
#include "render/FontSize.h"
#include "render/PrintJobState.h"

#include <draw/MeasuringSurface.h>
#include <text/numbers.h>

#include <QHash>

#include <algorithm>
#include <optional>

namespace stratik {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Room kept between a slot's texts and the line, box or text below or beside them.
constexpr double kGap = 0.004;
// A line or slot this little below a slot's top stands beside it, not below it.
constexpr double kBeside = 0.005;
// The texts keep this far inside the page's frame.
constexpr double kFrameMargin = 0.03;

// A line parallel to one axis. Its ends may come in either order, since overlaps sorts them.
struct Segment {
    double at = 0;         // y of a horizontal line, x of a vertical one
    double from = 0, to = 0;
};

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The ranges must share more than 0.01, so ones that merely touch do not count: 1 to 3 and 2.5 to
// 4 share 0.5 and overlap, 1 to 3 and 3 to 4 do not.
bool overlaps(double a1, double a2, double b1, double b2)
{
    return std::min(std::max(a1, a2), std::max(b1, b2)) - std::max(std::min(a1, a2), std::min(b1, b2)) > 0.01;
}

// The page's lines and boxes, and its frame: the largest of its boxes.
struct Furniture {
    std::vector<Segment> horizontal, vertical;
    std::optional<Rect> frame;
};

Furniture furnitureOf(const PrintJobState& job, const XmlNode& root, const XmlNode& node)
{
    Furniture f;
    const double ox = job.pageOffsetX, oy = job.pageOffsetY;
    const double bottomAdjust =
        templateNumber(templateChild(root, QStringLiteral("Global"), QStringLiteral("Page")), "BottomAdjust");
    double largest = -1;
    auto box = [&](const XmlNode& e, bool round) {
        // Y2 stays without the page offset until the test below, because the limit of 9 applies to
        // template coordinates. A round box with Y2 9.5, a BottomAdjust of -0.2 and an offset of
        // 0.25 ends at 9.55.
        Rect r{templateNumber(e, "X1") + ox, templateNumber(e, "Y1") + oy, templateNumber(e, "X2") + ox,
               templateNumber(e, "Y2")};
        if (round && r.bottom > 9)
            r.bottom += bottomAdjust;
        r.bottom += oy;
        f.horizontal.push_back({r.top, r.left, r.right});
        f.horizontal.push_back({r.bottom, r.left, r.right});
        f.vertical.push_back({r.left, r.top, r.bottom});
        f.vertical.push_back({r.right, r.top, r.bottom});
        const double area = std::abs((r.right - r.left) * (r.bottom - r.top));
        // Starting from -1 lets even a box without area become the frame, and of equally large
        // boxes the first one stays. The corners are sorted because the template may give them in
        // either order.
        if (area > largest) {
            largest = area;
            f.frame = Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                           std::max(r.top, r.bottom)};
        }
    };
    for (const XmlNode& e : node.childrenWithTag(QStringLiteral("RoundBox")))
        box(e, true);
    for (const XmlNode& e : node.childrenWithTag(QStringLiteral("SquareBox")))
        box(e, false);
    for (const XmlNode& e : node.childrenWithTag(QStringLiteral("Line"))) {
        if (!isEnabled(e.attr("Enabled")))
            continue;
        const double x1 = templateNumber(e, "X1") + ox, x2 = templateNumber(e, "X2") + ox;
        const double y1 = templateNumber(e, "Y1") + oy, y2 = templateNumber(e, "Y2") + oy;
        // Slanted lines are dropped: they bound no slot.
        if (y1 == y2)
            f.horizontal.push_back({y1, x1, x2});
        else if (x1 == x2)
            f.vertical.push_back({x1, y1, y2});
    }
    return f;
}

// Where the sheet number stands on page; none where it is not printed.
std::optional<Rect> sheetNumberBox(const PrintJobState& job, const XmlNode& root, int page)
{
    const XmlNode sheet = templateChild(root, QStringLiteral("Global"), QStringLiteral("SheetNumber"));
    const double tx = templateNumber(sheet, "XCoord"), ty = templateNumber(sheet, "YCoord");
    const double x = tx + job.pageOffsetX, y = ty + job.pageOffsetY;
    // No box is given when both template coordinates are 0, or when the place with the page offset
    // added is -1, -1.
    if (!sheet || (tx == 0 && ty == 0) || (x == -1 && y == -1))
        return std::nullopt;
    draw::MeasuringSurface measure;
    measure.setFontSize(12);
    // The widest the number gets on the job's pages of this kind.
    const QString text = page == 0 ? sheetText(job, 0, job.keySheets - 1)
                                   : sheetText(job, std::max(page, job.pageCount), 0);
    // The number is centred on x while y is its top: a text 0.8 wide at x 6 reaches from 5.6 to
    // 6.4.
    const double w = measure.TextWidth(text);
    return Rect{x - w / 2, y, x + w / 2, y + measure.TextHeight(text)};
}

// A field's name for the user: its label on one line, without a final colon.
QString fieldName(const QString& label, int index)
{
    // Only final colons go, so a label "Project:" over "Name:" becomes "Project: Name". A label
    // with nothing else in it is named by its index, as "header field 4".
    QString name = QString(label).replace(kCrLf, QStringLiteral(" ")).simplified();
    while (name.endsWith(u':'))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("header field %1").arg(index) : name;
}

} // namespace

std::vector<TemplateSlot> pageSlots(const PrintJobState& job, const XmlNode& root, int page)
{
    std::vector<TemplateSlot> fields;
    const XmlNode node = pageElement(root, page);
    if (!node)
        return fields;
    const double ox = job.pageOffsetX, oy = job.pageOffsetY;
    auto add = [&](const XmlNode& e, bool header) {
        QString label = e.attr("Label");
        QString value;
        const int index = static_cast<int>(templateNumber(e, "ScreenCaptionIndex"));
        if (header) {
            label = replaceUnitPlaceholders(label, job.log.units);
            value = headerFieldValue(job, index);
            // The search text lacks its first letter so that "Project" and "project" both match.
            // An empty project field of a blank log gets a rule to write on.
            if (label.contains(QLatin1String("roject")) && job.blankLog && value.isEmpty())
                value = QString(30, u'_');
            // On the key page this slot carries the key's title instead, and its value is cleared
            // so that none of the log's data stands beside it.
            if (label.contains(QLatin1String("og of Borin")) && page == 0) {
                label = job.keyTitle.isEmpty() ? QStringLiteral("Key to Log of Boring") : job.keyTitle;
                value.clear();
            }
            // Comes after the title above, so for field 4 this label wins.
            if (index == 4 && page == 0) {
                label = QStringLiteral("Key to Log");
                value.clear();
            }
            if (label.contains(QLatin1String("og of Borin")) && job.blankLog && value.isEmpty())
                value = QString(6, u'_');
        } else if (e.attr("LabelType").trimmed().toLower() == QLatin1String("figure date:")) {
            label += job.log.figureDate;
        } else if (e.attr("LabelType") == QLatin1String("KeyTitle") && page == 0 && !job.keyTitle.isEmpty()) {
            // The title chosen in the print options.
            label = job.keyTitle;
        }
        // A backslash in a label stands for a line break. Replacing it this late also splits a key
        // title put in above; values are left alone.
        label.replace(u'\\', kCrLf);
        TemplateSlot t;
        HeaderSlot& s = t.slot;
        s.label = label;
        s.labelWidthSample = e.attr("LabelWidth");
        s.value = value;
        s.fontName = e.attr("FontName").trimmed();
        s.x = templateNumber(e, "XCoord") + ox;
        s.y = templateNumber(e, "YCoord") + oy;
        s.rightEdge = templateNumber(e, "RightSide") + ox;
        s.labelSize = templateNumber(e, "FontSize");
        const QString valueSize = e.attr("ValueFontSize");
        // An empty ValueFontSize makes the value as large as its label.
        s.valueSize = valueSize.trimmed().isEmpty() ? s.labelSize : leadingNumber(valueSize);
        s.labelBold = text::toBoolean(e.attr("FontBold").toStdString()).value_or(false);
        s.valueBold = text::toBoolean(e.attr("ValueFontBold").toStdString()).value_or(false);
        s.centre = text::toBoolean(e.attr("Centered").toStdString()).value_or(false);
        t.field = fieldName(label, index);
        fields.push_back(std::move(t));
    };
    // Text elements come before Header elements. slotBoxes returns its boxes in this same order,
    // and planHeaders pairs the two lists by index.
    for (const XmlNode& e : node.childrenWithTag(QStringLiteral("Text")))
        add(e, false);
    for (const XmlNode& e : node.childrenWithTag(QStringLiteral("Header")))
        add(e, true);
    return fields;
}

std::vector<SlotBox> slotBoxes(const PrintJobState& job, const XmlNode& root, int page,
                               const std::vector<TemplateSlot>& fields)
{
    const Furniture f = furnitureOf(job, root, pageElement(root, page));
    // A page without boxes gets a frame of 7.2 by 9.45 from the page offset.
    const Rect frame = f.frame.value_or(Rect{job.pageOffsetX, job.pageOffsetY, job.pageOffsetX + 7.2,
                                             job.pageOffsetY + 9.45});
    const std::optional<Rect> sheet = sheetNumberBox(job, root, page);
    // All open boxes are made first, so each slot is compared with the unshortened width of its
    // neighbours and the result does not depend on their order.
    std::vector<SlotBox> open;
    for (const TemplateSlot& t : fields)
        open.push_back(openSlotBox(t.slot, frame.right - kFrameMargin));

    std::vector<SlotBox> boxes;
    for (size_t i = 0; i < fields.size(); ++i) {
        const HeaderSlot& s = fields[i].slot;
        SlotBox box = open[i];
        box.left = std::max(box.left, frame.left + kFrameMargin);
        box.right = std::min(box.right, frame.right - kFrameMargin);
        box.bottom = frame.bottom - kFrameMargin;
        // Raises the bottom to just above anything that starts lower and shares some of the box's
        // width. For a slot at y 1, a line at 1.3 sets it to 1.296, while one at 1.003 counts as
        // beside the slot and changes nothing.
        auto below = [&](double top, double from, double to) {
            if (top > s.y + kBeside && overlaps(from, to, box.left, box.right))
                box.bottom = std::min(box.bottom, top - kGap);
        };
        for (const Segment& h : f.horizontal)
            below(h.at, h.from, h.to);
        for (size_t j = 0; j < fields.size(); ++j)
            if (j != i)
                below(fields[j].slot.y, open[j].left, open[j].right);
        if (sheet)
            below(sheet->top, sheet->left, sheet->right);
        // Lines standing up through the slot's band end it beside its start.
        for (const Segment& v : f.vertical) {
            // This loop needs the final bottom, so it has to follow the calls of below: a vertical
            // line that starts under the shortened box must not narrow it.
            if (!overlaps(v.from, v.to, s.y, box.bottom))
                continue;
            // Lines may come in any order, as each nearer one tightens the edge again: lines at 5
            // and then 4 leave the right edge at 3.996.
            if (v.at > s.x + kBeside && v.at < box.right)
                box.right = v.at - kGap;
            // Only a centred slot spreads to the left of its x, so only there does a line on that
            // side matter.
            if (s.centre && v.at < s.x - kBeside && v.at > box.left)
                box.left = v.at + kGap;
        }
        boxes.push_back(box);
    }
    return boxes;
}

HeaderPlan planHeaders(const PrintJobState& job, const XmlNode& root, const std::vector<int>& pages,
                       OverflowChoice choice, QStringList* overflowing)
{
    struct Entry {
        int kind;
        TemplateSlot field;
        SlotBox box;
        SlotScales scales;  // the largest that fit at legible sizes; 0: none does
    };
    draw::MeasuringSurface measure;
    std::vector<Entry> entries;
    // Labels of one font and size print at one size, the smallest any of them needs;
    // so do values.
    QHash<QString, double> groupScale;
    // The prefix keeps labels and values apart even when font, size and weight are the same.
    auto labelGroup = [](const HeaderSlot& s) {
        return QStringLiteral("label|%1|%2|%3").arg(s.fontName).arg(s.labelSize).arg(s.labelBold);
    };
    auto valueGroup = [](const HeaderSlot& s) {
        return QStringLiteral("value|%1|%2|%3").arg(s.fontName).arg(s.valueSize).arg(s.valueBold);
    };
    auto join = [&](const QString& group, double scale) {
        // A scale of 0 means that nothing legible fits. It is kept out, or one overflowing text
        // would pull its whole group down to 0. Fitting scales of 0.9 and 0.8 make the group 0.8.
        if (scale > 0)
            groupScale[group] = std::min(groupScale.value(group, 1.0), scale);
    };
    for (const int page : pages) {
        // Pages fall into three kinds: 0 the key, 1 the first page and 2 every later one, so page
        // 5 is of kind 2. The groups span all kinds, which keeps sizes alike across pages.
        const int kind = std::clamp(page, 0, 2);
        const std::vector<TemplateSlot> fields = pageSlots(job, root, page);
        const std::vector<SlotBox> boxes = slotBoxes(job, root, page, fields);
        for (size_t i = 0; i < fields.size(); ++i) {
            const SlotScales scales = fittingScales(measure, fields[i].slot, boxes[i], kSmallestTextSize);
            entries.push_back({kind, fields[i], boxes[i], scales});
            join(labelGroup(fields[i].slot), scales.label);
            join(valueGroup(fields[i].slot), scales.value);
        }
    }
    HeaderPlan plan;
    for (const Entry& e : entries) {
        const HeaderSlot& s = e.field.slot;
        PlacedSlot placed;
        // Both texts must fit; if either fails, the whole slot takes the other branch.
        if (e.scales.label > 0 && e.scales.value > 0) {
            placed = layOutSlot(measure, s, e.box,
                                {groupScale.value(labelGroup(s), e.scales.label),
                                 groupScale.value(valueGroup(s), e.scales.value)});
            // The group's scales are no larger than the slot's own, but should the layout still
            // not fit with them, the slot goes back to the scales measured for it alone.
            if (!placed.fits)
                placed = layOutSlot(measure, s, e.box, e.scales);
        } else {
            // A field that overflows on several pages is named once. Callers that do not need the
            // names pass null.
            if (overflowing && !overflowing->contains(e.field.field))
                *overflowing << e.field.field;
            // Smaller, whole where the tiniest size holds it; else cut at its box.
            const bool smaller = choice == OverflowChoice::Smaller;
            const SlotScales fitting =
                smaller ? fittingScales(measure, s, e.box, kTiniestTextSize) : e.scales;
            const SlotScales lowest = smallestScales(s, smaller ? kTiniestTextSize : kSmallestTextSize);
            // Label and value fall back separately: if the label fits at 0.7 and the value not at
            // all, the label keeps 0.7 and only the value drops to its lowest scale.
            const SlotScales scales{fitting.label > 0 ? fitting.label : lowest.label,
                                    fitting.value > 0 ? fitting.value : lowest.value};
            placed = layOutSlot(measure, s, e.box, scales, true);
        }
        // Slots are appended in the order of pageSlots. Two pages of one kind, such as 2 and 3,
        // would both add theirs to the same list, so pages should name each kind once.
        plan.pages[e.kind].push_back(std::move(placed));
    }
    return plan;
}

} // namespace stratik
