// Times start-up as a whole process, from launch to the first idle of the event loop:
// the program on the sample document (STRATIK_QUIT_WHEN_IDLE makes it quit there)
// against the bare Qt window of BareWindow.cpp, run in turn, medians of each and the
// median of the pairwise ratios. Usage: startup_bench [runs] (default 15).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds from start to exit; negative when the process failed.
double runOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString bin = QStringLiteral(STRATIK_BIN_DIR_PATH);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("STRATIK_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    env.insert(QStringLiteral("STRATIK_REGISTRY"), home.filePath(QStringLiteral("registry")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());

    const QString program = bin + QStringLiteral("/stratik");
    const QStringList document{bin + QStringLiteral("/data/sample.stk")};
    const QString peer = bin + QStringLiteral("/startup_bare_window");
    // One warm-up each, so both start with the libraries in the page cache.
    runOnce(program, document, env);
    runOnce(peer, {}, env);
    std::vector<double> ours, bare, ratios;
    for (int i = 0; i < runs; ++i) {
        const double a = runOnce(program, document, env), b = runOnce(peer, {}, env);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "a start-up run failed\n");
            return 1;
        }
        ours.push_back(a), bare.push_back(b), ratios.push_back(a / b);
    }
    std::printf("start-up to first idle, median of %d runs: stratik %.1f ms, bare Qt window %.1f ms, ratio %.2fx "
                "(aim: 2x)\n",
                runs, median(ours), median(bare), median(ratios));
    return 0;
}
