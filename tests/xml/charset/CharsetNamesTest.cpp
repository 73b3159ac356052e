// Charset names to code pages: normalisation, rewriting rules and the three lookup stages.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "charset/CharsetConvert.h"
#include "charset/CharsetTables.h"

namespace {

struct NameCase {
  const char* name;
  int codePage;
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) {
  return os << '"' << c.name << "\" -> " << c.codePage;
}

class CodePageForName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CodePageForName, GivesCodePage) {
  EXPECT_EQ(CharsetConvert::codePageForName(GetParam().name), GetParam().codePage);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CodePageForName,
    ::testing::Values(
        // trimming, case and '_'
        NameCase{" ISO_8859_1 ", 28591}, NameCase{"\t\r\nUTF-8\n", 65001}, NameCase{"ISO8859-15", 28605},
        NameCase{"Shift_JIS", 932}, NameCase{"UTF-8", 65001}, NameCase{"utf-16", 1200},
        NameCase{"Windows-1252", 1252}, NameCase{"GB2312", 936}, NameCase{"Big5", 950},
        // stage 2: numbered Windows names, also after the "x-cp" rewrite
        NameCase{"x-cp20936", 20936}, NameCase{"windows-20127", 20127}, NameCase{"windows-abc", 0},
        NameCase{"windows-", 0}, NameCase{"x-cp1250", 1250}, NameCase{"windows-1252xyz", 1252},
        // rules that act before the alias table
        NameCase{"cp367", 1252}, NameCase{"iso-ir-6", 1252}, NameCase{"korean", 51949},
        NameCase{"KOI", 20866}, NameCase{"koi8", 20866}, NameCase{"koi8r", 20866}, NameCase{"koi8-ru", 21866},
        NameCase{"x-mac-thai", 874}, NameCase{"Vietnamese", 1258}, NameCase{"cp874", 874},
        NameCase{"csASCII", 20127}, NameCase{"ISO-10646-UCS-2", 1200}, NameCase{"x-unicode-2-0-utf-8", 65001},
        NameCase{"MS_Kanji", 932}, NameCase{"latin2", 28592}, NameCase{"hebrew", 28598},
        // substring rewriting spoils some aliases
        NameCase{"csisolatin1", 0}, NameCase{"x-euc", 0}, NameCase{"x-euc-jp", 51932},
        // stage 3: aliases
        NameCase{"ibm037", 37}, NameCase{"437", 437}, NameCase{"gb18030", 54936}, NameCase{"x-mac-japanese", 10001},
        NameCase{"iso-8859-8 visual", 28598}, NameCase{"ebcdic-latin9--euro", 20924}, NameCase{"ansi-x3.4-1968", 20127},
        NameCase{"l1", 28591}, NameCase{"macintosh", 10000}, NameCase{"utf-16be", 1201}, NameCase{"x-ansi", 1252},
        NameCase{"iso-8859-8-i", 38598}, NameCase{"x-iscii-pa", 57011}, NameCase{"ks_c_5601-1987", 949},
        // UTF-32 by its names, and UCS-4 (big-endian unless said otherwise) by every name holding it
        NameCase{"UTF-32", 12000}, NameCase{"utf-32le", 12000}, NameCase{"UTF-32BE", 12001},
        NameCase{"ucs-4", 12001}, NameCase{"ISO-10646-UCS-4", 12001},
        // not recognised
        NameCase{"utf8", 0}, NameCase{"", 0}, NameCase{"   ", 0}, NameCase{"klingon", 0}));

TEST(CharsetNames, NormalizeRewritesBySubstring) {
  EXPECT_EQ(CharsetConvert::normalizeName("csisolatin1"), "csisoiso-8859-1");
  EXPECT_EQ(CharsetConvert::normalizeName("x-euc"), "euc");
  EXPECT_EQ(CharsetConvert::normalizeName("x-cp20936"), "windows-20936");
  EXPECT_EQ(CharsetConvert::normalizeName(" ISO_8859_1 "), "iso-8859-1");
  // Only ASCII letters change case; other bytes pass through.
  EXPECT_EQ(CharsetConvert::normalizeName("\xC9T\xE9"), "\xC9t\xE9");
  // "first" rules replace one occurrence only.
  EXPECT_EQ(CharsetConvert::normalizeName("latin2latin2"), "iso-8859-2latin2");
}

TEST(CharsetNames, TablesHoldEveryRowOnce) {
  std::set<std::string_view> names;
  std::set<int> pages;
  for (std::size_t i = 0; i < charset_tables::kAliasCount; ++i) {
    EXPECT_TRUE(names.insert(charset_tables::kAliases[i].name).second) << charset_tables::kAliases[i].name;
    pages.insert(charset_tables::kAliases[i].codePage);
  }
  EXPECT_EQ(names.size(), 398u);
  EXPECT_EQ(pages.size(), 146u);
  std::set<std::string_view> preferred;
  for (std::size_t i = 0; i < charset_tables::kPreferredNameCount; ++i) {
    preferred.insert(charset_tables::kPreferredNames[i].name);
    // A preferred name is found by itself, unchanged by the rules.
    EXPECT_EQ(CharsetConvert::codePageForName(charset_tables::kPreferredNames[i].name),
              charset_tables::kPreferredNames[i].codePage);
  }
  EXPECT_EQ(preferred.size(), 41u);
}

TEST(CharsetNames, CallerTextUnchanged) {
  std::string name = " Shift_JIS ";
  EXPECT_EQ(CharsetConvert::codePageForName(name), 932);
  EXPECT_EQ(name, " Shift_JIS ");
}

}  // namespace
