/*
 * Checks the BSTR functions and the com::Bstr wrapper around them: memory layout, null and binary
 * content, conversion to and from UTF-8, and ownership. The raw tests free each string by hand,
 * while the wrapper tests leave that to its destructor.
 */
#include "com/bstr.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Bstr, HasTheLengthPrefixedLayout)
{
    BSTR s = SysAllocString(u"abc");
    ASSERT_NE(s, nullptr);
    uint32_t prefix;
    // The length sits in the four bytes before the pointer: 3 characters of 2 bytes give 6.
    std::memcpy(&prefix, reinterpret_cast<char*>(s) - 4, 4);
    EXPECT_EQ(prefix, 6u); // bytes, not characters
    EXPECT_EQ(s[3], u'\0');
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    SysFreeString(s);
}

TEST(Bstr, NullReadsAsEmpty)
{
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    EXPECT_EQ(com::toUtf8(nullptr), "");
    EXPECT_TRUE(com::view(nullptr).empty());
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(nullptr);
}

TEST(Bstr, KeepsEmbeddedNulsAndOddByteLengths)
{
    BSTR s = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(com::view(s), std::u16string_view(u"a\0b", 3));
    SysFreeString(s);

    BSTR bytes = SysAllocStringByteLen("xyz", 3);
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    // Whole characters only: 3 bytes / 2 = 1.
    EXPECT_EQ(SysStringLen(bytes), 1u);
    // Compares the three data bytes and a two-byte terminator after them.
    EXPECT_EQ(std::memcmp(bytes, "xyz\0\0", 5), 0);
    SysFreeString(bytes);

    // With no source text the length is still 4.
    BSTR zeroed = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(com::view(zeroed), std::u16string_view(u"\0\0\0\0", 4));
    SysFreeString(zeroed);
}

TEST(Bstr, ReallocReplacesTheString)
{
    BSTR s = SysAllocString(u"old");
    EXPECT_TRUE(SysReAllocString(&s, u"longer text"));
    EXPECT_EQ(com::toUtf8(s), "longer text");
    SysFreeString(s);
}

TEST(Bstr, ConvertsUtf8BothWays)
{
    // The literal is split because a hex escape would otherwise take the following "e" as another
    // digit.
    com::Bstr s("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
    EXPECT_EQ(s.view(), u"Grüße \U0001F600");
    EXPECT_EQ(s.utf8(), "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
    com::Bstr copy = s;
    EXPECT_NE(copy.get(), s.get());
    EXPECT_EQ(copy.view(), s.view());
    com::Bstr empty("");
    // An empty string is a real allocation, distinct from null.
    EXPECT_NE(empty.get(), nullptr);
    EXPECT_TRUE(empty.empty());
}

TEST(Bstr, WrapperOwnsWhatItIsGiven)
{
    com::Bstr out;
    *out.put() = SysAllocString(u"given");
    EXPECT_EQ(out.utf8(), "given");
    // After detach the caller owns the string, until attach hands it to another wrapper; it is
    // freed once.
    BSTR raw = out.detach();
    EXPECT_EQ(out.get(), nullptr);
    com::Bstr again = com::Bstr::attach(raw);
    EXPECT_EQ(again.length(), 5u);
}
