// The dictionary the build writes beside the program: its form, its words, and the
// sample document's texts checked against it.
#include "../document/DocumentFixture.h"

#include "document/DatasetLoader.h"
#include "spell/SpellWords.h"
#include "spell/clsWordTree.h"

#include <QRegularExpression>
#include <QSet>

using namespace stratik;

namespace {

const QString kDictionary = QStringLiteral(STRATIK_BIN_DIR "/dictionary.txt");

QStringList lines(const QString& path)
{
    QString content = QString::fromUtf8(readFile(path));
    if (content.endsWith(u'\n'))
        content.chop(1);
    return content.split(u'\n');
}

} // namespace

TEST(ShippedDictionaryTest, LowerCaseCrLfWordsWithoutDuplicates)
{
    const QStringList words = lines(kDictionary);
    ASSERT_GT(words.size(), 100000);
    QSet<QString> seen;
    QStringList bad;
    for (const QString& line : words) {
        QString word = line;
        if (!word.endsWith(u'\r'))
            bad << "no CR LF: " + word;
        word.chop(1);
        if (word.isEmpty() || word != word.toLower() || seen.contains(word))
            bad << "empty, capitals or repeated: " + word;
        seen.insert(word);
    }
    EXPECT_TRUE(bad.isEmpty()) << bad.mid(0, 20).join('\n').toStdString();
    for (const QString& word : lines(QStringLiteral(STRATIK_SOURCE_DIR "/app/spell/geotechnical-words.txt")))
        EXPECT_TRUE(seen.contains(word.trimmed())) << word.toStdString();
    for (const char* word : {"texas", "silty", "sp-sm", "bentonite", "colour", "color"})
        EXPECT_TRUE(seen.contains(word)) << word;
    EXPECT_TRUE(QString::fromUtf8(readFile(STRATIK_BIN_DIR "/dictionary-copyright.txt")).contains("SCOWL"));
}

// A boring's field notes: codes, dates and model numbers are no words, and the
// field's terms and abbreviations are in the word list.
TEST(ShippedDictionaryTest, FieldTermsAndCodesAreNotFlagged)
{
    clsWordTree tree;
    ASSERT_TRUE(LoadWords(kDictionary, tree));
    const char* const texts[] = {
        "CME-55 track rig", "NAVD88", "Bentonite-cement grout", "downhole", "TOC 20.9 ft", "25-0412", "6/12/2025",
        "LL", "PI", "UC", "UU", "qu", "SPT", "USCS", "PVC", "ATD", "triaxial", "tremied", "slough", "auger", "caving"};
    for (const char* text : texts) {
        const auto span = findNextMisspelledWord(tree, QString::fromLatin1(text), 0);
        EXPECT_FALSE(span) << text << ": stops at "
                           << QString::fromLatin1(text).mid(span ? span->start : 0, span ? span->length : 0).toStdString();
    }
}

// Two letters typed in the wrong order, or one missed, are offered the intended
// word first, before words that merely sound alike.
TEST(ShippedDictionaryTest, TheNearestWordIsOfferedFirst)
{
    clsWordTree tree;
    ASSERT_TRUE(LoadWords(kDictionary, tree));
    const std::pair<const char*, const char*> cases[] = {
        {"brwon", "brown"}, {"gravle", "gravel"}, {"Snad", "Sand"}, {"bentonte", "bentonite"}, {"siltey", "silty"},
        {"grvel", "gravel"}, {"moisst", "moist"}, {"Slity", "Silty"}};
    for (const auto& [typed, intended] : cases) {
        const WordCheck check = checkWord(tree, QString::fromLatin1(typed));
        ASSERT_EQ(check.outcome, WordCheck::Suggestions) << typed;
        ASSERT_EQ(check.selected, 0) << typed;
        EXPECT_EQ(check.suggestions.value(0), intended) << typed << ": " << check.suggestions.mid(0, 5).join(", ").toStdString();
    }
}

// Every word of the sample's texts that is made of letters passes; words with
// digits (dates, boring and project numbers, lab values) are not dictionary words.
TEST_F(DocumentTest, EveryWordOfTheSampleDocumentPassesTheChecker)
{
    main_.templates << "Standard Boring Log" << "Standard Well Log";
    clsWordTree tree;
    ASSERT_TRUE(LoadWords(kDictionary, tree));
    const QString sample = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk");
    QStringList unknown;
    int texts = 0;
    for (int log = 0; log < 3; ++log) {
        doc_->cleardata();
        ASSERT_TRUE(loadxml(*doc_, sample, log));
        QStringList all;
        for (int i = 1; i <= 18; ++i)
            if (doc_->inputvalue(i)->isVisibleTo(doc_.get()))
                all << doc_->inputvalue(i)->currentText();
        const std::pair<QV_Grid*, int> columns[] = {
            {doc_->QV_Grid1(), 6}, {doc_->QV_Grid2(), 14}, {doc_->QV_GridLabels(), 3}};
        for (const auto& [grid, col] : columns)
            for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
                all << grid->TextMatrix(row, col);
        for (const QString& text : all) {
            texts += !text.isEmpty();
            for (auto span = findNextMisspelledWord(tree, text, 0); span;
                 span = findNextMisspelledWord(tree, text, span->start + span->length)) {
                const QString word = text.mid(span->start, span->length);
                if (!word.contains(QRegularExpression(QStringLiteral("[0-9]"))))
                    unknown << word + "  (in \"" + text + "\")";
            }
        }
    }
    EXPECT_GT(texts, 80);
    EXPECT_TRUE(unknown.isEmpty()) << "add to app/spell/geotechnical-words.txt or correct the sample:\n"
                                   << unknown.join('\n').toStdString();
}
