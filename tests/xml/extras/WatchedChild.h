#pragma once
// Runs a piece of a test in a forked child and watches its memory, so that a test
// can show an operation stays within a bound, and one that would not is stopped
// before it takes the machine's memory.
#include <cstdint>
#include <functional>

struct WatchedRun {
    int exitCode = -1;          // what body returned; -1 when the child was killed or crashed
    bool overLimit = false;     // killed: its memory grew past the limit
    bool timedOut = false;      // killed: it ran past the time allowed
    uint64_t peakGrowth = 0;    // peak resident memory above the parent's at the fork, bytes
};

// Forks, runs body in the child (its result is the child's exit code, 0-255) and
// waits. The child is killed once its resident memory grows more than limitBytes
// above the parent's at the fork, or after timeoutMs.
WatchedRun runWatched(const std::function<int()>& body, uint64_t limitBytes, int timeoutMs);
