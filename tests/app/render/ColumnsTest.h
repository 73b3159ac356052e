#pragma once
// A log page laid out for the data renderers: a recording surface in inches, the
// job's page window (page 1 0 to 20, later pages 30 deep), a column layout of every
// standard column and two laboratory slots, and a log built row by row.
#include "RenderTest.h"

#include "core/ProgramState.h"
#include "render/PrintJobState.h"
#include "render/LogReader.h"
#include "render/PagePlan.h"

#include <algorithm>

class ColumnsTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        stratik::resetProgramState();
        job.logTextSize = 8;
        job.firstPageRange = 20;
        job.remainingPageRange = 30;
        context.columnTop = 2;
        context.columnLength = 8;
        job.lineScale = 1;
        job.hatchSize = 25;
        job.elevationColumn = 17;
        const std::pair<const char*, std::pair<double, double>> columns[] = {
            {"depth", {0.5, 0.4}},        {"graphiclog", {0.9, 0.4}}, {"uscs", {1.3, 0.4}},
            {"materialdescription", {1.7, 2.4}}, {"consistency", {4.1, 0.4}}, {"sampletype", {4.5, 0.2}},
            {"samplenumber", {4.7, 0.3}}, {"blowcounts", {5.0, 0.4}}, {"remarks", {6.2, 1.2}},
        };
        for (const auto& [type, place] : columns)
            stratik::setColumnLayout(context.columnLayout, QLatin1String(type), place.first, 2, place.second);
        stratik::setLabColumn(context.columnLayout, 1, 5.4, 2, 0.4);
        stratik::setLabColumn(context.columnLayout, 2, 5.8, 2, 0.4);
        job.templateState.samplerSymbols = {"", "SPT", "Modified California", "Cal", "Gra", "Tub", "Bul", "Pit", "Oth", "Other2"};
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

    // Lays the job's log pages out (at least pages of them) with the test's columns and
    // font, as the print job does before it draws, and sets the page's log area as the
    // column pass does: the renderers draw what the plan holds.
    void layOut(int pages = 1, bool water = true)
    {
        job.plan = stratik::planWithColumnLayout(job, {context.columnLayout, context.columnLength}, log, pages,
                                                 page.FontName(), water);
        context.logTop = context.columnTop;
        context.logBottom = context.columnTop + context.columnLength;
    }

    // The recorded calls without their device-pixel half.
    QStringList onPage(const QStringList& names = {}) const { return recorded(page, names); }

    // The recorded calls with each material fill (the pixel-scale stretch a fill draws
    // in) summed up as one line: its circles and polygons and the pixel box they cover;
    // of a run of font sizes (a text shrinking to fit) only the last.
    QStringList compacted() const
    {
        QStringList out;
        bool inFill = false;
        int circles = 0, polygons = 0;
        double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
        auto cover = [&](double x, double y) {
            x1 = std::min(x1, x);
            y1 = std::min(y1, y);
            x2 = std::max(x2, x);
            y2 = std::max(y2, y);
        };
        for (const QString& line : onPage()) {
            if (line == QLatin1String("ScaleMode 3")) {
                inFill = true;
                circles = polygons = 0;
                x1 = y1 = 1e9;
                x2 = y2 = -1e9;
                continue;
            }
            if (inFill && line == QLatin1String("ScaleMode 5")) {
                inFill = false;
                out << QStringLiteral("fill circles %1 polygons %2 box %3 %4 %5 %6")
                           .arg(circles).arg(polygons).arg(x1).arg(y1).arg(x2).arg(y2);
                continue;
            }
            if (!inFill) {
                if (line.startsWith(QLatin1String("FontSize ")) && !out.isEmpty() &&
                    out.last().startsWith(QLatin1String("FontSize ")))
                    out.removeLast();
                out << line;
            } else if (line.startsWith(QLatin1String("Circle "))) {
                ++circles;
                cover(line.section(' ', 1, 1).toDouble(), line.section(' ', 2, 2).toDouble());
            } else if (line.startsWith(QLatin1String("Polygon "))) {
                ++polygons;
                for (const QString& point : line.mid(8).split(' '))
                    cover(point.section(',', 0, 0).toDouble(), point.section(',', 1, 1).toDouble());
            }
        }
        return out;
    }

    // The texts printed, in order.
    QStringList printed() const
    {
        QStringList texts;
        for (const QString& line : page.lines())
            if (line.startsWith(QLatin1String("Print ")))
                texts << line.section(QLatin1Char('"'), 1, -2);
        return texts;
    }

    // The texts printed with their left edge from left up to right (inches).
    QStringList printedIn(double left, double right) const
    {
        QStringList texts;
        for (const QString& line : onPage({"Print"})) {
            const double x = line.section('"', -1).section(' ', 1, 1).toDouble();
            if (x >= left && x < right)
                texts << line.section('"', 1, -2);
        }
        return texts;
    }
    QStringList descriptions() const { return printedIn(1.7, 4.1); }

    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
    stratik::LogReader log;
};
