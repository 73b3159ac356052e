/*
 * Parses the elevation texts of the well inputs and builds the label rows from them: tocLabelRows
 * takes the surface elevation from surfaceElevation, then subtracts the casing elevation of each
 * pipe that has one to get the row's depth.
 */
#include "render/WellLabels.h"

#include "core/Strings.h"

#include <text/numbers.h>

#include <QRegularExpression>

namespace stratik {

double surfaceElevation(const QString& text)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?(\\d|\\.\\d)"));
    for (const QString& piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (leadingNumber.match(piece).hasMatch())
            return text::val(piece.toStdString());
    }
    return -1;
}

bool isTocLabel(const QString& label) { return label.startsWith(QStringLiteral("TOC")); }

std::vector<WellLabelRow> tocLabelRows(const QString& surfaceText, const std::array<QString, 2>& casing,
                                       const QString& depthUnitShort)
{
    const double surface = surfaceElevation(surfaceText);
    std::vector<WellLabelRow> rows;
    for (int i = 0; i <= 1; ++i) {
        if (casing[i].isEmpty())
            continue;
        // With a surface at 100, a casing at 102.5 gives -2.5: a casing top above ground has a
        // negative depth.
        double depth = surface - leadingNumber(casing[i]);
        WellLabelRow row{numberText(depth), QStringLiteral("Pipe %1").arg(i + 1),
                         QStringLiteral("TOC ") + casing[i] + QLatin1Char(' ') + depthUnitShort, QString()};
        rows.insert(rows.begin(), row);
    }
    return rows;
}

bool isIntegerOffset(const QString& text)
{
    // A lone sign passes as well, because the digits may be absent.
    static const QRegularExpression integer(QStringLiteral("^ *[+-]?\\d* *$"));
    return integer.match(text).hasMatch();
}

} // namespace stratik
