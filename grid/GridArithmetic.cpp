#include "GridArithmetic.h"

#include <text/numbers.h>

#include <cmath>

int twipsToPixels(int twips)
{
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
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
    return int(text::roundHalfEven(textTwips * 1.25));
}

std::optional<int> leftoverWidthTwips(int controlTwips, int othersTwips)
{
    const int rest = controlTwips - othersTwips;
    if (rest < 400) return std::nullopt;
    return rest - 400;
}

QString progressText(int pos, int total)
{
    const long percent = total > 0 ? std::lround(100.0 * pos / total) : 0;
    return (percent == 0 ? QString() : QString::number(percent)) + QStringLiteral("  % Completed");
}

QString recordNumberText(int number)
{
    return (number < 0 ? QString() : QStringLiteral(" ")) + QString::number(number);
}
