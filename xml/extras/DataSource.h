#pragma once
// Where the first stage of a pipeline reads its bytes from.
#include <cstddef>
#include <cstdint>

class ProgressMonitor;

class DataSource {
public:
    virtual ~DataSource() = default;

    // Reads up to capacity bytes into buffer; got receives the count. False on failure.
    virtual bool read(void* buffer, size_t capacity, size_t& got) = 0;
    // True when no more bytes will come.
    virtual bool atEnd() = 0;

    int64_t total = 0;                        // bytes delivered so far
    ProgressMonitor* progress = nullptr;      // optional; told of every chunk delivered

protected:
    void reportProgress(size_t n);
};
