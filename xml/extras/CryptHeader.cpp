/*
 * Converts the cipher header between its fields and its 24-byte form, byte by byte, so the result
 * does not depend on the machine's byte order. read does not check the magic; callers test it with
 * startsWithMagic beforehand.
 */
#include "CryptHeader.h"

#include <cstring>

namespace {

uint32_t load32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void store32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

} // namespace

CryptHeader::CryptHeader() = default;

bool CryptHeader::startsWithMagic(const uint8_t* data, size_t n) {
    // Only the letters are compared; the 0 after them is not.
    return data && n >= 7 && std::memcmp(data, kMagic, 7) == 0;
}

bool CryptHeader::read(const uint8_t* data, size_t n) {
    if (!data || n < kSize) return false;
    algorithm = data[8];
    mode = data[9];
    flag10 = data[10];
    flag11 = data[11];
    plainLength = load32(data + 12);
    keyBits = load32(data + 16);
    reserved = load32(data + 20);
    return true;
}

void CryptHeader::write(uint8_t* out) const {
    // Eight bytes include the terminating 0 of the magic, so the algorithm lands at offset 8,
    // where read expects it.
    std::memcpy(out, kMagic, 8);
    out[8] = algorithm;
    out[9] = mode;
    out[10] = flag10;
    out[11] = flag11;
    store32(out + 12, plainLength);
    store32(out + 16, keyBits);
    store32(out + 20, reserved);
}
