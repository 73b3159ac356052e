#pragma once
// Counts the bytes offered and drops them.
#include "DataSink.h"

class NullDataSink : public DataSink {
public:
    bool write(const void* data, size_t n) override;   // always true
    int64_t heldBytes() override { return 0; }
    bool freeSpace(int64_t& n) override;               // 999999999
};
