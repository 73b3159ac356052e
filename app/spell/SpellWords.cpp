#include "spell/SpellWords.h"

#include "core/Strings.h"
#include "spell/clsWordTree.h"

namespace stratik {
namespace {

char16_t digitOf(char16_t c)
{
    switch (c) {
    case u'B': case u'F': case u'P': case u'V':
        return u'1';
    case u'C': case u'G': case u'J': case u'K': case u'Q': case u'S': case u'X': case u'Z':
        return u'2';
    case u'D': case u'T':
        return u'3';
    case u'L':
        return u'4';
    case u'M': case u'N':
        return u'5';
    case u'R':
        return u'6';
    default:
        return 0;
    }
}

} // namespace

QString soundexDigit(QChar letter)
{
    const char16_t d = digitOf(letter.unicode());
    return d ? QString(QChar(d)) : QString();
}

QString SoundEx(const QString& word)
{
    QChar code[4] = {u'0', u'0', u'0', u'0'};
    if (word.isEmpty())
        return QString(code, 4);
    code[0] = word[0].toUpper();
    int length = 1;
    char16_t previous = digitOf(code[0].unicode());
    for (qsizetype i = 1; i < word.size() && length < 4; ++i) {
        const char16_t digit = digitOf(word[i].toUpper().unicode());
        if (digit && digit != previous)
            code[length++] = QChar(digit);
        previous = digit;
    }
    return QString(code, 4);
}

bool isWordDivider(QChar c)
{
    switch (c.unicode()) {
    case u' ': case u',': case u'"': case u'(': case u')': case u'{': case u'}':
    case u':': case u';': case u'.': case u'\r': case u'\n':
        return true;
    default:
        return false;
    }
}

int getNextWordDivider(const QString& text, int startPos)
{
    const int length = int(text.size());
    for (int pos = std::max(startPos, 1); pos <= length; ++pos)
        if (isWordDivider(text[pos - 1]))
            return pos - 1;
    return length + 1;
}

bool iscapitalized(const QString& character)
{
    return !character.isEmpty() && character[0] >= u'A' && character[0] <= u'Z';
}

WordCheck checkWord(const clsWordTree& tree, const QString& word)
{
    WordCheck result;
    if (isNumber(word)) {
        result.word = word;  // numbers are left as they are
        return result;
    }
    const QString first = word.left(1);
    result.word = word.trimmed().toLower();
    if (result.word.isEmpty())
        return result;
    const clsWordTree::Bucket* bucket = tree.GetCodeNode(SoundEx(result.word));
    if (!bucket) {
        result.outcome = WordCheck::NoSuggestions;
        return result;
    }
    for (const QString& candidate : *bucket)
        if (candidate == result.word) {
            result.outcome = WordCheck::Correct;
            return result;
        }
    result.outcome = WordCheck::Suggestions;
    const bool capitalise = iscapitalized(first);
    result.suggestions.reserve(qsizetype(bucket->size()));
    qsizetype bestLength = 0;
    for (const QString& candidate : *bucket) {
        if (capitalise && !candidate.isEmpty())
            result.suggestions << candidate.left(1).toUpper() + candidate.mid(1);
        else
            result.suggestions << candidate;
        const qsizetype shorter = std::min(candidate.size(), result.word.size());
        qsizetype common = 0;
        while (common < shorter && candidate[common] == result.word[common])
            ++common;
        // Only a strictly longer prefix wins, so the first of equals stays.
        if (common > bestLength) {
            bestLength = common;
            result.selected = int(result.suggestions.size()) - 1;
        }
    }
    return result;
}

std::optional<WordSpan> findNextMisspelledWord(const clsWordTree& tree, const QString& text, int position)
{
    const int length = int(text.size());
    position = std::max(position, 0);
    while (position <= length) {
        const int end = getNextWordDivider(text, position + 1);
        const int wordLength = std::min(end, length) - position;
        if (checkWord(tree, text.mid(position, wordLength)).misspelled())
            return WordSpan{position, wordLength};
        position += wordLength + 1;
    }
    return std::nullopt;
}

} // namespace stratik
