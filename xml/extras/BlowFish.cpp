/*
 * Enciphers and deciphers whole 8-byte blocks with Blowfish. runCipher rebuilds the subkeys p_ and
 * the S-boxes s_ from the key through schedule, then sends each block through encipher or
 * decipher. Those two only read the tables, so schedule must have run before them.
 */
#include "BlowFish.h"

#include <cstring>

#include "BlowFishTables.h"
#include "CryptHeader.h"

namespace {

inline uint32_t loadLE(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline void storeLE(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

} // namespace

BlowFish::BlowFish() : p_(new uint32_t[18]), s_(new uint32_t[4 * 256]) {}

BlowFish::~BlowFish() {
    std::memset(p_, 0, 18 * sizeof *p_);
    std::memset(s_, 0, 1024 * sizeof *s_);
    delete[] p_;
    delete[] s_;
}

int BlowFish::setKeyLength(int bits) {
    if (bits > 448) bits = 448;
    // Rounding comes before the minimum: 100 becomes 96, while 20 becomes 16 and then 40. The cap
    // above keeps the key within the 56 bytes schedule has for it.
    bits -= bits % 8;
    keyBits_ = bits < 40 ? 40 : bits;
    return keyBits_;
}

void BlowFish::fillHeader(CryptHeader& header) const {
    header = CryptHeader();
    header.algorithm = 2;
    header.keyBits = uint32_t(keyBits_);
}

void BlowFish::applyHeader(const CryptHeader& header) { setKeyLength(int(header.keyBits)); }

void BlowFish::encipher(uint32_t& left, uint32_t& right) const {
    const uint32_t *s0 = s_, *s1 = s_ + 256, *s2 = s_ + 512, *s3 = s_ + 768;
    auto f = [&](uint32_t x) { return ((s0[x >> 24] + s1[(x >> 16) & 0xFF]) ^ s2[(x >> 8) & 0xFF]) + s3[x & 0xFF]; };
    uint32_t l = left, r = right;
    // Each pass does two rounds with the roles of the halves exchanged, so the loop needs no swap;
    // the crossed assignment after it sets the final order.
    for (int i = 0; i < 16; i += 2) {
        l ^= p_[i];
        r ^= f(l);
        r ^= p_[i + 1];
        l ^= f(r);
    }
    left = r ^ p_[17];
    right = l ^ p_[16];
}

void BlowFish::decipher(uint32_t& left, uint32_t& right) const {
    const uint32_t *s0 = s_, *s1 = s_ + 256, *s2 = s_ + 512, *s3 = s_ + 768;
    auto f = [&](uint32_t x) { return ((s0[x >> 24] + s1[(x >> 16) & 0xFF]) ^ s2[(x >> 8) & 0xFF]) + s3[x & 0xFF]; };
    uint32_t l = left, r = right;
    // Taking the subkeys from 17 down to 0 through the same rounds undoes encipher.
    for (int i = 17; i > 1; i -= 2) {
        l ^= p_[i];
        r ^= f(l);
        r ^= p_[i - 1];
        l ^= f(r);
    }
    left = r ^ p_[0];
    right = l ^ p_[1];
}

void BlowFish::schedule() {
    std::memcpy(p_, kBlowfishInitP, 18 * sizeof *p_);
    std::memcpy(s_, kBlowfishInitS, 1024 * sizeof *s_);
    const size_t n = size_t(keyBits_ / 8);
    uint8_t key[56] = {};
    keyBytes(key, n);
    for (size_t i = 0, at = 0; i < 18; ++i) {
        uint32_t word = 0;
        // The key bytes repeat across the 18 words: with a 5-byte key, word 0 takes bytes 0 to 3
        // and word 1 takes bytes 4, 0, 1 and 2.
        for (int b = 0; b < 4; ++b, at = (at + 1) % n) word = (word << 8) | key[at];
        p_[i] ^= word;
    }
    std::memset(key, 0, sizeof key);
    uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        // Each result replaces two entries and is the input of the next call, which already uses
        // them, so the order of these steps is fixed.
        encipher(l, r);
        p_[i] = l;
        p_[i + 1] = r;
    }
    for (int i = 0; i < 1024; i += 2) {
        encipher(l, r);
        s_[i] = l;
        s_[i + 1] = r;
    }
}

bool BlowFish::runCipher(const uint8_t* in, uint8_t* out, size_t n, bool decrypt) {
    if (n % 8 != 0) return false;
    schedule();
    for (size_t at = 0; at < n; at += 8) {
        // Both halves are loaded before either is stored, so in and out may be the same block.
        uint32_t l = loadLE(in + at), r = loadLE(in + at + 4);
        if (decrypt) decipher(l, r);
        else encipher(l, r);
        storeLE(out + at, l);
        storeLE(out + at + 4, r);
    }
    return true;
}

bool BlowFish::decryptToBuffer(const DataBuffer& in, DataBuffer& out) {
    if (in.getSize() == 0) return true;
    if (in.getSize() % 8 != 0) return false;
    out.ensureCapacity(in.getSize());
    return runCipher(in.getData(), out.getData(), in.getSize(), true);
}
