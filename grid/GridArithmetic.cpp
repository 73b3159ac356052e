#include "GridArithmetic.h"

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
    const QByteArray s = text.toLatin1();
    int i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const int start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const int digitsStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.')) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        int j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
            i = j;
        }
    }
    return s.mid(start, i - start).toDouble();  // C locale, whatever the user's
}

int headingFitTwips(int textTwips)
{
    return int(std::nearbyint(textTwips * 1.25));  // default rounding: halves to even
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
