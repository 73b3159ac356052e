#pragma once
// Timing ours beside a peer doing the same work on a shared, loaded machine: the
// two run in pairs, in turn first, after warm-up runs, on one heap told to keep
// what is freed (neither pays first-touch page faults the other does not); the
// figures are medians with their spread, and the ratio is the median of the
// paired ratios, so that a burst of load hits both sides of a pair.
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Tells glibc's allocator to keep freed memory in the heap and to serve large
// blocks from it too: call once, before anything is timed.
void keepFreedMemory();

// The machine's load averages ("2.47 3.42 7.28"), for the report.
std::string loadAverage();

// A sample's median, quartiles and extremes.
struct Spread {
    double median = 0, low = 0, high = 0, min = 0, max = 0;  // low, high: the quartiles
};
Spread spreadOf(std::vector<double> values);

struct PairedTimes {
    std::vector<double> ours, peer, ratios;  // milliseconds; ours / peer of each pair
};

// Runs ours and peer (each returns its milliseconds, negative on failure) warmUp
// times untimed, then runs times timed, in turn first. False when a run failed.
bool timePairs(int warmUp, int runs, const std::function<double()>& ours, const std::function<double()>& peer,
               PairedTimes& out);

// "ours 616.0 ms (598-640), peer 438.0 ms (430-450), ratio 1.41x (1.36-1.45, all 1.30-1.52),
// aim <= 1.20x: missed" for what, printed on one line.
void printPairs(const char* what, const PairedTimes& times, double aim);

} // namespace bench
