#pragma once
// Appends to a DataBuffer that the caller owns.
#include "DataSink.h"

class DataBuffer;

class DataBufferSink : public DataSink {
public:
    // False without a target, or when the buffer would pass its limit (4 GiB unless set).
    bool write(const void* data, size_t n) override;
    int64_t heldBytes() override { return 0; }
    bool freeSpace(int64_t& n) override;   // 2147483647

    DataBuffer* target = nullptr;
};
