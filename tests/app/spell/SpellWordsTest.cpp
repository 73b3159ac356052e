// The word store and the word checks without a window: sound codes, word dividers,
// the index read from a dictionary file, and the suggestions for a word.
#include "spell/SpellWords.h"
#include "spell/clsWordTree.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <tuple>

using namespace stratik;

namespace {

QString fixture(const char* name) { return QStringLiteral(STRATIK_FIXTURES "/app/spell/") + name; }

std::vector<QString> bucket(const clsWordTree& tree, const QString& code)
{
    const std::optional<clsWordTree::Bucket> b = tree.GetCodeNode(code);
    return b ? b->toVector() : std::vector<QString>{};
}

clsWordTree treeOf(std::initializer_list<const char*> words)
{
    clsWordTree tree;
    for (const char* w : words)
        tree.Add(SoundEx(QString::fromUtf8(w)), QString::fromUtf8(w));
    return tree;
}

} // namespace

TEST(SoundExTest, CodesAsTheFilingRuleGivesThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "0000"},     {"a", "A000"},    {"lee", "L000"},    {"rubber", "R160"}, {"ashcan", "A225"},
        {"pfennig", "P520"}, {"jazz", "J200"}, {"clay", "C400"},  {"3rd", "3630"},    {"'tis", "'320"},
        // A letter without digit (H, W, Y too) lets an equal digit count again.
        {"ashcraft", "A226"}, {"lloyd", "L300"}, {"tymczak", "T522"},
        // Lower- and upper-case letters alike; digits and signs reset.
        {"SMOOTH", "S530"}, {"sm-m", "S550"}, {"b2b", "B100"}};
    for (const auto& [word, code] : cases)
        EXPECT_EQ(SoundEx(QString::fromUtf8(word)), QString::fromLatin1(code)) << word;
    EXPECT_EQ(soundexDigit(u'B'), "1");
    EXPECT_EQ(soundexDigit(u'b'), "");  // only upper-case letters have digits
    EXPECT_EQ(soundexDigit(u'H'), "");
}

TEST(WordDividerTest, NextDividerAndCapitals)
{
    const QString text = QStringLiteral("Teh quick, brwn fox.");
    EXPECT_EQ(getNextWordDivider(text, 1), 3);    // "Teh"
    EXPECT_EQ(getNextWordDivider(text, 5), 9);    // "quick" before ","
    EXPECT_EQ(getNextWordDivider(text, 10), 9);   // the divider itself: empty word
    EXPECT_EQ(getNextWordDivider(QStringLiteral("fox"), 1), 4);
    EXPECT_EQ(getNextWordDivider(QString(), 1), 1);
    for (QChar c : QStringLiteral(" ,\"(){}:;.\r\n"))
        EXPECT_TRUE(isWordDivider(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("-'/\t0a"))
        EXPECT_FALSE(isWordDivider(c)) << int(c.unicode());
    EXPECT_TRUE(iscapitalized("Teh"));
    EXPECT_FALSE(iscapitalized("teh"));
    EXPECT_FALSE(iscapitalized(QStringLiteral("\u00c9lan")));  // A to Z only
    EXPECT_FALSE(iscapitalized(""));
}

TEST(WordTreeTest, FixtureDictionaryFilesEachLineUnderItsCode)
{
    clsWordTree tree;
    ASSERT_TRUE(LoadWords(fixture("index.txt"), tree));
    EXPECT_EQ(bucket(tree, "S530"), (std::vector<QString>{"smith", "smooth", "smith", "smut"}));
    EXPECT_EQ(bucket(tree, "s530"), bucket(tree, "S530"));  // keys ignore case
    EXPECT_EQ(bucket(tree, "0000"), (std::vector<QString>{""}));
    EXPECT_EQ(bucket(tree, "T220"), (std::vector<QString>{"Texas"}));
    EXPECT_FALSE(tree.GetCodeNode(u"Z999"));
    EXPECT_EQ(tree.codeCount(), 3);

    // Capitals are offered as filed, but only a lower-case line can match.
    const WordCheck texas = checkWord(tree, "Texas");
    EXPECT_EQ(texas.outcome, WordCheck::Suggestions);
    EXPECT_EQ(texas.suggestions, QStringList{"Texas"});
    EXPECT_EQ(checkWord(tree, "smith").outcome, WordCheck::Correct);
}

TEST(WordTreeTest, LinesAreReadAsUtf8OrWindows1252AndLfAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dictionary.txt");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("caf\xc3\xa9\r\nna\xefve\nlast");  // UTF-8, then a Windows-1252 byte, LF, no line end
    out.close();
    clsWordTree tree;
    ASSERT_TRUE(LoadWords(path, tree));
    EXPECT_EQ(bucket(tree, "C100"), (std::vector<QString>{QStringLiteral("caf\u00e9")}));
    EXPECT_EQ(bucket(tree, "N100"), (std::vector<QString>{QStringLiteral("na\u00efve")}));
    EXPECT_EQ(bucket(tree, "L230"), (std::vector<QString>{"last"}));
}

// Codes of an ASCII letter and SoundEx digits are kept apart from other codes
// (a letter outside ASCII, digits SoundEx never gives, another length); each kind
// is found again, letter case ignored, whether filed one by one or from a file.
TEST(WordTreeTest, EveryKindOfCodeIsFoundAgainFiledOneByOneOrFromAFile)
{
    struct Case {
        QString code, sameCode, word;
    };
    const std::vector<Case> cases = {
        {"B600", "b600", "bear"},        {"Z000", "z000", "zoo"},      {"0000", "0000", ""},
        {QStringLiteral("É245"), QStringLiteral("é245"), QStringLiteral("éclair")},
        {"B789", "b789", "odd"},         {"AB", "ab", "short"},        {"{000", "{000", "brace"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("dictionary.txt");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    clsWordTree added;
    for (const Case& c : cases) {
        added.Add(c.code, c.word);
        out.write(c.word.toUtf8() + "\r\n");
    }
    out.close();
    clsWordTree loaded;
    ASSERT_TRUE(LoadWords(path, loaded));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(bucket(added, c.sameCode), std::vector<QString>{c.word});
        EXPECT_TRUE(added.contains(c.sameCode, c.word));
        EXPECT_FALSE(added.contains(c.code, c.word + "x"));
        // A loaded line is filed under its own sound code.
        const QString code = SoundEx(c.word);
        EXPECT_TRUE(loaded.contains(code.toLower(), c.word));
        EXPECT_EQ(bucket(loaded, code), bucket(loaded, code.toLower()));
    }
    EXPECT_EQ(added.codeCount(), qsizetype(cases.size()));
}

TEST(WordTreeTest, MissingFileIsAnErrorAndLeavesTheTreeEmpty)
{
    clsWordTree tree = treeOf({"old"});
    QString error;
    EXPECT_FALSE(LoadWords(QStringLiteral("/nonexistent/dictionary.txt"), tree, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(tree.codeCount(), 0);
}

TEST(WordTreeTest, AppendWritesTheWordAndCrLfAgainAndAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dictionary.txt");
    ASSERT_TRUE(appendWord(path, "bentonite"));  // created when missing
    ASSERT_TRUE(appendWord(path, "bentonite"));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("bentonite\r\nbentonite\r\n"));
    QString error;
    EXPECT_FALSE(appendWord(dir.filePath("missing/dictionary.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WordTreeTest, AppendWritesAWholeLineOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dictionary.txt");
    auto contents = [&] {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    auto write = [&](const QByteArray& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    // A last word without its line break is not glued to the new one.
    write("sand\r\nclay");
    ASSERT_TRUE(appendWord(path, "qwxzyv"));
    EXPECT_EQ(contents(), QByteArray("sand\r\nclay\r\nqwxzyv\r\n"));
    // A full disk leaves the file as it was and says why.
    write("sand\r\nclay\r\n");
    qputenv("STRATIK_FAIL_FILE_STEP", "write:ENOSPC");
    QString error;
    EXPECT_FALSE(appendWord(path, "qwxzyv", &error));
    qunsetenv("STRATIK_FAIL_FILE_STEP");
    EXPECT_EQ(contents(), QByteArray("sand\r\nclay\r\n"));
    EXPECT_TRUE(error.contains("No space left on device")) << error.toStdString();
}

TEST(CheckWordTest, OutcomesAndSuggestions)
{
    const clsWordTree tree = treeOf({"smith", "smooth", "smut", "seat", "sad", "the", "quick", "Texas"});
    struct Case {
        const char* word;
        WordCheck::Outcome outcome;
        QStringList suggestions;
        int selected;
    };
    const Case cases[] = {
        {"12", WordCheck::NotChecked, {}, -1},
        {"-3", WordCheck::NotChecked, {}, -1},
        {"1e5", WordCheck::NotChecked, {}, -1},
        {"", WordCheck::NotChecked, {}, -1},
        // A word holding a digit is a number, date or model, not a word.
        {"NAVD88", WordCheck::NotChecked, {}, -1},
        {"CME-55", WordCheck::NotChecked, {}, -1},
        {"6/12/2025", WordCheck::NotChecked, {}, -1},
        {"B-7", WordCheck::NotChecked, {}, -1},
        {"quick", WordCheck::Correct, {}, -1},
        {"QUICK", WordCheck::Correct, {}, -1},
        {"zebra", WordCheck::NoSuggestions, {}, -1},
        // The fewest edits first, then of the word's sound and length, then the longest
        // common start, then the bucket's order.
        {"Smoth", WordCheck::Suggestions, {"Smith", "Smooth", "Smut"}, 0},
        {"smoth", WordCheck::Suggestions, {"smith", "smooth", "smut"}, 0},
        {"smoothh", WordCheck::Suggestions, {"smooth", "smith", "smut"}, 0},
        {"sut", WordCheck::Suggestions, {"smut", "sad", "seat"}, 0},  // "smut": one edit, another code
        {"Teh", WordCheck::Suggestions, {"The"}, 0},
        {"texas", WordCheck::Suggestions, {"Texas"}, 0},  // only a lower-case line matches
        // Signs alone are no word.
        {"=", WordCheck::NotChecked, {}, -1},
        {"--", WordCheck::NotChecked, {}, -1},
    };
    for (const Case& c : cases) {
        const WordCheck check = checkWord(tree, c.word);
        EXPECT_EQ(check.outcome, c.outcome) << c.word;
        EXPECT_EQ(check.suggestions, c.suggestions) << c.word;
        EXPECT_EQ(check.selected, c.selected) << c.word;
        EXPECT_EQ(check.misspelled(), c.outcome >= WordCheck::NoSuggestions) << c.word;
    }
}

TEST(CheckWordTest, FindsEachMisspelledWordInTurn)
{
    const clsWordTree tree = treeOf({"the", "quick", "brown", "fox"});
    const QString text = QStringLiteral("Teh quick, brwn fox.");
    std::vector<std::pair<int, int>> spans;
    for (auto span = findNextMisspelledWord(tree, text, 0); span;
         span = findNextMisspelledWord(tree, text, span->start + span->length))
        spans.emplace_back(span->start, span->length);
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 3}, {11, 4}}));
    EXPECT_FALSE(findNextMisspelledWord(tree, QStringLiteral("12 -3 1e5 3.5"), 0));
    EXPECT_FALSE(findNextMisspelledWord(tree, text, 16));           // from the caret on
    EXPECT_FALSE(findNextMisspelledWord(tree, QString(), 0));
    auto last = findNextMisspelledWord(tree, QStringLiteral("fox brwn"), 0);  // ends without divider
    ASSERT_TRUE(last);
    EXPECT_EQ(last->start, 4);
    EXPECT_EQ(last->length, 4);
}

// Of a hyphenated word only an unknown part is the word, so that a change
// replaces that part and nothing beside it.
TEST(CheckWordTest, AHyphenatedWordStopsAtItsUnknownPartOnly)
{
    const clsWordTree tree = treeOf({"bentonite", "cement", "grout", "sp-sm", "well-graded"});
    struct Case {
        const char* text;
        int start, length;  // -1: no stop
    };
    const Case cases[] = {
        {"Bentonite-cement grout", -1, -1},
        {"SP-SM", -1, -1},           // known whole
        {"well-graded", -1, -1},
        {"Bentonite-cemnt grout", 10, 5},
        {"Bentonit-cement grout", 0, 8},
        {"grout Bentonite-", -1, -1},  // an empty part is no word
        {"x-cement", 0, 1},
    };
    for (const Case& c : cases) {
        const auto span = findNextMisspelledWord(tree, QString::fromLatin1(c.text), 0);
        EXPECT_EQ(span ? span->start : -1, c.start) << c.text;
        EXPECT_EQ(span ? span->length : -1, c.length) << c.text;
    }
}

TEST(CheckWordTest, AWordIsFoundAgainAsAWholeWordNearestToWhereItWas)
{
    struct Case {
        const char* text;
        int oldStart;
        int start;  // -1: not there
    };
    const Case cases[] = {
        {"K. Carlsonn logged", 3, 3},
        {"Dr K. Carlsonn logged", 3, 6},
        {"Carlsonn and Carlsonn", 12, 13},
        {"Carlsonn and Carlsonn", 2, 0},
        {"K. Carlsonnx logged", 3, -1},
        {"K. xCarlsonn", 3, -1},
        {"", 0, -1},
    };
    for (const Case& c : cases) {
        const auto at = findWordAgain(QString::fromLatin1(c.text), "Carlsonn", {c.oldStart, 8});
        EXPECT_EQ(at ? at->start : -1, c.start) << c.text;
    }
}

namespace {

// Words made of B and letters without a digit all share the code B000: a bucket as
// large as a whole dictionary.
QStringList sameCodeWords(int count)
{
    const char16_t letters[] = u"aeiouyhw";
    QStringList words;
    for (int n = 0; n < count; ++n) {
        QString w = QStringLiteral("b");
        for (int rest = n; rest > 0; rest /= 8)
            w += QChar(letters[rest % 8]);
        words << w;
    }
    return words;
}

} // namespace

TEST(WordTreeTest, ALargeBucketIsSearchedByLookupAndOffersItsFirstThousandWords)
{
    const QStringList words = sameCodeWords(3000);
    QTemporaryDir dir;
    const QString path = dir.filePath("dictionary.txt");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write((words.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    out.close();
    clsWordTree tree;
    ASSERT_TRUE(LoadWords(path, tree));
    ASSERT_EQ(tree.codeCount(), 1);
    EXPECT_EQ(tree.wordCount(), 3000);
    EXPECT_EQ(bucket(tree, "B000").back(), words.back());

    for (const QString& w : {words[0], words[1499], words[2999]})
        EXPECT_EQ(checkWord(tree, w).outcome, WordCheck::Correct) << w.toStdString();
    const WordCheck wrong = checkWord(tree, QStringLiteral("Bhhhhhhhh"));
    ASSERT_EQ(wrong.outcome, WordCheck::Suggestions);
    ASSERT_EQ(wrong.suggestions.size(), kMaxSuggestions);
    // Of the bucket's first thousand words, the nearest first: "bhhhe" and "bhhh" are
    // both five edits away, and "bhhhe" is nearer the word's length.
    EXPECT_EQ(wrong.suggestions.front(), "Bhhhe");
    EXPECT_EQ(wrong.suggestions[1], "Bhhh");
    EXPECT_EQ(wrong.selected, 0);
    EXPECT_FALSE(wrong.suggestions.contains(words[kMaxSuggestions].left(1).toUpper() + words[kMaxSuggestions].mid(1)));
    for (qsizetype i = 1; i < wrong.suggestions.size(); ++i)
        ASSERT_LE(editDistance(wrong.suggestions[i - 1].toLower(), u"bhhhhhhhh"),
                  editDistance(wrong.suggestions[i].toLower(), u"bhhhhhhhh"))
            << i;

    // A word filed again from the tree's own store (the store may move meanwhile).
    const QStringView first = *tree.GetCodeNode(u"B000")->begin();
    tree.Add(u"B000", first);
    EXPECT_EQ(bucket(tree, "B000").back(), words[0]);
    EXPECT_EQ(tree.wordCount(), 3001);
}

TEST(WordTreeTest, AFileTooLargeForADictionaryIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dictionary.txt");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(out.resize((qint64(1) << 30) + 1));  // sparse: nothing is written
    out.close();
    clsWordTree tree = treeOf({"old"});
    QString error;
    EXPECT_FALSE(LoadWords(path, tree, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("larger than 1 GiB"))) << error.toStdString();
    EXPECT_EQ(tree.codeCount(), 0);
}

// A word ends at every character that is not a letter or an apostrophe inside it;
// codes of capitals, and groups holding a digit, are passed over.
TEST(CheckWordTest, WordsEndAtSlashesTabsAndDashesAndCodesPassBy)
{
    const clsWordTree tree = treeOf({"sand", "gravel", "and", "or", "w", "dual", "symbol", "silty", "fill", "on",
                                     "rig", "don't", "clay", "x-ray"});
    struct Case {
        const char* text;
        std::vector<const char*> flagged;  // the misspelled words, in order
    };
    const Case cases[] = {
        {"SM/ML dual symbl", {"symbl"}},
        {"Silty SAND/GRAVL", {"GRAVL"}},
        {"Silty SNAD/GRAVEL", {"SNAD"}},
        {"sand and/orr gravel", {"orr"}},
        {"sand\tgravl", {"gravl"}},
        {"sand\u2013gravl", {"gravl"}},  // en dash
        {"sand\u2014gravl", {"gravl"}},  // em dash
        {"w/ sandd", {"sandd"}},
        {"grvl w/", {"grvl"}},
        {"CME-55 trak rig on SM/ML fill", {"trak"}},
        {"SP-SM, GW-GC, CL/ML, SC-SM/CL", {}},
        {"UC = 1,850 psff", {"UC", "psff"}},
        {"don't clya", {"clya"}},
        {"'sand' clay's", {"clay's"}},
        {"x-ray sand-grvl", {"grvl"}},
        {"sand=grvl+clay", {"grvl"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QStringList found;
        for (auto span = findNextMisspelledWord(tree, text, 0); span;
             span = findNextMisspelledWord(tree, text, span->start + span->length))
            found << text.mid(span->start, span->length);
        QStringList expected;
        for (const char* w : c.flagged)
            expected << QString::fromUtf8(w);
        EXPECT_EQ(found, expected) << c.text;
    }
}

namespace {

// A text of known words, misspelled words, codes and numbers joined by blanks,
// slashes, tabs, dashes and signs, with the misspelled words it holds (in order).
struct JoinedText {
    QString text;
    QStringList misspelled;
};

JoinedText joinedText(std::mt19937& random)
{
    const QStringList known = {"sand", "gravel", "silty", "clay", "and", "or", "fill", "dense", "moist", "brown"};
    const QStringList codes = {"SM/ML", "SP-SM", "GW-GC", "CL/ML", "SC-SM"};
    const QStringList numbers = {"12", "3.5", "CME-55", "6/12/2025", "1,850", "NAVD88"};
    const QStringList joins = {"/", "\t", QStringLiteral("\u2013"), QStringLiteral("\u2014"), "-", "=", " = ",
                               ", ", " ", "+"};
    const auto pick = [&](const QStringList& list) { return list[int(random() % unsigned(list.size()))]; };
    JoinedText out;
    const int pieces = 2 + int(random() % 6);
    for (int i = 0; i < pieces; ++i) {
        if (i > 0)
            out.text += pick(joins);
        switch (random() % 4) {
        case 0: {
            // A known word with one letter doubled twice over: never a word of the list.
            QString w = pick(known);
            const int at = int(random() % unsigned(w.size()));
            w.insert(at, QString(2, w[at]));
            if (random() % 2)
                w[0] = w[0].toUpper();
            out.misspelled << w;
            out.text += w;
            break;
        }
        case 1:
            // Codes and numbers stand apart, so that they are groups of their own.
            out.text += u' ' + pick(random() % 2 ? codes : numbers) + u' ';
            break;
        default:
            out.text += pick(known);
        }
    }
    return out;
}

} // namespace

// Generated texts: the check stops at exactly the misspelled words, in order, and a
// change of each alters exactly its characters.
TEST(CheckWordTest, GeneratedJoinedTextsStopAtTheirMisspelledWordsOnly)
{
    const clsWordTree tree = treeOf({"sand", "gravel", "silty", "clay", "and", "or", "fill", "dense", "moist", "brown"});
    std::mt19937 random(20250611);
    for (int n = 0; n < 300; ++n) {
        const JoinedText t = joinedText(random);
        QString changed = t.text, expected = t.text;
        QStringList found;
        int at = 0, shift = 0;
        for (auto span = findNextMisspelledWord(tree, t.text, at); span;
             span = findNextMisspelledWord(tree, t.text, at)) {
            found << t.text.mid(span->start, span->length);
            changed.replace(span->start + shift, span->length, QStringLiteral("<>"));
            shift += 2 - span->length;
            at = span->start + span->length;
        }
        ASSERT_EQ(found, t.misspelled) << t.text.toStdString();
        for (const QString& w : t.misspelled)
            expected.replace(expected.indexOf(w), w.size(), QStringLiteral("<>"));
        ASSERT_EQ(changed, expected) << t.text.toStdString();
    }
}

TEST(CheckWordTest, EditDistanceCountsSingleEditsAndExchanges)
{
    const std::tuple<const char*, const char*, int> cases[] = {
        {"", "", 0},          {"a", "", 1},           {"brwon", "brown", 1}, {"brwon", "brahma", 4},
        {"smoth", "smooth", 1}, {"kitten", "sitting", 3}, {"ab", "ba", 1},    {"abc", "ca", 3},
    };
    for (const auto& [a, b, d] : cases) {
        EXPECT_EQ(editDistance(QString::fromLatin1(a), QString::fromLatin1(b)), d) << a << " " << b;
        EXPECT_EQ(editDistance(QString::fromLatin1(b), QString::fromLatin1(a)), d) << b << " " << a;
    }
}
