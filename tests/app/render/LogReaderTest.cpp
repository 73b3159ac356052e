// The read-only copy of a log, read from a document file without a window.
#include "RenderTest.h"
#include "render/LogReader.h"

#include <cmath>
#include <random>

using namespace stratik;

namespace {

class LogReaderTest : public RenderTest {};

TEST_F(LogReaderTest, ReadsEveryPartOfADatasetFromItsFile)
{
    const QString file = QStringLiteral(STRATIK_FIXTURES "/app/document/small_log.stk");
    LogReader log;
    QString error;
    ASSERT_TRUE(readLogFile(file, 0, log, &error)) << error.toStdString();
    EXPECT_EQ(log.caption, file);
    EXPECT_EQ(log.inputvalue(4), "Header 4 & <more>");
    EXPECT_EQ(log.inputvalue(17), "Header 17 & <more>");
    EXPECT_EQ(log.inputvalue(2), "");
    EXPECT_EQ(log.inputvalue(0), "");
    EXPECT_EQ(log.inputvalue(19), "");
    EXPECT_TRUE(log.autoDepth);
    EXPECT_FALSE(log.autoSampling);
    EXPECT_EQ(log.figureNumber, "A-2");
    EXPECT_EQ(log.logFontSize, "9");
    EXPECT_EQ(log.layers.Rows(), 3);
    EXPECT_EQ(log.layers.TextMatrix(1, 4), "SM");
    EXPECT_EQ(log.layers.TextMatrix(1, 6), "Silty \"sand\"");
    EXPECT_EQ(log.layers.TextMatrix(2, 1), "5");
    EXPECT_EQ(log.layers.TextMatrix(9, 1), "");   // outside the table
    EXPECT_EQ(log.samples.TextMatrix(1, 14), "remark");
    EXPECT_EQ(log.images.TextMatrix(1, 5), "c:\\logs\\photo.jpg");
    EXPECT_TRUE(log.pipeInstalled[0]);
    EXPECT_FALSE(log.pipeInstalled[1]);
    EXPECT_EQ(log.pipeDepth[0], "40");
    EXPECT_EQ(log.casingElevation[0], "102.5");
    EXPECT_EQ(log.slotted[0].TextMatrix(1, 1), "10.5");
    EXPECT_EQ(log.slotted[0].TextMatrix(1, 2), "20");
    EXPECT_EQ(log.backfill.TextMatrix(1, 3), "Grout");
    EXPECT_EQ(log.wellLabels.TextMatrix(1, 2), "Pipe 1");
    EXPECT_EQ(log.units.inputDepthUnit, "feet");
    EXPECT_EQ(log.units.depthFactor, 1);
}

TEST_F(LogReaderTest, AFileThatIsNotADocumentOrHasNoSuchLogIsRefused)
{
    LogReader log;
    QString error;
    EXPECT_FALSE(readLogFile(QStringLiteral(STRATIK_FIXTURES "/app/document/not_xml.stk"), 0, log, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(readLogFile(QStringLiteral(STRATIK_FIXTURES "/app/document/small_log.stk"), 5, log, &error));
    EXPECT_FALSE(readLogFile(QStringLiteral(STRATIK_FIXTURES "/app/document/missing.stk"), 0, log, &error));
}

TEST_F(LogReaderTest, AMetricLogCarriesItsUnits)
{
    // The sample file's third log is kept in metres.
    LogReader log;
    ASSERT_TRUE(readLogFile(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk"), 2, log));
    EXPECT_EQ(log.units.inputDepthUnit, "meters");
    EXPECT_EQ(log.units.inputDepthUnitShort, "m");
}

// What a log derives from its tables, as a log that never derived anything before
// derives it; the tables are copied, so the log itself is left as it is.
struct Derived {
    QList<int> layerRows, sampleRows;
    QList<double> layerDepths;
    std::optional<double> deepestTop;
    QSet<QString> sampleTypes;
    bool operator==(const Derived&) const = default;
};

Derived derivedFrom(const LogReader& log)
{
    Derived d;
    for (int row : log.layerIndex().rowsBetween(-1e9, 1e9))
        d.layerRows << row;
    for (int row : log.sampleIndex().rowsBetween(-1e9, 1e9))
        d.sampleRows << row;
    for (int row = 0; row < log.layers.Rows(); ++row) {
        const double depth = log.layerIndex().depthOf(row);
        d.layerDepths << (std::isnan(depth) ? -1 : depth);
    }
    d.deepestTop = log.deepestLayerTop();
    d.sampleTypes = log.sampleTypes();
    return d;
}

Derived derivedAnew(const LogReader& log)
{
    LogReader fresh;
    fresh.layers = log.layers;
    fresh.samples = log.samples;
    fresh.units = log.units;
    return derivedFrom(fresh);
}

TEST_F(LogReaderTest, ATableReplacedByAnotherWithAsManyEditsIsIndexedAnew)
{
    LogReader log;
    log.layers.setCell(1, 1, "5");
    EXPECT_EQ(log.layerIndex().depthOf(1), 5);
    LogTable other;
    other.setCell(1, 1, "50");  // as many edits as the table it replaces
    log.layers = other;
    EXPECT_EQ(log.layerIndex().depthOf(1), 50);
    EXPECT_EQ(log.deepestLayerTop(), 50);
}

// Generated edits, replacements, heading-row changes and copies of two logs: what
// each log derives always equals what a fresh log derives from the same tables.
TEST_F(LogReaderTest, WhatALogDerivesAlwaysFollowsItsTables)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        auto below = [&](int n) { return int(random() % unsigned(n)); };
        std::array<LogReader, 2> logs;
        for (int step = 0; step < 60; ++step) {
            LogReader& log = logs[size_t(below(2))];
            LogReader& another = logs[size_t(below(2))];
            LogTable& table = below(2) ? log.layers : log.samples;
            switch (below(6)) {
            case 0:
            case 1:
                table.setCell(1 + below(4), 1, QString::number(below(30)));
                break;
            case 2:
                table.setCell(1 + below(4), 2, below(2) ? QStringLiteral("SS") : QStringLiteral("ST"));
                break;
            case 3:
                table.setFixedRows(1 + below(2));
                break;
            case 4:
                table = below(2) ? another.layers : another.samples;
                break;
            default:
                log = another;
                break;
            }
            for (const LogReader& each : logs)
                ASSERT_TRUE(derivedFrom(each) == derivedAnew(each)) << "seed " << seed << ", step " << step;
        }
    }
}

} // namespace
