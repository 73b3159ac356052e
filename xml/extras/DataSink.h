#pragma once
// Where a pipeline stage, the inflater or a copy loop puts its bytes.
#include <cstddef>
#include <cstdint>

class ProgressMonitor;

class DataSink {
public:
    virtual ~DataSink() = default;

    // Offers n bytes; true when the sink took all of them.
    virtual bool write(const void* data, size_t n) = 0;
    // Bytes accepted so far.
    virtual int64_t totalBytes() { return total; }
    // Bytes this object still holds and has not passed on.
    virtual int64_t heldBytes() = 0;
    // How many bytes the sink can take now; false when it can take none.
    virtual bool freeSpace(int64_t& n) = 0;

    int64_t total = 0;
    bool endOfData = false;                   // set by the stage upstream after its last byte
    ProgressMonitor* progress = nullptr;      // optional; told of every accepted chunk

protected:
    void reportProgress(size_t n);
};
