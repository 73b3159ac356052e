#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "DigestMD5.h"
#include "HmacMD5.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

namespace {

std::string hex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string md5Hex(const void* data, size_t n) {
    HmacMD5 md5;
    md5.init();
    md5.update(data, n);
    uint8_t out[16];
    md5.final(out);
    return hex(out, 16);
}

std::string opensslMd5Hex(const void* data, size_t n) {
    uint8_t out[16];
    unsigned len = 0;
    EVP_Digest(data, n, out, &len, EVP_md5(), nullptr);
    return hex(out, len);
}

struct Vector {
    const char* text;
    const char* digest;
};

class Rfc1321 : public testing::TestWithParam<Vector> {};

TEST_P(Rfc1321, Digest) {
    EXPECT_EQ(md5Hex(GetParam().text, std::strlen(GetParam().text)), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Suite, Rfc1321,
    testing::Values(
        Vector{"", "d41d8cd98f00b204e9800998ecf8427e"}, Vector{"a", "0cc175b9c0f1b6a831c399e269772661"},
        Vector{"abc", "900150983cd24fb0d6963f7d28e17f72"},
        Vector{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        Vector{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        Vector{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
               "d174ab98d277d9f5a5611c2c9f419d9f"},
        Vector{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
               "57edf4a22be3c955ac49da2e2107b67a"}));

// Lengths around the padding edges, fed whole and byte by byte.
TEST(HmacMD5, PaddingEdgesMatchOpenSsl) {
    std::mt19937 rng(3);
    std::vector<uint8_t> data(200);
    for (auto& b : data) b = uint8_t(rng());
    for (size_t n : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 200u}) {
        const std::string expected = opensslMd5Hex(data.data(), n);
        EXPECT_EQ(md5Hex(data.data(), n), expected) << n;
        HmacMD5 md5;
        md5.init();
        for (size_t i = 0; i < n; ++i) md5.update(&data[i], 1);
        uint8_t out[16];
        md5.final(out);
        EXPECT_EQ(hex(out, 16), expected) << n << " byte by byte";
    }
}

// The one-shot forms digest by length, NUL bytes included.
TEST(DigestMD5, BufferAndTextByLength) {
    uint8_t out[16];
    StringBuffer text;
    text.appendBytes("a\0c", 3);
    DigestMD5::digestText(text, out);
    EXPECT_EQ(hex(out, 16), opensslMd5Hex("a\0c", 3));
    DataBuffer data;
    data.setData("message digest", 14);
    DigestMD5::digestBuffer(data, out);
    EXPECT_EQ(hex(out, 16), "f96b697d7cb7938d525a2f31aaf161d0");
    DataBuffer empty;
    DigestMD5::digestBuffer(empty, out);
    EXPECT_EQ(hex(out, 16), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
