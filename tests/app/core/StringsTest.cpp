/*
 * Pins down the small text helpers with tables of input and expected result, run row by row so
 * that a failure prints its own text. leadingNumber() also gets thousands of random cells and has
 * to agree with text::val() on the trimmed UTF-8 text, which serves as the reference. The tests
 * share no state and can run in any order.
 */
#include "core/InputOutput.h"
#include "core/Strings.h"

#include <text/numbers.h>

#include <QRandomGenerator>

#include <cmath>
#include <iterator>

#include <gtest/gtest.h>

namespace {

using stratik::ContainsText;
using stratik::leadingNumber;
using stratik::SplitAny;
using stratik::splitPath;
using stratik::TrimWhitespace;

struct SplitCase {
    QString text;
    QString delimiters;
    QStringList tokens;
};

TEST(SplitAny, KeepsNonEmptyRunsBetweenAnyDelimiter)
{
    QStringList many;
    QString manyText;
    for (int i = 0; i < 25; ++i) { // past the working array's first growth
        many << QString::number(i);
        manyText += QString::number(i) + (i % 2 ? "," : " ");
    }
    // Delimiters side by side or at either end give no empty tokens, no delimiters give the whole
    // text, and case counts: "A-a" is cut at the small a only.
    const SplitCase cases[] = {
        {"  a,,b ", " ,", {"a", "b"}},
        {"", " ,", {}},
        {" ,, ", " ,", {}},
        {"abc", " ,", {"abc"}},
        {"abc", "", {"abc"}},
        {"0,0 10,10;5", ",; ", {"0", "0", "10", "10", "5"}},
        {"A-a", "a", {"A-"}},
        {manyText, " ,", many},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitAny(c.text, c.delimiters), c.tokens) << "text \"" << c.text.toStdString() << '"';
}

TEST(ContainsText, ExactCaseAndEmptyTexts)
{
    struct Case {
        QString text;
        QString part;
        bool contained;
    };
    // The empty part counts as contained in "Queried" but not in the empty text.
    const Case cases[] = {
        {"Thin Line", "Thin", true}, {"thin line", "Thin", false}, {"Arrow", "Arrow", true},
        {"Queried", "", true},       {"", "", false},              {"", "Tick", false},
        {"Bottom", "Bottoms", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsText(c.text, c.part), c.contained)
            << '"' << c.text.toStdString() << "\" / \"" << c.part.toStdString() << '"';
}

TEST(TrimWhitespace, TrimsSpacesAndTabsAndTurnsLineFeedsIntoSpaces)
{
    // At the front only spaces and tabs are trimmed, so a line feed there survives as a space. At
    // the end a line feed goes too, but a carriage return stays and stops the trimming.
    const std::pair<QString, QString> cases[] = {
        {"\tabc\n  ", "abc"},
        {"\nabc", " abc"},
        {"abc\r\n", "abc\r"},
        {"a\nb\tc", "a b\tc"},
        {" \t \t", ""},
        {"", ""},
        {"  Poorly graded SAND  ", "Poorly graded SAND"},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(TrimWhitespace(text), trimmed) << '"' << text.toStdString() << '"';
}

TEST(TrimWhitespace, HandlesTextsLongerThanSixteenBits)
{
    // 40000 lies beyond 32767, the largest signed 16-bit number, so a length kept in one would go
    // wrong.
    const QString body(40000, 'x');
    EXPECT_EQ(TrimWhitespace("\t" + body + "\n"), body);
}

TEST(leadingNumber, ReadsThroughWhiteSpaceAroundTheNumber)
{
    // A carriage return before the number (a cell typed on another system) is white
    // space too, not the end of the number.
    const std::pair<QString, double> cases[] = {
        {"12.5 ft", 12.5}, {"  -3E2,", -300}, {"\r\n7\r", 7}, {"\r12", 12}, {"", 0}, {"ft 12", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(text), expected) << "text \"" << text.toStdString() << '"';
}

// Generated cells (plain and accented characters, non-Latin digits, white space of
// every kind around them, short and far longer than a depth) read as their trimmed
// UTF-8 bytes read.
TEST(leadingNumber, ReadsAnyTextAsItsTrimmedBytesRead)
{
    static const char16_t kPieces[] = {u'0', u'7', u'9', u'.', u'-', u'+', u'e', u'E', u' ', u'\t', u'\r', u'\n',
                                       u'f', u't', u'\u00e9', u'\u0663', u'\u00a0', u'\u2003', u',', u'x'};
    // The fixed seed gives the same cells on each run, so a failure can be repeated.
    QRandomGenerator random(76);
    for (int k = 0; k < 3000; ++k) {
        QString text;
        // Every tenth text has 60 to 79 characters, the others 0 to 11.
        const int length = k % 10 == 0 ? 60 + int(random.bounded(20)) : int(random.bounded(12));
        for (int i = 0; i < length; ++i)
            text += QChar(kPieces[random.bounded(int(std::size(kPieces)))]);
        const double expected = text::val(text.trimmed().toStdString());
        const double read = leadingNumber(text);
        // NaN is unequal to itself, so two of them need their own check.
        EXPECT_TRUE(read == expected || (std::isnan(read) && std::isnan(expected))) << "text \"" << text.toStdString() << '"';
    }
}

TEST(splitPath, SplitsAfterTheLastSlashOrBackslash)
{
    struct Case {
        QString path;
        QString folder;
        QString name;
    };
    // The separator stays with the folder, so folder plus name gives the path back; with mixed
    // separators the last of either kind counts.
    const Case cases[] = {
        {"/home/eng/logs/site.stk", "/home/eng/logs/", "site.stk"},
        {"C:\\Logs\\site.stk", "C:\\Logs\\", "site.stk"},
        {"site.stk", "", "site.stk"},
        {"/home/eng/logs/", "/home/eng/logs/", ""},
        {"C:\\Logs\\", "C:\\Logs\\", ""},
        {"D:\\jobs/2024\\B-1.stk", "D:\\jobs/2024\\", "B-1.stk"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto parts = splitPath(c.path);
        EXPECT_EQ(parts[0], c.folder) << c.path.toStdString();
        EXPECT_EQ(parts[1], c.name) << c.path.toStdString();
    }
}

} // namespace
