// CharsetConvert: charset names to source and destination code pages, and conversion of texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingLog.h"
#include "charset/CharsetConvert.h"
#include "charset/MultiLang.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

namespace {

using Entries = std::vector<std::string>;

// Built from pointer and size, so a zero byte inside the text does not cut it short.
std::string textOf(const StringBuffer& buffer) { return std::string(buffer.getString(), buffer.getSize()); }

// Counts the calls that reach the converter.
class CountingConverter : public MultiLang {
 public:
  // The counter belongs to the test, because the converter itself is handed over to
  // CharsetConvert.
  explicit CountingConverter(int* calls) : calls_(calls) {}
  // Each override reports success and leaves its output alone, so a test can learn only whether a
  // call got through.
  bool convert(int, int, const char*, int, DataBuffer&, LogBase*) override { return count(); }
  bool convertInPlace(int, int, StringBuffer&, LogBase*) override { return count(); }
  bool fromUnicode(int, const char*, int, DataBuffer&, LogBase*) override { return count(); }
  bool toUnicode(int, const char*, int, DataBuffer&, LogBase*) override { return count(); }
  bool detectCodePage(const char*, int, int&, LogBase*) override { return count(); }
  bool canConvert(int, int, LogBase*) override { return count(); }

 private:
  bool count() {
    ++*calls_;
    return true;
  }
  int* calls_;
};

TEST(CharsetConvert, StartsWithLatin1BothWays) {
  CharsetConvert convert(nullptr);
  EXPECT_EQ(convert.fromCodePage(), 28591);
  EXPECT_EQ(convert.toCodePage(), 28591);
}

// A refused name is logged as the caller wrote it, blanks included, and the page set before stays:
// 932 for the source and 65001 for the destination. The two accepted names leave no entries.
TEST(CharsetConvert, RefusedNamesKeepThePreviousCodePage) {
  RecordingLog log;
  CharsetConvert convert(&log);
  EXPECT_TRUE(convert.setFromCharset("Shift_JIS", &log));
  EXPECT_TRUE(convert.setToCharset("utf-8", &log));
  EXPECT_FALSE(convert.setFromCharset("utf8", &log));
  EXPECT_FALSE(convert.setToCharset(" klingon ", &log));
  EXPECT_EQ(convert.fromCodePage(), 932);
  EXPECT_EQ(convert.toCodePage(), 65001);
  EXPECT_EQ(log.entries, (Entries{"E:FROM Charset not recognized", "charset=utf8", "E:TO Charset not recognized",
                                  "charset= klingon "}));
  // Without a log nothing is written, and the result is the same.
  EXPECT_FALSE(convert.setToCharset("", nullptr));
  EXPECT_EQ(convert.toCodePage(), 65001);
}

TEST(CharsetConvert, ConvertsBetweenNamedCharsets) {
  RecordingLog log;
  CharsetConvert toLatin1(&log);
  ASSERT_TRUE(toLatin1.setFromCharset("UTF-8", &log));
  ASSERT_TRUE(toLatin1.setToCharset("iso-8859-1", &log));
  // The literal is split after \x9F because a hex escape runs on through every hex digit, and the
  // following 'e' is one.
  StringBuffer text("Gr\xC3\xBC\xC3\x9F"
                    "e caf\xC3\xA9");
  ASSERT_TRUE(toLatin1.convert(text, &log));
  // Each two-byte sequence shrinks to one byte: C3 BC to FC, C3 9F to DF, C3 A9 to E9.
  EXPECT_EQ(textOf(text), "Gr\xFC\xDF"
                          "e caf\xE9");

  CharsetConvert back(&log);
  // The underscores show that this spelling names the same charset as iso-8859-1 above.
  ASSERT_TRUE(back.setFromCharset("ISO_8859_1", &log));
  ASSERT_TRUE(back.setToCharset("utf-8", &log));
  ASSERT_TRUE(back.convert(text, &log));
  EXPECT_EQ(textOf(text), "Gr\xC3\xBC\xC3\x9F"
                          "e caf\xC3\xA9");
  EXPECT_TRUE(log.entries.empty());
}

// Both pages are still the default 28591 here, yet "x" reaches the converter. So CharsetConvert
// itself skips only empty text and leaves equal pages to the converter.
TEST(CharsetConvert, EmptyTextNeverReachesTheConverter) {
  int calls = 0;
  CharsetConvert convert(std::make_unique<CountingConverter>(&calls));
  StringBuffer empty;
  EXPECT_TRUE(convert.convert(empty, nullptr));
  EXPECT_EQ(calls, 0);
  StringBuffer text("x");
  EXPECT_TRUE(convert.convert(text, nullptr));
  EXPECT_EQ(calls, 1);
}

TEST(CharsetConvert, WithoutConverterEveryConversionFails) {
  RecordingLog log;
  // The typed empty pointer selects the constructor that takes a converter, not the one that takes
  // a log.
  CharsetConvert convert(std::unique_ptr<MultiLang>{});
  EXPECT_TRUE(convert.setFromCharset("utf-8", &log));  // names still work
  StringBuffer empty;
  StringBuffer text("caf\xC3\xA9");
  // The missing converter is noticed before the length is looked at: empty text, which succeeds
  // with a converter, fails here. Each of the two calls logs its own entry.
  EXPECT_FALSE(convert.convert(empty, &log));
  EXPECT_FALSE(convert.convert(text, &log));
  EXPECT_EQ(textOf(text), "caf\xC3\xA9");
  EXPECT_EQ(log.entries, (Entries{"E:CharsetConvert: no multi-language object",
                                  "E:CharsetConvert: no multi-language object"}));
}

// Only the destination changes between the two questions, so the source page 932 shows up again in
// the logged pair. A name that can be looked up does not promise a conversion.
TEST(CharsetConvert, TellsWhetherThePairCanBeConverted) {
  RecordingLog log;
  CharsetConvert convert(&log);
  ASSERT_TRUE(convert.setFromCharset("Shift_JIS", &log));
  ASSERT_TRUE(convert.setToCharset("utf-8", &log));
  EXPECT_TRUE(convert.canConvert(&log));
  ASSERT_TRUE(convert.setToCharset("x-mac-japanese", &log));  // a known name without a converter
  EXPECT_FALSE(convert.canConvert(&log));
  EXPECT_EQ(log.entries, (Entries{"E:Failed to create charset converter", "fromCodePage=932", "toCodePage=10001"}));
  // Neither a converter nor a log is given: the answer is a plain false.
  EXPECT_FALSE(CharsetConvert(std::unique_ptr<MultiLang>{}).canConvert(nullptr));
}

TEST(CharsetConvert, FailedConversionLeavesTheText) {
  RecordingLog log;
  CharsetConvert convert(&log);
  ASSERT_TRUE(convert.setFromCharset("utf-8", &log));
  ASSERT_TRUE(convert.setToCharset("x-iscii-de", &log));  // known name, but no converter for it
  StringBuffer text("abc");
  EXPECT_FALSE(convert.convert(text, &log));
  EXPECT_EQ(textOf(text), "abc");
  // Only the closing entry is fixed here; entries for the cause may come before it.
  EXPECT_EQ(log.entries.back(), "I:charset convert NOT successful");
}

}  // namespace
