/*
 * Converts sizes, reads numbers out of texts and builds or matches short texts, with no state
 * between calls.
 */
#include "GridArithmetic.h"

#include <text/numbers.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
int clampToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}
}  // namespace

bool shapeAllowed(int64_t rows, int64_t cols)
{
    if (rows < 0 || cols < 0 || rows > INT_MAX || cols > INT_MAX) return false;
    // An empty dimension counts as one, so 0 rows by 5,000,000 columns is refused (limit
    // 4,194,304). Both factors fit int here, so the product cannot overflow.
    return std::max<int64_t>(rows, 1) * std::max<int64_t>(cols, 1) <= kMaxCells;
}

int twipsToPixels(int twips)
{
    // 22 twips give 1 pixel (1.47), 23 give 2 (1.53).
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

int pixelsToTwips(int pixels)
{
    return clampToInt(int64_t(pixels) * kTwipsPerPixel);
}

double leadingNumber(const QString& text)
{
    return text::val(text.toStdString());
}

bool isNumber(const QString& text)
{
    return text::isNumeric(text.toStdString());
}

int headingFitTwips(int textTwips)
{
    // 10 gives 12 (from 12.5), 14 gives 18 (from 17.5).
    return int(std::min(text::roundHalfEven(textTwips * 1.25), double(INT_MAX)));
}

std::optional<int> leftoverWidthTwips(int controlTwips, int64_t othersTwips)
{
    const int64_t rest = int64_t(controlTwips) - othersTwips;
    // Exactly 400 left is still a result, width 0; 399 gives nothing.
    if (rest < 400) return std::nullopt;
    return int(rest - 400);
}

int fittedWidthTwips(int addTwips, int textTwips)
{
    return clampToInt(int64_t(addTwips) + textTwips + 100);
}

QString progressText(int pos, int total)
{
    // Rounded before the test for 0: 1 of 200 shows 1, 1 of 300 shows no number.
    const long percent = total > 0 ? std::lround(100.0 * pos / total) : 0;
    return (percent == 0 ? QString() : QString::number(percent)) + QStringLiteral("  % Completed");
}

QString recordNumberText(int number)
{
    return (number < 0 ? QString() : QStringLiteral(" ")) + QString::number(number);
}

int typeAheadMatch(const QStringList& entries, const QString& typed)
{
    if (typed.isEmpty()) return -1;
    // A whole pass for equality comes first, so "art" picks "Art" even below "Arts".
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].compare(typed, Qt::CaseInsensitive) == 0) return i;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(typed, Qt::CaseInsensitive)) return i;
    return -1;
}
