/*
 * Serves a caller's block whole, when asked to read into that same block, or in successive copies;
 * position marks what has been served.
 */
#include "MemoryDataSource.h"

#include <algorithm>
#include <cstring>

bool MemoryDataSource::read(void* buffer, size_t capacity, size_t& got) {
    got = 0;
    if (buffer == data && capacity == size) {
        if (position != 0) return false;
        got = size;
        position = size;
        total += int64_t(size);
        reportProgress(size);
        return true;
    }
    // A position beyond size counts as the end, so the subtraction cannot wrap.
    const size_t n = std::min(capacity, size - std::min(position, size));
    got = n;
    if (n == 0) return false;
    std::memcpy(buffer, data + position, n);
    position += n;
    total += int64_t(n);
    reportProgress(n);
    return true;
}
