/*
 * Translates grid texts to dialog option indexes and back, fits the preview picture into its
 * frame, and checks what number boxes hold. The functions work from their arguments and constants
 * alone and keep no state between calls. For a number box, numberBoxProblem trims the text,
 * applies the rule of its kind through isDepthText or isDepthNumber, and returns either an empty
 * string for acceptance or the message to show.
 */
#include "dialogs/RecordConversions.h"

#include "core/Strings.h"
#include "core/Units.h"

#include <text/numbers.h>

#include <QRegularExpression>

#include <algorithm>

namespace stratik {
namespace {

struct Boundary {
    const char* caption;
    const char* text;
    // First four characters that identify the option; an unused second slot is null and is skipped
    // in the search.
    const char* keys[2];
};

// A row's position is its option index, so the order must agree with kThinLayerBoundary (3) and
// kBottomOfBoringBoundary (6).
const Boundary kBoundaries[kBoundaryOptions] = {
    {"Known (---)", "Known (-----)", {"Know", nullptr}},
    {"Inferred (-  -)", "Inferred (-- --)", {"Infe", nullptr}},
    {"Queried (-- ? --)", "Queried (--?--)", {"Quer", nullptr}},
    {"Thin Layer (Bracketed)", "Thin Layer (Bracket)", {"Thin", "Brac"}},
    {"Minor Change (Arrow)", "Minor Change (Arrow)", {"Mino", "Arro"}},
    {"No Boundary Designation", "None", {"None", nullptr}},
    {"Bottom of Boring (---)", "Bottom (-----)", {"Bott", nullptr}},
    {"Tick at left (no line)", "Tick", {"Tick", nullptr}},
};

std::optional<double> number(const QString& text) { return text::parseNumber(text.toStdString()); }

} // namespace

QString boundaryCaption(int index)
{
    return index >= 0 && index < kBoundaryOptions ? QString::fromLatin1(kBoundaries[index].caption) : QString();
}

QString boundaryText(int index)
{
    return index >= 0 && index < kBoundaryOptions ? QString::fromLatin1(kBoundaries[index].text) : QString();
}

int boundaryIndex(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // "Known (-----)" is looked up as "Know". A shorter text is compared whole, so "Non" does not
    // match "None".
    const QString key = text.left(4);
    for (int i = 0; i < kBoundaryOptions; ++i)
        for (const char* k : kBoundaries[i].keys)
            if (k && key == QLatin1String(k))
                return i;
    return -1;
}

int materialIndex(const QStringList& legend, const QString& soilType)
{
    int index = 1;
    // The loop does not stop at a match, so of two equal symbols the later index wins.
    // materialSymbol has the same limit of 48, so an index found here can be turned back into its
    // symbol.
    for (int i = 0; i < legend.size() && i <= 48; ++i)
        if (legend[i] == soilType)
            index = i;
    return index;
}

QString materialSymbol(const QStringList& legend, int index)
{
    return index >= 0 && index < legend.size() && index <= 48 ? legend[index] : QStringLiteral("None");
}

QString thinLayerBottom(const QString& top, const QString& bottom, bool thin)
{
    if (thin) {
        // Top "5" with bottom "3" stores "5". Equal depths, or a text that does not parse, leave
        // the bottom as typed.
        const auto t = number(top), b = number(bottom);
        if (t && b && *b < *t)
            return top;
    }
    return bottom;
}

int typeAheadMatch(const QStringList& entries, const QString& typed)
{
    if (typed.isEmpty())
        return -1;
    // A full pass for equality comes first, so with "Sandy" above "Sand", typing "sand" picks
    // "Sand" and not the earlier entry that merely begins with it.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].compare(typed, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(typed, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString fontSizeOrDefault(const QString& size)
{
    return size.isEmpty() || !isNumber(size) ? QStringLiteral("Default") : size;
}

QStringList recordFontSizes()
{
    QStringList sizes{QStringLiteral("Default")};
    for (int size = 4; size <= 12; ++size)
        sizes << QString::number(size);
    return sizes;
}

QString bottomOfBoringText(const QString& top, const QString& depthUnit)
{
    return QStringLiteral("Bottom of Boring at ") + top + u' ' + depthUnit + QStringLiteral(" bgs");
}

int positionIndex(const QString& text)
{
    // "Left 1/2" is reduced to "Lef" and gives 1; any longer text with the same first three
    // letters gives the same option.
    const QString key = text.size() > 2 ? text.left(3) : text;
    const char* const keys[3][2] = {{"Normal", "Nor"}, {"Left 1/2", "Lef"}, {"Right 1/2", "Rig"}};
    for (int i = 0; i < 3; ++i)
        if (key == QLatin1String(keys[i][1]) || text == QLatin1String(keys[i][0]))
            return i;
    return -1;
}

QString positionText(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Normal");
    case 1: return QStringLiteral("Left 1/2");
    case 2: return QStringLiteral("Right 1/2");
    default: return {};
    }
}

QString justifyText(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Left");
    case 1: return QStringLiteral("Center");
    case 2: return QStringLiteral("Right");
    default: return {};
    }
}

int justifyIndex(const QString& text)
{
    // Comparing against justifyText keeps the two directions in step when a word changes.
    for (int i = 0; i < 3; ++i)
        if (text == justifyText(i))
            return i;
    return 0;
}

QStringList imageColumns()
{
    return {"Material Description", "Laboratory 1", "Laboratory 2", "Laboratory 3", "Laboratory 4", "Remarks"};
}

QRect previewRect(QSize frameSize, QSize pictureSize, int captionBottom)
{
    // The margin is used above and below the box, so a caption ending at 300 takes 600 off the
    // height.
    const int top = std::max(180, captionBottom);
    QRect box(30, top, frameSize.width() - 2 * 30, frameSize.height() - 2 * top);
    // An empty picture would make the ratio below meaningless or divide by zero; a frame with no
    // room inside its margins also ends here.
    if (pictureSize.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return box;
    const double ratio = double(pictureSize.height()) / pictureSize.width();
    double w = box.width();
    double h = ratio * w;
    // A 6000 x 4000 frame gives a box of 5940 x 3640. A 400 x 200 picture fits by width as 5940 x
    // 2970; a 200 x 400 one would need a height of 11880, so it is fitted by height as 1820 x
    // 3640.
    if (h > box.height()) {
        h = box.height();
        w = h / ratio;
    }
    QRect fitted(box.left(), box.top(), int(w), int(h));
    // Centring applies only where room is left over: the 5940 x 2970 picture moves to top 515 and
    // stays at left 30.
    if (frameSize.height() - 2 * box.top() > fitted.height())
        fitted.moveTop((frameSize.height() - fitted.height()) / 2);
    if (frameSize.width() - 2 * box.left() > fitted.width())
        fitted.moveLeft((frameSize.width() - fitted.width()) / 2);
    return fitted;
}

namespace {

// text, trimmed, is a number of 0 or more with "." as the decimal point.
bool isDepthNumber(const QString& text)
{
    // Accepts "12", "12." and ".5"; a sign, a comma, an exponent or a lone point does not match.
    static const QRegularExpression depth(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return depth.match(text.trimmed()).hasMatch();
}

} // namespace

bool isDepthText(const QString& text)
{
    return isDepthNumber(text) && text.trimmed().toDouble() <= kDeepestDepth;
}

namespace {

// text as a message quotes it: a long one shortened, its line breaks and tabs shown as blanks.
QString shownText(const QString& text)
{
    constexpr int kLongest = 40;
    QString shown = text.size() > kLongest ? text.left(kLongest) + QStringLiteral("...") : text;
    for (QChar& c : shown)
        if (c.isSpace())
            c = u' ';
    return shown;
}

} // namespace

QString numberBoxProblem(NumberKind kind, const QString& named, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    switch (kind) {
    case NumberKind::Depth:
        return isDepthText(trimmed) ? QString() : notADepthMessage(named, trimmed);
    case NumberKind::Offset: {
        // Only one minus is taken off, so "-3.5" is checked as 3.5, while "--3" leaves "-3" and is
        // refused. The depth limit thus holds in both directions.
        const QString size = trimmed.startsWith(u'-') ? trimmed.mid(1) : trimmed;
        if (isDepthText(size))
            return {};
        return named + QStringLiteral(" must be a number from -") + numberText(kDeepestDepth) + QStringLiteral(" to ") +
               numberText(kDeepestDepth) + QStringLiteral(", with \".\" as the decimal point; \"") + shownText(trimmed) +
               QStringLiteral("\" is not.");
    }
    case NumberKind::FontSize: {
        if (trimmed.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
            return {};
        if (isDepthNumber(trimmed)) {
            const double points = trimmed.toDouble();
            // Both limits are included and fractions such as "10.5" pass; "0" is a well-formed
            // number but falls through to the message.
            if (points >= kSmallestFontSize && points <= kLargestFontSize)
                return {};
        }
        return named + QStringLiteral(" must be \"Default\" or a size from ") + numberText(kSmallestFontSize) +
               QStringLiteral(" to ") + numberText(kLargestFontSize) + QStringLiteral(" points; \"") + shownText(trimmed) +
               QStringLiteral("\" is not.");
    }
    }
    return {};
}

QString notADepthMessage(const QString& named, const QString& text)
{
    const QString shown = shownText(text);
    // A well-formed number is reported as too deep without comparing it to the limit, so call this
    // only for a text that isDepthText has refused. The test uses the full text, not the shortened
    // one.
    if (isDepthNumber(text))
        return named + QStringLiteral(" must be at most ") + numberText(kDeepestDepth) +
               QStringLiteral(", the deepest depth a log prints; \"") + shown + QStringLiteral("\" is deeper.");
    return named + QStringLiteral(" must be a number of 0 or more, with \".\" as the decimal point; \"") + shown +
           QStringLiteral("\" is not.");
}

int rowToOpen(const QStringList& columnOne, int fixedRows, int mouseRow)
{
    int lastFilled = 0;
    // Blank rows between filled ones do not end the search. With rows 1 and 3 filled, a click on
    // row 7 opens row 4, while a click on the blank row 2 opens row 2 itself.
    for (int r = fixedRows; r < columnOne.size(); ++r)
        if (!columnOne[r].isEmpty())
            lastFilled = r;
    return mouseRow > lastFilled + 1 ? lastFilled + 1 : mouseRow;
}

} // namespace stratik
