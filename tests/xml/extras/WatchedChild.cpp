/*
 * Forks, lets the child run the body, and polls it from the parent about every 2 ms. Each round
 * first asks whether the child has ended, then compares its resident memory and the clock with the
 * bounds; a child past either one is killed.
 */
#include "WatchedChild.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// VmRSS of /proc/<pid>/status in bytes; 0 when it cannot be read.
uint64_t residentBytes(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            uint64_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
        // Skips the rest of the line so that the next word read is a key again.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

} // namespace

WatchedRun runWatched(const std::function<int()>& body, uint64_t limitBytes, int timeoutMs) {
    WatchedRun run;
    // The child starts with the parent's pages, so growth is measured from this size.
    const uint64_t base = residentBytes("self");
    const pid_t child = ::fork();
    // A failed fork leaves the defaults, with exit code -1.
    if (child < 0) return run;
    if (child == 0) _exit(body() & 0xFF);  // no exit handlers: the parent's state stays the parent's

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    rusage usage {};
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        const uint64_t rss = residentBytes(std::to_string(child));
        if (rss > base + limitBytes) run.overLimit = true;
        else if (std::chrono::steady_clock::now() > deadline) run.timedOut = true;
        // The second wait blocks until the killed child is reaped, and fills in its usage.
        if (run.overLimit || run.timedOut) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Linux gives ru_maxrss in kilobytes.
    const uint64_t peak = uint64_t(usage.ru_maxrss) * 1024;
    run.peakGrowth = peak > base ? peak - base : 0;
    if (!run.overLimit && !run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}
