#pragma once
// A block-rounded byte block with a logical length, in and out of the
// cipher-buffer operations of SymmetricAlgorithm.
#include <cstddef>
#include <cstdint>

class CipherBuffer {
public:
    CipherBuffer() = default;
    ~CipherBuffer() { clear(); }
    CipherBuffer(const CipherBuffer&) = delete;
    CipherBuffer& operator=(const CipherBuffer&) = delete;

    // Frees the old block; allocates n rounded up to 16 bytes (zeroed); length 0.
    void reserve(uint32_t n);
    // Frees the block; both sizes 0.
    void clear();

    uint8_t* data = nullptr;
    uint32_t length = 0;      // logical length
    int32_t blockSize = 0;    // allocated size, a multiple of 16
};
