// Times start-up as a whole process, from launch to the first idle of the event loop
// after the main window has painted: the program on the sample document against the
// bare Qt window of BareWindow.cpp, with the same frame and first screen. With
// STRATIK_QUIT_WHEN_IDLE set each says "idle" on standard output at that point and
// quits; the clock stops at that line, so closing the windows is not counted. The two
// run in pairs (alternating which goes first); printed are the medians of each, the
// median of the paired ratios, and the peak memory (maximum resident set) of each with
// its paired ratio, each with its middle half and extremes, the machine's load, and
// whether the aim (1.6x) holds.
// Usage: startup_bench [runs (default 15)] [program folder (default this build's)], the
// folder holding stratik, startup_bare_window and data/sample.stk (to time a kept build).
#include "PairedTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kAim = 1.6;

struct Run {
    double ms = -1;      // launch to the "idle" line; negative when the run failed
    double peakMb = -1;  // maximum resident set of the whole run
};

Run runOnce(const QString& program, const QStringList& arguments, const QStringList& environment)
{
    std::vector<std::string> strings{program.toStdString()};
    for (const QString& a : arguments)
        strings.push_back(a.toStdString());
    const size_t argCount = strings.size();
    for (const QString& e : environment)
        strings.push_back(e.toStdString());
    std::vector<char*> argv, envp;
    for (size_t i = 0; i < strings.size(); ++i)
        (i < argCount ? argv : envp).push_back(strings[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    // The clock stops at the line "idle"; whatever else the program writes is read past.
    std::string seen;
    double ms = -1;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        seen.append(buffer, size_t(got));
        if (ms < 0 && seen.find("idle\n") != std::string::npos)
            ms = timer.nsecsElapsed() / 1e6;
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || ms < 0)
        return {};
    return {ms, usage.ru_maxrss / 1024.0};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString bin = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(STRATIK_BIN_DIR_PATH);
    const QString sample = bin + QStringLiteral("/data/sample.stk");
    if (!QFileInfo(sample).isFile()) {
        std::fprintf(stderr, "the sample document %s is missing: build the target shipped_files\n",
                     qPrintable(sample));
        return 1;
    }
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("STRATIK_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    env.insert(QStringLiteral("STRATIK_REGISTRY"), home.filePath(QStringLiteral("registry")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    const QStringList environment = env.toStringList();

    const QString program = bin + QStringLiteral("/stratik");
    const QString peer = bin + QStringLiteral("/startup_bare_window");
    auto ours = [&] { return runOnce(program, {sample}, environment); };
    auto bare = [&] { return runOnce(peer, {}, environment); };
    const std::string loadAtStart = bench::loadAverage();
    // One warm-up each, so both start with the libraries in the page cache.
    if (ours().ms < 0 || bare().ms < 0) {
        std::fprintf(stderr, "a start-up run failed (no \"idle\" line or a failing exit)\n");
        return 1;
    }
    std::vector<double> oursMs, bareMs, ratios, oursMb, bareMb, memoryRatios;
    for (int i = 0; i < runs; ++i) {
        Run a, b;
        if (i % 2) {
            b = bare(), a = ours();
        } else {
            a = ours(), b = bare();
        }
        if (a.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "a start-up run failed (no \"idle\" line or a failing exit)\n");
            return 1;
        }
        oursMs.push_back(a.ms), bareMs.push_back(b.ms), ratios.push_back(a.ms / b.ms);
        oursMb.push_back(a.peakMb), bareMb.push_back(b.peakMb), memoryRatios.push_back(a.peakMb / b.peakMb);
    }
    const std::string loadAtEnd = bench::loadAverage();
    const bench::Spread a = bench::spreadOf(oursMs), b = bench::spreadOf(bareMs), r = bench::spreadOf(ratios);
    std::printf("start-up to the first idle after painting, %d paired runs: stratik %.1f ms (middle half %.1f-%.1f), bare Qt window "
                "%.1f ms (%.1f-%.1f), ratio %.2fx (middle half %.2f-%.2f, all %.2f-%.2f), aim <= %.1fx: %s\n",
                runs, a.median, a.low, a.high, b.median, b.low, b.high, r.median, r.low, r.high, r.min, r.max, kAim,
                r.median <= kAim ? "holds" : "missed");
    const bench::Spread am = bench::spreadOf(oursMb), bm = bench::spreadOf(bareMb), rm = bench::spreadOf(memoryRatios);
    std::printf("peak memory: stratik %.1f MB, bare Qt window %.1f MB, ratio %.2fx (middle half %.2f-%.2f)\n",
                am.median, bm.median, rm.median, rm.low, rm.high);
    std::printf("load (1, 5, 15 min): %s at the start, %s at the end\n", loadAtStart.c_str(), loadAtEnd.c_str());
    return 0;
}
