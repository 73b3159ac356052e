#include "DataBufferSink.h"

#include "core/DataBuffer.h"

bool DataBufferSink::write(const void* data, size_t n) {
    if (!target) return false;
    if (n == 0) return true;
    if (!data || n > 0xFFFFFFFFu - target->getSize()) return false;
    target->append(data, unsigned(n));
    return true;
}

bool DataBufferSink::freeSpace(int64_t& n) {
    n = 2147483647;
    return true;
}
