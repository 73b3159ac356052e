// The read-only copy of a log, read from a document file without a window.
#include "RenderTest.h"
#include "core/Strings.h"
#include "render/LogReader.h"
#include "render/PrintJobState.h"
#include "render/SheetCount.h"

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

// The deepest layer top and the sheet count of a log follow its layers through edits
// and copies: always the top a walk down every layer row reads (an empty top reading
// 0), at the first row holding it, and the sheets that depth takes.
TEST_F(LogReaderTest, TheDeepestLayerFollowsTheLayers)
{
    static const char* const kTops[] = {"", "5", "12.5", "-3", "40 ft", "12.5", " 7", "abc", "1e2", "\u00e9"};
    PrintJobState job;
    job.firstPageRange = 20;
    job.remainingPageRange = 30;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        auto below = [&](int n) { return int(random() % unsigned(n)); };
        LogReader log, copy;
        for (int step = 0; step < 40; ++step) {
            switch (below(5)) {
            case 0:
                copy = log;
                break;
            case 1:
                log.layers.setFixedRows(1 + below(2));
                break;
            case 2:
                log.layers.setRows(1 + below(8));
                break;
            default:
                log.layers.setCell(1 + below(6), 1, QString::fromUtf8(kTops[below(10)]));
                break;
            }
            for (const LogReader* each : {&log, &copy}) {
                double deepest = -HUGE_VAL;
                int row = -1;
                for (int r = each->layers.FixedRows(); r < each->layers.Rows(); ++r)
                    if (const double top = leadingNumber(each->layers.TextMatrix(r, 1)); top > deepest) {
                        deepest = top;
                        row = r;
                    }
                ASSERT_EQ(each->deepestLayerRow().row, row) << "seed " << seed << ", step " << step;
                ASSERT_EQ(each->deepestLayerRow().top, deepest) << "seed " << seed << ", step " << step;
                EXPECT_EQ(deepestLayerOrCasing(*each), std::max(-100000.0, deepest));
                EXPECT_EQ(getDepthRange(*each, job), sheetCount(std::max(-100000.0, deepest), 20, 30));
                EXPECT_EQ(deepestDepthSource(*each, 1),
                          row >= 0 && deepest > 0 ? QStringLiteral("the top of layer %1").arg(row)
                                                  : QStringLiteral("the total depth"));
            }
        }
    }
}

// A log ends where a row of its layers is a "Bottom" row (any row with a top, not only
// the last), or at its total depth when that lies at or below its last layer's top, a
// "Bottom" row then added there: generated tables against the rule read top down.
TEST_F(LogReaderTest, ALogEndsAtItsBottomRowOrItsTotalDepth)
{
    static const char* const kTops[] = {"", "5", "10", "20", "20.5"};
    static const char* const kTypes[] = {"Known (---)", "Bottom", "Known Bottom", "", "Inferred (- -)"};
    static const char* const kTotals[] = {"", "4", "20", "25 ft", "abc"};
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        auto below = [&](int n) { return int(random() % unsigned(n)); };
        LogReader log;
        const int rows = below(6);
        for (int r = 1; r <= rows; ++r) {
            log.layers.setCell(r, 1, QString::fromLatin1(kTops[below(5)]));
            log.layers.setCell(r, 2, QString::fromLatin1(kTypes[below(5)]));
        }
        log.header[16] = QString::fromLatin1(kTotals[below(5)]);
        log.autoDepth = below(4) == 0;

        // The rule, read from the first row down.
        bool ends = false;
        int last = -1;
        for (int r = log.layers.FixedRows(); r < log.layers.Rows() && !ends; ++r) {
            if (log.layers.TextMatrix(r, 1).isEmpty())
                continue;
            ends = log.layers.TextMatrix(r, 2).contains(QLatin1String("Bottom"));
            last = r;
        }
        const double total = log.autoDepth ? 0 : leadingNumber(log.header[16]);
        const bool added = !ends && last >= 0 && total >= leadingNumber(log.layers.TextMatrix(last, 1));
        const int rowsBefore = log.layers.Rows();

        EXPECT_EQ(endsAtTotalDepth(log, 16), ends || last < 0 || added) << "seed " << seed;
        ASSERT_EQ(log.layers.Rows(), rowsBefore + (added ? 1 : 0)) << "seed " << seed;
        if (added) {
            EXPECT_EQ(log.layers.TextMatrix(rowsBefore, 1), numberText(total)) << "seed " << seed;
            EXPECT_EQ(log.layers.TextMatrix(rowsBefore, 2), QStringLiteral("Bottom")) << "seed " << seed;
        }
    }
}

} // namespace
