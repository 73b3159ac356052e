#pragma once
// The allocator behind the compressor's memory: blocks come from and go back to the
// heap. It can keep a ledger of the blocks it handed out (tracking, off by default).
#include <cstddef>
#include <cstdint>

#include "core/ExtIntArray.h"
#include "core/ExtPtrArray.h"

class MemDealer {
public:
    // The process-wide instance, made on first use; null when it cannot be made.
    static MemDealer* instance();

    // A new heap block of n bytes (null when the heap has none).
    void* alloc(size_t n);
    // Releases the block; returns the size recorded for it (0 when not tracked).
    size_t free(void* block);

    void setTracking(bool on) { tracking_ = on; }
    uint64_t outstandingBytes() const { return outstanding_; }
    int trackedBlocks() const { return blocks_.getSize(); }

    virtual ~MemDealer() = default;

private:
    MemDealer() = default;

    uint64_t outstanding_ = 0;
    bool tracking_ = false;
    ExtPtrArray blocks_;
    ExtIntArray sizes_{103, 1000};
};
