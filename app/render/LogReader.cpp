/*
 * Keeps a log's tables, fills them from one Dataset of a file and answers depth questions from
 * indexes built over them. Every table setter gives its table a new stamp; indexes() compares the
 * stamps and unit factors with those it was built from and rebuilds the whole set when one
 * differs, so no accessor needs a refresh first. A reference taken from an accessor should not be
 * held across an edit, since the next query may replace the set it points into. In tables read
 * from a file, row 0 and column 0 stay empty and the data start at 1.
 */
#include "render/LogReader.h"

#include "core/DocumentFile.h"
#include "core/Strings.h"
#include "core/XmlNode.h"
#include "core/Units.h"
#include "render/SamplesColumn.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>


namespace stratik {

namespace {
std::function<void(const LogTable&, int)> readObserver;
// One counter serves all tables, so edits in different tables never draw the same stamp; it is
// atomic so that this also holds for edits on different threads.
std::atomic<quint64> lastTableStamp{0};
} // namespace

void LogTable::changed() { stamp_ = ++lastTableStamp; }

void LogTable::setReadObserver(std::function<void(const LogTable&, int row)> observer)
{
    readObserver = std::move(observer);
}

QString LogTable::TextMatrix(int row, int col) const
{
    // Called before the range check, so the observer also hears of rows that do not exist. One
    // observer serves all tables.
    if (readObserver) [[unlikely]]
        readObserver(*this, row);
    if (row < 0 || row >= Rows() || col < 0)
        return QString();
    // value() gives an empty string for a column past the end of a short row.
    return rows_[static_cast<size_t>(row)].value(col);
}

void LogTable::setRows(int rows)
{
    // At least row 0 remains, even when zero or a negative number is asked for.
    rows_.resize(static_cast<size_t>(std::max(rows, 1)));
    changed();
}

void LogTable::setFixedRows(int rows)
{
    fixedRows_ = rows;
    changed();
}

void LogTable::setRow(int row, QStringList cells)
{
    if (row < 0)
        return;
    if (row >= Rows())
        setRows(row + 1);
    changed();
    rows_[static_cast<size_t>(row)] = std::move(cells);
}

void LogTable::setCell(int row, int col, const QString& text)
{
    if (row < 0 || col < 0)
        return;
    if (row >= Rows())
        setRows(row + 1);
    changed();
    QStringList& cells = rows_[static_cast<size_t>(row)];
    // A row is only as long as what was written to it, so the gap up to col is filled first:
    // setting column 4 in a row of two cells adds three, the last of which takes the text.
    while (cells.size() <= col)
        cells << QString();
    cells[col] = text;
}

QString LogReader::inputvalue(int index) const
{
    return index >= 1 && index <= 18 ? header[static_cast<size_t>(index)] : QString();
}

// Indexes the rows with a depth in column 1, multiplied by depthFactor; other rows stay NaN in
// depthOfRow_. byDepth_ is ordered by depth, and each entry of lastRowUpTo_ is the highest row
// number met so far in that order. Depths 10, 5 and 20 in rows 1 to 3 give byDepth_ the rows 2, 1,
// 3 and lastRowUpTo_ the values 2, 2, 3.
DepthIndex::DepthIndex(const LogTable& table, double depthFactor, const std::function<double(int row)>& extent)
{
    const int rows = std::max(table.Rows(), 0);
    depthOfRow_.assign(static_cast<size_t>(rows), std::numeric_limits<double>::quiet_NaN());
    for (int r = 1; r < rows; ++r) {
        const QString text = table.TextMatrix(r, 1);
        if (text.isEmpty())
            continue;
        const double depth = leadingNumber(text) * depthFactor;
        // A depth that compares with nothing is on no page.
        if (std::isnan(depth))
            continue;
        depthOfRow_[static_cast<size_t>(r)] = depth;
        byDepth_.emplace_back(depth, r);
        if (extent) {
            const double reach = extent(r);
            if (std::isfinite(reach))
                reach_ = std::max(reach_, reach);
        }
    }
    // Stable, so rows at the same depth stay in table order.
    std::stable_sort(byDepth_.begin(), byDepth_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    lastRowUpTo_.reserve(byDepth_.size());
    int last = -1;
    for (const auto& entry : byDepth_)
        lastRowUpTo_.push_back(last = std::max(last, entry.second));
}

// Gives the rows from top to bottom, both ends included, in table order. With a reach the search
// starts higher by the longest extent of all rows, so short rows that end above top can come back
// too: with a reach of 2 and top at 10, a row at 8.5 that is 0.5 long is returned. Leaving those
// out is up to the caller.
std::vector<int> DepthIndex::rowsBetween(double top, double bottom) const
{
    // A little further up, so that rounding loses no row reaching onto the page.
    const double from = reach_ > 0 ? top - reach_ * (1 + 1e-9) - 1e-9 : top;
    auto first = std::lower_bound(byDepth_.begin(), byDepth_.end(), from,
                                  [](const auto& entry, double d) { return entry.first < d; });
    std::vector<int> rows;
    for (auto it = first; it != byDepth_.end() && it->first <= bottom; ++it)
        rows.push_back(it->second);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Finds the last row in table order that lies above top, which need not be the deepest: with
// depths 10, 5 and 20 in rows 1 to 3 and top at 12, the answer is row 2, though row 1 is deeper.
// -1 when no row qualifies; an empty keep accepts every row.
int DepthIndex::lastAbove(double top, const std::function<bool(int row)>& keep) const
{
    const auto end = std::lower_bound(byDepth_.begin(), byDepth_.end(), top,
                                      [](const auto& entry, double d) { return entry.first < d; });
    if (end == byDepth_.begin())
        return -1;
    // Down from the last row above top, past the rows below it or not kept.
    for (int r = lastRowUpTo_[size_t(end - byDepth_.begin() - 1)]; r >= 0; --r) {
        // Negated so that a row without a depth, whose NaN compares false, is passed over as well.
        if (!(depthOf(r) < top))
            continue;
        if (!keep || keep(r))
            return r;
    }
    return -1;
}

double DepthIndex::depthOf(int row) const
{
    return row >= 0 && size_t(row) < depthOfRow_.size() ? depthOfRow_[size_t(row)]
                                                         : std::numeric_limits<double>::quiet_NaN();
}

// What is derived from the tables, together with the stamps and factors it was derived from. The
// four depth indexes hold depths multiplied by depthFactor, while wellRows and the deepest layer
// values stay in the units typed, so the two must not be compared without converting.
struct LogReader::Indexes {
    std::array<quint64, 7> stamps{};
    double depthFactor = 0, lengthFactor = 0, smallPerDepth = 0;
    DepthIndex layerIndex, sampleIndex, imageIndex, wellLabelIndex;
    WellRows wellRows;
    std::vector<int> samplesWithoutLength;
    std::optional<double> deepestLayerTop;
    DeepestRow deepestLayerRow;
    QSet<QString> sampleTypes;
};

const LogReader::Indexes& LogReader::indexes() const
{
    // By stamp, not by a count of edits: a table replaced by another with as many
    // edits would otherwise keep the index of the one it replaced.
    const std::array<quint64, 7> stamps = {layers.stamp(),   samples.stamp(),    images.stamp(),    wellLabels.stamp(),
                                           backfill.stamp(), slotted[0].stamp(), slotted[1].stamp()};
    const std::shared_ptr<Indexes>& i = indexes_;
    if (i && i->stamps == stamps && i->depthFactor == units.depthFactor &&
        i->lengthFactor == units.lengthFactor && i->smallPerDepth == units.outputSmallPerDepth)
        return *i;
    // A new one, not this one changed: copies of this log may share the old.
    auto built = std::make_shared<Indexes>();
    built->stamps = stamps;
    built->depthFactor = units.depthFactor;
    built->lengthFactor = units.lengthFactor;
    built->smallPerDepth = units.outputSmallPerDepth;
    built->layerIndex = DepthIndex(layers, units.depthFactor);
    built->sampleIndex = DepthIndex(samples, units.depthFactor, [&](int r) { return sampleLength(*this, r); });
    built->imageIndex = DepthIndex(images, units.depthFactor);
    built->wellLabelIndex = DepthIndex(wellLabels, units.depthFactor);
    for (int r = 1; r < backfill.Rows(); ++r)
        built->wellRows.backfill.push_back({leadingNumber(backfill.TextMatrix(r, 1)),
                                            leadingNumber(backfill.TextMatrix(r, 2)), backfill.TextMatrix(r, 3)});
    for (size_t pipe = 0; pipe < 2; ++pipe)
        for (int r = 1; r < slotted[pipe].Rows(); ++r)
            if (!slotted[pipe].TextMatrix(r, 1).isEmpty())
                built->wellRows.slotted[pipe].emplace_back(leadingNumber(slotted[pipe].TextMatrix(r, 1)),
                                                           leadingNumber(slotted[pipe].TextMatrix(r, 2)));
    for (int r = 1; r < samples.Rows(); ++r)
        if (sampleLength(*this, r) == 0)
            built->samplesWithoutLength.push_back(r);
    // A row with no type puts an empty string into the set.
    for (int r = samples.FixedRows(); r < samples.Rows(); ++r)
        built->sampleTypes.insert(samples.TextMatrix(r, 2).trimmed());
    for (int r = layers.FixedRows(); r < layers.Rows(); ++r) {
        const QString text = layers.TextMatrix(r, 1);
        const double top = leadingNumber(text);
        // Only a strictly deeper row replaces the last, so the first of several equal ones is
        // kept. Rows with a blank depth take part here but not in deepestLayerTop, which stays
        // without a value when no row has a depth.
        if (top > built->deepestLayerRow.top)
            built->deepestLayerRow = {top, r};
        if (text.trimmed().isEmpty())
            continue;
        if (!built->deepestLayerTop || top > *built->deepestLayerTop)
            built->deepestLayerTop = top;
    }
    indexes_ = built;
    return *indexes_;
}

const DepthIndex& LogReader::layerIndex() const { return indexes().layerIndex; }
const DepthIndex& LogReader::sampleIndex() const { return indexes().sampleIndex; }
const DepthIndex& LogReader::imageIndex() const { return indexes().imageIndex; }
const DepthIndex& LogReader::wellLabelIndex() const { return indexes().wellLabelIndex; }
const LogReader::WellRows& LogReader::wellRows() const { return indexes().wellRows; }
const std::vector<int>& LogReader::samplesWithoutLength() const { return indexes().samplesWithoutLength; }
std::optional<double> LogReader::deepestLayerTop() const { return indexes().deepestLayerTop; }
LogReader::DeepestRow LogReader::deepestLayerRow() const { return indexes().deepestLayerRow; }
const QSet<QString>& LogReader::sampleTypes() const { return indexes().sampleTypes; }

// The deeper of the lowest layer top and the depths of the installed pipes, in the units typed;
// -100000 is the least it returns.
double deepestLayerOrCasing(const LogReader& log)
{
    double deepest = std::max(-100000.0, log.deepestLayerRow().top);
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
    // The first name lands in column 1: for the backfill, "Top" is column 1, "Bottom" 2 and
    // "Backfill" 3, the numbers by which indexes() reads them.
    for (int j = 1; j <= rows.size(); ++j)
        for (int k = 0; k < names.size(); ++k)
            table.setCell(j, k + 1, rows[j - 1].attr(names[k]));
    return table;
}

} // namespace

// Sees to it that the layers have a "Bottom" row, adding one at the header's total depth if
// needed. With the last layer at 30, a total of 35 adds a row at 35 and gives true; a total of 25
// adds nothing and gives false. Layers without a single depth give true unchanged.
bool endsAtTotalDepth(LogReader& log, int totalDepthColumn)
{
    LogTable& layers = log.layers;
    // From the foot up: a log's "Bottom" row is most often its last.
    int last = -1;
    for (int r = layers.Rows() - 1; r >= layers.FixedRows(); --r) {
        if (layers.TextMatrix(r, 1).isEmpty())
            continue;
        if (layers.TextMatrix(r, 2).contains(QLatin1String("Bottom")))
            return true;
        if (last < 0)
            last = r;
    }
    if (last < 0)
        return true;
    // An automatic depth counts as a total of 0, so a last layer deeper than 0 then gives false.
    const double total = log.autoDepth ? 0 : leadingNumber(log.inputvalue(totalDepthColumn));
    if (!(total >= leadingNumber(layers.TextMatrix(last, 1))))
        return false;
    // Rows() is one past the last row, so the first setCell appends the row and the second fills
    // it; the number is taken beforehand because Rows() grows in between.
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
    // log is replaced only once the data set has been found, so the failures above leave the
    // caller's log as it was.
    log = LogReader();
    log.caption = file;
    // Set before the header is read, so a Data entry with Index 4 overrides the label.
    log.header[4] = dataset.attr("Label");
    const QString fontSize = dataset.attr("FontSizeOverride");
    log.logFontSize = fontSize.trimmed().isEmpty() ? QStringLiteral("Default") : fontSize;
    const XmlNode unitsNode = dataset.childWithTag("Units");
    log.units = unitWordsFor(unitsNode ? unitsNode.attr("Input") : kImperialUnits,
                             unitsNode ? unitsNode.attr("Output") : kImperialUnits);
    if (const XmlNode figure = dataset.childWithTag("Figure")) {
        log.figureNumber = figure.attr("Number");
        log.figureDate = figure.attr("Date");
    }
    if (const XmlNode header = dataset.childWithTag("Header")) {
        for (const XmlNode& data : header.childrenWithTag("Data")) {
            const double i = leadingNumber(data.attr("Index"));
            // The range is tested before the cast, so the cast only meets numbers that an int can
            // hold. Index 3 is stored; 0, 19 and 3.5 are passed over.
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
    // A log without a well is still a complete read; its well fields keep the values of a new
    // LogReader.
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
