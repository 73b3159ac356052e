#include "render/LogReader.h"

#include "core/DocumentFile.h"
#include "core/Strings.h"
#include "core/XmlNode.h"
#include "core/Units.h"


namespace stratik {

QString LogTable::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0)
        return QString();
    return rows_[static_cast<size_t>(row)].value(col);
}

void LogTable::setRows(int rows) { rows_.resize(static_cast<size_t>(std::max(rows, 1))); }

void LogTable::setCell(int row, int col, const QString& text)
{
    if (row < 0 || col < 0)
        return;
    if (row >= Rows())
        setRows(row + 1);
    QStringList& cells = rows_[static_cast<size_t>(row)];
    while (cells.size() <= col)
        cells << QString();
    cells[col] = text;
}

QString LogReader::inputvalue(int index) const
{
    return index >= 1 && index <= 18 ? header[static_cast<size_t>(index)] : QString();
}

double deepestLayerOrCasing(const LogReader& log)
{
    double deepest = -100000;
    for (int row = log.layers.FixedRows(); row < log.layers.Rows(); ++row)
        deepest = std::max(deepest, leadingNumber(log.layers.TextMatrix(row, 1)));
    for (int pipe = 0; pipe < 2; ++pipe)
        if (log.pipeInstalled[pipe])
            deepest = std::max(deepest, leadingNumber(log.pipeDepth[pipe]));
    return deepest;
}

namespace {

// A stored check value: the leading integer of the text is 1.
bool storedTick(const QString& text) { return leadingNumber(text) == 1; }

// Rows 1.. of a table from the children tagged tag of section, one column per name.
LogTable readRows(const XmlNode& section, const QString& tag, const QStringList& names)
{
    LogTable table;
    const QList<XmlNode> rows = section.childrenWithTag(tag);
    table.setRows(int(rows.size()) + 1);
    for (int j = 1; j <= rows.size(); ++j)
        for (int k = 0; k < names.size(); ++k)
            table.setCell(j, k + 1, rows[j - 1].attr(names[k]));
    return table;
}

} // namespace

bool endsAtTotalDepth(LogReader& log, int totalDepthColumn)
{
    LogTable& layers = log.layers;
    int last = -1;
    for (int r = layers.FixedRows(); r < layers.Rows(); ++r) {
        if (layers.TextMatrix(r, 1).isEmpty())
            continue;
        if (layers.TextMatrix(r, 2).contains(QLatin1String("Bottom")))
            return true;
        last = r;
    }
    if (last < 0)
        return true;
    const double total = log.autoDepth ? 0 : leadingNumber(log.inputvalue(totalDepthColumn));
    if (!(total >= leadingNumber(layers.TextMatrix(last, 1))))
        return false;
    const int bottom = layers.Rows();
    layers.setCell(bottom, 1, numberText(total));
    layers.setCell(bottom, 2, QStringLiteral("Bottom"));
    return true;
}

bool readLogFile(const QString& file, int index, LogReader& log, QString* error)
{
    XmlNode root = XmlNode::create(error);
    if (!root)
        return false;
    if (!root.loadFile(file)) {
        if (error)
            *error = root.errorText();
        return false;
    }
    const XmlNode dataset = root.nthChildWithTag(QStringLiteral("Dataset"), std::max(index, 0));
    if (!dataset) {
        if (error)
            *error = QStringLiteral("The file has no log number %1.").arg(index + 1);
        return false;
    }
    log = LogReader();
    log.caption = file;
    log.header[4] = dataset.attr("Label");
    const QString fontSize = dataset.attr("FontSizeOverride");
    log.logFontSize = fontSize.trimmed().isEmpty() ? QStringLiteral("Default") : fontSize;
    const XmlNode unitsNode = dataset.childWithTag("Units");
    log.units = unitWordsFor(unitsNode ? unitsNode.attr("Input") : kImperialUnits,
                             unitsNode ? unitsNode.attr("Output") : kImperialUnits, units);
    if (const XmlNode figure = dataset.childWithTag("Figure")) {
        log.figureNumber = figure.attr("Number");
        log.figureDate = figure.attr("Date");
    }
    if (const XmlNode header = dataset.childWithTag("Header")) {
        for (const XmlNode& data : header.childrenWithTag("Data")) {
            const double i = leadingNumber(data.attr("Index"));
            if (i >= 1 && i <= 18 && i == static_cast<int>(i))
                log.header[static_cast<size_t>(i)] = data.attr("Value");
        }
    }
    if (const XmlNode checks = dataset.childWithTag("HeaderChecks")) {
        log.autoSampling = storedTick(checks.childWithTag("Sampler").attr("Auto"));
        log.autoDepth = storedTick(checks.childWithTag("Depth").attr("Auto"));
    }
    log.layers = readRows(dataset.childWithTag("Soil_Layers"), "Data", kLayerColumns);
    log.samples = readRows(dataset.childWithTag("Samples"), "Data", kSampleColumns);
    log.images = readRows(dataset.childWithTag("Images"), "Data", kImageColumns);
    const XmlNode well = dataset.childWithTag("Well_Completion");
    if (!well)
        return true;
    log.casingElevation = {well.attr("txtCasing0"), well.attr("txtCasing1")};
    log.stickup = {well.attr("txtStickup"), well.attr("txtStickup2")};
    log.doubleCasing = storedTick(well.attr("chkDoubleCasing"));
    log.protectorHeight = well.attr("txtStickupProtector");
    log.offsetDepth = well.attr("OffsetDepth");
    for (int p = 0; p < 2; ++p) {
        const XmlNode pipe = well.childWithTag("Pipe" + QString::number(p + 1));
        if (!pipe)
            continue;
        log.pipeInstalled[p] = storedTick(pipe.attr("Enabled"));
        log.pipeDepth[p] = pipe.attr("Depth");
        log.wellBox = storedTick(pipe.attr("WellBox"));
        log.endCap[p] = storedTick(pipe.attr("EndCap"));
        log.slotted[p] = readRows(pipe, "SlottedSections", {"Top", "Bottom"});
    }
    log.backfill = readRows(well, "Backfill", {"Top", "Bottom", "Backfill"});
    log.wellLabels = readRows(well, "Labels", {"Depth", "PointsTo", "Label", "FontSizeOverride"});
    return true;
}

} // namespace stratik
