#pragma once
// Writes to an open stdio file that the caller opens and closes.
#include <cstdio>

#include "DataSink.h"

class FileDataSink : public DataSink {
public:
    // False without a file, for null data, or when fewer bytes were written; n 0 is true.
    bool write(const void* data, size_t n) override;
    int64_t heldBytes() override { return 0; }
    bool freeSpace(int64_t& n) override;   // 999999999

    FILE* file = nullptr;
};
