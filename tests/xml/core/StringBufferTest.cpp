/*
 * Checks StringBuffer through its contents and through its capacity and growth step, which the
 * tests pin to exact numbers. A buffer owns one block of bytes ending in NUL, and default-sized
 * blocks are taken from and returned to a pool shared by all threads. Ownership leaves a buffer in
 * three ways: split fills a list with new buffers, createFromFile returns one, and detach gives
 * away the block itself. Tables of cases cover split and the free function wildcardMatch.
 */
#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// Uses the stored length and not the first NUL, so bytes behind an embedded NUL are compared as
// well.
std::string text(const StringBuffer& b) { return std::string(b.getString(), b.getSize()); }

std::string tempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "sb_" + std::to_string(::getpid()) + "_" + name;
}

} // namespace

TEST(StringBuffer, ConstructionCapacities)
{
    StringBuffer empty;
    // A default buffer starts with 200 bytes and a step of 200, and a requested size of 0 falls
    // back to the same.
    EXPECT_EQ(empty.capacity(), 200);
    EXPECT_EQ(empty.growthStep(), 200);
    StringBuffer sized(64);
    EXPECT_EQ(sized.capacity(), 64);
    EXPECT_EQ(sized.growthStep(), 64);
    StringBuffer zero(0);
    EXPECT_EQ(zero.capacity(), 200);
    StringBuffer copy("abc");
    // The capacity counts the closing NUL: three letters take 4 bytes. A null text gives an empty
    // buffer that has a block all the same.
    EXPECT_EQ(copy.capacity(), 4);
    EXPECT_EQ(text(copy), "abc");
    StringBuffer null(static_cast<const char*>(nullptr));
    EXPECT_EQ(null.capacity(), 4);
    EXPECT_EQ(null.getSize(), 0);
}

TEST(StringBuffer, GrowthRules)
{
    StringBuffer b;
    b.append(std::string(300, 'x').c_str());
    EXPECT_EQ(b.getSize(), 300);
    // 300 new bytes + step 200 + 1 for the NUL make 501. The step then becomes half the new
    // capacity, 501 / 2 = 250.
    EXPECT_EQ(b.capacity(), 501);
    EXPECT_EQ(b.growthStep(), 250);

    // appendChar: the new capacity is length + step + 1.
    StringBuffer c(4);
    for (int i = 0; i < 3; ++i) c.appendChar('a');
    // Three letters and the NUL fill the 4 bytes exactly, so only the fourth letter makes the
    // block grow.
    EXPECT_EQ(c.capacity(), 4);
    c.appendChar('b');
    EXPECT_EQ(c.capacity(), 3 + 4 + 1);
    EXPECT_EQ(c.growthStep(), 4); // 4 < 8 and < 500000: half of 8
    EXPECT_EQ(text(c), "aaab");

    // appendBytes: length + n + step, NUL bytes kept.
    StringBuffer d(10);
    d.appendBytes("a\0b\0c\0d\0e\0f", 11);
    EXPECT_EQ(d.getSize(), 11);
    // 0 + 11 + 10 = 21. The step leaves room for the NUL, so none is added for it, and half of 21
    // gives the new step of 10.
    EXPECT_EQ(d.capacity(), 21);
    EXPECT_EQ(d.growthStep(), 10);
    EXPECT_EQ(d.getString()[11], 0);

    // The step stops at 500000, and prepend/ensureCapacity leave it alone.
    StringBuffer big(400000);
    // The new capacity is over 1300000, whose half would be above 650000, so the upper limit takes
    // effect.
    big.append(std::string(900000, 'y').c_str());
    EXPECT_EQ(big.growthStep(), 500000);
    int step = big.growthStep();
    big.ensureCapacity(big.capacity());
    EXPECT_EQ(big.growthStep(), step);
}

TEST(StringBuffer, AppendsAndEscapes)
{
    StringBuffer b;
    b.append(nullptr);
    b.append("");
    EXPECT_EQ(b.getSize(), 0);
    b.appendInt(-42);
    b.appendChar(' ');
    // The limit of 100 is beyond the end of the text, and copying stops at the NUL. The apostrophe
    // is not escaped.
    b.appendXmlEscaped("a&b<c>d\"e'f", 100);
    EXPECT_EQ(text(b), "-42 a&amp;b&lt;c&gt;d&quot;e'f");
    b.clear();
    // The limit counts source bytes, not output: the three bytes a&b become seven.
    b.appendXmlEscaped("a&bcdef", 3);
    EXPECT_EQ(text(b), "a&amp;b");
    b.clear();
    unsigned char bytes[18];
    for (int i = 0; i < 18; ++i) bytes[i] = static_cast<unsigned char>(i * 15);
    b.appendHexDump(bytes, 18);
    // Bytes are grouped in pairs with a blank after each pair, and a new line starts after 16
    // bytes. The last two values are 16 * 15 = 240 (F0) and 17 * 15 = 255 (FF).
    EXPECT_EQ(text(b), "000F 1E2D 3C4B 5A69 7887 96A5 B4C3 D2E1 \nF0FF ");
    b.setString("word");
    b.prepend("a ");
    EXPECT_EQ(text(b), "a word");
    // Prepending moves the old contents up and may change the block, so the source text has to
    // survive both.
    b.prepend(b.getString() + 2); // text from its own block
    EXPECT_EQ(text(b), "worda word");
}

TEST(StringBuffer, SystemMessageIsTrimmedText)
{
    StringBuffer b;
    b.appendSystemMessage(2);
    EXPECT_EQ(text(b), "No such file or directory");
}

TEST(StringBuffer, TrimAndCompare)
{
    StringBuffer b(" \t\r\n \n");
    b.trim();
    EXPECT_EQ(b.getSize(), 0);
    // Null compares equal to an empty buffer but not to one with text in it.
    EXPECT_TRUE(b.equals(nullptr));
    EXPECT_TRUE(b.equals(""));
    b.setString("  in side \n");
    b.trim();
    EXPECT_EQ(text(b), "in side");
    EXPECT_FALSE(b.equals(nullptr));
    EXPECT_TRUE(b.equals("in side"));
    EXPECT_FALSE(b.equals("in sid"));
    // Positions outside the text, including the one just past the last character, read as 0.
    EXPECT_EQ(b.charAt(-1), 0);
    EXPECT_EQ(b.charAt(b.getSize()), 0);
    EXPECT_EQ(b.charAt(0), 'i');
    EXPECT_EQ(b.lastChar(), 'e');
    EXPECT_TRUE(b.contains("n s"));
    EXPECT_FALSE(b.contains(nullptr));
    EXPECT_TRUE(b.containsNoCase("N SI"));
    EXPECT_FALSE(b.containsNoCase("xyz"));
}

TEST(StringBuffer, ReplaceAndRemove)
{
    StringBuffer b("aaa");
    // The replacement contains the search text, so the search must go on behind what was inserted.
    // Otherwise it would never end.
    EXPECT_EQ(b.replaceAll("a", "aa"), 3);
    EXPECT_EQ(text(b), "aaaaaa");
    // An empty search text would match everywhere, so it is refused and nothing changes.
    EXPECT_EQ(b.replaceAll("", "x"), 0);
    EXPECT_EQ(b.replaceAll("q", "x"), 0);
    b.setString("one two one");
    EXPECT_TRUE(b.replaceFirst("one", "1"));
    EXPECT_EQ(text(b), "1 two one");
    EXPECT_FALSE(b.replaceFirst("", "x"));
    // A null replacement leaves the text as it is, though the call still reports that the text was
    // found.
    EXPECT_TRUE(b.replaceFirst("two", nullptr));
    EXPECT_EQ(text(b), "1 two one");
    b.replaceChar('o', '0');
    EXPECT_EQ(text(b), "1 tw0 0ne");
    // The search starts at position 5, so the 0 at position 4 stays and the one at position 6
    // goes.
    b.removeChar('0', 5);
    EXPECT_EQ(text(b), "1 tw0 ne");
    b.removeCharAll(' ');
    EXPECT_EQ(text(b), "1tw0ne");
    EXPECT_EQ(b.removeRange(1, 2), 4);
    EXPECT_EQ(text(b), "10ne");
    // 3 + 2 reaches position 5 in a text of length 4. Such a range is refused, not cut to fit.
    EXPECT_EQ(b.removeRange(3, 2), 3); // past the end: unchanged, the position comes back
    EXPECT_EQ(b.removeRange(9, 1), 9);
    EXPECT_EQ(text(b), "10ne");
    // Shortening by more than the length stops at the empty text.
    b.shorten(10);
    EXPECT_EQ(b.getSize(), 0);
    // Tab, 0x7f and 0xff stay. Where char is signed, 0xff is negative, so a plain "less than 32"
    // test would wrongly drop it.
    b.setString("A\x01\x1f\tB\x7f\xff");
    b.dropControlChars();
    EXPECT_EQ(text(b), "A\tB\x7f\xff");
    b.setString("MiXeD \xC9");
    // Only ASCII letters change. A byte such as 0xC9 may be part of a multibyte character and must
    // stay as it is.
    b.toLower();
    EXPECT_EQ(text(b), "mixed \xC9");
    b.setString("a&b<c>\"");
    b.htmlEscape();
    EXPECT_EQ(text(b), "a&amp;b&lt;c&gt;&quot;");
    // The source overlaps the destination, so the old block may not be cleared or freed before the
    // copy.
    b.setString(b.getString() + 2); // from its own block
    EXPECT_EQ(text(b), "amp;b&lt;c&gt;&quot;");
}

TEST(StringBuffer, KeepFileName)
{
    // Both slash and backslash end a folder part, and a path that ends in one leaves an empty
    // name.
    const char* cases[][2] = {{"c:/data/x.xml", "x.xml"}, {"c:\\a\\b.xml", "b.xml"}, {"plain.xml", "plain.xml"},
                              {"/tmp/dir/", ""}};
    for (auto& c : cases) {
        StringBuffer b(c[0]);
        b.keepFileName();
        EXPECT_EQ(text(b), c[1]) << c[0];
    }
}

TEST(StringBuffer, KeepFileNameOfALongPath)
{
    StringBuffer b((std::string(300, 'd') + "/x.xml").c_str());
    b.keepFileName();
    EXPECT_STREQ(b.getString(), "x.xml");
}

TEST(StringBuffer, BuffersMadeAndFreedOnSeveralThreads)
{
    // Default buffers share spare blocks; threads must not trip over each other,
    // also when a buffer made on one thread is freed on another.
    std::vector<StringBuffer*> handedOver[4];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &handedOver] {
            for (int i = 0; i < 5000; ++i) {
                StringBuffer local;
                local.append("x");
                // Every tenth buffer outlives its thread, 500 per thread. Each thread writes only
                // to its own list, so the lists need no lock.
                if (i % 10 == 0) handedOver[t].push_back(new StringBuffer());
            }
        });
    }
    // All lists must be complete before the freeing thread walks them.
    for (auto& th : threads) th.join();
    std::thread freer([&handedOver] {
        for (auto& list : handedOver)
            for (StringBuffer* b : list) delete b;
    });
    freer.join();
    StringBuffer a, b;
    EXPECT_NE(a.serial(), b.serial());
}

// One split call with its expected pieces. The delimiters are a set of single characters, so
// "\r\n" splits twice and leaves an empty piece between.
struct SplitCase {
    const char* text;
    const char* delimiters;
    bool quotes;
    bool backslash;
    std::vector<std::string> pieces;
};

class StringBufferSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StringBufferSplit, Pieces)
{
    const SplitCase& c = GetParam();
    StringBuffer b(c.text);
    ExtPtrArray list;
    b.split(list, c.delimiters, c.quotes, c.backslash);
    std::vector<std::string> pieces;
    // The pieces are copied out first, because deleteAll frees the buffers that split created.
    for (int i = 0; i < list.getSize(); ++i) pieces.push_back(static_cast<StringBuffer*>(list.elementAt(i))->getString());
    list.deleteAll();
    EXPECT_EQ(pieces, c.pieces);
}

// An empty text gives no piece at all, while a delimiter at the end gives an empty last piece.
// Protected delimiters do not split, and the quotes or backslash that protect them stay in the
// piece.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringBufferSplit,
    ::testing::Values(SplitCase{"a,,b", ",", false, false, {"a", "", "b"}},
                      SplitCase{"", ",", false, false, {}},
                      SplitCase{"x,\"y,z\",w", ",", true, false, {"x", "\"y,z\"", "w"}},
                      SplitCase{"x,\"y,z\",w", ",", false, false, {"x", "\"y", "z\"", "w"}},
                      SplitCase{"a\\,b,c", ",", false, true, {"a\\,b", "c"}},
                      SplitCase{"l1\r\nl2", "\r\n", false, false, {"l1", "", "l2"}},
                      SplitCase{"a,", ",", false, false, {"a", ""}}));

struct WildcardCase {
    const char* text;
    const char* pattern;
    bool caseSensitive;
    bool matches;
};

class Wildcard : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcard, Match)
{
    const WildcardCase& c = GetParam();
    // Streaming a null char pointer is not allowed, so null is replaced by a word in the failure
    // message.
    EXPECT_EQ(wildcardMatch(c.text, c.pattern, c.caseSensitive), c.matches)
        << (c.text ? c.text : "(null)") << " ~ " << (c.pattern ? c.pattern : "(null)");
}

// A star also matches nothing, a pattern without stars must cover the whole text, and null counts
// as empty on either side.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wildcard,
    ::testing::Values(WildcardCase{"report.xml", "*.XML", false, true},
                      WildcardCase{"report.xml", "*.XML", true, false},
                      WildcardCase{"", "**", true, true},
                      WildcardCase{nullptr, nullptr, true, true},
                      WildcardCase{"", "", true, true},
                      WildcardCase{"", "a*", true, false},
                      WildcardCase{"abc", "", true, false},
                      WildcardCase{"abc", nullptr, true, false},
                      WildcardCase{"abc", "abc", true, true},
                      WildcardCase{"abc", "ab", true, false},
                      WildcardCase{"abc", "a*", true, true},
                      WildcardCase{"abc", "*c", true, true},
                      WildcardCase{"abc", "*b*", true, true},
                      WildcardCase{"abcbd", "a*b*d", true, true},
                      WildcardCase{"abcd", "a*x*d", true, false},
                      WildcardCase{"ab", "ab*b", true, false},   // the last piece must fit after the first
                      WildcardCase{"aXbXc", "a*X*c", true, true},
                      WildcardCase{"abc", "*", true, true}));

TEST(StringBuffer, FindNoCase)
{
    const char* t = "Hello World";
    // The result points into the searched text, so it is valid only as long as that text is.
    EXPECT_EQ(findNoCase(t, "WORLD"), t + 6);
    EXPECT_EQ(findNoCase(t, "planet"), nullptr);
    EXPECT_EQ(findNoCase(nullptr, "a"), nullptr);
    EXPECT_EQ(findNoCase("", "a"), nullptr);
    EXPECT_STREQ(intToText(-17), "-17");
}

TEST(StringBuffer, DetachHandsOverTheBlock)
{
    StringBuffer b(16);
    b.append("payload");
    int length = 0;
    // The caller owns the block from here on and must release it with std::free. The buffer starts
    // again with an empty block of its first size, 16, and stays usable.
    char* block = b.detach(&length);
    EXPECT_EQ(length, 7);
    EXPECT_STREQ(block, "payload");
    std::free(block);
    EXPECT_EQ(b.getSize(), 0);
    EXPECT_EQ(b.capacity(), 16);
    b.append("again");
    EXPECT_EQ(text(b), "again");
}

TEST(StringBuffer, PooledBlocksAreReused)
{
    const char* first;
    {
        StringBuffer a;
        first = a.getString();
    }
    StringBuffer b;
    // The destroyed buffer gave its block back and the next default buffer receives the same one.
    // The old pointer is only compared, never read through.
    EXPECT_EQ(b.getString(), first);
    StringBuffer::releaseBlockPool();
}

TEST(StringBuffer, LoadFile)
{
    std::string path = tempPath("load.txt");
    FILE* f = std::fopen(path.c_str(), "wb");
    // The literal is split because a hex escape takes in every hex digit that follows, and d, e
    // and f are hex digits.
    std::fputs("abc\x01\x02" "def", f);
    std::fclose(f);

    StringBuffer b("pre:");
    // loadFile appends, so the text already in the buffer stays in front.
    ASSERT_TRUE(b.loadFile(path.c_str(), false, nullptr));
    EXPECT_EQ(text(b), "pre:abc\x01\x02" "def");
    StringBuffer filtered;
    ASSERT_TRUE(filtered.loadFile(path.c_str(), true, nullptr));
    EXPECT_EQ(text(filtered), "abcdef");

    std::string empty = tempPath("empty.txt");
    std::fclose(std::fopen(empty.c_str(), "wb"));
    StringBuffer keep("same");
    // An empty file counts as success and adds nothing. The failed loads below leave the text
    // alone too, so only the return value tells them apart.
    EXPECT_TRUE(keep.loadFile(empty.c_str(), false, nullptr));
    EXPECT_EQ(text(keep), "same");

    EXPECT_FALSE(keep.loadFile("", false, nullptr));
    EXPECT_FALSE(keep.loadFile(tempPath("missing").c_str(), false, nullptr));
    EXPECT_EQ(text(keep), "same");

    StringBuffer* whole = StringBuffer::createFromFile(("file://" + path).c_str(), nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getSize(), 8);
    EXPECT_EQ(whole->growthStep(), 208);
    delete whole;
    EXPECT_EQ(StringBuffer::createFromFile(tempPath("missing").c_str(), nullptr), nullptr);
    EXPECT_EQ(StringBuffer::createFromFile(std::string(1200, 'a').c_str(), nullptr), nullptr);
    std::remove(path.c_str());
    std::remove(empty.c_str());
}
