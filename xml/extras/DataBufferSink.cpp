/*
 * Passes each chunk straight on to the caller's DataBuffer and keeps no bytes itself. The room is
 * checked before appending, so a chunk over the limit is refused whole.
 */
#include "DataBufferSink.h"

#include "core/DataBuffer.h"

#include <new>

bool DataBufferSink::write(const void* data, size_t n) {
    if (!target) return false;
    if (n == 0) return true;
    if (!data) return false;
    if (n > target->room()) {
        target->markLimitReached();
        return false;
    }
    try {
        target->append(data, unsigned(n));
    } catch (const std::bad_alloc&) {
        return false; // out of memory: the transfer fails instead of skipping bytes
    }
    return true;
}

bool DataBufferSink::freeSpace(int64_t& n) {
    n = 2147483647;
    return true;
}
