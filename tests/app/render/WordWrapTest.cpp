// Word wrap into a column, in Courier New, whose characters all have one width, so
// the expected lines follow by hand from the wrap rules.
#include "RenderTest.h"
#include "render/WordWrap.h"

#include <QRegularExpression>

using namespace stratik;

namespace {

class WordWrapTest : public TextPageTest {
protected:
    // The width of n characters.
    double chars(int n) const { return page.TextWidth(QString(n, u'x')); }
    // The texts printed, in order ("" for an empty Print).
    QStringList printed() const
    {
        QStringList out;
        for (const QString& line : page.lines())
            if (line.startsWith(QLatin1String("Print")))
                out << line.section(u'"', 1, 1);
        return out;
    }
    // The y of each Print, inches.
    QList<double> printYs() const
    {
        QList<double> out;
        for (const QString& line : page.lines())
            if (line.startsWith(QLatin1String("Print"))) {
                const QString units = line.section(QLatin1String(" | "), 0, 0);
                out << units.section(u' ', -1).toDouble();
            }
        return out;
    }
    int fontSets() const { return int(page.lines().filter(QRegularExpression("^FontSize ")).size()); }
};

TEST_F(WordWrapTest, FindWordBreakCountsTheLinesOfAParagraph)
{
    const QString text = "aaa bbb ccc ddd";
    const struct {
        std::optional<int> widthChars;
        int lines;
    } cases[] = {
        {std::nullopt, 1},   // no width: one line
        {15, 1},             // the text fits
        {8, 2},              // "aaa bbb " | "ccc ddd"
        {7, 3},              // "aaa " | "bbb " | "ccc ddd": "aaa bbb " is 8 wide, the last word takes no space
        {3, 4},              // no word fits with its space: each starts a line of its own
    };
    for (const auto& c : cases) {
        const std::optional<double> width = c.widthChars ? std::optional<double>(chars(*c.widthChars)) : std::nullopt;
        EXPECT_EQ(findWordBreak(page, text, width), c.lines) << c.widthChars.value_or(-1);
    }
}

TEST_F(WordWrapTest, AFittingTextIsOneLineAtTheCurrentPosition)
{
    page.setCurrentX(1);
    page.setCurrentY(2);
    printWrapped(page, "aaa bbb", {.width = chars(8)});
    EXPECT_EQ(printed(), QStringList{"aaa bbb"});
    EXPECT_EQ(printYs(), QList<double>{2});
    EXPECT_EQ(page.lines().filter("Print \"aaa bbb\" 1 2 |").size(), 1) << page.lines().join("\n").toStdString();
}

TEST_F(WordWrapTest, AWrappedBlockIsRaisedHalfALineAndEndsWithAnEmptyLine)
{
    page.setCurrentX(1);
    page.setCurrentY(2);
    const double line = page.TextHeight("A");
    printWrapped(page, "aaa bbb ccc ddd", {.width = chars(8)});
    EXPECT_EQ(printed(), (QStringList{"aaa bbb ", "ccc ddd", ""}));
    const QList<double> ys = printYs();
    ASSERT_EQ(ys.size(), 3);
    // Two lines: a shift of -1 raises the block by (2 - 1.5) line heights.
    EXPECT_NEAR(ys[0], 2 - 0.5 * line, 1e-3);
    EXPECT_NEAR(ys[1], ys[0] + line, 1e-3);
    // raiseWrapped false switches the raise off; maxLines 0 drops the closing empty line.
    page.clearLines();
    page.setCurrentX(1);
    page.setCurrentY(2);
    printWrapped(page, "aaa bbb ccc ddd", {.width = chars(8), .raiseWrapped = false, .maxLines = 0});
    EXPECT_EQ(printed(), (QStringList{"aaa bbb ", "ccc ddd"}));
    EXPECT_NEAR(printYs()[0], 2, 1e-3);
}

TEST_F(WordWrapTest, CentredLinesAreCentredOnTheStartingX)
{
    page.setCurrentX(3);
    page.setCurrentY(1);
    printWrapped(page, "aaa bbb ccc dd", {.width = chars(8), .centre = true, .maxLines = 0});
    const QStringList prints = page.lines().filter(QRegularExpression("^Print \""));
    ASSERT_EQ(prints.size(), 2);
    // "aaa bbb" trimmed is 7 characters wide, "ccc dd" 6.
    auto x = [](const QString& line) { return line.section(QLatin1String(" | "), 0, 0).section(u' ', -2, -2).toDouble(); };
    EXPECT_NEAR(x(prints[0]), 3 - chars(7) / 2, 2e-3);
    EXPECT_NEAR(x(prints[1]), 3 - chars(6) / 2, 2e-3);
}

TEST_F(WordWrapTest, AnEmptyTextPrintsNothingAndKeepsThePosition)
{
    page.setCurrentX(1.25);
    page.setCurrentY(2.5);
    page.clearLines();
    printWrapped(page, "", {.width = chars(8), .height = 0.01});
    EXPECT_TRUE(page.lines().isEmpty()) << page.lines().join("\n").toStdString();
    EXPECT_EQ(page.CurrentX(), 1.25);
    EXPECT_EQ(page.CurrentY(), 2.5);
}

TEST_F(WordWrapTest, ParagraphsStartAtTheSameXOneBelowTheOther)
{
    // CR LF, a lone CR and a lone LF (as pasted from other programs) all start a paragraph.
    for (const char* text : {"one\r\ntwo\r\nsix", "one\rtwo\rsix", "one\ntwo\nsix", "one\ntwo\r\nsix"}) {
        page.clearLines();
        page.setCurrentX(2);
        page.setCurrentY(1);
        printWrapped(page, QLatin1String(text), {.width = chars(8)});
        EXPECT_EQ(printed(), (QStringList{"one", "two", "six"})) << text;
        EXPECT_EQ(page.lines().filter(QRegularExpression("^Print \"[a-z]+\" 2 ")).size(), 3) << text;
    }
}

TEST_F(WordWrapTest, ANegativeOrZeroHeightNeverShrinks)
{
    const double start = page.FontSize();
    for (double height : {-1.0, 0.0}) {
        page.clearLines();
        printWrapped(page, "a\r\nb\r\nc", {.width = chars(8), .height = height});
        // Only the restores of each paragraph and of the whole, all at the starting size.
        for (const QString& set : page.lines().filter(QRegularExpression("^FontSize ")))
            EXPECT_EQ(set.section(u' ', 1, 1).toDouble(), start) << height;
    }
}

TEST_F(WordWrapTest, ATooHighTextShrinksAtMost76Steps)
{
    const double start = page.FontSize();
    printWrapped(page, "a\r\nb\r\nc", {.width = chars(8), .height = 0.01});
    // 76 steps of 0.05 point, then each of the three paragraphs and the whole put their
    // size at entry back.
    const QStringList sets = page.lines().filter(QRegularExpression("^FontSize "));
    ASSERT_EQ(sets.size(), 76 + 3 + 1);
    EXPECT_NEAR(sets[75].section(u' ', 1, 1).toDouble(), start - 3.8, 1e-9);
    EXPECT_EQ(page.FontSize(), start);
}

TEST_F(WordWrapTest, AHyphenatedWordBreaksAfterEachHyphenOnlyWhenAskedAndHighEnough)
{
    const double a = page.TextHeight("A");
    printWrapped(page, "silty-clayey-sand",
                 {.width = chars(8), .maxLines = 0, .height = 2.5 * a, .splitAtHyphens = true});
    EXPECT_EQ(printed(), (QStringList{"silty-", "clayey-", "sand "}));
    // Otherwise only a word wider than its line is broken, at its edge: after its last
    // hyphen that fits, else after the last character that fits.
    page.clearLines();
    printWrapped(page, "silty-clayey-sand",
                 {.width = chars(13), .maxLines = 0, .height = 1.8 * a, .splitAtHyphens = true});
    EXPECT_EQ(printed(), (QStringList{"silty-clayey-", "sand "}));
    page.clearLines();
    printWrapped(page, "silty-sand", {.width = chars(10), .maxLines = 0, .height = 2.5 * a});
    EXPECT_EQ(printed(), QStringList{"silty-sand"});
}

TEST_F(WordWrapTest, AWordWiderThanItsColumnIsBrokenAtTheEdge)
{
    // Never printed past the column: a long word goes on on the next line.
    printWrapped(page, "see ABCDEFGHIJKLMNOPQRSTUVWXYZ now",
                 {.width = chars(10), .raiseWrapped = false, .maxLines = 0});
    EXPECT_EQ(printed(), (QStringList{"see ", "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ now"}));
    for (const QString& line : printed())
        EXPECT_LE(page.TextWidth(line.trimmed()), chars(10) + 1e-9) << line.toStdString();
}

TEST_F(WordWrapTest, MaxLinesLowersTheFontHalfAPointUntilTheParagraphFits)
{
    // 16 characters do not fit a width of 15 at the starting size: half-point steps
    // make them fit on one line, which is printed at that size.
    const double start = page.FontSize();
    printWrapped(page, "aaaa bbbb cccc d", {.width = chars(15), .maxLines = 1});
    const QStringList sets = page.lines().filter(QRegularExpression("^FontSize "));
    ASSERT_GE(sets.size(), 3);   // the steps, printWrappedParagraph's restore, printWrapped's restore
    EXPECT_NEAR(sets[0].section(u' ', 1, 1).toDouble(), start - 0.5, 1e-9);
    EXPECT_EQ(printed(), QStringList{"aaaa bbbb cccc d"});
    EXPECT_EQ(page.FontSize(), start);
}

} // namespace

// The wrap measured every candidate line whole: the same lines in a proportional font,
// with kerning after spaces ("A", "T", "Y"), several spaces in a row, tabs and line
// breaks inside words, across many widths.
TEST(WordWrapLines, AreThoseOfMeasuringEveryCandidateLineWhole)
{
    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
    page.setFontName(QStringLiteral("Arial"));
    // Each word either joins the line whole-measured or ends it and starts the next; a
    // word wider than a line is broken at its edge (after its last hyphen that fits).
    const auto reference = [&](const QString& text, double width) {
        QStringList lines;
        QString line, rest = text;
        bool first = true;
        while (!rest.isEmpty()) {
            const qsizetype space = rest.indexOf(u' ');
            QString word = space < 0 ? rest : rest.left(space);
            rest = space < 0 ? QString() : rest.mid(space + 1);
            const QString candidate = line + word + (rest.isEmpty() ? QString() : QStringLiteral(" "));
            if (page.TextWidth(candidate) <= width) {
                line = candidate;
                first = false;
                continue;
            }
            if (!first)
                lines << line;
            first = false;
            while (word.size() > 1 && page.TextWidth(word) > width) {
                qsizetype n = word.size() - 1;
                while (n > 1 && page.TextWidth(word.left(n)) > width)
                    --n;
                if (const qsizetype hyphen = word.left(n).lastIndexOf(u'-'); hyphen > 0)
                    n = hyphen + 1;
                lines << word.left(n);
                word = word.mid(n);
            }
            line = word + u' ';
        }
        return lines << line;
    };
    const QStringList words = {"AVA", "Tyre", "LT", "Yo", "To,", "W.", "fi", "office", "AWAY", "7.5",  "\"A\"",
                               "--", "(ft)", "\u00c9t\u00e9", "T\u00e4", "a\tb", "x\r\ny", "", "gravelly",
                               "SAND", "V", "y", "silty"};
    quint32 seed = 1;
    const auto next = [&seed](quint32 n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
    int compared = 0;
    for (double size : {6.0, 10.5}) {
        page.setFontSize(size);
        for (int t = 0; t < 12; ++t) {
            QStringList picked;
            for (int k = 0, n = 5 + int(next(25)); k < n; ++k) picked << words[qsizetype(next(quint32(words.size())))];
            const QString text = picked.join(u' ');
            for (double width = 0.2; width < 4; width += 0.263) {
                const QStringList expected = reference(text, width);
                page.clearLines();
                printWrappedParagraph(page, text, WrapOptions{.width = width, .raiseWrapped = false, .maxLines = 0});
                QStringList printed;
                for (const QString& line : page.lines())
                    if (line.startsWith(QLatin1String("Print \"")))
                        printed << line.mid(7, line.lastIndexOf(u'"') - 7);
                QStringList shown;
                for (const QString& line : expected)
                    if (!line.trimmed().isEmpty())
                        shown << line;
                if (page.TextWidth(text) <= width)
                    shown = QStringList{text};
                ASSERT_EQ(printed, shown) << text.toStdString() << " in " << width;
                ASSERT_EQ(findWordBreak(page, text, width), page.TextWidth(text) <= width ? 1 : expected.size());
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 300);
}

// A long paragraph in a wide column: each word is measured about once, not the whole
// line again for every word that joins it.
TEST(WordWrapLines, MeasureAboutEachWordOnce)
{
    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
    page.setFontName(QStringLiteral("Arial"));
    page.setFontSize(8);
    QStringList words;
    for (int i = 0; i < 3000; ++i)
        words << QStringLiteral("silty") << QStringLiteral("SAND,") << QStringLiteral("fine") << QStringLiteral("to")
              << QStringLiteral("medium-grained");
    const QString text = words.join(u' ');
    const qint64 before = page.measuredCharacters();
    EXPECT_GT(findWordBreak(page, text, 7.0), 500);
    EXPECT_LT(page.measuredCharacters() - before, 4 * text.size());
}
