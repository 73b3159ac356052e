// Times what a host does to a big grid while the user waits: fill it from an
// array (setmatrix), insert a row at the top (InsertRow 1) and read it back
// (returnmatrix), on 1000 rows by 20 columns; load 1000 records of a query
// (Show_Record); give a grid 5000 columns (Cols). The peer is Qt's
// QTableWidget (or QSqlQueryModel in a QTableView for the query) doing the
// same work, the repaint the user waits for included. Each repetition times
// ours and then the peer (setup outside the clock, the heap settled before
// each); the table gives the medians and the median of the paired ratios.
// GRID_BENCH_REPETITIONS sets the repetitions (default 15).
#include <grid/Database.h>
#include <grid/QV_Grid.h>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
constexpr int kRows = 1000, kCols = 20, kRecords = 1000, kManyCols = 5000;

VARIANT makeMatrix()
{
    SAFEARRAYBOUND bounds[2] = {{kRows - 1, 0}, {kCols - 1, 0}};
    SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (LONG i = 0; i < kRows - 1; ++i)
        for (LONG j = 0; j < kCols - 1; ++j) {
            const QString text = QStringLiteral("r%1c%2").arg(i).arg(j);
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_BSTR;
            v.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
            LONG index[2] = {i, j};
            SafeArrayPutElement(psa, index, &v);
            VariantClear(&v);
        }
    VARIANT m;
    VariantInit(&m);
    m.vt = VT_ARRAY | VT_VARIANT;
    m.parray = psa;
    return m;
}

struct ShownGrid {
    ShownGrid()
    {
        grid.resize(900, 600);
        grid.Cols(kCols);
        grid.Rows(2);
        grid.show();
        QApplication::processEvents();
    }
    QV_Grid grid;
};

// A database file with kRecords records of four fields.
struct RecordFile {
    RecordFile()
    {
        db = Database::open(dir.filePath("records.sqlite"));
        db->Execute("CREATE TABLE borings (id INTEGER, name TEXT, depth REAL, soil TEXT)");
        db->Execute(QStringLiteral("INSERT INTO borings WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                   "FROM n WHERE i < %1) SELECT i, 'B-' || i, i * 0.5, 'silty SAND' FROM n")
                        .arg(kRecords));
    }
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
};

struct ShownTable {
    ShownTable() : table(kRows, kCols)
    {
        table.resize(900, 600);
        table.show();
        QApplication::processEvents();
    }
    QTableWidget table;
};

// The grids of the repetitions, built once and shown.
struct Fixtures {
    Fixtures()
    {
        VARIANT m = makeMatrix();
        filled.grid.setmatrix(m, 1, 1);
        VariantClear(&m);
        for (int i = 1; i < kRows; ++i)
            for (int j = 1; j < kCols; ++j) table.table.setItem(i, j, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(i).arg(j)));
        QApplication::processEvents();
    }
    ShownGrid filled;
    ShownTable table;
    RecordFile file;
};

// Lets the widgets finish what they have pending: repaints, and the delayed layouts
// that post repaints of their own.
void settle()
{
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
}

// Milliseconds of run, with prepare done before the clock starts and what either
// widget still had pending (repaints, delayed layouts) done too, so that neither is
// charged for the other's work.
double timed(const std::function<void()>& run, const std::function<void()>& prepare = {})
{
    if (prepare) prepare();
    settle();
    malloc_trim(0);  // what an earlier large free left behind is not paid for inside the clock
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

double QV_Grid_setmatrix(Fixtures&)
{
    VARIANT m = makeMatrix();
    std::unique_ptr<ShownGrid> g;
    const double ms = timed(
        [&] {
            g->grid.setmatrix(m, 1, 1);
            settle();  // the repaint is part of what the user waits for
        },
        [&] { g = std::make_unique<ShownGrid>(); });
    VariantClear(&m);
    return ms;
}

double QTableWidget_fill(Fixtures&)
{
    std::unique_ptr<ShownTable> t;
    return timed(
        [&] {
            for (int i = 1; i < kRows; ++i)
                for (int j = 1; j < kCols; ++j)
                    t->table.setItem(i, j, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(i).arg(j)));
            settle();
        },
        [&] { t = std::make_unique<ShownTable>(); });
}

double QV_Grid_InsertRow(Fixtures& f)
{
    const double ms = timed([&] {
        f.filled.grid.InsertRow(1);
        settle();
    });
    f.filled.grid.DeleteRow(1);
    settle();
    return ms;
}

double QTableWidget_insertRow(Fixtures& f)
{
    const double ms = timed([&] {
        f.table.table.insertRow(1);
        settle();
    });
    f.table.table.removeRow(1);
    settle();
    return ms;
}

double QV_Grid_returnmatrix(Fixtures& f)
{
    return timed([&] {
        VARIANT out = f.filled.grid.returnmatrix(1, kRows - 1, 1, kCols - 1);
        VariantClear(&out);
    });
}

double QTableWidget_read(Fixtures& f)
{
    return timed([&] {
        std::vector<QString> out;
        out.reserve(size_t(kRows * kCols));
        for (int i = 1; i < kRows; ++i)
            for (int j = 1; j < kCols; ++j) out.push_back(f.table.table.item(i, j)->text());
    });
}

double QV_Grid_Show_Record(Fixtures& f)
{
    std::unique_ptr<ShownGrid> g;
    return timed(
        [&] {
            g->grid.Show_Record("SELECT * FROM borings");
            settle();
        },
        [&] {
            g = std::make_unique<ShownGrid>();
            g->grid.DataName(f.file.db);
        });
}

double QSqlQueryModel_load(Fixtures& f)
{
    const QSqlDatabase db = QSqlDatabase::database(f.file.db->connectionName());
    std::unique_ptr<QTableView> view;
    QSqlQueryModel model;
    return timed(
        [&] {
            model.setQuery(QStringLiteral("SELECT * FROM borings"), db);
            while (model.canFetchMore()) model.fetchMore();
            view->setModel(&model);
            view->resizeColumnsToContents();
            settle();
        },
        [&] {
            view = std::make_unique<QTableView>();
            view->resize(900, 600);
            view->show();
            settle();
        });
}

double QV_Grid_Cols(Fixtures&)
{
    std::unique_ptr<ShownGrid> g;
    return timed(
        [&] {
            g->grid.Cols(kManyCols);
            settle();
        },
        [&] { g = std::make_unique<ShownGrid>(); });
}

double QTableWidget_setColumnCount(Fixtures&)
{
    std::unique_ptr<ShownTable> t;
    return timed(
        [&] {
            t->table.setColumnCount(kManyCols);
            settle();
        },
        [&] { t = std::make_unique<ShownTable>(); });
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = std::max(3, qEnvironmentVariableIntValue("GRID_BENCH_REPETITIONS") > 0
                                            ? qEnvironmentVariableIntValue("GRID_BENCH_REPETITIONS")
                                            : 15);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();  // a name part, to run fewer
    struct Pair {
        const char* ours;
        double (*runOurs)(Fixtures&);
        const char* peer;
        double (*runPeer)(Fixtures&);
        double targetMs;
    };
    const Pair pairs[] = {{"QV_Grid_setmatrix", QV_Grid_setmatrix, "QTableWidget_fill", QTableWidget_fill, 50},
                          {"QV_Grid_InsertRow", QV_Grid_InsertRow, "QTableWidget_insertRow", QTableWidget_insertRow, 50},
                          {"QV_Grid_returnmatrix", QV_Grid_returnmatrix, "QTableWidget_read", QTableWidget_read, 50},
                          {"QV_Grid_Show_Record", QV_Grid_Show_Record, "QSqlQueryModel_load", QSqlQueryModel_load, 200},
                          {"QV_Grid_Cols", QV_Grid_Cols, "QTableWidget_setColumnCount", QTableWidget_setColumnCount, 50}};
    Fixtures fixtures;
    std::printf("medians of %d paired repetitions (ours, then the peer):\n", repetitions);
    for (const Pair& p : pairs) {
        if (!only.isEmpty() && !QString::fromLatin1(p.ours).contains(only, Qt::CaseInsensitive)) continue;
        std::vector<double> ours, peer, ratios;
        p.runOurs(fixtures);  // warm-up, not counted
        p.runPeer(fixtures);
        for (int r = 0; r < repetitions; ++r) {
            ours.push_back(p.runOurs(fixtures));
            peer.push_back(p.runPeer(fixtures));
            ratios.push_back(ours.back() / peer.back());
        }
        const double o = median(ours);
        std::printf("%-22s %8.2f ms (%s the %.0f ms target), %-27s %8.2f ms, paired ratio %.2fx\n", p.ours, o,
                    o < p.targetMs ? "under" : "OVER", p.targetMs, p.peer, median(peer), median(ratios));
        std::fflush(stdout);
    }
    return 0;
}
