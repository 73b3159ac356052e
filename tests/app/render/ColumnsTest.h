#pragma once
// A log page laid out for the data renderers: a recording surface in inches, the
// job's page window (page 1 0 to 20, later pages 30 deep), a column layout of every
// standard column and two laboratory slots, and a log built row by row.
#include "RenderTest.h"

#include "core/ProgramState.h"
#include "print/PrintJobState.h"
#include "render/LogReader.h"

class ColumnsTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        stratik::resetProgramState();
        stratik::logTextSize = 8;
        stratik::PrintJobState& job = stratik::printJob;
        job = stratik::PrintJobState();
        job.firstPageRange = 20;
        job.remainingPageRange = 30;
        job.columnTop = 2;
        job.columnLength = 8;
        job.lineScale = 1;
        job.hatchSize = 25;
        job.elevationColumn = 17;
        const std::pair<const char*, std::pair<double, double>> columns[] = {
            {"depth", {0.5, 0.4}},        {"graphiclog", {0.9, 0.4}}, {"uscs", {1.3, 0.4}},
            {"materialdescription", {1.7, 2.4}}, {"consistency", {4.1, 0.4}}, {"sampletype", {4.5, 0.2}},
            {"samplenumber", {4.7, 0.3}}, {"blowcounts", {5.0, 0.4}}, {"remarks", {6.2, 1.2}},
        };
        for (const auto& [type, place] : columns)
            stratik::setColumnLayout(job.columnLayout, QLatin1String(type), place.first, 2, place.second);
        stratik::setLabColumn(job.columnLayout, 1, 5.4, 2, 0.4);
        stratik::setLabColumn(job.columnLayout, 2, 5.8, 2, 0.4);
        stratik::samplerSymbols = {"", "SPT", "Modified California", "Cal", "Gra", "Tub", "Bul", "Pit", "Oth", "Other2"};
        page.setFontName(QStringLiteral("Courier New"));
        page.setFontSize(8);
        page.clearLines();
    }

    // Sets the cells of row r of table from column 1 on.
    static void row(stratik::LogTable& table, int r, const QStringList& cells)
    {
        for (int k = 0; k < cells.size(); ++k)
            table.setCell(r, k + 1, cells[k]);
    }

    // The log prints in metres from feet.
    void metricOutput()
    {
        stratik::UnitWords& u = log.units;
        u.outputDepthUnit = QStringLiteral("meters");
        u.outputDepthUnitShort = QStringLiteral("m");
        u.depthFactor = 0.3048;
        u.lengthFactor = 2.54;
        u.outputSmallPerDepth = 100;
    }

    // The recorded calls without their device-pixel half.
    QStringList onPage(const QStringList& names = {}) const { return recorded(page, names); }

    // The texts printed, in order.
    QStringList printed() const
    {
        QStringList texts;
        for (const QString& line : page.lines())
            if (line.startsWith(QLatin1String("Print ")))
                texts << line.section(QLatin1Char('"'), 1, -2);
        return texts;
    }

    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
    stratik::LogReader log;
};
