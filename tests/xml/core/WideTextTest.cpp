#include "core/StringBuffer.h"
#include "core/WideText.h"

#include <gtest/gtest.h>

#include <text/utf.h>

#include <random>
#include <string>

namespace {

// The one-pass conversions give what the platform's general ones give, on texts
// that mix ASCII runs (longer and shorter than the fast path's) with every kind of
// sequence: valid ones, cut ones, bytes that read as Windows-1252, lone surrogates.
TEST(WideText, AgreesWithThePlatformConversions)
{
    const std::string bytePieces[] = {"a", "0123456789abcdefXYZ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                      "\x80", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF",
                                      std::string(1, '\0'), "\xC0\xAF"};
    const std::u16string widePieces[] = {u"a", u"0123456789abcdefXYZ", u"\u00E9", u"\u20AC", u"\U0001F600",
                                         std::u16string(1, char16_t(0xD800)), std::u16string(1, char16_t(0xDC00)),
                                         std::u16string(1, u'\0'), u"\u07FF\u0800"};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        std::u16string wide;
        const int pieces = round % 40;
        for (int i = 0; i < pieces; ++i) {
            bytes += bytePieces[random() % std::size(bytePieces)];
            wide += widePieces[random() % std::size(widePieces)];
        }
        const std::u16string expectedWide = text::utf8ToUtf16(bytes);
        ASSERT_EQ(widetext::unitsNeeded(bytes.data(), bytes.size()), expectedWide.size());
        std::u16string gotWide(expectedWide.size(), u'?');
        ASSERT_EQ(widetext::writeUnits(bytes.data(), bytes.size(), gotWide.data()), gotWide.data() + gotWide.size());
        ASSERT_EQ(gotWide, expectedWide) << round;

        const std::string expectedBytes = text::utf16ToUtf8(wide);
        ASSERT_EQ(widetext::bytesNeeded(wide.data(), wide.size()), expectedBytes.size());
        std::string gotBytes(expectedBytes.size(), '?');
        ASSERT_EQ(widetext::writeBytes(wide.data(), wide.size(), gotBytes.data()), gotBytes.data() + gotBytes.size());
        ASSERT_EQ(gotBytes, expectedBytes) << round;
        // As a text crossing the interface: its ASCII start in one pass, the rest after.
        StringBuffer narrowed(wide.data(), wide.size());
        ASSERT_EQ(std::string(narrowed.getString(), narrowed.getSize()), expectedBytes) << round;
        ASSERT_EQ(narrowed.capacity(), narrowed.getSize() + 1) << round;
    }
}

TEST(WideText, AStringBufferKeepsEveryUnitOfAWideText)
{
    const std::u16string wide(u"a\0b\u00E9", 4);
    StringBuffer counted(wide.data(), wide.size());
    EXPECT_EQ(std::string(counted.getString(), counted.getSize()), std::string("a\0b\xC3\xA9", 5));
    StringBuffer terminated(wide.data());
    EXPECT_EQ(terminated.getSize(), 1);
    BSTR back = counted.toBstr();
    EXPECT_EQ(std::u16string(back, SysStringLen(back)), wide);
    SysFreeString(back);
}

} // namespace
