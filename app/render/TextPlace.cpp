#include "render/TextPlace.h"

#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>

#include <QRegularExpression>

namespace stratik {

double wrappedHeight(const draw::DrawingSurface& surface, const QString& text, double width)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    int lines = 0;
    for (const QString& paragraph : text.split(lineBreak))
        lines += findWordBreak(surface, paragraph, width);
    return lines * surface.TextHeight(QStringLiteral("A"));
}

std::optional<double> clearBlockY(const draw::DrawingSurface& surface, double x, double y, double width,
                                  double height, double reach)
{
    const double step = surface.TextHeight(QStringLiteral("A")) / 4;
    if (!(step > 0))
        return y;
    for (int k = 0; k * step <= reach; ++k)
        for (const double candidate : {y + k * step, y - k * step})
            if (!surface.TextPrintedIn(x, candidate, x + width, candidate + height))
                return candidate;
    return std::nullopt;
}

std::optional<double> clearTextY(const draw::DrawingSurface& surface, double x, double y, const QString& text,
                                 double reach)
{
    return clearBlockY(surface, x, y, surface.TextWidth(text), surface.TextHeight(text), reach);
}

} // namespace stratik
