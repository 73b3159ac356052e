// The code-page converter: its paths (equal pages, UTF-16, one-step, two-step, UTF-8 detour),
// the size limit of the one-step path, detection, and the exact log entries of failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingLog.h"
#include "charset/MultiLangImpl.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

namespace {

using Entries = std::vector<std::string>;

// Takes the size from the buffer, since UTF-16 output holds zero bytes that would end a C string.
std::string bytesOf(const DataBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.getData()), buffer.getSize());
}

std::string textOf(const StringBuffer& buffer) { return std::string(buffer.getString(), buffer.getSize()); }

// Clears first because appendBytes adds to what is there; the explicit count carries zero bytes
// along.
void setText(StringBuffer& buffer, const std::string& bytes) {
  buffer.clear();
  buffer.appendBytes(bytes.data(), static_cast<int>(bytes.size()));
}

// The same text in UTF-8 and in one code page.
struct PageSample {
  int codePage;
  std::string utf8;
  std::string bytes;
};

// GoogleTest prints the parameter of a failing case with this, so the report names the page
// instead of dumping the struct.
std::ostream& operator<<(std::ostream& os, const PageSample& s) { return os << "code page " << s.codePage; }

class PageRoundTrip : public ::testing::TestWithParam<PageSample> {};

// Takes the sample from UTF-8 to the page and back in the same buffer, then once more through
// convert, which writes to a separate buffer. One converter serves all three steps, so it must
// cope with a change of direction, and no step may log anything.
TEST_P(PageRoundTrip, ConvertsBothWays) {
  const PageSample& sample = GetParam();
  MultiLangImpl converter;
  RecordingLog log;
  StringBuffer text;
  setText(text, sample.utf8);
  ASSERT_TRUE(converter.convertInPlace(65001, sample.codePage, text, &log));
  EXPECT_EQ(textOf(text), sample.bytes);
  ASSERT_TRUE(converter.convertInPlace(sample.codePage, 65001, text, &log));
  EXPECT_EQ(textOf(text), sample.utf8);

  DataBuffer out;
  ASSERT_TRUE(converter.convert(sample.codePage, 65001, sample.bytes.data(), static_cast<int>(sample.bytes.size()),
                                out, &log));
  EXPECT_EQ(bytesOf(out), sample.utf8);
  EXPECT_TRUE(log.entries.empty());
}

// Each sample uses characters that exist in its page, as a replaced character could not survive
// the way back. The last one needs an explicit length of 4: its bytes are 00 41 00 E9, and a C
// string would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageRoundTrip,
    ::testing::Values(PageSample{28591, "caf\xC3\xA9", "caf\xE9"},
                      PageSample{1252, "\xE2\x82\xAC 5 \xE2\x80\x9Cok\xE2\x80\x9D", "\x80 5 \x93ok\x94"},
                      PageSample{1250, "\xC5\x81\xC3\xB3\x64\xC5\xBA", "\xA3\xF3\x64\x9F"},
                      PageSample{1251, "\xD0\x94\xD0\xB0", "\xC4\xE0"},
                      PageSample{1253, "\xCE\xA9", "\xD9"},
                      PageSample{1254, "\xC4\x9F", "\xF0"},
                      PageSample{1255, "\xD7\x90", "\xE0"},
                      PageSample{1256, "\xD8\xB9", "\xDA"},
                      PageSample{1257, "\xC4\x81", "\xE2"},
                      PageSample{1258, "\xC6\xA1", "\xF5"},
                      PageSample{874, "\xE0\xB8\x81", "\xA1"},
                      PageSample{10000, "\xC3\xA9", "\x8E"},
                      PageSample{932, "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"},
                      PageSample{936, "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
                      PageSample{20936, "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
                      PageSample{949, "\xED\x95\x9C", "\xC7\xD1"},
                      PageSample{950, "\xE4\xB8\xAD", "\xA4\xA4"},
                      PageSample{20127, "plain", "plain"},
                      PageSample{1201, "A\xC3\xA9", std::string("\0A\0\xE9", 4)}));

// Equal pages need no converter: in place the text stays, and convert copies the bytes to the
// output. The empty cache at the end shows that none was created.
TEST(MultiLang, EqualCodePagesChangeNothing) {
  MultiLangImpl converter;
  StringBuffer text;
  setText(text, "caf\xE9");
  EXPECT_TRUE(converter.convertInPlace(1252, 1252, text, nullptr));
  EXPECT_EQ(textOf(text), "caf\xE9");
  DataBuffer out;
  EXPECT_TRUE(converter.convert(932, 932, "\x93\xFA", 2, out, nullptr));
  EXPECT_EQ(bytesOf(out), "\x93\xFA");
  EXPECT_FALSE(converter.cachedConverter());
}

TEST(MultiLang, NoBreakSpaceBecomesBlankOnlyOnTheWayToShiftJis) {
  MultiLangImpl converter;
  StringBuffer text;
  // Split so that the 'b' is not read as another digit of the hex escape.
  setText(text, "a\xC2\xA0"
                "b");
  ASSERT_TRUE(converter.convertInPlace(65001, 932, text, nullptr));
  EXPECT_EQ(textOf(text), "a b");
  setText(text, "a\xC2\xA0"
                "b");
  // Page 1252 has a no-break space of its own, so C2 A0 becomes A0 and not a blank.
  ASSERT_TRUE(converter.convertInPlace(65001, 1252, text, nullptr));
  EXPECT_EQ(textOf(text), "a\xA0"
                          "b");
  // An A0 that does not follow C2 is no no-break space: it is converted, not blanked.
  DataBuffer out;
  ASSERT_TRUE(converter.convert(65001, 932, "x\xA0", 2, out, nullptr));
  // The lone A0 is not valid UTF-8 and comes out as the default character '?', while the call
  // still succeeds.
  EXPECT_EQ(bytesOf(out), "x?");
}

TEST(MultiLang, LongTextsTakeTheTwoStepPath) {
  // Shift_JIS has no no-break space: the one-step path writes a blank, the two-step
  // path the default character, which shows which path a text of a given size took.
  for (int size : {MultiLangImpl::kDirectConversionLimit - 1, MultiLangImpl::kDirectConversionLimit}) {
    MultiLangImpl converter;
    // The filler is two bytes short of the size because the no-break space takes two bytes in
    // UTF-8. These become one byte in Shift_JIS, hence the expected length of size - 1.
    std::string input(static_cast<std::size_t>(size - 2), 'x');
    input += "\xC2\xA0";
    StringBuffer text;
    setText(text, input);
    ASSERT_TRUE(converter.convertInPlace(65001, 932, text, nullptr)) << size;
    const char expected = size < MultiLangImpl::kDirectConversionLimit ? ' ' : '?';
    EXPECT_EQ(text.lastChar(), expected) << size;
    EXPECT_EQ(text.getSize(), size - 1) << size;
  }
}

// Only one converter is kept, so each new pair replaces the one before. A refused request also
// drops the converter cached earlier, and cachedConverter is then empty.
TEST(MultiLang, CachesTheConverterOfTheLastPair) {
  MultiLangImpl converter;
  StringBuffer text;
  setText(text, "abc");
  ASSERT_TRUE(converter.convertInPlace(1252, 65001, text, nullptr));
  EXPECT_EQ(converter.cachedConverter(), std::make_pair(1252, 65001));
  ASSERT_TRUE(converter.convertInPlace(65001, 28591, text, nullptr));
  EXPECT_EQ(converter.cachedConverter(), std::make_pair(65001, 28591));
  // A refused pair leaves nothing cached; the entries are written only when a log is given.
  RecordingLog log;
  EXPECT_FALSE(converter.getConverter(65001, 57002, &log));
  EXPECT_FALSE(converter.cachedConverter());
  EXPECT_EQ(log.entries, (Entries{"E:Failed to create charset converter", "fromCodePage=65001", "toCodePage=57002"}));
}

// The side that is unknown decides what is logged. An unknown destination is named in an entry of
// its own before the closing one, while an unknown source leaves just the closing one.
TEST(MultiLang, UnknownPageFailsInPlaceAndKeepsTheText) {
  MultiLangImpl converter;
  RecordingLog log;
  StringBuffer text;
  setText(text, "caf\xC3\xA9");
  EXPECT_FALSE(converter.convertInPlace(65001, 57002, text, &log));
  EXPECT_EQ(textOf(text), "caf\xC3\xA9");
  EXPECT_EQ(log.entries,
            (Entries{"E:Failed to convert from Unicode to code page 57002", "I:charset convert NOT successful"}));

  log.entries.clear();
  EXPECT_FALSE(converter.convertInPlace(57002, 65001, text, &log));
  EXPECT_EQ(log.entries, (Entries{"I:charset convert NOT successful"}));
}

// Unlike convertInPlace, convert names the step of the detour that failed: an unknown source fails
// on the way to UTF-8, an unknown destination on the way out of it. In both cases the output stays
// empty, with no intermediate text left in it.
TEST(MultiLang, ConvertDetoursThroughUtf8WhenNoDirectConverter) {
  MultiLangImpl converter;
  RecordingLog log;
  DataBuffer out;
  EXPECT_FALSE(converter.convert(57002, 1252, "abc", 3, out, &log));
  EXPECT_EQ(out.getSize(), 0u);
  EXPECT_EQ(log.entries, (Entries{"E:Failed to get converter for converting from 57002 to utf-8"}));

  log.entries.clear();
  EXPECT_FALSE(converter.convert(1252, 57002, "abc", 3, out, &log));
  EXPECT_EQ(out.getSize(), 0u);
  EXPECT_EQ(log.entries, (Entries{"E:Failed to convert from Unicode to code page 57002"}));

  // Output is appended to what the buffer holds.
  out.append("<", 1);
  // Shift_JIS has no E9 letter, so '?' takes its place, and this counts as success. The "<" put in
  // before stays in front.
  ASSERT_TRUE(converter.convert(1252, 932, "a\xE9", 2, out, &log));
  EXPECT_EQ(bytesOf(out), "<a?");
}

TEST(MultiLang, UnicodeConversions) {
  MultiLangImpl converter;
  const std::string marked("\xFF\xFE\x2D\x4E", 4);  // mark, then U+4E2D
  struct Case {
    int codePage;
    std::string expected;
  };
  // The byte order mark fares differently by page: 936 drops it, 1200 keeps the bytes as they are,
  // 65001 writes it as EF BB BF, and 28591 turns both the mark and the ideograph into '?'.
  for (const Case& c : {Case{936, "\xD6\xD0"}, Case{1200, marked}, Case{65001, "\xEF\xBB\xBF\xE4\xB8\xAD"},
                        Case{28591, "??"}}) {
    DataBuffer out;
    ASSERT_TRUE(converter.fromUnicode(c.codePage, marked.data(), 4, out, nullptr)) << c.codePage;
    EXPECT_EQ(bytesOf(out), c.expected) << c.codePage;
  }
  DataBuffer wide;
  ASSERT_TRUE(converter.toUnicode(932, "\x93\xFA", 2, wide, nullptr));
  // The result is little-endian and has no mark: U+65E5 is stored as E5 65.
  EXPECT_EQ(bytesOf(wide), std::string("\xE5\x65", 2));
  // Empty input succeeds and adds nothing, not even a byte order mark.
  for (int page : {1200, 65001, 28591}) {
    DataBuffer out;
    EXPECT_TRUE(converter.toUnicode(page, "", 0, out, nullptr)) << page;
    EXPECT_TRUE(converter.fromUnicode(page, "", 0, out, nullptr)) << page;
    EXPECT_EQ(out.getSize(), 0u) << page;
  }
}

// Each call leaves three entries, the middle one naming the page on the side that failed. The
// texts are compared letter by letter, so the spelling here has to match what the converter
// writes.
TEST(MultiLang, UnicodeConversionWithUnknownPageIsLogged) {
  MultiLangImpl converter;
  RecordingLog log;
  DataBuffer out;
  EXPECT_FALSE(converter.toUnicode(57002, "a", 1, out, &log));
  // Two bytes make one whole UTF-16 unit, so the failure comes from the page and not from an odd
  // length.
  EXPECT_FALSE(converter.fromUnicode(57003, "a\0", 2, out, &log));
  EXPECT_EQ(out.getSize(), 0u);
  EXPECT_EQ(log.entries,
            (Entries{"E:Failed to create Unicode charset converter", "fromCodePage=57002",
                     "E:Failed to create Unicode coverter", "E:Failed to create Unicode charset converter",
                     "toCodePage=57003", "E:Failed to create Unicode coverter"}));
}

TEST(MultiLang, ShiftJisToStatefulIso2022JpAndBack) {
  // Every switch between ASCII and kanji costs an escape sequence, so the output
  // outgrows three bytes per input byte; nothing may be cut off.
  std::string sjis;
  // Each round adds three bytes, one letter and one kanji, 6000 in all.
  for (int i = 0; i < 2000; ++i) sjis += "a\x8A\xBF";
  MultiLangImpl converter;
  StringBuffer text;
  setText(text, sjis);
  ASSERT_TRUE(converter.convertInPlace(932, 50220, text, nullptr));
  // One round becomes nine bytes: the letter, three bytes of escape into kanji, two for the kanji
  // and three of escape back. That makes about 18000 for 6000 bytes of input, against a bound of
  // 17990. An output buffer sized too tightly would show here or in the way back below.
  EXPECT_GT(text.getSize(), 3 * static_cast<int>(sjis.size()) - 10);
  ASSERT_TRUE(converter.convertInPlace(50220, 932, text, nullptr));
  EXPECT_EQ(textOf(text), sjis);
}

struct DetectCase {
  std::string bytes;
  int codePage;
};

class DetectCodePage : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectCodePage, LogsTheCandidateAndReturnsIt) {
  MultiLangImpl converter;
  RecordingLog log;
  // Starts at a value that is no code page, so the check below proves that the call wrote its
  // result.
  int codePage = -1;
  ASSERT_TRUE(converter.detectCodePage(GetParam().bytes.data(), static_cast<int>(GetParam().bytes.size()),
                                       codePage, &log));
  EXPECT_EQ(codePage, GetParam().codePage);
  const std::string page = std::to_string(GetParam().codePage);
  // The page appears twice, as the single candidate with its score and as the page returned, and
  // the two must agree.
  EXPECT_EQ(log.entries, (Entries{"num_scores=1", "score=100", "code_page=" + page, "returning_codepage=" + page}));
}

// A byte order mark settles the page. Without one, plain ASCII gives 20127, valid UTF-8 with other
// characters gives 65001, and anything else falls back to 1252. That includes the last case, whose
// bytes are the Shift_JIS sample of the round trip above: detection does not recognise that page.
INSTANTIATE_TEST_SUITE_P(Inputs, DetectCodePage,
                         ::testing::Values(DetectCase{"\xEF\xBB\xBF<a/>", 65001}, DetectCase{"\xFF\xFE<\0", 1200},
                                           DetectCase{"\xFE\xFF\0<", 1201}, DetectCase{"<a>plain</a>", 20127},
                                           DetectCase{"<a>caf\xC3\xA9</a>", 65001},
                                           DetectCase{"<a>caf\xE9</a>", 1252},
                                           DetectCase{"\x93\xFA\x96\x7B", 1252}));

// Empty text and a null pointer fail with different entries: the first finds no candidates, the
// second is reported as a failed call together with the length it was given. Neither touches
// codePage, so a caller's earlier value survives a failure.
TEST(MultiLang, DetectionFailures) {
  MultiLangImpl converter;
  RecordingLog log;
  int codePage = -1;
  EXPECT_FALSE(converter.detectCodePage("", 0, codePage, &log));
  EXPECT_EQ(log.entries, (Entries{"E:Number of detected code pages is zero"}));
  log.entries.clear();
  EXPECT_FALSE(converter.detectCodePage(nullptr, 4, codePage, &log));
  EXPECT_EQ(log.entries, (Entries{"HRESULT=5700 0780 ", "data=", "dataLen=4", "E:DetectInputCodepage failed"}));
  EXPECT_EQ(codePage, -1);
}

}  // namespace

namespace {

TEST(MultiLang, OddLengthUtf16IsAnError) {
  // Half a unit is refused, not dropped; whole units still convert.
  MultiLangImpl converter;
  RecordingLog log;
  StringBuffer text;
  // Five bytes are two whole units and a half. The length is passed explicitly because of the zero
  // bytes in between.
  setText(text, std::string("a\0b\0c", 5));
  EXPECT_FALSE(converter.convertInPlace(1200, 65001, text, &log));
  EXPECT_EQ(textOf(text), std::string("a\0b\0c", 5));
  // Only the first entry is compared, as more may follow it.
  EXPECT_EQ(log.entries.front(), "E:UTF-16 text of an odd number of bytes");
  DataBuffer out;
  // The first unit is complete, yet nothing of it is written: the length is checked before any
  // output. The fourth byte in the call below makes the same text valid.
  EXPECT_FALSE(converter.fromUnicode(28591, "a\0b", 3, out, nullptr));
  EXPECT_EQ(out.getSize(), 0u);
  ASSERT_TRUE(converter.fromUnicode(28591, "a\0b\0", 4, out, nullptr));
  EXPECT_EQ(bytesOf(out), "ab");
}

}  // namespace
