/*
 * Checks conversion between numbered code pages and UTF-16 in both directions, directly between
 * two pages, and through calls shaped like the Windows API. The decode table fixes what each byte
 * sequence means, and later tests reuse some of its characters in the encoding direction. Failure
 * is checked separately from lossy success: an unknown page yields no result, while an
 * unconvertible character yields a replacement.
 */
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    unsigned codePage;
    // A std::string rather than a C string, because UTF-16 input contains zero bytes.
    std::string bytes;
    std::u16string expected;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ConvertsToUtf16)
{
    const auto& c = GetParam();
    auto wide = text::toUtf16(c.codePage, c.bytes);
    // Stops the test before the dereference below, which would be undefined on an empty optional.
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(*wide, c.expected);
}

// The CP_ACP rows show that the fallback works byte by byte: in "AcpMixed" C3 A9 is read as UTF-8
// while the lone E9 is read as Windows-1252, and both give é. A truncated E2 82 likewise becomes
// two characters, U+00E2 and U+201A. CP_UTF8 has no such fallback and gives U+FFFD. Byte A4 tells
// Latin-1 (U+00A4) from Latin-9 (the euro sign). The UTF-16 rows pass an explicit length because a
// plain literal would end at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    CodePages, DecodeTest,
    ::testing::Values(
        DecodeCase{"Utf8", CP_UTF8, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80", u"Grüße € \U0001F600"},
        DecodeCase{"AcpValidUtf8", CP_ACP, "\xC3\xA9t\xC3\xA9", u"été"},
        // Windows-1252 bytes that are not UTF-8 are read through the fallback.
        DecodeCase{"AcpWindows1252", CP_ACP, "caf\xE9 \x80 \x93quoted\x94", u"café € \u201Cquoted\u201D"},
        DecodeCase{"AcpMixed", CP_ACP, "\xC3\xA9 and \xE9", u"é and é"},
        DecodeCase{"AcpTruncatedSequence", CP_ACP, "ab\xE2\x82", u"ab\u00E2\u201A"},
        DecodeCase{"Utf8Invalid", CP_UTF8, "a\xFF" "b", u"a\uFFFDb"},
        DecodeCase{"Windows1252", 1252, "\x80\x9C\xE4", u"\u20AC\u0153\u00E4"},
        DecodeCase{"Latin1", 28591, "\xA4\xE4", u"\u00A4\u00E4"},
        DecodeCase{"Latin9", 28605, "\xA4\xBD\xE4", u"\u20AC\u0153\u00E4"},
        DecodeCase{"Latin2", 28592, "\xB1\xE6", u"\u0105\u0107"},
        DecodeCase{"Utf16Le", CP_UTF16LE, std::string("A\0\xAC\x20", 4), u"A\u20AC"},
        DecodeCase{"Utf16Be", CP_UTF16BE, std::string("\0A\x20\xAC", 4), u"A\u20AC"},
        // Pages that combine characters hold the last one back until the end of input.
        DecodeCase{"Windows1255Single", 1255, "\xE0", u"\u05D0"},
        DecodeCase{"Windows1258Single", 1258, "\xF5", u"\u01A1"},
        DecodeCase{"Empty", 1252, "", u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, NamedPagesAreAvailable)
{
    // Page 0 is CP_ACP, so the default page must count as supported too.
    for (unsigned page : {0u, 1200u, 1201u, 1252u, 65001u, 28591u, 28592u, 28593u, 28594u, 28595u, 28596u, 28597u,
                          28598u, 28599u, 28603u, 28605u, 932u, 936u, 949u, 950u, 20936u, 54936u})
        EXPECT_TRUE(text::isSupportedCodePage(page)) << page;
}

TEST(CodePage, EncodesIntoSingleBytePages)
{
    // Starts as true so that the false below proves the call writes the flag even when nothing is
    // lost.
    bool lossy = true;
    EXPECT_EQ(text::fromUtf16(28605, u"\u20AC\u00E4", &lossy), std::string("\xA4\xE4"));
    EXPECT_FALSE(lossy);
    EXPECT_EQ(text::fromUtf16(1252, u"\u20AC\u201C"), std::string("\x80\x93"));
    // A character the page lacks becomes "?" and is reported.
    EXPECT_EQ(text::fromUtf16(28591, u"a\u20ACb", &lossy), std::string("a?b"));
    EXPECT_TRUE(lossy);
    EXPECT_EQ(text::fromUtf16(CP_ACP, u"\U0001F600"), std::string("\xF0\x9F\x98\x80"));
    // These reverse the two single-character decode cases: the pages that combine characters must
    // also write a lone character out in full.
    EXPECT_EQ(text::fromUtf16(1258, u"\u01A1"), std::string("\xF5"));
    EXPECT_EQ(text::fromUtf16(1255, u"\u05D0"), std::string("\xE0"));
}

TEST(CodePage, UnknownPagesFailCleanly)
{
    EXPECT_FALSE(text::toUtf16(12345, "abc").has_value());
    // 28602 lies between the supported 28599 and 28603, so a plain range check would wrongly
    // accept it.
    EXPECT_FALSE(text::fromUtf16(28602, u"abc").has_value());
    EXPECT_EQ(text::codePageCharset(12345), nullptr);
    EXPECT_FALSE(text::isSupportedCodePage(12345));
    std::string out = "untouched";
    // An unknown page on either side, target here and source below, must fail without changing the
    // output string.
    EXPECT_FALSE(text::convertCodePage(1252, 12345, "abc", out));
    EXPECT_FALSE(text::convertCodePage(12345, 65001, "abc", out));
    EXPECT_EQ(out, "untouched");
    char16_t wide[8];
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", 3, wide, 8), 0);
}

TEST(CodePage, ConvertsBetweenPagesByNumber)
{
    std::string out;
    ASSERT_TRUE(text::convertCodePage(1252, 65001, "caf\xE9 \x80", out));
    EXPECT_EQ(out, "caf\xC3\xA9 \xE2\x82\xAC");
    // Input and output are the same string, so the conversion must not overwrite its source before
    // it has finished reading it.
    ASSERT_TRUE(text::convertCodePage(65001, 28605, out, out));
    EXPECT_EQ(out, "caf\xE9 \xA4");
    // Page 1200 is little-endian and gets no byte order mark: U+20AC comes out as just AC 20.
    ASSERT_TRUE(text::convertCodePage(28605, 1200, "\xA4", out));
    EXPECT_EQ(out, std::string("\xAC\x20", 2));
    ASSERT_TRUE(text::convertCodePage(932, 65001, "\x82\xA0", out)); // Shift-JIS hiragana a
    EXPECT_EQ(out, "\xE3\x81\x82");
}

TEST(CodePage, ConversionKeepsTheReplacementRules)
{
    // Each row gives source page, target page, input and expected bytes. Lossy rows still succeed,
    // so only the output shows the loss: U+FFFD where the target can hold it, "?" where it cannot.
    const std::tuple<unsigned, unsigned, std::string, std::string> cases[] = {
        {CP_ACP, 28591, "caf\xE9", "caf\xE9"},              // bad UTF-8 read as Windows-1252
        {CP_ACP, CP_UTF8, "\x80", "\xE2\x82\xAC"},
        {CP_UTF8, 1252, "a\xFF" "b", "a?b"},                  // bad UTF-8 becomes U+FFFD, which 1252 lacks
        {1252, 28591, "\x80 \xE9", "? \xE9"},                // the euro sign is not in Latin-1
        {1252, CP_UTF8, "\x81", "\xEF\xBF\xBD"},              // a byte 1252 leaves undefined
        {CP_UTF16LE, CP_UTF8, std::string("\x00\xD8", 2), "\xEF\xBF\xBD"}, // lone surrogate
    };
    for (const auto& [from, to, in, expected] : cases) {
        std::string out;
        ASSERT_TRUE(text::convertCodePage(from, to, in, out)) << from << " to " << to;
        EXPECT_EQ(out, expected) << from << " to " << to;
    }
}

TEST(CodePage, MultiByteToWideCharFollowsTheSystemCall)
{
    // -1 counts the terminating NUL; a zero destination asks for the size.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9", -1, nullptr, 0), 3);
    // Filled with ones so that the terminating zero checked below must have been written by the
    // call.
    char16_t wide[3] = {1, 1, 1};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9", -1, wide, 3), 3);
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"h\u00E9\0", 3));
    // Too small a destination fails rather than truncating.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2), 0);
    // Strict decoding refuses bad UTF-8; CP_ACP never does.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xE9", 2, wide, 3), 0);
    // The stray E9 becomes é through the Windows-1252 fallback, so even the strict flag finds
    // nothing to refuse and two units are written.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\xE9", 2, wide, 3), 2);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, wide, 3), 0);
}

TEST(CodePage, WideCharToMultiByteReportsTheDefaultCharacter)
{
    char bytes[8];
    bool usedDefault = false;
    // The Cyrillic letter is not in Latin-1, so the caller's "*" takes the place of the usual "?"
    // and the flag is set.
    EXPECT_EQ(WideCharToMultiByte(28591, 0, u"a\u0416", 2, bytes, 8, "*", &usedDefault), 2);
    EXPECT_EQ(std::string(bytes, 2), "a*");
    EXPECT_TRUE(usedDefault);
    // é takes two UTF-8 bytes and the NUL counted by -1 takes one, hence 3.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, nullptr, 0, nullptr, nullptr), 3);
    const char16_t lone[] = {u'a', 0xD800, 0};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 2, bytes, 8, nullptr, nullptr), 0);
    // Without the strict flag the lone surrogate becomes U+FFFD: one byte for "a" plus three for
    // the replacement gives 4.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 2, bytes, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(bytes, 4), "a\xEF\xBF\xBD");
}

TEST(CodePage, LargeInputsConvertWhole)
{
    // Long enough to expose a conversion that stops at the end of a fixed-size buffer. E9 is é in
    // both Latin-1 and Windows-1252, so decoding with one and encoding with the other must return
    // the same bytes.
    std::string latin(100000, '\xE9');
    auto wide = text::toUtf16(28591, latin);
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->size(), latin.size());
    auto back = text::fromUtf16(1252, *wide);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, latin);
}

} // namespace
