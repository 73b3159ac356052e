// The record view: the grid filled from a database query.
#include <grid/Database.h>
#include <grid/QV_Grid.h>
#include <grid/Recordset.h>

#include "FlexGrid.h"
#include "GridArithmetic.h"
#include "QV_GridPrivate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <vector>

namespace {
constexpr qint64 kProgressPaintMs = 40;  // how often the progress text is painted

// Leading and trailing spaces removed; tabs and other blanks are kept.
QString trimSpaces(const QString& s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s[first] == u' ') ++first;
    while (last > first && s[last - 1] == u' ') --last;
    return s.mid(first, last - first);
}
}  // namespace

void QV_Grid::Show_Record(const QString& sql)
{
    FlexGrid* g = d->MSFlexGrid1;
    d->LoadRecord = true;
    try {
        // Held here so the records outlive a host that drops the grid mid-load.
        const std::shared_ptr<Database> db = d->DataName;
        if (!db) throw GridError(GridError::ObjectNotSet, "Object variable or With block variable not set");
        std::unique_ptr<Recordset> records = db->OpenRecordset(sql);
        if (records->atEOF()) {
            d->LoadRecord = false;  // nothing to show; the grid stays usable
            return;
        }
        const int n = records->FieldCount();
        g->Clear();
        g->Cols(n + 1);
        g->Rows(1);
        g->TextMatrix(0, 0, QStringLiteral("No."));
        g->ColWidth(0, 500);
        for (int j = 1; j <= n; ++j) g->TextMatrix(0, j, records->FieldName(j - 1));
        records->MoveLast();
        d->TotalRecord = records->AbsolutePosition() + 1;
        records->MoveFirst();

        std::vector<int> fitted(size_t(n) + 1, 0);
        // The view follows the current cell once, at the end, not for every field.
        const FlexGrid::HeldScrolling held(*g);
        const QFontMetrics metrics(font());
        const QPointer<QV_Grid> alive(this);
        QElapsedTimer sincePaint;
        int i = 0;
        while (!records->atEOF()) {
            // The progress is painted now and then; user input waits until
            // the load is done, and a host that deletes the grid meanwhile
            // ends the load.
            if (i == 0 || sincePaint.elapsed() >= kProgressPaintMs) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                if (!alive) return;
                sincePaint.start();
            }
            ++i;
            d->recordPos = records->AbsolutePosition() + 1;
            d->Label2->setText(progressText(d->recordPos, d->TotalRecord));
            g->Rows(g->Rows() + 1);
            FlexGrid::Batch batch(*g);
            g->TextMatrix(i, 0, recordNumberText(i));
            for (int j = 1; j <= n; ++j) {
                g->Col(j);
                g->Row(i);
                g->CellAlignment(d->RecordAlignment);
                const QVariant value = records->FieldValue(j - 1);
                if (!d->AutoFixCol) {
                    g->TextMatrix(i, j, value.isNull() ? QString() : value.toString());
                    continue;
                }
                const QString s = trimSpaces(value.isNull() ? QString() : value.toString());
                g->TextMatrix(i, j, s);
                const int w = fittedWidthTwips(d->AddWidth, pixelsToTwips(metrics.horizontalAdvance(s)));
                if (fitted[size_t(j)] < w) fitted[size_t(j)] = w;
                g->ColWidth(j, fitted[size_t(j)]);
            }
            records->MoveNext();
        }
    } catch (const GridError&) {
        d->LoadRecord = false;  // a failed query must not leave the grid closed to editing
        throw;
    }
    d->LoadRecord = false;
}
