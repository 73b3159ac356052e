// Each printed page reads only the rows it shows: a deep log costs what its pages
// show, not pages times rows.
#include "ColumnsTest.h"

#include "core/Strings.h"
#include "render/DescriptionColumn.h"
#include "render/PagePlan.h"
#include "render/SamplesColumn.h"
#include "render/WellColumn.h"

#include <QMap>

#include <cmath>
#include <set>

namespace {

using namespace stratik;

class PageRowsTest : public ColumnsTest {
protected:
    void TearDown() override
    {
        LogTable::setReadObserver({});
        ColumnsTest::TearDown();
    }
};

// Pages run 0-20, 20-50, 50-80 and 80-110; layers every 2 feet, samples every 5 feet
// (one 3 feet long, crossing a page break), pictures every 10 feet.
TEST_F(PageRowsTest, EachPageReadsOnlyTheRowsNearItsDepths)
{
    for (int k = 0; k < 55; ++k)
        row(log.layers, k + 1, {QString::number(2 * k), k == 0 ? "" : "Known", "", "Sand", "Dense",
                                QStringLiteral("Layer %1").arg(k)});
    row(log.layers, 56, {"110", "Bottom"});
    for (int k = 0; k < 21; ++k)
        row(log.samples, k + 1, {QString::number(5 * k + 3), "SPT", QStringLiteral("S-%1").arg(k), k == 9 ? "36" : "18",
                                 "10"});
    for (int k = 0; k < 11; ++k)
        row(log.images, k + 1, {QString::number(10 * k + 1), "Remarks", "Left", "1", "missing.png"});
    // Laying the pages out reads each picture's row once, for the sheet it stands on.
    QMap<int, int> pictureReads;
    LogTable::setReadObserver([&](const LogTable& table, int r) {
        if (&table == &log.images)
            ++pictureReads[r];
    });
    layOut(4);
    LogTable::setReadObserver({});
    ASSERT_EQ(job.plan->sheets(), 4);
    EXPECT_EQ(pictureReads.size(), 11);
    for (auto read = pictureReads.begin(); read != pictureReads.end(); ++read)
        EXPECT_LE(read.value(), 5) << "picture row " << read.key() << " read for more than one sheet";

    const struct {
        const LogTable* table;
        const char* name;
        double reachAbove;  // how far above the page a row may still show on it
    } tables[] = {{&log.layers, "layer", 2}, {&log.samples, "sample", 3}};
    for (int pageNumber = 1; pageNumber <= 4; ++pageNumber) {
        const double top = job.pageBreak(pageNumber - 1), bottom = job.pageBreak(pageNumber);
        QMap<const LogTable*, std::set<int>> read;
        LogTable::setReadObserver([&](const LogTable& table, int r) { read[&table].insert(r); });
        drawDescriptionColumn(page, job, context, log, pageNumber, BoundaryStyle(), 1);
        drawSamplesColumn(page, job, context, log, pageNumber, false);
        LogTable::setReadObserver({});
        for (const auto& t : tables) {
            EXPECT_FALSE(read[t.table].empty()) << t.name << " rows, page " << pageNumber;
            for (int r : read[t.table]) {
                const double depth = leadingNumber(t.table->TextMatrix(r, 1));
                // The row after the last shown tells where the last layer's fill ends.
                EXPECT_TRUE(depth >= top - t.reachAbove && depth <= bottom + 2)
                    << t.name << " row " << r << " at " << depth << " read for page " << pageNumber << " (" << top
                    << " to " << bottom << ")";
            }
        }
    }
}

// The well's labels are read by depth as the other tables are; its backfill and slotted
// rows are read once for the job, before its first page, and no page reads them again.
TEST_F(PageRowsTest, EachWellPageReadsOnlyTheLabelsNearItsDepthsAndNoFillOrScreenRow)
{
    setColumnLayout(context.columnLayout, "well", 3.0, 2, 1.0);
    log.pipeInstalled = {true, true};
    log.pipeDepth = {"100", "60"};
    for (int k = 0; k < 11; ++k)
        row(log.backfill, k + 1, {QString::number(10 * k), QString::number(10 * k + 10), k % 2 ? "Sand" : "Grout"});
    row(log.slotted[0], 1, {"70", "100"});
    row(log.slotted[1], 1, {"40", "60"});
    for (int k = 0; k < 22; ++k)
        row(log.wellLabels, k + 1, {QString::number(5 * k + 2), "Center", QStringLiteral("Label %1").arg(k)});
    layOut(4);
    ASSERT_EQ(job.plan->sheets(), 4);

    for (int pageNumber = 1; pageNumber <= 4; ++pageNumber) {
        const double top = job.pageBreak(pageNumber - 1), bottom = job.pageBreak(pageNumber);
        QMap<const LogTable*, std::set<int>> read;
        LogTable::setReadObserver([&](const LogTable& table, int r) { read[&table].insert(r); });
        page.clearLines();
        drawWellColumn(page, job, context, log, pageNumber);
        LogTable::setReadObserver({});
        EXPECT_TRUE(page.lines().join('\n').contains(QStringLiteral("Label %1").arg(int(top / 5)))) << pageNumber;
        EXPECT_TRUE(read[&log.backfill].empty() && read[&log.slotted[0]].empty() && read[&log.slotted[1]].empty())
            << "fill or screen rows read for page " << pageNumber;
        EXPECT_FALSE(read[&log.wellLabels].empty()) << pageNumber;
        for (int r : read[&log.wellLabels]) {
            const double depth = leadingNumber(log.wellLabels.TextMatrix(r, 1));
            EXPECT_TRUE(depth >= top && depth <= bottom)
                << "label row " << r << " at " << depth << " read for page " << pageNumber;
        }
    }
}

} // namespace
