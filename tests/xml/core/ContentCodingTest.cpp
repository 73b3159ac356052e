/*
 * Checks the Base64 and Q codings used for mail text, from single blocks up to complete encoded
 * words such as =?utf-8?B?...?=. The helpers wrap calls that return a malloc block and a length,
 * copy the bytes out and free the block, so the tests can compare plain strings. Round trips cover
 * whole byte ranges, and exact literals fix the line layout and the treatment of odd input.
 * Encoded words are decoded into a DataBuffer as bytes, without conversion from the named charset.
 */
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string base64(const std::string& bytes)
{
    StringBuffer out;
    ContentCoding().encodeBase64(bytes.data(), static_cast<int>(bytes.size()), out);
    return std::string(out.getString(), out.getSize());
}

// For an empty text the decoder returns null with a count of 0; the string is then empty and free
// accepts the null.
std::string decode64(const std::string& text)
{
    int count = -1;
    unsigned char* block = ContentCoding().decodeBase64(text.c_str(), static_cast<int>(text.size()), &count);
    std::string bytes(reinterpret_cast<char*>(block), count);
    std::free(block);
    return bytes;
}

std::string qEncode(const std::string& bytes)
{
    int length = 0;
    char* block = ContentCoding().encodeQ(bytes.data(), static_cast<int>(bytes.size()), &length);
    std::string text(block, length);
    std::free(block);
    return text;
}

std::string qDecode(const std::string& text)
{
    int length = 0;
    // A length of 0 makes decodeQ take the text up to its terminating NUL, which works here
    // because encodeQ writes a zero byte as "=00".
    char* block = ContentCoding().decodeQ(text.c_str(), 0, &length);
    std::string bytes(block, length);
    std::free(block);
    return bytes;
}

} // namespace

TEST(ContentCoding, Base64LineLayout)
{
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(base64(std::string(1, '\0')), "AA==\r\n");
    EXPECT_EQ(base64("ab"), "YWI=\r\n");
    // 54 bytes fill one line of 72 characters. The full line gets its own break and the end of the
    // text adds another, so an exact multiple of 54 ends in two breaks, while 55 bytes end in one.
    EXPECT_EQ(base64(std::string(54, '\0')), std::string(72, 'A') + "\r\n\r\n");
    EXPECT_EQ(base64(std::string(55, '\0')), std::string(72, 'A') + "\r\nAA==\r\n");
    EXPECT_EQ(base64(std::string(108, '\0')), std::string(72, 'A') + "\r\n" + std::string(72, 'A') + "\r\n\r\n");
}

TEST(ContentCoding, Base64RoundTripsAllBytes)
{
    std::string bytes;
    // Multiplying by 7, an odd number, runs through all 256 byte values in each block of 256, and
    // i / 256 shifts the next block so that it differs.
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 + i / 256);
    // The sizes cover each padding length and both sides of the 54-byte line limit.
    for (size_t n : {0u, 1u, 2u, 3u, 53u, 54u, 55u, 1000u}) {
        std::string part = bytes.substr(0, n);
        EXPECT_EQ(decode64(base64(part)), part) << n;
        StringBuffer flat;
        ContentCoding().encodeBase64NoBreaks(part.data(), static_cast<int>(n), flat);
        EXPECT_EQ(std::string(flat.getString()).find('\r'), std::string::npos);
        EXPECT_EQ(decode64(flat.getString()), part) << n;
    }
}

TEST(ContentCoding, Base64DecodeRules)
{
    EXPECT_EQ(decode64("YW\r\nJj \tZA=="), "abcd");
    EXPECT_EQ(decode64("YWJj=ZGVm"), "abc"); // "=" ends the decoding
    int count = 7;
    // Here a length of 0 means no input, not "measure the text", and the count is reset from 7 to
    // 0.
    EXPECT_EQ(ContentCoding().decodeBase64("YWJj", 0, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ContentCoding().decodeBase64("YWJj", 4, nullptr), nullptr);
}

TEST(ContentCoding, Base64Block)
{
    int length = 0;
    char* block = ContentCoding().encodeBase64ToBlock("abcd", 4, &length);
    EXPECT_STREQ(block, "YWJjZA==");
    EXPECT_EQ(length, 8);
    std::free(block);
    EXPECT_EQ(ContentCoding().encodeBase64ToBlock("abcd", 0, &length), nullptr);
    // The estimate is an upper bound for allocation: 54 bytes really take 72 characters and two
    // line breaks, 76 in all.
    EXPECT_EQ(ContentCoding().estimateEncodedSize(54), 98);
}

TEST(ContentCoding, SizesPastWhatATextHoldsAreRefused)
{
    // Estimates stay in range (no overflow); an encoding longer than a text can hold
    // throws before anything is allocated or written.
    EXPECT_EQ(ContentCoding().estimateEncodedSize(0x7FFFFFFF), 0x7FFFFFFE);
    EXPECT_EQ(ContentCoding().estimateEncodedSize(1000000), 1712969);
    int length = 0;
    // Only one byte stands behind the claimed length, so the refusal must also come before any
    // input is read.
    static const char byte = 'x';
    EXPECT_THROW(ContentCoding().encodeBase64ToBlock(&byte, 0x7FFFFFFF, &length), std::bad_alloc);
    EXPECT_EQ(length, 0);
}

TEST(ContentCoding, QEncoding)
{
    EXPECT_EQ(qEncode("a b=c?d_e\xE9\x7F\x01~"), "a_b=3Dc=3Fd=5Fe=E9=7F=01~");
    // Only complete escapes with upper-case digits are decoded, so "=e9" and the cut-off "=4" pass
    // through as they are.
    EXPECT_EQ(qDecode("a_b=3Dc=e9x=4"), "a b=c=e9x=4");
    // A raw space, CR, LF, "?" and the byte 0x85 are dropped, while E9 is kept.
    EXPECT_EQ(qDecode("a b\r\nc?\x85\xE9"), "abc\xE9");
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(qDecode(qEncode(all)), all);
    EXPECT_EQ(ContentCoding().decodeQ("", 0, nullptr), nullptr);
    int length = 0;
    EXPECT_EQ(ContentCoding().encodeQ(nullptr, 3, &length), nullptr);
}

TEST(ContentCoding, EncodedWords)
{
    StringBuffer q;
    ContentCoding().encodeQWord("caf\xE9", 4, "iso-8859-1", q);
    EXPECT_STREQ(q.getString(), "=?iso-8859-1?Q?caf=E9?=");
    StringBuffer b;
    ContentCoding().encodeBWord("abcd", 4, "utf-8", b);
    EXPECT_STREQ(b.getString(), "=?utf-8?B?YWJjZA==?=");
    StringBuffer none;
    // Without a charset no encoded word can be formed, and the output stays empty.
    ContentCoding().encodeBWord("abcd", 4, nullptr, none);
    EXPECT_EQ(none.getSize(), 0);

    DataBuffer out;
    StringBuffer text("Re: =?ISO-8859-1?q?caf=E9?= and =?x?Q?" "?= end");
    ContentCoding().decodeQWords(text, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.getData()), out.getSize()), "Re: caf\xE9 and  end");

    DataBuffer plain;
    ContentCoding().decodeBWords(StringBuffer("no words =? here"), plain);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.getData()), plain.getSize()), "no words =? here");

    DataBuffer bOut;
    ContentCoding().decodeBWords(b, bOut);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bOut.getData()), bOut.getSize()), "abcd");
}
