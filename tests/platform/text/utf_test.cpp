/*
 * Checks strict UTF-8 validation alongside forgiving conversion to and from UTF-16.
 */
#include "text/utf.h"

#include <gtest/gtest.h>

TEST(Utf, RoundTripsEveryPlane)
{
    // Covers UTF-8 lengths of one to four bytes, up to the highest code point.
    const std::u16string text = u"A\u00E9\u20AC\uFFFD\U00010348\U0010FFFF";
    EXPECT_EQ(text::utf8ToUtf16(text::utf16ToUtf8(text)), text);
}

TEST(Utf, RejectsOverlongAndSurrogateEncodings)
{
    EXPECT_TRUE(text::isValidUtf8("h\xC3\xA9llo"));
    EXPECT_FALSE(text::isValidUtf8("\xC0\xAF"));         // overlong "/"
    EXPECT_FALSE(text::isValidUtf8("\xED\xA0\x80"));     // surrogate
    EXPECT_FALSE(text::isValidUtf8("\xF4\x90\x80\x80")); // beyond U+10FFFF
    // Each rejected byte is kept as its Windows-1252 character.
    EXPECT_EQ(text::utf8ToUtf16("\xC0\xAF"), u"\u00C0\u00AF");
    // Bytes that Windows-1252 leaves undefined keep their own value as the code point.
    EXPECT_EQ(text::utf8ToUtf16("\x81\x8D"), u"\u0081\u008D");
}

TEST(Utf, UnpairedSurrogateBecomesReplacement)
{
    // The array has no terminator, so the view below must be given its length.
    const char16_t lone[] = {0xDC00, u'x'};
    EXPECT_EQ(text::utf16ToUtf8(std::u16string_view(lone, 2)), "\xEF\xBF\xBDx");
}
