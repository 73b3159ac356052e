/*
 * Finds columns that are switched off although the log has data for them. Columns are compared by
 * kind: one pass over the template collects the kinds that enabled columns print, and a second
 * asks holdsValues about the rest and gathers their captions. holdsValues ties each kind to the
 * table columns or pipe flags behind it; a kind it does not know counts as holding nothing, so it
 * is not reported.
 */
#include "print/UnprintedColumns.h"

#include "core/Units.h"
#include "core/XmlNode.h"
#include "print/TemplateValues.h"
#include "render/LogReader.h"

#include <QSet>

namespace stratik {
namespace {

// A data cell of column col of table holds more than spaces.
bool anyValue(const LogTable& table, int col)
{
    for (int row = table.FixedRows(); row < table.Rows(); ++row)
        if (!table.TextMatrix(row, col).trimmed().isEmpty())
            return true;
    return false;
}

// A layer that is not the boring's bottom names a soil type.
bool anySoilType(const LogTable& layers)
{
    for (int row = layers.FixedRows(); row < layers.Rows(); ++row)
        if (!layers.TextMatrix(row, 4).trimmed().isEmpty() &&
            !layers.TextMatrix(row, 2).contains(QLatin1String("Bottom")))
            return true;
    return false;
}

// The kind of a column: its type, a laboratory column with its slot.
QString kindOf(const XmlNode& column)
{
    const QString type = column.attr("Type").trimmed().toLower();
    // The slot keeps laboratory columns apart: type "Lab" with id "3" gives "lab3", so an enabled
    // slot 2 does not hide a disabled slot 3.
    return type == QLatin1String("lab") ? type + column.attr("id").trimmed() : type;
}

// log holds values that a column of kind prints.
bool holdsValues(const QString& kind, const LogReader& log)
{
    const LogTable& layers = log.layers;
    const LogTable& samples = log.samples;
    if (kind == QLatin1String("consistency"))
        return anyValue(layers, 5) || anyValue(samples, 6);
    if (kind == QLatin1String("uscs") || kind == QLatin1String("graphiclog"))
        return anySoilType(layers);
    if (kind == QLatin1String("materialdescription"))
        return anyValue(layers, 6);
    if (kind == QLatin1String("sampletype"))
        return anyValue(samples, 2);
    if (kind == QLatin1String("samplenumber"))
        return anyValue(samples, 3);
    if (kind == QLatin1String("blowcounts"))
        return anyValue(samples, 5);
    if (kind == QLatin1String("remarks"))
        return anyValue(samples, 14);
    if (kind == QLatin1String("well"))
        return log.pipeInstalled[0] || log.pipeInstalled[1];
    if (kind.startsWith(QLatin1String("lab"))) {
        // "lab3" reads sample column 9. The limits 1 to 7 keep the index within columns 7 to 13,
        // short of the remarks in 14; a missing or non-numeric id fails the conversion.
        bool ok = false;
        const int slot = kind.mid(3).toInt(&ok);
        return ok && slot >= 1 && slot <= 7 && anyValue(samples, 6 + slot);
    }
    return false;
}

} // namespace

QStringList unprintedColumns(const XmlNode& root, const LogReader& log)
{
    const QList<XmlNode> columns = root.childWithTag(QStringLiteral("Print")).childrenWithTag(QStringLiteral("Column"));
    // Filled completely before the second pass, because the enabled column of a kind may stand
    // after a disabled one.
    QSet<QString> printed;
    for (const XmlNode& column : columns)
        if (isEnabled(column.attr("Enabled")))
            printed.insert(kindOf(column));
    QStringList unprinted;
    QSet<QString> said;
    for (const XmlNode& column : columns) {
        const QString kind = kindOf(column);
        if (printed.contains(kind) || said.contains(kind) || !holdsValues(kind, log))
            continue;
        said.insert(kind);
        QString caption = replaceUnitPlaceholders(column.attr("Caption"), log.units).simplified();
        // A column without a caption is named by its type, so the list gets no blank entry from
        // it.
        unprinted << (caption.isEmpty() ? column.attr("Type").trimmed() : caption);
    }
    return unprinted;
}

} // namespace stratik
