// Times what a host does to a big grid while the user waits: fill it from an
// array (setmatrix), insert a row at the top (InsertRow 1) and read it back
// (returnmatrix), on 1000 rows by 20 columns. The peer is Qt's QTableWidget
// doing the same work through its item API.
#include <grid/QV_Grid.h>

#include <QApplication>
#include <QTableWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRows = 1000, kCols = 20;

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

BENCHMARK(QV_Grid_setmatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(QTableWidget_fill)->Unit(benchmark::kMillisecond);
BENCHMARK(QV_Grid_InsertRow)->Unit(benchmark::kMillisecond);
BENCHMARK(QTableWidget_insertRow)->Unit(benchmark::kMillisecond);
BENCHMARK(QV_Grid_returnmatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(QTableWidget_read)->Unit(benchmark::kMillisecond);

// Prints each operation's time, the 50 ms target and the ratio to the peer.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::pair<const char*, const char*> pairs[] = {{"QV_Grid_setmatrix", "QTableWidget_fill"},
                                                             {"QV_Grid_InsertRow", "QTableWidget_insertRow"},
                                                             {"QV_Grid_returnmatrix", "QTableWidget_read"}};
        for (const auto& [ours, peer] : pairs) {
            if (!times_.count(ours) || !times_.count(peer)) continue;
            const double t = times_[ours];
            std::printf("%-22s %8.2f ms (%s the 50 ms target), %.2fx %s\n", ours, t, t < 50 ? "under" : "OVER",
                        times_[peer] > 0 ? t / times_[peer] : 0.0, peer);
        }
    }

private:
    std::map<std::string, double> times_;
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
