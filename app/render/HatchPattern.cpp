/*
 * Locates the hatch pattern file and turns the text of its elements into values: vertex lists for
 * shapes and a yes or no for the default fill. Malformed text raises no error; it yields fewer
 * points or false.
 */
#include "render/HatchPattern.h"

#include "core/ProgramFolder.h"

#include <QStringList>
#include <text/numbers.h>

namespace stratik {

QString hatchFile;

QString hatchFilePath() { return hatchFile.isEmpty() ? programFolder() + QStringLiteral("/hatch.ini") : hatchFile; }

std::vector<QPointF> parseShapePoints(const QString& content)
{
    constexpr int kMaxVertices = 20;
    QString text = content;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = text.split(u'\n');
    std::vector<QPointF> points;
    for (qsizetype i = 0; i < lines.size() && i < kMaxVertices; ++i) {
        const qsizetype comma = lines[i].indexOf(u',');
        if (comma < 0)
            continue;
        const QString x = lines[i].left(comma), y = lines[i].mid(comma + 1);
        if (x.isEmpty() || y.isEmpty())
            continue;
        points.emplace_back(text::val(x.toStdString()), text::val(y.toStdString()));
    }
    return points;
}

bool parseDefaultFill(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Any nonzero number means filled, so "1" and "-1" both give true.
    if (const auto number = text::parseNumber(t.toStdString()))
        return *number != 0;
    return false;
}

} // namespace stratik
