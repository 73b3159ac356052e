/*
 * Enciphers and deciphers 16-byte blocks with Twofish, alone or chained. Each runCipher call first
 * rebuilds the round subkeys and key-dependent S-boxes from the base class's key material, then
 * walks the data block by block, so a changed key or key length takes effect on the next call
 * without further steps. Since those tables are members that the call rewrites, one object must
 * serve one call at a time. The q permutations, by contrast, depend on no key and are shared by
 * all objects.
 */
#include "TwoFish.h"

#include <cstring>

#include "CryptHeader.h"

namespace {

// The fixed CBC IV, four 32-bit words: the SHA-1 round constants (square roots of
// 2, 3, 5 and 10), chosen as values with nothing hidden in them. Data enciphered
// in CBC mode decipher only with these same four words.
constexpr uint32_t kFixedIv[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};

// n must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value; the callers
// use 1, 8 and 9.
inline uint32_t rol(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }
inline uint32_t ror(uint32_t v, int n) { return (v >> n) | (v << (32 - n)); }
inline uint32_t loadLE(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline void storeLE(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Multiplication in GF(2^8) modulo the given polynomial.
uint8_t gmul(uint8_t a, uint8_t b, unsigned poly) {
    unsigned r = 0, x = a;
    while (b) {
        if (b & 1) r ^= x;
        x <<= 1;
        // The polynomial includes bit 8, so this XOR brings x back under 0x100 after the doubling.
        // For example, 0x80 times 2 modulo 0x169 doubles to 0x100 and reduces to 0x69.
        if (x & 0x100) x ^= poly;
        b >>= 1;
    }
    return uint8_t(r);
}

// The permutations q0 and q1, built from their 4-bit tables.
struct QTables {
    uint8_t q[2][256];
    QTables() {
        static const uint8_t t[2][4][16] = {
            {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
             {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
             {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
             {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}},
            {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
             {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
             {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
             {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}}};
        auto ror4 = [](unsigned x) { return ((x >> 1) | (x << 3)) & 0xF; };
        for (int n = 0; n < 2; ++n)
            for (unsigned x = 0; x < 256; ++x) {
                // The byte is split into two nibbles that are mixed and substituted twice, then
                // joined with the halves exchanged. For q0 and x = 0, the first substitution gives
                // 8 and 0xE, the second mix gives 6 and 0xF, and the last tables yield 9 and 0xA,
                // so the entry is 0xA9.
                unsigned a = x >> 4, b = x & 0xF;
                unsigned a1 = a ^ b, b1 = (a ^ ror4(b) ^ (8 * a)) & 0xF;
                unsigned a2 = t[n][0][a1], b2 = t[n][1][b1];
                unsigned a3 = a2 ^ b2, b3 = (a2 ^ ror4(b2) ^ (8 * a2)) & 0xF;
                q[n][x] = uint8_t(16 * t[n][3][b3] + t[n][2][a3]);
            }
    }
};

const QTables& qTables() {
    // Built on the first call and kept from then on; the constructor calls this so that the cost
    // falls there and not in the first encryption.
    static const QTables t;
    return t;
}

constexpr uint8_t kMds[4][4] = {{0x01, 0xEF, 0x5B, 0x5B}, {0x5B, 0xEF, 0xEF, 0x01}, {0xEF, 0x5B, 0x01, 0xEF}, {0xEF, 0x01, 0xEF, 0x5B}};
constexpr uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                               {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                               {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                               {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};

// Column j of the MDS matrix times byte y, as a 32-bit word.
uint32_t mdsColumn(int j, uint8_t y) {
    uint32_t r = 0;
    // Row i lands in byte i, the little-endian order that loadLE and storeLE use, so XORing four
    // such columns gives the whole matrix product.
    for (int i = 0; i < 4; ++i) r |= uint32_t(gmul(kMds[i][j], y, 0x169)) << (8 * i);
    return r;
}

// The byte-wise part of h: byte i of x through the q chain keyed by the words of l.
uint8_t hByte(int i, uint8_t y, const uint32_t* l, int k) {
    const auto& q = qTables().q;
    // Which permutation each stage applies to byte i, from the last key word to the first.
    static const int order[5][4] = {{1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 0}};
    auto b = [&](int w) { return uint8_t(l[w] >> (8 * i)); };
    // Longer keys add stages in front of the two that every key length has: k = 4 enters here, k =
    // 3 at the next line and k = 2 at the one after. l must therefore hold at least k words, with
    // k from 2 to 4.
    if (k == 4) y = q[order[0][i]][y] ^ b(3);
    if (k >= 3) y = q[order[1][i]][y] ^ b(2);
    y = q[order[2][i]][y] ^ b(1);
    y = q[order[3][i]][y] ^ b(0);
    return q[order[4][i]][y];
}

uint32_t h(uint32_t x, const uint32_t* l, int k) {
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) r ^= mdsColumn(i, hByte(i, uint8_t(x >> (8 * i)), l, k));
    return r;
}

} // namespace

TwoFish::TwoFish() {
    std::memcpy(iv_, kFixedIv, sizeof iv_);
    qTables();
}

TwoFish::~TwoFish() {
    std::memset(subkeys_, 0, sizeof subkeys_);
    std::memset(sbox_, 0, sizeof sbox_);
}

bool TwoFish::setEcbMode() {
    mode_ = Ecb;
    return true;
}

bool TwoFish::setCbcMode() {
    mode_ = Cbc;
    return true;
}

int TwoFish::setKeyLength(int bits) {
    // Whatever is asked for, keyBits_ becomes 128, 192 or 256, which keeps k in schedule() at 2, 3
    // or 4. A request for 160 gives 192, and zero or a negative number gives 128.
    keyBits_ = bits > 192 ? 256 : bits > 128 ? 192 : 128;
    return keyBits_;
}

void TwoFish::fillHeader(CryptHeader& header) const {
    header = CryptHeader();
    header.algorithm = 3;
    header.keyBits = uint32_t(keyBits_);
}

void TwoFish::applyHeader(const CryptHeader& header) {
    setKeyLength(int(header.keyBits));
    // A mode other than 1 in the header selects CBC.
    mode_ = header.mode == 1 ? Ecb : Cbc;
}

void TwoFish::schedule() {
    const int k = keyBits_ / 64;
    uint8_t key[32] = {};
    keyBytes(key, size_t(keyBits_ / 8));
    uint32_t even[4], odd[4], sKeys[4];
    for (int i = 0; i < k; ++i) {
        even[i] = loadLE(key + 8 * i);
        odd[i] = loadLE(key + 8 * i + 4);
        uint32_t s = 0;
        for (int r = 0; r < 4; ++r) {
            uint8_t v = 0;
            // One row of the RS matrix times eight key bytes; the four rows condense those bytes
            // into one S-box key word.
            for (int c = 0; c < 8; ++c) v ^= gmul(kRs[r][c], key[8 * i + c], 0x14D);
            s |= uint32_t(v) << (8 * r);
        }
        // The S-box key words are stored in reverse order: with k = 4, the word from key bytes 0
        // to 7 goes to slot 3. Storing them forward would give a different cipher.
        sKeys[k - 1 - i] = s;
    }
    for (int i = 0; i < 20; ++i) {
        // Multiplying by 0x01010101 repeats the index in all four bytes. For i = 3, the inputs are
        // 0x06060606 and 0x07070707, and the results become subkeys 6 and 7. Subkeys 0 to 3 whiten
        // the input, 4 to 7 the output, and 8 to 39 serve the sixteen rounds.
        const uint32_t a = h(uint32_t(2 * i) * 0x01010101u, even, k);
        const uint32_t b = rol(h(uint32_t(2 * i + 1) * 0x01010101u, odd, k), 8);
        subkeys_[2 * i] = a + b;
        subkeys_[2 * i + 1] = rol(a + 2 * b, 9);
    }
    for (int i = 0; i < 4; ++i)
        for (int x = 0; x < 256; ++x) sbox_[i][x] = mdsColumn(i, hByte(i, uint8_t(x), sKeys, k));
    std::memset(key, 0, sizeof key);
}

void TwoFish::encryptBlock(const uint8_t* in, uint8_t* out) const {
    auto g0 = [&](uint32_t x) {
        return sbox_[0][x & 0xFF] ^ sbox_[1][(x >> 8) & 0xFF] ^ sbox_[2][(x >> 16) & 0xFF] ^ sbox_[3][x >> 24];
    };
    uint32_t r0 = loadLE(in) ^ subkeys_[0], r1 = loadLE(in + 4) ^ subkeys_[1], r2 = loadLE(in + 8) ^ subkeys_[2],
             r3 = loadLE(in + 12) ^ subkeys_[3];
    // Each pass does two rounds with the halves in exchanged roles, so no swap is needed. The last
    // pass, round = 14, uses subkeys 36 to 39.
    for (int round = 0; round < 16; round += 2) {
        uint32_t t0 = g0(r0), t1 = g0(rol(r1, 8));
        r2 = ror(r2 ^ (t0 + t1 + subkeys_[2 * round + 8]), 1);
        r3 = rol(r3, 1) ^ (t0 + 2 * t1 + subkeys_[2 * round + 9]);
        t0 = g0(r2);
        t1 = g0(rol(r3, 8));
        r0 = ror(r0 ^ (t0 + t1 + subkeys_[2 * round + 10]), 1);
        r1 = rol(r1, 1) ^ (t0 + 2 * t1 + subkeys_[2 * round + 11]);
    }
    // r2 and r3 go out first, which undoes the swap that would follow the last round. Output is
    // written only after the whole input is loaded, so in and out may be the same block.
    storeLE(out, r2 ^ subkeys_[4]);
    storeLE(out + 4, r3 ^ subkeys_[5]);
    storeLE(out + 8, r0 ^ subkeys_[6]);
    storeLE(out + 12, r1 ^ subkeys_[7]);
}

void TwoFish::decryptBlock(const uint8_t* in, uint8_t* out) const {
    auto g0 = [&](uint32_t x) {
        return sbox_[0][x & 0xFF] ^ sbox_[1][(x >> 8) & 0xFF] ^ sbox_[2][(x >> 16) & 0xFF] ^ sbox_[3][x >> 24];
    };
    uint32_t r2 = loadLE(in) ^ subkeys_[4], r3 = loadLE(in + 4) ^ subkeys_[5], r0 = loadLE(in + 8) ^ subkeys_[6],
             r1 = loadLE(in + 12) ^ subkeys_[7];
    // Runs the passes backwards and undoes the second round of each first. r2 and r3 still hold
    // the values that round was computed from, so the same t0 and t1 come out again.
    for (int round = 14; round >= 0; round -= 2) {
        uint32_t t0 = g0(r2), t1 = g0(rol(r3, 8));
        // Encryption XORed r0 and then rotated it right, so here it is rotated left before the
        // XOR; r1 was rotated first, so its rotation is undone last.
        r0 = rol(r0, 1) ^ (t0 + t1 + subkeys_[2 * round + 10]);
        r1 = ror(r1 ^ (t0 + 2 * t1 + subkeys_[2 * round + 11]), 1);
        t0 = g0(r0);
        t1 = g0(rol(r1, 8));
        r2 = rol(r2, 1) ^ (t0 + t1 + subkeys_[2 * round + 8]);
        r3 = ror(r3 ^ (t0 + 2 * t1 + subkeys_[2 * round + 9]), 1);
    }
    storeLE(out, r0 ^ subkeys_[0]);
    storeLE(out + 4, r1 ^ subkeys_[1]);
    storeLE(out + 8, r2 ^ subkeys_[2]);
    storeLE(out + 12, r3 ^ subkeys_[3]);
}

bool TwoFish::runCipher(const uint8_t* in, uint8_t* out, size_t n, bool decrypt) {
    if (n % 16 != 0) return false;
    schedule();
    uint8_t chain[16], next[16];
    // The chain starts from the IV in every call, so a CBC message has to be processed in one call
    // and cannot be continued in another.
    for (int i = 0; i < 4; ++i) storeLE(chain + 4 * i, iv_[i]);
    for (size_t at = 0; at < n; at += 16) {
        if (!decrypt) {
            uint8_t x[16];
            // In ECB mode the XOR is with 0, so the chain is still updated below but has no
            // effect.
            for (int i = 0; i < 16; ++i) x[i] = in[at + i] ^ (mode_ == Cbc ? chain[i] : 0);
            encryptBlock(x, out + at);
            std::memcpy(chain, out + at, 16);
        } else {
            // The enciphered block is saved before deciphering because in and out may be the same
            // memory, and the next block's XOR needs it.
            std::memcpy(next, in + at, 16);
            decryptBlock(in + at, out + at);
            if (mode_ == Cbc)
                for (int i = 0; i < 16; ++i) out[at + i] ^= chain[i];
            std::memcpy(chain, next, 16);
        }
    }
    return true;
}

bool TwoFish::decryptToBuffer(const DataBuffer& in, DataBuffer& out) {
    // Empty input succeeds and leaves out untouched. A partial block fails without a log entry,
    // unlike in decryptBuffer.
    if (in.getSize() == 0) return true;
    if (in.getSize() % 16 != 0) return false;
    out.ensureCapacity(in.getSize());
    return runCipher(in.getData(), out.getData(), in.getSize(), true);
}
