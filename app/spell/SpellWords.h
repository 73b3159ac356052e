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

// At most this many words of a bucket are offered as suggestions, in bucket order.
inline constexpr qsizetype kMaxSuggestions = 1000;

// What checking one word gives.
struct WordCheck {
    enum Outcome {
        NotChecked,     // numeric or blank: nothing shown changes
        Correct,        // found in its bucket: the list and the replacement are emptied
        NoSuggestions,  // misspelled, no word shares its code
        Suggestions     // misspelled, the bucket's words are offered
    };
    Outcome outcome = NotChecked;
    QString word;             // the word trimmed of spaces and lower-cased (a number as given)
    QStringList suggestions;  // the bucket in order (its first kMaxSuggestions), capitalised like the word
    int selected = -1;        // 0-based: the first with the longest common prefix, -1 when none shares a letter

    bool misspelled() const { return outcome == NoSuggestions || outcome == Suggestions; }
};

// Checks word against the index: only lower-case dictionary words match the
// trimmed, lower-cased word; numbers, words holding a digit and blanks are not checked.
WordCheck checkWord(const clsWordTree& tree, const QString& word);
// checkWord(...).misspelled() without building the suggestions.
bool isMisspelled(const clsWordTree& tree, const QString& word);

// A word of a text: 0-based start and length.
struct WordSpan {
    int start = 0;
    int length = 0;
};

// The first word at or after position (a count of characters before it, as a
// selection start counts) that checkWord reports misspelled; nullopt at the end.
// Of a hyphenated word whose whole is unknown, the first unknown part is the word;
// one whose parts are all known is passed over.
std::optional<WordSpan> findNextMisspelledWord(const clsWordTree& tree, const QString& text, int position);

// Where word stands in text now: the occurrence of it as a whole word (no letter
// or digit on either side) nearest to span's start; nullopt when there is none.
std::optional<WordSpan> findWordAgain(const QString& text, const QString& word, WordSpan span);

} // namespace stratik
