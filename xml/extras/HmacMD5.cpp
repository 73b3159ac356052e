/*
 * Computes a plain MD5 digest, with no key involved. update() gathers input into 64-byte blocks
 * and compress() mixes each block into the four state words. final() sends the padding and the
 * length through update() as well, then writes out the state. The bit count also tells how many
 * bytes wait in block_.
 */
#include "HmacMD5.h"

#include <cstring>

namespace {

// The count must be 1 to 31, since a shift by 32 is undefined; the steps use 4 to 23.
inline uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

// Builds the word byte by byte, so the host's byte order does not matter: 01 02 03 04 gives
// 0x04030201.
inline uint32_t loadLE(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};


} // namespace

void HmacMD5::init() {
    state_[0] = 0x67452301u;
    state_[1] = 0xEFCDAB89u;
    state_[2] = 0x98BADCFEu;
    state_[3] = 0x10325476u;
    bitCount_[0] = bitCount_[1] = 0;
}

// Expands to two statements, so it needs braces around it wherever a single statement is expected.
#define MD5_STEP(f, a, b, c, d, x, t, s) \
    a += f(b, c, d) + (x) + (t);          \
    a = rotl(a, s) + b;
// Picks bits of y where x is 1 and bits of z where it is 0: x F0, y AA, z 55 gives A5.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// The same choice with z as the selector: x where z is 1, y where it is 0.
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

void HmacMD5::compress(const uint8_t* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = loadLE(block + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // The variables change roles from step to step instead of being moved, so four steps update
    // each of them once.
    for (int i = 0; i < 16; i += 4) {
        MD5_STEP(MD5_F, a, b, c, d, m[i], kSine[i], 7)
        MD5_STEP(MD5_F, d, a, b, c, m[i + 1], kSine[i + 1], 12)
        MD5_STEP(MD5_F, c, d, a, b, m[i + 2], kSine[i + 2], 17)
        MD5_STEP(MD5_F, b, c, d, a, m[i + 3], kSine[i + 3], 22)
    }
    for (int i = 16; i < 32; i += 4) {
        // Each round reads all 16 words in its own order. For i = 16 the indexes are 1, 6, 11 and
        // 0, from 81, 86, 91 and 96 modulo 16.
        MD5_STEP(MD5_G, a, b, c, d, m[(5 * i + 1) & 15], kSine[i], 5)
        MD5_STEP(MD5_G, d, a, b, c, m[(5 * i + 6) & 15], kSine[i + 1], 9)
        MD5_STEP(MD5_G, c, d, a, b, m[(5 * i + 11) & 15], kSine[i + 2], 14)
        MD5_STEP(MD5_G, b, c, d, a, m[(5 * i + 16) & 15], kSine[i + 3], 20)
    }
    for (int i = 32; i < 48; i += 4) {
        MD5_STEP(MD5_H, a, b, c, d, m[(3 * i + 5) & 15], kSine[i], 4)
        MD5_STEP(MD5_H, d, a, b, c, m[(3 * i + 8) & 15], kSine[i + 1], 11)
        MD5_STEP(MD5_H, c, d, a, b, m[(3 * i + 11) & 15], kSine[i + 2], 16)
        MD5_STEP(MD5_H, b, c, d, a, m[(3 * i + 14) & 15], kSine[i + 3], 23)
    }
    for (int i = 48; i < 64; i += 4) {
        MD5_STEP(MD5_I, a, b, c, d, m[(7 * i) & 15], kSine[i], 6)
        MD5_STEP(MD5_I, d, a, b, c, m[(7 * i + 7) & 15], kSine[i + 1], 10)
        MD5_STEP(MD5_I, c, d, a, b, m[(7 * i + 14) & 15], kSine[i + 2], 15)
        MD5_STEP(MD5_I, b, c, d, a, m[(7 * i + 21) & 15], kSine[i + 3], 21)
    }
    // Adding to the old state, not replacing it, chains this block to those before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void HmacMD5::update(const void* data, size_t n) {
    if (!data || n == 0) return;
    const auto* p = static_cast<const uint8_t*>(data);
    // Has to be read before the count grows: after 70 bytes the count is 560 bits, and 70 & 63
    // gives 6 waiting bytes.
    size_t pending = (bitCount_[0] >> 3) & 63;
    uint64_t bits = (uint64_t(bitCount_[1]) << 32 | bitCount_[0]) + uint64_t(n) * 8;
    bitCount_[0] = uint32_t(bits);
    bitCount_[1] = uint32_t(bits >> 32);

    if (pending) {
        // With 10 bytes waiting and 100 new ones, 54 complete the block and the other 46 end up in
        // block_.
        size_t take = 64 - pending < n ? 64 - pending : n;
        std::memcpy(block_ + pending, p, take);
        p += take;
        n -= take;
        if (pending + take < 64) return;
        compress(block_);
    }
    for (; n >= 64; p += 64, n -= 64) compress(p);
    std::memcpy(block_, p, n);
}

void HmacMD5::final(uint8_t* out16) {
    uint8_t length[8];
    // The length is saved first because the padding passes through update(), which raises the
    // count.
    for (int i = 0; i < 4; ++i) {
        length[i] = uint8_t(bitCount_[0] >> (8 * i));
        length[4 + i] = uint8_t(bitCount_[1] >> (8 * i));
    }
    size_t pending = (bitCount_[0] >> 3) & 63;
    static const uint8_t padding[64] = {0x80};
    // Pads to 56 bytes modulo 64, leaving 8 for the length. 3 waiting bytes get 53 more; 60 get 60
    // more and so spill into a second block.
    update(padding, pending < 56 ? 56 - pending : 120 - pending);
    update(length, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out16[4 * i + j] = uint8_t(state_[i] >> (8 * j));
    // Wipes the message traces; init() is needed before the object can compute another digest.
    std::memset(state_, 0, sizeof state_);
    std::memset(bitCount_, 0, sizeof bitCount_);
    std::memset(block_, 0, sizeof block_);
}
