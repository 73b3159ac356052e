#pragma once
// A fixed-capacity ring of bytes.
#include <cstddef>
#include <cstdint>

class StreamingBuffer {
public:
    StreamingBuffer() = default;
    virtual ~StreamingBuffer();
    StreamingBuffer(const StreamingBuffer&) = delete;
    StreamingBuffer& operator=(const StreamingBuffer&) = delete;

    // Drops the old block; a capacity above 0 allocates a new, empty ring.
    void init(int capacity);
    // Frees the block and zeroes every field.
    void clear();
    // Takes min(n, free room) bytes; returns how many.
    size_t write(const void* data, size_t n);
    // The held bytes as up to two runs (the second only when they wrap).
    void peek(const uint8_t*& first, size_t& firstCount, const uint8_t*& second, size_t& secondCount) const;
    // Drops up to n held bytes from the front.
    void consume(size_t n);

    size_t held() const { return held_; }
    size_t freeRoom() const { return free_; }
    size_t capacity() const { return capacity_; }

private:
    uint8_t* buffer_ = nullptr;
    size_t capacity_ = 0;
    size_t free_ = 0;
    size_t writePos_ = 0;
    size_t held_ = 0;
    size_t readPos_ = 0;
};
