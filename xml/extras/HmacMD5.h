#pragma once
// One MD5 computation (RFC 1321) in progress: init, update, final.
#include <cstddef>
#include <cstdint>

class HmacMD5 {
public:
    HmacMD5() { init(); }
    virtual ~HmacMD5() = default;

    // Starts a new digest.
    void init();
    // Adds n bytes (a null pointer with n 0 is allowed).
    void update(const void* data, size_t n);
    // Writes the 16 digest bytes to out16 and clears the whole state.
    void final(uint8_t* out16);

private:
    void compress(const uint8_t* block);

    uint32_t state_[4];
    uint32_t bitCount_[2];  // low word first
    uint8_t block_[64];
};
