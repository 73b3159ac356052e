/*
 * Tests encryption and decryption by password through ClsAesInterop. Plain output is compared with
 * OpenSSL, while input that begins with a header comes from the cipher classes and must be
 * decrypted by what that header says. The remaining tests cover refusal: wrong passwords, partial
 * blocks and headers that do not fit their data. The password is set before each call, and a
 * result counts only when decrypt returns true.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BlowFish.h"
#include "CipherTestSupport.h"
#include "ClsAesInterop.h"
#include "CryptHeader.h"
#include "Rijndael.h"
#include "TwoFish.h"
#include "core/DataBuffer.h"

namespace {

Bytes bytesOf(const DataBuffer& b) { return Bytes(b.getData(), b.getData() + b.getSize()); }

void fill(DataBuffer& b, const Bytes& bytes) { b.setData(bytes.data(), unsigned(bytes.size())); }

// Uses a new object for each call, so no state passes from one encryption to the next.
Bytes encrypt(const char* password, const Bytes& plain) {
    ClsAesInterop aes;
    aes.setPassword(password);
    DataBuffer in, out;
        fill(in, plain);
    EXPECT_TRUE(aes.encrypt(in, out));
    return bytesOf(out);
}

TEST(ClsAesInterop, LengthsAndRoundTrip) {
    // Padding is added once: a full block gains another, so 16 becomes 32, and 1 becomes 16. Empty
    // input gets no padding and stays empty.
    EXPECT_EQ(encrypt("pw", Bytes(16, 1)).size(), 32u);
    EXPECT_EQ(encrypt("pw", Bytes(1, 1)).size(), 16u);
    EXPECT_TRUE(encrypt("pw", {}).empty());
    // The lengths lie on both sides of a block boundary, where padding mistakes show, plus one of
    // many blocks.
    for (size_t n : {1u, 15u, 16u, 17u, 1000u}) {
        Bytes plain(n);
        for (size_t i = 0; i < n; ++i) plain[i] = uint8_t(i * 7);
        ClsAesInterop aes;
        aes.setPassword("pass word");
        DataBuffer in, out;
        fill(in, encrypt("pass word", plain));
        ASSERT_TRUE(aes.decrypt(in, out));
        EXPECT_EQ(toHex(bytesOf(out)), toHex(plain)) << n;
    }
}

// The key is the MD5 digest of the password, the IV 16 zero bytes: the same as
// OpenSSL's AES-128-CBC with PKCS#7 padding.
TEST(ClsAesInterop, MatchesOpensslAes128Cbc) {
    const Bytes plain = fromHex("3C446174617365743E3C2F446174617365743E");
    const Bytes key = keyMaterialOf("pass word");
    // The password's MD5 is the first 16 of the 32 derived bytes; the rest is not used here.
    const Bytes theirs = runOpenssl("enc -aes-128-cbc -K " + toHex(Bytes(key.begin(), key.begin() + 16)) + " -iv " +
                                        std::string(32, '0'),
                                    plain);
    EXPECT_EQ(toHex(encrypt("pass word", plain)), toHex(theirs));
    // An empty password leaves the key at 16 zero bytes.
    const Bytes zeroKey = runOpenssl("enc -aes-128-cbc -K " + std::string(32, '0') + " -iv " + std::string(32, '0'), plain);
    EXPECT_EQ(toHex(encrypt("", plain)), toHex(zeroKey));
}

TEST(ClsAesInterop, WrongPasswordFailsAndLeavesTheOutput) {
    const Bytes cipher = encrypt("right", Bytes(40, 'a'));
    int rejected = 0;
    // Includes near misses: another letter case, a letter too few and a space too many.
    for (const char* wrong : {"wrong", "Right", "righ", "right ", "x", "another one", "12345"}) {
        ClsAesInterop aes;
        aes.setPassword(wrong);
        DataBuffer in, out;
        fill(in, cipher);
        // Existing content in the output makes it visible if a failed call writes there.
        out.setData("keep", 4);
        if (!aes.decrypt(in, out)) {
            ++rejected;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out.getData()), out.getSize()), "keep");
        }
    }
    EXPECT_EQ(rejected, 7);  // a false padding match has odds of about 1 in 256 per password
}

TEST(ClsAesInterop, MalformedInputIsRefused) {
    ClsAesInterop aes;
    aes.setPassword("pw");
    DataBuffer out;
    DataBuffer partial;
    // 20 bytes are one block and 4 over.
    fill(partial, Bytes(20, 1));
    EXPECT_FALSE(aes.decrypt(partial, out));
    DataBuffer shortHeader;
    // Begins like a header but ends after 9 of its 24 bytes.
    fill(shortHeader, Bytes{'n', 'o', 'r', 'v', 'a', 'n', 'e', 0, 1});
    EXPECT_FALSE(aes.decrypt(shortHeader, out));

    CryptHeader header;
    Rijndael().fillHeader(header);
    header.keyBits = 128;
    // Only 32 bytes follow the header, so a plain length of 100 cannot be true.
    header.plainLength = 100;  // more than follows
    Bytes headered(24 + 32);
    header.write(headered.data());
    DataBuffer tooLong;
    fill(tooLong, headered);
    EXPECT_FALSE(aes.decrypt(tooLong, out));
    header.algorithm = 9;
    // The length is reset so that the unknown algorithm number is the only thing left to refuse.
    header.plainLength = 0;
    header.write(headered.data());
    DataBuffer unknown;
    fill(unknown, headered);
    EXPECT_FALSE(aes.decrypt(unknown, out));
}

// recordLength decides whether the header states the plain length. Without it, decrypt has to find
// the end of the data from the padding.
struct Headered {
    const char* name;
    int keyBits;
    bool recordLength;
};

class HeaderedData : public testing::TestWithParam<Headered> {};

// Data that a cipher class wrote with its header decrypt through the front.
TEST_P(HeaderedData, DecryptWithTheSamePassword) {
    const std::string name = GetParam().name;
    std::unique_ptr<SymmetricAlgorithm> cipher;
    if (name == "Aes") cipher = std::make_unique<Rijndael>();
    else if (name == "Blowfish") cipher = std::make_unique<BlowFish>();
    else cipher = std::make_unique<TwoFish>();
    cipher->setKeyLength(GetParam().keyBits);
    cipher->setCbcMode();
    cipher->setKeyText("pass word", 0);
    const Bytes plain = fromHex("0102030405060708090A0B0C0D0E0F101112131415");
    DataBuffer in;
    fill(in, plain);
    std::unique_ptr<DataBuffer> body(cipher->encryptBuffer(in));
    ASSERT_TRUE(body);
    CryptHeader header;
    cipher->fillHeader(header);
    // 21 bytes are not a whole number of blocks, so the recorded length differs from that of the
    // encrypted body.
    if (GetParam().recordLength) header.plainLength = uint32_t(plain.size());
    Bytes data(24);
    header.write(data.data());
    data.insert(data.end(), body->getData(), body->getData() + body->getSize());

    // Only the password is given; the algorithm and key length have to come from the header.
    ClsAesInterop aes;
    aes.setPassword("pass word");
    DataBuffer all, out;
        fill(all, data);
    ASSERT_TRUE(aes.decrypt(all, out));
    EXPECT_EQ(toHex(bytesOf(out)), toHex(plain));
    ClsAesInterop wrong;
    wrong.setPassword("pass-word");
    DataBuffer again;
    EXPECT_FALSE(wrong.decrypt(all, again));
}

// Each cipher appears with and without a recorded length, and with two key lengths. The names are
// built from all three values, giving for example Aes128WithLength, because gtest requires them to
// be unique.
INSTANTIATE_TEST_SUITE_P(
    Front, HeaderedData,
    testing::Values(Headered{"Aes", 128, true}, Headered{"Aes", 256, false}, Headered{"Blowfish", 128, true},
                    Headered{"Blowfish", 448, false}, Headered{"Twofish", 192, true}, Headered{"Twofish", 256, false}),
    [](const testing::TestParamInfo<Headered>& info) {
        return std::string(info.param.name) + std::to_string(info.param.keyBits) +
               (info.param.recordLength ? "WithLength" : "NoLength");
    });

} // namespace
