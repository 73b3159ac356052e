/*
 * A ring buffer of fixed capacity: write copies in as much as fits, peek shows the held bytes as
 * up to two runs without removing them, and consume drops them from the front. held_ and free_ add
 * up to capacity_ between calls.
 */
#include "StreamingBuffer.h"

#include <algorithm>
#include <cstring>

StreamingBuffer::~StreamingBuffer() { clear(); }

void StreamingBuffer::init(int capacity) {
    clear();
    if (capacity <= 0) return;
    buffer_ = new uint8_t[size_t(capacity)];
    capacity_ = free_ = size_t(capacity);
}

void StreamingBuffer::clear() {
    delete[] buffer_;
    buffer_ = nullptr;
    capacity_ = free_ = writePos_ = held_ = readPos_ = 0;
}

size_t StreamingBuffer::write(const void* data, size_t n) {
    const size_t k = std::min(n, free_);
    if (k == 0) return 0;
    const auto* p = static_cast<const uint8_t*>(data);
    // An empty buffer starts again at the front, so the new data lie in one run.
    if (held_ == 0) readPos_ = writePos_ = 0;
    // With capacity 10, writePos_ 8 and 5 bytes to store, 2 go to the end and 3 to the start,
    // leaving writePos_ at 3.
    const size_t firstPart = std::min(k, capacity_ - writePos_);
    std::memcpy(buffer_ + writePos_, p, firstPart);
    std::memcpy(buffer_, p + firstPart, k - firstPart);
    writePos_ = (writePos_ + k) % capacity_;
    held_ += k;
    free_ -= k;
    return k;
}

void StreamingBuffer::peek(const uint8_t*& first, size_t& firstCount, const uint8_t*& second,
                           size_t& secondCount) const {
    first = second = nullptr;
    firstCount = secondCount = 0;
    if (held_ == 0) return;
    first = buffer_ + readPos_;
    firstCount = std::min(held_, capacity_ - readPos_);
    if (held_ > firstCount) {
        second = buffer_;
        secondCount = held_ - firstCount;
    }
}

void StreamingBuffer::consume(size_t n) {
    n = std::min(n, held_);
    readPos_ = (readPos_ + n) % capacity_;
    free_ += n;
    held_ -= n;
}
