#pragma once
// Delivers a memory block that the caller owns.
#include "DataSource.h"

class MemoryDataSource : public DataSource {
public:
    // Reading into the source's own block with its size hands the block over whole
    // without a copy (once; again gives false). Otherwise copies the next bytes;
    // false when none are left.
    bool read(void* buffer, size_t capacity, size_t& got) override;
    bool atEnd() override { return position >= size; }

    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};
