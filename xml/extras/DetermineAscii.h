#pragma once
// Decides from the first 800 bytes of a stream whether it is text or binary.
#include <cstddef>
#include <cstdint>

class DetermineAscii {
public:
    DetermineAscii() { reset(); }
    virtual ~DetermineAscii() = default;

    void reset();
    // Counts bytes until 800 have been seen; later bytes are not looked at.
    void sample(const void* data, size_t n);
    // Binary when bytes 0-6 and 128-255 outnumber a quarter of bytes 7-127.
    bool isBinary() const;

private:
    int32_t counts_[256];
    int32_t limit_ = 800;
    int32_t sampled_ = 0;
};
