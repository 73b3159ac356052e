/*
 * Checks the ciphers from the inside out: single blocks against published vectors, modes and key
 * lengths against fixed expectations, then the routines, the header and whole files built on them.
 * Hex text becomes bytes, passes through a cipher made by makeCipher or through a routine picked
 * by number, and returns to hex so that a mismatch prints readably. OpenSSL serves as the second
 * opinion where no published vector covers the padding or key derivation. Rijndael::allowHardware
 * is a switch shared by the whole process, so the tests that turn it off turn it on again at their
 * end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <unistd.h>
#include <memory>

#include "BlowFish.h"
#include "CipherBuffer.h"
#include "CipherRoutines.h"
#include "CipherTestSupport.h"
#include "CryptHeader.h"
#include "RecordingLog.h"
#include "Rijndael.h"

#include <openssl/evp.h>
#include "TwoFish.h"
#include "core/DataBuffer.h"

namespace {

// Copies the bytes, so the result stays valid after the buffer is destroyed.
Bytes bytesOf(const DataBuffer& b) { return Bytes(b.getData(), b.getData() + b.getSize()); }

// One ECB pass over whole blocks through the cipher-buffer operations.
Bytes ecb(SymmetricAlgorithm& cipher, const Bytes& in, bool decrypt) {
    // The mode is whatever the cipher was set to; nothing here forces ECB. CbcChainsEcbDoesNot
    // relies on this to send CBC through the same helper.
    CipherBuffer a, b;
    // memcpy writes straight into data, so the room must be reserved first and the length set by
    // hand afterwards.
    a.reserve(uint32_t(in.size()));
    std::memcpy(a.data, in.data(), in.size());
    a.length = uint32_t(in.size());
    // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function returning
    // void. After a failure the helper still returns whatever b holds.
    EXPECT_TRUE(decrypt ? cipher.decryptToCipherBuffer(a, b) : cipher.encryptToCipherBuffer(a, b));
    return Bytes(b.data, b.data + b.length);
}

// The start of name selects the cipher and the whole name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores only. The other texts are hex, two
// digits a byte.
struct KnownAnswer {
    const char* name;
    int keyBits;
    const char* key;
    const char* plain;
    const char* cipher;
};

// Matches only the start of the name, so "Aes128Fips197" and plain "Aes" both give Rijndael. Any
// name that fits neither prefix gives BlowFish, a misspelt one included.
std::unique_ptr<SymmetricAlgorithm> makeCipher(const std::string& name) {
    if (name.rfind("Aes", 0) == 0) return std::make_unique<Rijndael>();
    if (name.rfind("Twofish", 0) == 0) return std::make_unique<TwoFish>();
    return std::make_unique<BlowFish>();
}

class PublishedVectors : public testing::TestWithParam<KnownAnswer> {};

// Each vector runs twice, with the hardware switch on and off, so both settings must give the same
// published answer. The key length is set before the raw key, and the key's byte count has to
// agree with it: 192 bits go with 48 hex digits.
TEST_P(PublishedVectors, EncryptAndDecryptOneBlock) {
    const KnownAnswer& v = GetParam();
    const bool blowfish = std::string(v.name).rfind("Blowfish", 0) == 0;
    for (bool hardware : {true, false}) {
        Rijndael::allowHardware(hardware);
        auto cipher = makeCipher(v.name);
        cipher->setKeyLength(v.keyBits);
        cipher->setEcbMode();
        const Bytes key = fromHex(v.key);
        cipher->setRawKey(key.data(), key.size());
        Bytes plain = fromHex(v.plain), expected = fromHex(v.cipher);
        // Blowfish keeps each half of a block as a little-endian word; the published
        // vectors are big-endian, so the halves are byte-swapped on the way.
        auto swapWords = [](Bytes b) {
            // Reverses each group of four bytes: 4E F9 97 45 becomes 45 97 F9 4E. The comma keeps
            // both swaps inside the loop. The length must be a multiple of 4, or the last group
            // would reach past the end.
            for (size_t i = 0; i < b.size(); i += 4) std::swap(b[i], b[i + 3]), std::swap(b[i + 1], b[i + 2]);
            return b;
        };
        // plain stays swapped from here on, which is why the decrypted bytes further down are
        // compared with it directly.
        if (blowfish) plain = swapWords(plain);
        Bytes got = ecb(*cipher, plain, false);
        if (blowfish) got = swapWords(got);
        // Both sides pass through toHex, so the vectors may be typed in either letter case.
        EXPECT_EQ(toHex(got), toHex(expected)) << (hardware ? "hardware" : "portable");
        // The comparison needed the published byte order, but decryption needs the cipher's own
        // order again, so the swap is undone.
        if (blowfish) got = swapWords(got);
        EXPECT_EQ(toHex(ecb(*cipher, got, true)), toHex(plain));
    }
    // Without this, tests that run later in the same process would keep the setting of the last
    // pass.
    Rijndael::allowHardware(true);
}

// The last argument names each case after its vector, so a failure reads
// PublishedVectors.EncryptAndDecryptOneBlock/Aes128Fips197 rather than ending in a bare index.
INSTANTIATE_TEST_SUITE_P(
    Ciphers, PublishedVectors,
    testing::Values(
        KnownAnswer{"Aes128Fips197", 128, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
                    "69c4e0d86a7b0430d8cdb78070b4c55a"},
        KnownAnswer{"Aes192Fips197", 192, "000102030405060708090a0b0c0d0e0f1011121314151617",
                    "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        KnownAnswer{"Aes256Fips197", 256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                    "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
        KnownAnswer{"Twofish128", 128, "00000000000000000000000000000000", "00000000000000000000000000000000",
                    "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        KnownAnswer{"Twofish192", 192, "000000000000000000000000000000000000000000000000",
                    "00000000000000000000000000000000", "EFA71F788965BD4453F860178FC19101"},
        KnownAnswer{"Twofish256", 256, "0000000000000000000000000000000000000000000000000000000000000000",
                    "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
        KnownAnswer{"BlowfishZeros", 64, "0000000000000000", "0000000000000000", "4EF997456198DD78"},
        KnownAnswer{"BlowfishOnes", 64, "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        KnownAnswer{"BlowfishMixed", 64, "3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        KnownAnswer{"BlowfishCounting", 64, "0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        KnownAnswer{"BlowfishReverse", 64, "FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"}),
    [](const testing::TestParamInfo<KnownAnswer>& info) { return info.param.name; });

// Two equal plain blocks tell the modes apart: ECB turns them into equal cipher blocks, while CBC
// mixes the first cipher block into the second and makes them differ. No key is set, since any key
// shows this.
TEST(Rijndael, CbcChainsEcbDoesNot) {
    const Bytes twoBlocks(32, 0x41);
    for (bool cbc : {true, false}) {
        Rijndael aes;
        aes.setKeyLength(128);
        if (cbc) aes.setCbcMode();
        else aes.setEcbMode();
        const Bytes out = ecb(aes, twoBlocks, false);
        EXPECT_EQ(std::memcmp(out.data(), out.data() + 16, 16) != 0, cbc);
        // The same object decrypts what it just encrypted, so in CBC the chain has to start again
        // from the IV and not from where encryption stopped.
        EXPECT_EQ(toHex(ecb(aes, out, true)), toHex(twoBlocks));
    }
}

// The order matters: the first call must come before any init to get NotInitialised, and each
// WrongDirection check depends on the init just above it, where 0 prepares encryption and 1
// decryption.
TEST(Rijndael, BitCountsAndErrorCodes) {
    RecordingLog log;
    Rijndael aes;
    aes.log = &log;
    uint8_t in[32] = {}, out[32];
    EXPECT_EQ(aes.encryptBits(in, 128, out), Rijndael::NotInitialised);
    EXPECT_EQ(log.errors.back(), "Rijndael not initialized");
    ASSERT_EQ(aes.init(Rijndael::Cbc, 0), 0);
    // Only whole blocks are processed and counted: 200 bits hold one block of 128, and the
    // remaining 72 are left out of the result.
    EXPECT_EQ(aes.encryptBits(in, 200, out), 128);
    EXPECT_EQ(aes.encryptBits(in, 0, out), 0);
    // A null input counts as nothing to do and gives 0, not one of the error codes.
    EXPECT_EQ(aes.encryptBits(nullptr, 128, out), 0);
    EXPECT_EQ(aes.decryptBits(in, 128, out), Rijndael::WrongDirection);
    ASSERT_EQ(aes.init(Rijndael::Cbc, 1), 0);
    EXPECT_EQ(aes.encryptBits(in, 128, out), Rijndael::WrongDirection);
    EXPECT_EQ(log.errors.back(), "Bad direction for Rijndael encryption");
    EXPECT_EQ(aes.init(3, 0), Rijndael::BadMode);
    EXPECT_EQ(aes.init(Rijndael::Ecb, 2), Rijndael::BadDirection);
    EXPECT_EQ(aes.init(Rijndael::Cfb1, 0), 0);
    EXPECT_EQ(aes.encryptBits(in, 13, out), 13);  // one-bit feedback takes every bit
}

// One-bit cipher feedback against OpenSSL's CFB1 over whole bytes, and the published
// first bits of the standard's example (key 2b7e..., IV 0001...0f: 0x6bc1 -> 0x68b3).
TEST(Rijndael, OneBitFeedbackMatchesOpenssl) {
    const Bytes iv = fromHex("000102030405060708090a0b0c0d0e0f");
    struct Case { int bits; const char* key; const char* plain; };
    // The plain texts are 2, 18, 1 and 38 bytes long. None fills whole blocks, because a feedback
    // mode needs no padding and must give as many bytes as it gets.
    const Case cases[] = {
        {128, "2b7e151628aed2a6abf7158809cf4f3c", "6bc1"},
        {128, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff0123"},
        {192, "000102030405060708090a0b0c0d0e0f1011121314151617", "ff"},
        {256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "48656c6c6f2c20626f72696e67206c6f672c2074776f20626c6f636b7320616e64206d6f7265"},
    };
    for (bool hardware : {true, false}) {
        Rijndael::allowHardware(hardware);
        for (const Case& c : cases) {
            const Bytes key = fromHex(c.key), plain = fromHex(c.plain);
            const EVP_CIPHER* type = c.bits == 128 ? EVP_aes_128_cfb1() : c.bits == 192 ? EVP_aes_192_cfb1()
                                                                                           : EVP_aes_256_cfb1();
            Bytes expected(plain.size());
            EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
            int n = 0;
            ASSERT_EQ(EVP_EncryptInit_ex(ctx, type, nullptr, key.data(), iv.data()), 1);
            // OpenSSL takes the length in bytes here, whereas encryptBits below takes bits, hence
            // the factor of 8 there: 18 bytes are 144 bits.
            ASSERT_EQ(EVP_EncryptUpdate(ctx, expected.data(), &n, plain.data(), int(plain.size())), 1);
            EVP_CIPHER_CTX_free(ctx);
            // Checks the reference itself, so that a mistake in setting up OpenSSL is not taken
            // for one in Rijndael.
            if (std::string(c.plain) == "6bc1") EXPECT_EQ(toHex(expected), "68B3");

            Rijndael aes;
            aes.setKeyLength(c.bits);
            aes.setRawKey(key.data(), key.size());
            aes.setIv(iv.data());
            Bytes got(plain.size()), back(plain.size());
            ASSERT_EQ(aes.init(Rijndael::Cfb1, 0), 0);
            ASSERT_EQ(aes.encryptBits(plain.data(), int64_t(plain.size()) * 8, got.data()), int64_t(plain.size()) * 8);
            EXPECT_EQ(toHex(got), toHex(expected)) << c.key << (hardware ? " hardware" : " portable");
            // The IV is not set a second time. The round trip holds only if init starts the
            // feedback again from the IV given to setIv.
            ASSERT_EQ(aes.init(Rijndael::Cfb1, 1), 0);
            ASSERT_EQ(aes.decryptBits(got.data(), int64_t(got.size()) * 8, back.data()), int64_t(got.size()) * 8);
            EXPECT_EQ(toHex(back), toHex(plain));
        }
    }
    Rijndael::allowHardware(true);
}

// Pairs the bit count asked for with the one setKeyLength reports back as being in use.
struct KeyLength {
    const char* cipher;
    int asked;
    int used;
};

class KeyLengths : public testing::TestWithParam<KeyLength> {};

TEST_P(KeyLengths, Rule) {
    EXPECT_EQ(makeCipher(GetParam().cipher)->setKeyLength(GetParam().asked), GetParam().used);
}

// AES and Twofish go up to the next of 128, 192 and 256, so 129 gives 192, and AES stops at 256.
// Blowfish goes down to a multiple of 8 and is held between 40 and 448: 100 gives 96, 47 gives 40,
// 20 is raised to 40 and 1000 is cut to 448.
INSTANTIATE_TEST_SUITE_P(
    Ciphers, KeyLengths,
    testing::Values(KeyLength{"Aes", 100, 128}, KeyLength{"Aes", 129, 192}, KeyLength{"Aes", 193, 256},
                    KeyLength{"Aes", 1000, 256}, KeyLength{"Twofish", 100, 128}, KeyLength{"Twofish", 192, 192},
                    KeyLength{"Twofish", 200, 256}, KeyLength{"Blowfish", 100, 96}, KeyLength{"Blowfish", 20, 40},
                    KeyLength{"Blowfish", 1000, 448}, KeyLength{"Blowfish", 47, 40}, KeyLength{"Blowfish", 448, 448}));

TEST(SymmetricAlgorithm, NewCipherUsesTheKeyOfNorvane) {
    DataBuffer data;
    // 15 bytes do not fill a block, so the round trip at the end also shows that encryptBuffer
    // pads and decryptBuffer takes the padding off again.
    data.setData("some plain text", 15);
    for (const char* name : {"Aes", "Twofish", "Blowfish"}) {
        // fresh gets no key at all and must therefore encrypt like keyed.
        auto fresh = makeCipher(name), keyed = makeCipher(name), other = makeCipher(name);
        keyed->setKeyText("norvane", 0);
        other->setKeyText("other", 0);
        other->setKeyText("ignored", 1);  // any raw flag changes nothing
        // encryptBuffer hands back a buffer that the caller owns, so each result goes straight
        // into a unique_ptr.
        std::unique_ptr<DataBuffer> a(fresh->encryptBuffer(data)), b(keyed->encryptBuffer(data)),
            c(other->encryptBuffer(data));
        EXPECT_EQ(toHex(bytesOf(*a)), toHex(bytesOf(*b))) << name;
        EXPECT_NE(toHex(bytesOf(*a)), toHex(bytesOf(*c))) << name;
        // Sets the first key again without the flagged call in between. Equal results prove that
        // the call with flag 1 left the key alone, and that an earlier encryption does not
        // influence the next one.
        other->setKeyText("other", 0);
        std::unique_ptr<DataBuffer> d(other->encryptBuffer(data));
        EXPECT_EQ(toHex(bytesOf(*c)), toHex(bytesOf(*d))) << name;
        std::unique_ptr<DataBuffer> back(keyed->decryptBuffer(*b));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back->getData()), back->getSize()), "some plain text");
    }
}

TEST(SymmetricAlgorithm, DecryptRefusesPartialBlocks) {
    RecordingLog log;
    Rijndael aes;
    aes.log = &log;
    DataBuffer odd;
    // One byte more than a block, the smallest excess. The refusal is a null result together with
    // a logged message.
    odd.setData("0123456789abcdefX", 17);
    EXPECT_EQ(aes.decryptBuffer(odd), nullptr);
    EXPECT_EQ(log.errors.back(), "The enciphered data are not a whole number of blocks.");
}

TEST(CipherRoutines, LengthsCarryTwoPaddings) {
    // The data are padded to a multiple of 16, then padded again, and the second time always adds
    // a full block: 5 becomes 16, then 32; 16 becomes 32, then 48; 31 becomes 32, then 48. Empty
    // input is the exception and stays empty.
    for (auto [n, expected] : {std::pair{0, 0}, {5, 32}, {16, 48}, {31, 48}}) {
        DataBuffer out;
        // For length 0 the vector's pointer may be null, and the call still has to succeed. A null
        // pointer with a length above 0 is refused, as the next test shows.
        const Bytes data(size_t(n), 0x33);
        ASSERT_TRUE(encryptWithAlgorithm(1, 128, "key", data.data(), data.size(), out));
        EXPECT_EQ(int(out.getSize()), expected) << n;
    }
}

TEST(CipherRoutines, RoundTripEveryCipherAndKeyLength) {
    const Bytes data = fromHex("00112233445566778899AABBCCDDEEFF0102030405");
    // Some pairs ask for a length the cipher does not have, such as AES with 40 or 448 bits. Both
    // directions adjust it by the same rule, so the round trip must still work.
    for (int algorithm : {0, 1, 2, 3, 7})
        for (int bits : {40, 128, 192, 256, 448}) {
            DataBuffer enc, dec;
            ASSERT_TRUE(encryptWithAlgorithm(algorithm, bits, "secret", data.data(), data.size(), enc));
            ASSERT_TRUE(decryptWithAlgorithm(algorithm, bits, "secret", enc.getData(), enc.getSize(), dec))
                << algorithm << "/" << bits;
            EXPECT_EQ(toHex(bytesOf(dec)), toHex(data));
            DataBuffer wrong;
            // Key texts are case-sensitive: a capital S gives another key, and the routine has to
            // report failure instead of returning garbage as a success.
            EXPECT_FALSE(decryptWithAlgorithm(algorithm, bits, "Secret", enc.getData(), enc.getSize(), wrong));
        }
    DataBuffer out;
    EXPECT_FALSE(encryptWithAlgorithm(1, 128, nullptr, data.data(), data.size(), out));
    EXPECT_FALSE(encryptWithAlgorithm(1, 128, "k", nullptr, 5, out));
}

// Number 2 is Twofish in these routines; 0, 3 and others are Blowfish.
TEST(CipherRoutines, NumbersSelectCiphers) {
    const Bytes data = fromHex("0011223344556677");
    auto viaRoutine = [&](int algorithm) {
        DataBuffer out;
        EXPECT_TRUE(encryptWithAlgorithm(algorithm, 128, "k", data.data(), data.size(), out));
        return bytesOf(out);
    };
    // Repeats with a cipher object what the routine does with a number, so equal bytes show which
    // class stands behind which number.
    auto viaClass = [&](SymmetricAlgorithm& cipher) {
        cipher.setKeyLength(128);
        cipher.setCbcMode();
        cipher.setKeyText("k", 0);
        DataBuffer work;
        work.setData(data.data(), unsigned(data.size()));
        // The routine's first padding, done by hand: 8 bytes become 16, and encryptBuffer then
        // adds its own to reach 32. Without this line the output would be a block shorter than the
        // routine's.
        work.appendPadding(0);
        std::unique_ptr<DataBuffer> out(cipher.encryptBuffer(work));
        return bytesOf(*out);
    };
    Rijndael aes;
    TwoFish twofish;
    BlowFish blowfish;
    EXPECT_EQ(viaRoutine(1), viaClass(aes));
    EXPECT_EQ(viaRoutine(2), viaClass(twofish));
    const Bytes bf = viaClass(blowfish);
    for (int n : {0, 3, 9}) EXPECT_EQ(viaRoutine(n), bf) << n;
}

// The AES routine is AES-CBC from a zero IV over the data padded once by the
// component; OpenSSL's own padding then supplies the second, full block.
TEST(CipherRoutines, AesMatchesOpensslEnc) {
    const Bytes data = fromHex("48656C6C6F2C20626F72696E67206C6F6721");
    for (int bits : {128, 256}) {
        DataBuffer ours;
        ASSERT_TRUE(encryptWithAlgorithm(1, bits, "pass word", data.data(), data.size(), ours));
        Bytes once = data;
        // PKCS#7 padding: as many bytes as are lacking, each holding that count. The 18 bytes get
        // 14 bytes of value 14 and become 32; OpenSSL then adds 16 more, which makes 48.
        const uint8_t pad = uint8_t(16 - once.size() % 16);
        once.insert(once.end(), pad, pad);
        const Bytes key = keyMaterialOf("pass word");
        // The key is cut from the front of the 32 derived bytes: 16 of them for 128 bits, all for
        // 256. The IV's 32 zero digits stand for 16 bytes.
        const std::string args = "enc -aes-" + std::to_string(bits) + "-cbc -K " +
                                 toHex(Bytes(key.begin(), key.begin() + bits / 8)) + " -iv " + std::string(32, '0');
        EXPECT_EQ(toHex(bytesOf(ours)), toHex(runOpenssl(args, once))) << bits;
    }
}

// Blowfish keeps block halves as little-endian words; byte-swapping every 32-bit
// word before and after makes OpenSSL's (big-endian) Blowfish compute the same.
TEST(CipherRoutines, BlowfishMatchesOpensslOnSwappedWords) {
    const Bytes data = fromHex("0102030405060708090A0B0C0D0E0F1011");
    DataBuffer ours;
    ASSERT_TRUE(encryptWithAlgorithm(0, 128, "pass word", data.data(), data.size(), ours));
    Bytes padded = data;
    // Both paddings are built here: 17 bytes get 15 and become 32, then a full 16 and become 48.
    // The unit is 16 although a Blowfish block has only 8 bytes.
    for (int layer = 0; layer < 2; ++layer) {
        const uint8_t pad = uint8_t(16 - padded.size() % 16);
        padded.insert(padded.end(), pad, pad);
    }
    auto swapWords = [](Bytes b) {
        for (size_t i = 0; i + 3 < b.size(); i += 4) std::swap(b[i], b[i + 3]), std::swap(b[i + 1], b[i + 2]);
        return b;
    };
    const Bytes key = keyMaterialOf("pass word");
    // ECB is meant here: the routine's Blowfish output is expected without chaining between
    // blocks, unlike its AES output. -nopad is needed because both paddings are already on.
    // Blowfish sits in OpenSSL's legacy provider, and naming one provider stops the default from
    // loading by itself, so both are named.
    const Bytes theirs = runOpenssl("enc -bf-ecb -provider legacy -provider default -nopad -K " +
                                        toHex(Bytes(key.begin(), key.begin() + 16)),
                                    swapWords(padded));
    // runOpenssl discards error output and returns no bytes when the command fails, so this gives
    // a clear reason instead of a puzzling mismatch.
    ASSERT_FALSE(theirs.empty()) << "openssl without the legacy provider";
    EXPECT_EQ(toHex(bytesOf(ours)), toHex(swapWords(theirs)));
}

TEST(TwoFish, FixedIvRoundTripsAndDiffersFromEcb) {
    DataBuffer data;
    data.setData("0123456789abcdef0123456789abcdef", 32);
    // cbc gets no mode, so the test also relies on CBC being what a new TwoFish uses.
    TwoFish cbc, ecbCipher;
    ecbCipher.setEcbMode();
    std::unique_ptr<DataBuffer> a(cbc.encryptBuffer(data)), b(ecbCipher.encryptBuffer(data));
    EXPECT_NE(toHex(bytesOf(*a)), toHex(bytesOf(*b)));
    // The two plain blocks are equal, so different cipher blocks prove the chaining.
    EXPECT_NE(std::memcmp(a->getData(), a->getData() + 16, 16), 0);
    std::unique_ptr<DataBuffer> back(cbc.decryptBuffer(*a));
    EXPECT_EQ(toHex(bytesOf(*back)), toHex(bytesOf(data)));
    // The first CBC block is ECB of the plain block XOR the fixed IV words.
    Bytes first(data.getData(), data.getData() + 16);
    const uint32_t iv[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};
    // Takes each IV word lowest byte first: the first word, 5A827999, is applied as 99, 79, 82,
    // 5A.
    for (int i = 0; i < 16; ++i) first[i] ^= uint8_t(iv[i / 4] >> (8 * (i % 4)));
    EXPECT_EQ(toHex(ecb(ecbCipher, first, false)), toHex(a->getData(), 16));
}

TEST(CryptHeader, LayoutAndReading) {
    // These are the header's own algorithm numbers, 2 for Blowfish and 3 for Twofish.
    // encryptWithAlgorithm counts differently, with 2 for Twofish, so the two sets must not be
    // mixed. The bit counts are those of ciphers whose key length was never set.
    for (auto [name, algorithm, bits] : {std::tuple{"Aes", 1, 256}, {"Blowfish", 2, 128}, {"Twofish", 3, 256}}) {
        CryptHeader header;
        makeCipher(name)->fillHeader(header);
        uint8_t bytes[24];
        header.write(bytes);
        // Reading the bytes as a C string also checks that byte 7 is zero, since the text would
        // otherwise run on into the next field.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes)), "norvane");
        EXPECT_EQ(bytes[8], algorithm);
        EXPECT_EQ(bytes[9], 0);
        EXPECT_EQ(bytes[10], 1);
        EXPECT_EQ(bytes[12] | bytes[13] | bytes[14] | bytes[15], 0);
        // The key length is stored low byte first, so 256 appears as 00 01.
        EXPECT_EQ(bytes[16] | bytes[17] << 8, bits);
        CryptHeader back;
        EXPECT_TRUE(back.read(bytes, 24));
        EXPECT_EQ(back.algorithm, algorithm);
        // One byte short of the 24 that write fills must be refused.
        EXPECT_FALSE(back.read(bytes, 23));
    }
    Rijndael aes;
    CryptHeader header;
    header.mode = 1;
    header.keyBits = 128;
    // A new Rijndael reports 256 bits, as checked above, so 128 shows that the header's value
    // really replaces the cipher's own. Size code 0 stands for 128.
    aes.applyHeader(header);
    EXPECT_EQ(aes.mode(), Rijndael::Ecb);
    EXPECT_EQ(aes.keySizeCode(), 0);
}

// Gives each test a directory of its own. The process number in the name keeps test programs
// running side by side apart, and TearDown removes everything the test left there.
class CipherFiles : public testing::Test {
protected:
    std::string dir = testing::TempDir() + "cipher_files_" + std::to_string(getpid());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next line reads it.
    void put(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    // A missing file reads as an empty string, so tests that expect empty content must check
    // separately that the file exists.
    std::string get(const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(CipherFiles, RoundTripAndFailuresLeaveTheTargetAlone) {
    put("plain.txt", "layer: sand, dense, moist");
    RecordingLog log;
    const std::string plain = dir + "/plain.txt", enc = dir + "/plain.enc", out = dir + "/out.txt";
    ASSERT_TRUE(encryptFileWithAlgorithm(1, 128, "pw", plain.c_str(), enc.c_str(), &log));
    ASSERT_TRUE(decryptFileWithAlgorithm(1, 128, "pw", enc.c_str(), out.c_str(), &log));
    EXPECT_EQ(get("out.txt"), "layer: sand, dense, moist");

    // A missing source and a wrong key must both leave an existing target untouched, so the target
    // may only be written once decryption has succeeded.
    put("keep.txt", "old content");
    const std::string keep = dir + "/keep.txt", missing = dir + "/missing.enc";
    EXPECT_FALSE(decryptFileWithAlgorithm(1, 128, "pw", missing.c_str(), keep.c_str(), &log));
    EXPECT_FALSE(decryptFileWithAlgorithm(1, 128, "wrong", enc.c_str(), keep.c_str(), &log));
    EXPECT_EQ(get("keep.txt"), "old content");
    // The parent directories do not exist, so the target cannot be opened and the call must report
    // that.
    const std::string unwritable = dir + "/no/such/dir/x";
    EXPECT_FALSE(encryptFileWithAlgorithm(1, 128, "pw", plain.c_str(), unwritable.c_str(), &log));

    // An empty source is valid and gives an empty target, not a failure. The existence check is
    // needed because get would return "" for a missing file too.
    put("empty.txt", "");
    const std::string empty = dir + "/empty.txt", emptyOut = dir + "/empty.out";
    EXPECT_TRUE(decryptFileWithAlgorithm(1, 128, "pw", empty.c_str(), emptyOut.c_str(), &log));
    EXPECT_TRUE(std::filesystem::exists(emptyOut));
    EXPECT_EQ(get("empty.out"), "");
}

} // namespace
