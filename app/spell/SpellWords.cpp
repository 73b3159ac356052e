#include "spell/SpellWords.h"

#include "core/Strings.h"
#include "spell/clsWordTree.h"

#include <algorithm>
#include <cstdlib>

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

SoundExCode soundexCode(QStringView word)
{
    SoundExCode code = {u'0', u'0', u'0', u'0'};
    if (word.isEmpty())
        return code;
    code[0] = QChar::toUpper(word[0].unicode());
    int length = 1;
    char16_t previous = digitOf(code[0]);
    for (qsizetype i = 1; i < word.size() && length < 4; ++i) {
        const char16_t digit = digitOf(QChar::toUpper(word[i].unicode()));
        if (digit && digit != previous)
            code[length++] = digit;
        previous = digit;
    }
    return code;
}

QString SoundEx(const QString& word)
{
    const SoundExCode code = soundexCode(word);
    return QString(reinterpret_cast<const QChar*>(code.data()), 4);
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

namespace {

// The outcome of checking word, with the word as checkWord gives it; the bucket
// (when misspelled with suggestions) is left to the caller.
WordCheck::Outcome classify(const clsWordTree& tree, const QString& word, QString& checked)
{
    if (isNumber(word)) {
        checked = word;  // numbers are left as they are
        return WordCheck::NotChecked;
    }
    checked = word.trimmed().toLower();
    // A word holding a digit is a sample number, a date or a model ("CME-55",
    // "NAVD88", "6/12/2025"), not a word of the language.
    if (checked.isEmpty() || std::any_of(checked.cbegin(), checked.cend(), [](QChar c) { return c.isDigit(); }))
        return WordCheck::NotChecked;
    const QString code = SoundEx(checked);
    if (tree.contains(code, checked))
        return WordCheck::Correct;
    return tree.GetCodeNode(code) ? WordCheck::Suggestions : WordCheck::NoSuggestions;
}

} // namespace

bool isMisspelled(const clsWordTree& tree, const QString& word)
{
    QString checked;
    const WordCheck::Outcome outcome = classify(tree, word, checked);
    return outcome == WordCheck::NoSuggestions || outcome == WordCheck::Suggestions;
}

WordCheck checkWord(const clsWordTree& tree, const QString& word)
{
    WordCheck result;
    result.outcome = classify(tree, word, result.word);
    if (result.outcome != WordCheck::Suggestions)
        return result;
    const clsWordTree::Bucket bucket = *tree.GetCodeNode(SoundEx(result.word));
    const bool capitalise = iscapitalized(word.left(1));
    result.suggestions.reserve(std::min(bucket.size(), kMaxSuggestions));
    qsizetype bestLength = 0;
    for (const QStringView candidate : bucket) {
        if (result.suggestions.size() == kMaxSuggestions)
            break;
        if (capitalise && !candidate.isEmpty())
            result.suggestions << candidate.left(1).toString().toUpper().append(candidate.mid(1));
        else
            result.suggestions << candidate.toString();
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
        if (isMisspelled(tree, text.mid(position, wordLength))) {
            // A compound ("bentonite-cement") is known when each of its parts is;
            // else its first unknown part is the word, so a change replaces that part only.
            const QStringView word = QStringView(text).mid(position, wordLength);
            if (!word.contains(u'-'))
                return WordSpan{position, wordLength};
            int partStart = 0;
            for (const QStringView part : word.split(u'-')) {
                if (isMisspelled(tree, part.toString()))
                    return WordSpan{position + partStart, int(part.size())};
                partStart += int(part.size()) + 1;
            }
        }
        position += wordLength + 1;
    }
    return std::nullopt;
}

std::optional<WordSpan> findWordAgain(const QString& text, const QString& word, WordSpan span)
{
    if (word.isEmpty())
        return std::nullopt;
    const auto inWord = [&](qsizetype i) { return i >= 0 && i < text.size() && text[i].isLetterOrNumber(); };
    std::optional<WordSpan> nearest;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        if (inWord(at - 1) || inWord(at + word.size()))
            continue;  // part of a longer word
        if (!nearest || std::abs(int(at) - span.start) < std::abs(nearest->start - span.start))
            nearest = WordSpan{int(at), int(word.size())};
    }
    return nearest;
}

} // namespace stratik
