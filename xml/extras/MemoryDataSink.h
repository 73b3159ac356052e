#pragma once
// A sink that holds what it is given in a ring buffer, for a later stage to take.
#include "DataSink.h"
#include "StreamingBuffer.h"

class MemoryDataSink : public DataSink {
public:
    // Takes what fits; true only when all n bytes were taken.
    bool write(const void* data, size_t n) override;
    int64_t heldBytes() override { return int64_t(ring.held()); }
    // The ring's free room; false when it is full.
    bool freeSpace(int64_t& n) override;

    StreamingBuffer ring;
};
