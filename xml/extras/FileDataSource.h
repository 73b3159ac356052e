#pragma once
// Reads an open stdio file that the caller opens and closes.
#include <cstdio>

#include "DataSource.h"

class FileDataSource : public DataSource {
public:
    // Null buffer or capacity 0: false. Without a file (or at its end): true, got 0.
    // A read error is false.
    bool read(void* buffer, size_t capacity, size_t& got) override;
    // True without a file or once the file reached its end (the file is then forgotten).
    bool atEnd() override;

    FILE* file = nullptr;
};
