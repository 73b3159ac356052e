/*
 * Enciphers and deciphers 16-byte blocks with AES and builds the ECB, CBC and one-bit CFB modes on
 * top. init must succeed first: it expands the key into round keys for both directions, kept as
 * words for the table code and as bytes for the AES instructions. encryptBits and decryptBits then
 * check that state, pick the mode and work from a copy of the IV, so calls don't chain into each
 * other. The buffer methods and runCipher call init themselves before ciphering. The lookup tables
 * and the hardware switch are shared by all instances.
 */
#include "Rijndael.h"

#include <cstring>

#include "CryptHeader.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// n must be 1 to 31, since a shift by 32 is undefined; the callers pass 8, 16 or 24.
inline uint32_t rotr(uint32_t v, int n) { return (v >> n) | (v << (32 - n)); }
// The first byte becomes the top one, whatever the machine's byte order: 01 02 03 04 loads as
// 0x01020304.
inline uint32_t loadBE(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
inline void storeBE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Multiplies in the AES field GF(2^8) by shift and XOR. When doubling pushes a bit out at the top,
// 0x1B folds it back in: 0x80 times 2 is 0x1B, and 0x80 times 3 is 0x1B ^ 0x80 = 0x9B.
uint8_t gmul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = uint8_t((a << 1) ^ (a & 0x80 ? 0x1B : 0));
        b >>= 1;
    }
    return r;
}

// The S-box and the round tables (S-box and MixColumns in one lookup), built once.
struct AesTables {
    uint8_t sbox[256], inverse[256];
    uint32_t te[4][256], td[4][256];
    AesTables() {
        for (int i = 0; i < 256; ++i) {
            uint8_t inv = 0;  // multiplicative inverse by search; 0 maps to 0
            for (int j = 1; i && j < 256; ++j)
                if (gmul(uint8_t(i), uint8_t(j)) == 1) inv = uint8_t(j);
            uint8_t s = inv;
            // XORs the inverse with itself rotated left by 1 to 4 bits. For i = 1 the inverse is
            // 1, the XOR gives 0x1F, and with 0x63 the entry is 0x7C.
            for (int k = 1; k <= 4; ++k) s ^= uint8_t((inv << k) | (inv >> (8 - k)));
            sbox[i] = s ^ 0x63;
        }
        // Needs the finished S-box, and the td tables below need this one finished, hence the
        // separate loops.
        for (int i = 0; i < 256; ++i) inverse[sbox[i]] = uint8_t(i);
        for (int i = 0; i < 256; ++i) {
            const uint8_t s = sbox[i], si = inverse[i];
            // One entry is a whole MixColumns column for one input byte. For i = 0 the S-box gives
            // 0x63, so the entry is 0xC66363A5.
            te[0][i] = uint32_t(gmul(s, 2)) << 24 | uint32_t(s) << 16 | uint32_t(s) << 8 | gmul(s, 3);
            td[0][i] = uint32_t(gmul(si, 14)) << 24 | uint32_t(gmul(si, 9)) << 16 | uint32_t(gmul(si, 13)) << 8 |
                       gmul(si, 11);
            // The tables for the other three rows are the same words rotated by whole bytes:
            // te[1][0] is 0xA5C66363.
            for (int k = 1; k < 4; ++k) {
                te[k][i] = rotr(te[0][i], 8 * k);
                td[k][i] = rotr(td[0][i], 8 * k);
            }
        }
    }
};

// Built on the first call; C++ makes the initialisation of a local static happen once even when
// threads race for it.
const AesTables& tables() {
    static const AesTables t;
    return t;
}

uint32_t subWord(uint32_t w) {
    const uint8_t* s = tables().sbox;
    return uint32_t(s[w >> 24]) << 24 | uint32_t(s[(w >> 16) & 0xFF]) << 16 | uint32_t(s[(w >> 8) & 0xFF]) << 8 |
           s[w & 0xFF];
}

bool hardwareAllowed = true;

#if defined(__x86_64__)
// The processor is asked once, but the switch is read on each call, so allowHardware takes effect
// from the next block or run.
bool hasAesInstructions() {
    static const bool yes = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    return yes && hardwareAllowed;
}

// The target attribute lets this function use AES instructions without building the whole program
// for them, so it may only be called after hasAesInstructions returned true. Keys are read with
// aligned loads and must lie on a 16-byte boundary; in and out need no alignment.
__attribute__((target("aes,sse4.1"))) void aesniEncrypt(const uint8_t* keys, int rounds, const uint8_t* in,
                                                         uint8_t* out) {
    auto key = [&](int r) { return _mm_load_si128(reinterpret_cast<const __m128i*>(keys + 16 * r)); };
    __m128i s = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), key(0));
    for (int r = 1; r < rounds; ++r) s = _mm_aesenc_si128(s, key(r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_aesenclast_si128(s, key(rounds)));
}

// The same loop as encryption works because decKeys_ is already reversed and has InvMixColumns
// applied to its inner round keys, the form that aesdec expects.
__attribute__((target("aes,sse4.1"))) void aesniDecrypt(const uint8_t* keys, int rounds, const uint8_t* in,
                                                         uint8_t* out) {
    auto key = [&](int r) { return _mm_load_si128(reinterpret_cast<const __m128i*>(keys + 16 * r)); };
    __m128i s = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), key(0));
    for (int r = 1; r < rounds; ++r) s = _mm_aesdec_si128(s, key(r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_aesdeclast_si128(s, key(rounds)));
}
// Decryption of whole runs, four blocks at a time (the chained XOR only needs the
// cipher text, so CBC decryption runs in parallel). chain holds the IV in and the
// last cipher block out.
__attribute__((target("aes,sse4.1"))) void aesniDecryptRun(const uint8_t* keys, int rounds, const uint8_t* in,
                                                            uint8_t* out, int64_t blocks, bool cbc, uint8_t* chain) {
    auto key = [&](int r) { return _mm_load_si128(reinterpret_cast<const __m128i*>(keys + 16 * r)); };
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    __m128i prev = load(chain);
    int64_t b = 0;
    // Interleaving four independent blocks keeps the processor's AES unit busy while earlier
    // rounds are still in flight. Of 10 blocks, 8 are done here and 2 in the loop below.
    for (; b + 4 <= blocks; b += 4) {
        // All four cipher blocks are read before anything is stored, so in and out may be the same
        // buffer and c0 to c2 remain for the chaining.
        const __m128i c0 = load(in + 16 * b), c1 = load(in + 16 * b + 16), c2 = load(in + 16 * b + 32),
                      c3 = load(in + 16 * b + 48);
        __m128i k = key(0);
        __m128i s0 = _mm_xor_si128(c0, k), s1 = _mm_xor_si128(c1, k), s2 = _mm_xor_si128(c2, k),
                s3 = _mm_xor_si128(c3, k);
        for (int r = 1; r < rounds; ++r) {
            k = key(r);
            s0 = _mm_aesdec_si128(s0, k);
            s1 = _mm_aesdec_si128(s1, k);
            s2 = _mm_aesdec_si128(s2, k);
            s3 = _mm_aesdec_si128(s3, k);
        }
        k = key(rounds);
        s0 = _mm_aesdeclast_si128(s0, k);
        s1 = _mm_aesdeclast_si128(s1, k);
        s2 = _mm_aesdeclast_si128(s2, k);
        s3 = _mm_aesdeclast_si128(s3, k);
        if (cbc) {
            s0 = _mm_xor_si128(s0, prev);
            s1 = _mm_xor_si128(s1, c0);
            s2 = _mm_xor_si128(s2, c1);
            s3 = _mm_xor_si128(s3, c2);
            prev = c3;
        }
        store(out + 16 * b, s0);
        store(out + 16 * b + 16, s1);
        store(out + 16 * b + 32, s2);
        store(out + 16 * b + 48, s3);
    }
    for (; b < blocks; ++b) {
        const __m128i c = load(in + 16 * b);
        __m128i s = _mm_xor_si128(c, key(0));
        for (int r = 1; r < rounds; ++r) s = _mm_aesdec_si128(s, key(r));
        s = _mm_aesdeclast_si128(s, key(rounds));
        if (cbc) {
            s = _mm_xor_si128(s, prev);
            prev = c;
        }
        store(out + 16 * b, s);
    }
    // In ECB prev never changed, so chain gets its own value back.
    store(chain, prev);
}
#endif

} // namespace

// Builds the tables up front, so that the first block does not bear the cost.
Rijndael::Rijndael() { tables(); }

void Rijndael::allowHardware(bool allowed) { hardwareAllowed = allowed; }

Rijndael::~Rijndael() {
    std::memset(encKeys_, 0, sizeof encKeys_);
    std::memset(decKeys_, 0, sizeof decKeys_);
    std::memset(encKeyBytes_, 0, sizeof encKeyBytes_);
    std::memset(decKeyBytes_, 0, sizeof decKeyBytes_);
}

bool Rijndael::setEcbMode() {
    mode_ = Ecb;
    return true;
}

bool Rijndael::setCbcMode() {
    mode_ = Cbc;
    return true;
}

// Stores a code of 0, 1 or 2 and returns the length really chosen: 129 gives code 1 and 192. Round
// keys already built stay as they are until the next init.
int Rijndael::setKeyLength(int bits) {
    keySize_ = bits > 192 ? 2 : bits > 128 ? 1 : 0;
    return 128 + 64 * keySize_;
}

void Rijndael::fillHeader(CryptHeader& header) const {
    header = CryptHeader();
    header.algorithm = 1;
    header.keyBits = uint32_t(128 + 64 * keySize_);
}

void Rijndael::applyHeader(const CryptHeader& header) {
    setKeyLength(int(header.keyBits));
    // Any header mode other than 1 selects CBC; one-bit CFB can't be chosen this way.
    mode_ = header.mode == 1 ? Ecb : Cbc;
}

// A null pointer leaves the IV as it was.
void Rijndael::setIv(const uint8_t* iv) {
    if (iv) std::memcpy(iv_, iv, 16);
}

int Rijndael::init(int mode, int direction) {
    uint8_t key[32] = {};
    keyBytes(key, sizeof key);
    // Set before the checks, so after a failed init the object refuses to cipher instead of using
    // an older key schedule.
    notInitialised_ = true;
    if (mode < 0 || mode > 2) return BadMode;
    if (direction != 0 && direction != 1) return BadDirection;
    if (keySize_ < 0 || keySize_ > 2) return BadKeySize;
    mode_ = mode;
    direction_ = direction;
    // Key sizes 128, 192 and 256 give 10, 12 and 14 rounds, key lengths of 4, 6 and 8 words, and
    // 44, 52 and 60 schedule words. The largest case exactly fills the key arrays.
    rounds_ = 10 + 2 * keySize_;
    const int nk = 4 + 2 * keySize_;
    const int total = 4 * (rounds_ + 1);

    for (int i = 0; i < nk; ++i) encKeys_[i] = loadBE(key + 4 * i);
    uint32_t rcon = 1;
    // Each new word is the one nk places back XORed with the word before it, which is transformed
    // first at the start of every group of nk.
    for (int i = nk; i < total; ++i) {
        uint32_t t = encKeys_[i - 1];
        if (i % nk == 0) {
            t = subWord((t << 8) | (t >> 24)) ^ (rcon << 24);
            // After 0x80 this yields 0x11B, whose extra bit the shift by 24 drops, leaving 0x1B;
            // the next value gives 0x36 in the same way. A 128-bit key uses all ten constants.
            rcon = (rcon << 1) ^ (rcon & 0x80 ? 0x1B : 0);
        } else if (nk > 6 && i % nk == 4) {
            // Only 256-bit keys come here, for the extra substitution in the middle of each group
            // of eight words: i = 12, 20 and so on.
            t = subWord(t);
        }
        encKeys_[i] = encKeys_[i - nk] ^ t;
    }
    std::memset(key, 0, sizeof key);

    // Decryption: the round keys in reverse order, InvMixColumns on the inner ones.
    const AesTables& t = tables();
    for (int r = 0; r <= rounds_; ++r)
        for (int c = 0; c < 4; ++c) {
            // With 10 rounds, r = 0 takes words 40 to 43 and r = 10 takes words 0 to 3.
            uint32_t w = encKeys_[4 * (rounds_ - r) + c];
            if (r > 0 && r < rounds_)
                w = t.td[0][t.sbox[w >> 24]] ^ t.td[1][t.sbox[(w >> 16) & 0xFF]] ^ t.td[2][t.sbox[(w >> 8) & 0xFF]] ^
                    t.td[3][t.sbox[w & 0xFF]];
            decKeys_[4 * r + c] = w;
        }
    // The AES instructions load round keys as 16 bytes in memory order, so the words are also
    // written out big-endian.
    for (int i = 0; i < total; ++i) {
        storeBE(encKeyBytes_ + 4 * i, encKeys_[i]);
        storeBE(decKeyBytes_ + 4 * i, decKeys_[i]);
    }
    notInitialised_ = false;
    return 0;
}

// Reads the whole input before writing any output, on either path, so in and out may be the same
// block.
void Rijndael::encryptBlock(const uint8_t* in, uint8_t* out) const {
#if defined(__x86_64__)
    if (hasAesInstructions()) {
        aesniEncrypt(encKeyBytes_, rounds_, in, out);
        return;
    }
#endif
    const AesTables& t = tables();
    const uint32_t* rk = encKeys_;
    uint32_t s0 = loadBE(in) ^ rk[0], s1 = loadBE(in + 4) ^ rk[1], s2 = loadBE(in + 8) ^ rk[2],
             s3 = loadBE(in + 12) ^ rk[3];
    for (int r = 1; r < rounds_; ++r) {
        rk += 4;
        // One lookup per byte does SubBytes and MixColumns; taking the bytes from s0, s1, s2 and
        // s3 in turn does ShiftRows. The results go to t0 to t3 because each formula needs all
        // four old words.
        const uint32_t t0 = t.te[0][s0 >> 24] ^ t.te[1][(s1 >> 16) & 0xFF] ^ t.te[2][(s2 >> 8) & 0xFF] ^ t.te[3][s3 & 0xFF] ^ rk[0];
        const uint32_t t1 = t.te[0][s1 >> 24] ^ t.te[1][(s2 >> 16) & 0xFF] ^ t.te[2][(s3 >> 8) & 0xFF] ^ t.te[3][s0 & 0xFF] ^ rk[1];
        const uint32_t t2 = t.te[0][s2 >> 24] ^ t.te[1][(s3 >> 16) & 0xFF] ^ t.te[2][(s0 >> 8) & 0xFF] ^ t.te[3][s1 & 0xFF] ^ rk[2];
        const uint32_t t3 = t.te[0][s3 >> 24] ^ t.te[1][(s0 >> 16) & 0xFF] ^ t.te[2][(s1 >> 8) & 0xFF] ^ t.te[3][s2 & 0xFF] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const uint8_t* s = t.sbox;
    // The last round has no MixColumns, so it uses the plain S-box instead of the te tables.
    auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
        return (uint32_t(s[a >> 24]) << 24 | uint32_t(s[(b >> 16) & 0xFF]) << 16 | uint32_t(s[(c >> 8) & 0xFF]) << 8 |
                s[d & 0xFF]) ^ k;
    };
    storeBE(out, last(s0, s1, s2, s3, rk[0]));
    storeBE(out + 4, last(s1, s2, s3, s0, rk[1]));
    storeBE(out + 8, last(s2, s3, s0, s1, rk[2]));
    storeBE(out + 12, last(s3, s0, s1, s2, rk[3]));
}

void Rijndael::decryptBlock(const uint8_t* in, uint8_t* out) const {
#if defined(__x86_64__)
    if (hasAesInstructions()) {
        aesniDecrypt(decKeyBytes_, rounds_, in, out);
        return;
    }
#endif
    const AesTables& t = tables();
    const uint32_t* rk = decKeys_;
    uint32_t s0 = loadBE(in) ^ rk[0], s1 = loadBE(in + 4) ^ rk[1], s2 = loadBE(in + 8) ^ rk[2],
             s3 = loadBE(in + 12) ^ rk[3];
    for (int r = 1; r < rounds_; ++r) {
        rk += 4;
        // The columns are picked in the opposite order to encryption, s0, s3, s2, s1, which undoes
        // ShiftRows.
        const uint32_t t0 = t.td[0][s0 >> 24] ^ t.td[1][(s3 >> 16) & 0xFF] ^ t.td[2][(s2 >> 8) & 0xFF] ^ t.td[3][s1 & 0xFF] ^ rk[0];
        const uint32_t t1 = t.td[0][s1 >> 24] ^ t.td[1][(s0 >> 16) & 0xFF] ^ t.td[2][(s3 >> 8) & 0xFF] ^ t.td[3][s2 & 0xFF] ^ rk[1];
        const uint32_t t2 = t.td[0][s2 >> 24] ^ t.td[1][(s1 >> 16) & 0xFF] ^ t.td[2][(s0 >> 8) & 0xFF] ^ t.td[3][s3 & 0xFF] ^ rk[2];
        const uint32_t t3 = t.td[0][s3 >> 24] ^ t.td[1][(s2 >> 16) & 0xFF] ^ t.td[2][(s1 >> 8) & 0xFF] ^ t.td[3][s0 & 0xFF] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // The last round uses the inverse S-box alone, without InvMixColumns.
    const uint8_t* s = t.inverse;
    auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
        return (uint32_t(s[a >> 24]) << 24 | uint32_t(s[(b >> 16) & 0xFF]) << 16 | uint32_t(s[(c >> 8) & 0xFF]) << 8 |
                s[d & 0xFF]) ^ k;
    };
    storeBE(out, last(s0, s3, s2, s1, rk[0]));
    storeBE(out + 4, last(s1, s0, s3, s2, rk[1]));
    storeBE(out + 8, last(s2, s1, s0, s3, rk[2]));
    storeBE(out + 12, last(s3, s2, s1, s0, rk[3]));
}

int64_t Rijndael::encryptBits(const uint8_t* in, int64_t bitCount, uint8_t* out) {
    if (notInitialised_) {
        logError("Rijndael not initialized");
        return NotInitialised;
    }
    if (direction_ == 1) {
        logError("Bad direction for Rijndael encryption");
        return WrongDirection;
    }
    if (!in || bitCount < 1) return 0;
    // Must come before the division into blocks, as CFB handles single bits and a short input
    // would otherwise be cut off.
    if (mode_ == Cfb1) return cfb1(in, bitCount, out, false);
    // 200 bits make one block and return 128; 100 bits make none and return 0.
    const int64_t blocks = bitCount / 128;
    uint8_t chain[16];
    // Chaining happens in this copy, so iv_ keeps its value for the next call.
    std::memcpy(chain, iv_, 16);
    for (int64_t b = 0; b < blocks; ++b) {
        const uint8_t* src = in + 16 * b;
        uint8_t* dst = out + 16 * b;
        if (mode_ == Cbc) {
            // The XOR goes into a separate block so that the caller's input is not altered when
            // out is another buffer.
            uint8_t x[16];
            for (int i = 0; i < 16; ++i) x[i] = src[i] ^ chain[i];
            encryptBlock(x, dst);
            std::memcpy(chain, dst, 16);
        } else {
            encryptBlock(src, dst);
        }
    }
    return blocks * 128;
}

int64_t Rijndael::decryptBits(const uint8_t* in, int64_t bitCount, uint8_t* out) {
    if (notInitialised_) return NotInitialised;
    if (direction_ == 0) return WrongDirection;
    if (!in || bitCount < 1) return 0;
    if (mode_ == Cfb1) return cfb1(in, bitCount, out, true);
    const int64_t blocks = bitCount / 128;
    uint8_t chain[16], next[16];
    std::memcpy(chain, iv_, 16);
#if defined(__x86_64__)
    // Whole runs are handed over at once here; encryption can't do that in CBC, where each block
    // needs the cipher text of the one before.
    if (hasAesInstructions()) {
        aesniDecryptRun(decKeyBytes_, rounds_, in, out, blocks, mode_ == Cbc, chain);
        return blocks * 128;
    }
#endif
    for (int64_t b = 0; b < blocks; ++b) {
        const uint8_t* src = in + 16 * b;
        uint8_t* dst = out + 16 * b;
        std::memcpy(next, src, 16);  // in and out may be the same block
        decryptBlock(src, dst);
        if (mode_ == Cbc) {
            for (int i = 0; i < 16; ++i) dst[i] ^= chain[i];
            std::memcpy(chain, next, 16);
        }
    }
    return blocks * 128;
}

// One-bit cipher feedback: each bit, most significant first, is XORed with the top bit of
// the enciphered shift register, which then shifts in the ciphertext bit. Both
// directions use the forward cipher; any number of bits is taken.
int64_t Rijndael::cfb1(const uint8_t* in, int64_t bitCount, uint8_t* out, bool decrypt) const {
    uint8_t reg[16], stream[16];
    std::memcpy(reg, iv_, 16);
    for (int64_t bit = 0; bit < bitCount; ++bit) {
        // A full block encryption yields just one usable bit, so each byte of data costs eight of
        // them.
        encryptBlock(reg, stream);
        const int64_t byte = bit / 8;
        // Bit 10, for instance, is in byte 1 at shift 5.
        const int shift = 7 - int(bit % 8);
        const int inBit = (in[byte] >> shift) & 1;
        const int outBit = inBit ^ (stream[0] >> 7);
        // The register takes the ciphertext bit in both directions, which keeps the two sides in
        // step.
        const int feedback = decrypt ? inBit : outBit;
        // Replaces one bit only, so the unused bits of a last partial byte in out stay as they
        // were. The input bit was read above, which allows in-place use.
        out[byte] = uint8_t((out[byte] & ~(1 << shift)) | (outBit << shift));
        // Shifts all 128 bits left by one, each byte taking the top bit of its neighbour.
        for (int i = 0; i < 15; ++i) reg[i] = uint8_t((reg[i] << 1) | (reg[i + 1] >> 7));
        reg[15] = uint8_t((reg[15] << 1) | feedback);
    }
    return bitCount;
}

// Rebuilds the key schedule on each non-empty call, so changes of key or key length take effect.
// In ECB and CBC fewer than 16 bytes complete no block, which returns false.
bool Rijndael::runCipher(const uint8_t* in, uint8_t* out, size_t n, bool decrypt) {
    if (n == 0) return true;
    if (init(mode_, decrypt ? 1 : 0) != 0) return false;
    const int64_t bits = int64_t(n) * 8;
    return (decrypt ? decryptBits(in, bits, out) : encryptBits(in, bits, out)) > 0;
}

bool Rijndael::encryptToBuffer(DataBuffer& in, DataBuffer& out) {
    if (in.getSize() == 0) return true;
    if (init(mode_, 0) != 0) return false;
    const unsigned before = in.getSize();
    in.appendPadding(paddingSchemeSetting);
    out.ensureCapacity(in.getSize());
    out.setSize(in.getSize());
    const bool ok = encryptBits(in.getData(), int64_t(in.getSize()) * 8, out.getData()) > 0;
    // Cuts the padding off again whether or not the encryption worked, leaving in at its old size.
    in.setSize(before);
    return ok;
}

// Empty input succeeds and leaves out untouched.
bool Rijndael::decryptInto(const DataBuffer& in, DataBuffer& out, bool removePadding) {
    if (in.getSize() == 0) {
        logInfo("No data to decrypt using Rijndael");
        return true;
    }
    // decryptBits would silently ignore a trailing partial block, so such input is refused here.
    if (in.getSize() % 16 != 0) {
        logError("The enciphered data are not a whole number of blocks.");
        return false;
    }
    if (init(mode_, 1) != 0) return false;
    out.ensureCapacity(in.getSize() + 32);
    out.setSize(in.getSize());
    if (decryptBits(in.getData(), int64_t(in.getSize()) * 8, out.getData()) <= 0) return false;
    if (removePadding) out.removePadding(paddingSchemeSetting);
    return true;
}

bool Rijndael::decryptToBuffer(const DataBuffer& in, DataBuffer& out) { return decryptInto(in, out, true); }

bool Rijndael::decryptToBufferKeepPadding(const DataBuffer& in, DataBuffer& out) {
    return decryptInto(in, out, false);
}
