#pragma once
// One-shot MD5 digests (RFC 1321) of a whole buffer or text.
#include <cstdint>

class DataBuffer;
class StringBuffer;

class DigestMD5 {
public:
    virtual ~DigestMD5() = default;

    // The 16 digest bytes of the buffer's bytes, written to out16.
    static void digestBuffer(const DataBuffer& data, uint8_t* out16);
    // The 16 digest bytes of the text's bytes (its length, NULs included), written to out16.
    static void digestText(const StringBuffer& text, uint8_t* out16);
};
