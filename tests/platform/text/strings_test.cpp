/*
 * Covers trimming, case-insensitive comparison and splitting of UTF-8 text, mostly at the edges:
 * empty input, empty separators and letters outside ASCII.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

using Parts = std::vector<std::string>;

TEST(Strings, TrimRemovesOnlyTheGivenCharacters)
{
    EXPECT_EQ(text::trim("  a b  "), "a b");
    // Only spaces are trimmed by default; tabs go when the caller lists them.
    EXPECT_EQ(text::trim("\t a \t"), "\t a \t");
    EXPECT_EQ(text::trim("\t a \t", " \t"), "a");
    EXPECT_EQ(text::trim("    "), "");
    EXPECT_EQ(text::trimLeft("  a  "), "a  ");
    EXPECT_EQ(text::trimRight("  a  "), "  a");
}

TEST(Strings, ComparesWithoutCase)
{
    EXPECT_TRUE(text::equalsNoCase("Enabled", "ENABLED"));
    EXPECT_TRUE(text::equalsNoCase("\xC3\x9C" "ber", "\xC3\xBC" "BER")); // Über / üBER
    EXPECT_FALSE(text::equalsNoCase("yes", "yes "));
    // Byte order would put "B" before "a", so this holds only if case is ignored when ordering as
    // well.
    EXPECT_LT(text::compareNoCase("apple", "Banana"), 0);
    EXPECT_GT(text::compareNoCase("b", "A"), 0);
    EXPECT_EQ(text::toLowerCase("ABC \xC3\x89"), "abc \xC3\xA9");
    EXPECT_EQ(text::toUpperCase("x\xC3\xB7y"), "X\xC3\xB7Y"); // the division sign has no case
}

TEST(Strings, SplitKeepsEmptyPieces)
{
    EXPECT_EQ(text::split("a,,b,", ","), (Parts{"a", "", "b", ""}));
    EXPECT_EQ(text::split("a--b", "--"), (Parts{"a", "b"}));
    // Empty text gives no pieces at all, not one empty piece.
    EXPECT_EQ(text::split("", ","), Parts{});
    // An empty separator cannot match, so the text comes back whole.
    EXPECT_EQ(text::split("abc", ""), Parts{"abc"});
}

TEST(Strings, SplitAnyDropsEmptyRuns)
{
    // Any listed character separates, and runs or edges leave no empty pieces.
    EXPECT_EQ(text::splitAny(" 1,2;;3 ", " ,;"), (Parts{"1", "2", "3"}));
    EXPECT_EQ(text::splitAny(",,,", ","), Parts{});
    EXPECT_EQ(text::splitAny("", ","), Parts{});
}
