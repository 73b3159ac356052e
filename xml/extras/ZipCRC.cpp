#include "ZipCRC.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;

uint32_t reflect(uint32_t v, int bits) {
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i)
        if (v & (1u << i)) r |= 1u << (bits - 1 - i);
    return r;
}

// Eight tables: table[0] is the classic byte table; table[k][i] is the register
// after feeding byte i followed by k zero bytes, which lets the portable loop
// take eight bytes per step ("slicing by 8").
struct CrcTables {
    uint32_t t[8][256];
    CrcTables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t word = reflect(i, 8) << 24;
            for (int step = 0; step < 8; ++step)
                word = (word & 0x80000000u) ? (word << 1) ^ kPolynomial : word << 1;
            t[0][i] = reflect(word, 32);
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k)
                t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

const CrcTables& tables() {
    static const CrcTables instance;
    return instance;
}

uint32_t updateBytes(uint32_t reg, const uint8_t* p, size_t n) {
    const auto& t = tables().t;
    while (n >= 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        lo ^= reg;
        reg = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n--) reg = (reg >> 8) ^ t[0][(reg ^ *p++) & 0xFF];
    return reg;
}

#if defined(__x86_64__)
// Carry-less multiply folding: four 128-bit lanes are folded over 64 bytes at a
// time, then into one lane; the last 16 bytes of the fold and the tail go through
// the table, which performs the final reduction modulo the polynomial.
// The constants are x^(k) mod P for the reflected polynomial at the fold distances.
__attribute__((target("pclmul,sse4.1"))) inline __m128i fold(__m128i x, __m128i k, __m128i data) {
    __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), data);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i load(const uint8_t* q) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

__attribute__((target("pclmul,sse4.1")))
uint32_t updateFolded(uint32_t reg, const uint8_t* p, size_t n) {
    const __m128i fold4 = _mm_set_epi64x(0x1c6e41596LL, 0x154442bd4LL);
    const __m128i fold1 = _mm_set_epi64x(0x0ccaa009eLL, 0x1751997d0LL);
    __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(reg)));
    __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
    p += 64;
    n -= 64;
    while (n >= 64) {
        x0 = fold(x0, fold4, load(p));
        x1 = fold(x1, fold4, load(p + 16));
        x2 = fold(x2, fold4, load(p + 32));
        x3 = fold(x3, fold4, load(p + 48));
        p += 64;
        n -= 64;
    }
    x0 = fold(x0, fold1, x1);
    x0 = fold(x0, fold1, x2);
    x0 = fold(x0, fold1, x3);
    while (n >= 16) {
        x0 = fold(x0, fold1, load(p));
        p += 16;
        n -= 16;
    }
    alignas(16) uint8_t rest[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), x0);
    reg = updateBytes(0, rest, 16);
    return updateBytes(reg, p, n);
}

bool hasClmul() {
    static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return yes;
}
#endif

} // namespace

ZipCRC::ZipCRC() { tables(); }

uint32_t ZipCRC::tableEntry(unsigned i) { return tables().t[0][i & 0xFF]; }

void ZipCRC::update(const void* data, size_t n) {
    if (!data) return;
    const auto* p = static_cast<const uint8_t*>(data);
#if defined(__x86_64__)
    if (n >= 128 && hasClmul()) {
        reg_ = updateFolded(reg_, p, n);
        return;
    }
#endif
    reg_ = updateBytes(reg_, p, n);
}
