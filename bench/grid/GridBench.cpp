// Times what a host does to a big grid while the user waits: fill it from an
// array (setmatrix), insert a row at the top (InsertRow 1) and read it back
// (returnmatrix), on 1000 rows by 20 columns; load 1000 records of a query
// (Show_Record); give a grid 5000 columns (Cols). The peer is Qt's
// QTableWidget (or QSqlQueryModel in a QTableView for the query) doing the
// same work. Each benchmark runs several repetitions; the summary gives their
// median.
#include <grid/Database.h>
#include <grid/QV_Grid.h>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

void QV_Grid_setmatrix(benchmark::State& state)
{
    VARIANT m = makeMatrix();
    for (auto _ : state) {
        state.PauseTiming();
        ShownGrid g;
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.grid.setmatrix(m, 1, 1));
        QApplication::processEvents();  // the repaint is part of what the user waits for
    }
    VariantClear(&m);
}

void QV_Grid_InsertRow(benchmark::State& state)
{
    ShownGrid g;
    VARIANT m = makeMatrix();
    g.grid.setmatrix(m, 1, 1);
    VariantClear(&m);
    for (auto _ : state) {
        g.grid.InsertRow(1);
        QApplication::processEvents();
        state.PauseTiming();
        g.grid.DeleteRow(1);
        state.ResumeTiming();
    }
}

void QV_Grid_returnmatrix(benchmark::State& state)
{
    ShownGrid g;
    VARIANT m = makeMatrix();
    g.grid.setmatrix(m, 1, 1);
    VariantClear(&m);
    for (auto _ : state) {
        VARIANT out = g.grid.returnmatrix(1, kRows - 1, 1, kCols - 1);
        benchmark::DoNotOptimize(out.parray);
        VariantClear(&out);
    }
}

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

void QV_Grid_Show_Record(benchmark::State& state)
{
    RecordFile file;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<ShownGrid>();
        g->grid.DataName(file.db);
        state.ResumeTiming();
        g->grid.Show_Record("SELECT * FROM borings");
        QApplication::processEvents();
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}

void QV_Grid_Cols(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<ShownGrid>();
        state.ResumeTiming();
        g->grid.Cols(kManyCols);
        QApplication::processEvents();
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}

struct ShownTable {
    ShownTable() : table(kRows, kCols)
    {
        table.resize(900, 600);
        table.show();
        QApplication::processEvents();
    }
    QTableWidget table;
};

void QTableWidget_fill(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ShownTable t;
        state.ResumeTiming();
        for (int i = 1; i < kRows; ++i)
            for (int j = 1; j < kCols; ++j)
                t.table.setItem(i, j, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(i).arg(j)));
        QApplication::processEvents();
    }
}

void QTableWidget_insertRow(benchmark::State& state)
{
    ShownTable t;
    for (int i = 1; i < kRows; ++i)
        for (int j = 1; j < kCols; ++j) t.table.setItem(i, j, new QTableWidgetItem(QStringLiteral("x")));
    for (auto _ : state) {
        t.table.insertRow(1);
        QApplication::processEvents();
        state.PauseTiming();
        t.table.removeRow(1);
        state.ResumeTiming();
    }
}

void QSqlQueryModel_load(benchmark::State& state)
{
    RecordFile file;
    const QSqlDatabase db = QSqlDatabase::database(file.db->connectionName());
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<QTableView>();
        QSqlQueryModel model;
        view->resize(900, 600);
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        model.setQuery(QStringLiteral("SELECT * FROM borings"), db);
        while (model.canFetchMore()) model.fetchMore();
        view->setModel(&model);
        view->resizeColumnsToContents();
        QApplication::processEvents();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

void QTableWidget_setColumnCount(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<ShownTable>();
        state.ResumeTiming();
        t->table.setColumnCount(kManyCols);
        QApplication::processEvents();
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}

void QTableWidget_read(benchmark::State& state)
{
    ShownTable t;
    for (int i = 1; i < kRows; ++i)
        for (int j = 1; j < kCols; ++j) t.table.setItem(i, j, new QTableWidgetItem(QStringLiteral("x")));
    for (auto _ : state) {
        std::vector<QString> out;
        out.reserve(size_t(kRows * kCols));
        for (int i = 1; i < kRows; ++i)
            for (int j = 1; j < kCols; ++j) out.push_back(t.table.item(i, j)->text());
        benchmark::DoNotOptimize(out.data());
    }
}
}  // namespace

constexpr int kRepetitions = 7;
#define GRID_BENCHMARK(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)
GRID_BENCHMARK(QV_Grid_setmatrix);
GRID_BENCHMARK(QTableWidget_fill);
GRID_BENCHMARK(QV_Grid_InsertRow);
GRID_BENCHMARK(QTableWidget_insertRow);
GRID_BENCHMARK(QV_Grid_returnmatrix);
GRID_BENCHMARK(QTableWidget_read);
GRID_BENCHMARK(QV_Grid_Show_Record);
GRID_BENCHMARK(QSqlQueryModel_load);
GRID_BENCHMARK(QV_Grid_Cols);
GRID_BENCHMARK(QTableWidget_setColumnCount);

// Prints, per operation, the median of its repetitions, its target and the
// ratio to the peer's median.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        struct Pair {
            const char* ours;
            const char* peer;
            double targetMs;
        };
        const Pair pairs[] = {{"QV_Grid_setmatrix", "QTableWidget_fill", 50},
                              {"QV_Grid_InsertRow", "QTableWidget_insertRow", 50},
                              {"QV_Grid_returnmatrix", "QTableWidget_read", 50},
                              {"QV_Grid_Show_Record", "QSqlQueryModel_load", 200},
                              {"QV_Grid_Cols", "QTableWidget_setColumnCount", 50}};
        std::printf("\nmedians of %d repetitions:\n", kRepetitions);
        for (const Pair& p : pairs) {
            const double ours = median(p.ours), peer = median(p.peer);
            if (ours < 0) continue;
            std::printf("%-22s %8.2f ms (%s the %.0f ms target)", p.ours, ours, ours < p.targetMs ? "under" : "OVER",
                        p.targetMs);
            if (peer > 0) std::printf(", %.2fx %s (%.2f ms)", ours / peer, p.peer, peer);
            std::printf("\n");
        }
    }

private:
    // The median of the benchmark's repetitions; -1 when it did not run.
    double median(const std::string& name) const
    {
        const auto it = medians_.find(name);
        return it == medians_.end() ? -1 : it->second;
    }
    std::map<std::string, double> medians_;
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
