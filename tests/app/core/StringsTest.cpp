#include "core/InputOutput.h"
#include "core/Strings.h"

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

TEST(splitPath, SplitsAfterTheLastSlashOrBackslash)
{
    struct Case {
        QString path;
        QString folder;
        QString name;
    };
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
