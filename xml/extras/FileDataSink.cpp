/*
 * Hands each chunk to fwrite, and reports and counts it only when stdio took every byte.
 */
#include "FileDataSink.h"

bool FileDataSink::write(const void* data, size_t n) {
    if (!file) return false;
    if (n == 0) return true;
    if (!data) return false;
    if (std::fwrite(data, 1, n, file) != n) return false;
    reportProgress(n);
    total += int64_t(n);
    return true;
}

bool FileDataSink::freeSpace(int64_t& n) {
    n = 999999999;
    return true;
}
