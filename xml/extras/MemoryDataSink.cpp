/*
 * Counts and reports the bytes the ring really took, even when it took too few.
 */
#include "MemoryDataSink.h"

bool MemoryDataSink::write(const void* data, size_t n) {
    const size_t taken = ring.write(data, n);
    total += int64_t(taken);
    reportProgress(taken);
    return taken == n;
}

bool MemoryDataSink::freeSpace(int64_t& n) {
    n = int64_t(ring.freeRoom());
    return n > 0;
}
