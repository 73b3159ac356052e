/*
 * Runs two callables in alternating order, stores each pair's times with their quotient, and
 * reduces the lists to order statistics for one printed line. timePairs fills a PairedTimes whose
 * three vectors stay aligned by index, and printPairs puts each of them through spreadOf. The
 * allocator settings touch none of these types but hold for the whole process, so they have to
 * come before the first timed run.
 */
#include "PairedTiming.h"


#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace bench {

void keepFreedMemory()
{
    mallopt(M_MMAP_MAX, 0);                 // large blocks from the heap, reused once freed
    mallopt(M_TRIM_THRESHOLD, INT_MAX);     // nothing handed back to the system
    // Each growth of the heap takes 64 MiB extra, so fewer system calls fall inside a timed run.
    mallopt(M_TOP_PAD, 64 << 20);
}

std::string loadAverage()
{
    char text[64] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        // After a read error the array's contents are indeterminate, so it is made an empty string
        // again.
        if (!std::fgets(text, sizeof text, f))
            text[0] = 0;
        std::fclose(f);
    }
    std::string load(text);
    // The three averages only.
    for (int spaces = 0, i = 0; i < int(load.size()); ++i)
        if (load[size_t(i)] == ' ' && ++spaces == 3)
            return load.substr(0, size_t(i));
    return load;
}

Spread spreadOf(std::vector<double> v)
{
    Spread s;
    // Without this return, size() - 1 would wrap around below; an empty sample gives all zeros.
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    // Interpolates between sorted neighbours: with four values and q = 0.25 the place is 0.75, so
    // the result is a quarter of v[0] plus three quarters of v[1].
    const auto at = [&v](double q) {
        const double place = q * double(v.size() - 1);
        const size_t below = size_t(place);
        const double part = place - double(below);
        return below + 1 < v.size() ? v[below] * (1 - part) + v[below + 1] * part : v[below];
    };
    s.median = at(0.5);
    s.low = at(0.25);
    s.high = at(0.75);
    s.min = v.front();
    s.max = v.back();
    return s;
}

bool timePairs(int warmUp, int runs, const std::function<double()>& ours, const std::function<double()>& peer,
               PairedTimes& out)
{
    out = {};
    for (int r = 0; r < warmUp + runs; ++r) {
        // In turn first: whichever runs second finds the caches as the first left them.
        const bool peerFirst = r % 2;
        const double peerBefore = peerFirst ? peer() : 0;
        const double oursMs = ours();
        const double peerMs = peerFirst ? peerBefore : peer();
        // Tested before the warm-up skip, so a failed warm-up run also ends the timing; out keeps
        // the pairs gathered until then.
        if (oursMs < 0 || peerMs < 0)
            return false;
        if (r < warmUp)
            continue;
        out.ours.push_back(oursMs);
        out.peer.push_back(peerMs);
        // The floor avoids a division by zero when the peer's time is 0.
        out.ratios.push_back(oursMs / std::max(peerMs, 1e-6));
    }
    return true;
}

void printPairs(const char* what, const PairedTimes& times, double aim)
{
    const Spread ours = spreadOf(times.ours), peer = spreadOf(times.peer), ratio = spreadOf(times.ratios);
    // The verdict uses the unrounded median: 1.204 against an aim of 1.2 prints as 1.20x and is
    // still missed.
    std::printf("%s: ours %.2f ms (%.2f-%.2f), peer %.2f ms (%.2f-%.2f), ratio %.2fx (middle half %.2f-%.2f, "
                "all %.2f-%.2f; %zu pairs), aim <= %.2fx: %s\n",
                what, ours.median, ours.low, ours.high, peer.median, peer.low, peer.high, ratio.median, ratio.low,
                ratio.high, ratio.min, ratio.max, times.ratios.size(), aim, ratio.median <= aim ? "holds" : "missed");
    std::fflush(stdout);
}

} // namespace bench
