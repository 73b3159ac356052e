/*
 * Discards the data but still adds its size to the total and reports progress.
 */
#include "NullDataSink.h"

bool NullDataSink::write(const void*, size_t n) {
    total += int64_t(n);
    reportProgress(n);
    return true;
}

bool NullDataSink::freeSpace(int64_t& n) {
    n = 999999999;
    return true;
}
