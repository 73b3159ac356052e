#pragma once
// The word checks of the spell checker, without a window: the sound code under
// which words are filed, the word dividers, and the check of one word against the
// index with the suggestions it offers.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace stratik {

class clsWordTree;

// The digit of one upper-case letter ("1" to "6"), or "" for any other character.
QString soundexDigit(QChar letter);

// The four-character sound code of a word: its first character upper-cased, then
// the digits of the following letters, a digit repeated only after a character
// without digit, padded with "0" ("" gives "0000", "ashcan" "A225").
QString SoundEx(const QString& word);
using SoundExCode = std::array<char16_t, 4>;
SoundExCode soundexCode(QStringView word);

// True for the twelve characters that end a word: space , " ( ) { } : ; . CR LF.
bool isWordDivider(QChar c);

// From the 1-based position startPos, the position of the last character before
// the next divider, or the text's length + 1 when no divider follows.
int getNextWordDivider(const QString& text, int startPos);

// True when the first character of character is "A" to "Z".
bool iscapitalized(const QString& character);

// At most this many words are offered as suggestions.
inline constexpr qsizetype kMaxSuggestions = 1000;

// What checking one word gives.
struct WordCheck {
    enum Outcome {
        NotChecked,     // numeric or blank: nothing shown changes
        Correct,        // in the dictionary
        NoSuggestions,  // misspelled, no word is near it
        Suggestions     // misspelled, words near it are offered
    };
    Outcome outcome = NotChecked;
    QString word;             // the word trimmed of spaces and lower-cased (a number as given)
    // The dictionary's words nearest to the word, capitalised like it: those one
    // edit away and those of its sound code (the first kMaxSuggestions of its
    // bucket); the fewest edits first, then those of its sound code, of its length,
    // with the longest common start, then in the dictionary's order.
    QStringList suggestions;
    int selected = -1;        // 0 (the nearest) when it is near enough to offer, else -1

    bool misspelled() const { return outcome == NoSuggestions || outcome == Suggestions; }
};

// Checks word against the index: only lower-case dictionary words match the
// trimmed, lower-cased word; numbers, words holding a digit and blanks are not checked.
WordCheck checkWord(const clsWordTree& tree, const QString& word);
// checkWord(...).misspelled() without building the suggestions.
bool isMisspelled(const clsWordTree& tree, const QString& word);

// The number of single-character edits (insertion, deletion, substitution, or the
// exchange of two neighbours) that turn a into b.
int editDistance(QStringView a, QStringView b);

// True when text is a word as the check reads words: letters, with apostrophes only
// between letters ("don't").
bool isWord(QStringView text);

// A word of a text: 0-based start and length.
struct WordSpan {
    int start = 0;
    int length = 0;
};

// The first word at or after position (a count of characters before it, as a
// selection start counts) that checkWord reports misspelled; nullopt at the end.
// A word is a run of letters with apostrophes inside it: it ends at every other
// character (a slash, a tab, a dash, "="). Run together without blanks, words and
// the signs between them make a group: a group holding a digit (a model "CME-55",
// a date "6/12/2025"), a code of capitals ("SM/ML", "SP-SM", "GW-GC") and a
// hyphenated group the dictionary knows whole are passed over.
std::optional<WordSpan> findNextMisspelledWord(const clsWordTree& tree, const QString& text, int position);

// Where word stands in text now: the occurrence of it as a whole word (no letter
// or digit on either side) nearest to span's start; nullopt when there is none.
std::optional<WordSpan> findWordAgain(const QString& text, const QString& word, WordSpan span);

} // namespace stratik
