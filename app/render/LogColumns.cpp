#include "render/LogColumns.h"

#include <text/numbers.h>

namespace stratik {

QHash<QString, ColumnPlace> columnLayout;
double plotTop = 0;
double plotBottom = 0;

double parseNumbers(const QString& text)
{
    for (const QString& piece : text.split(u' ', Qt::SkipEmptyParts)) {
        const double value = text::val(piece.toStdString());
        if (value != 0)
            return value;
    }
    return -1;
}

double clampValue(double value, double low, double high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace stratik
