#include "spell/SpellWords.h"

#include "core/Strings.h"
#include "spell/clsWordTree.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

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
    // "NAVD88", "6/12/2025"), not a word of the language; signs alone ("=") are
    // no word at all.
    if (checked.isEmpty() || std::any_of(checked.cbegin(), checked.cend(), [](QChar c) { return c.isDigit(); }) ||
        std::none_of(checked.cbegin(), checked.cend(), [](QChar c) { return c.isLetter(); }))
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

int editDistance(QStringView a, QStringView b)
{
    // Optimal string alignment: three rows of the dynamic programme.
    const qsizetype n = a.size(), m = b.size();
    std::vector<int> before(size_t(m + 1)), previous(size_t(m + 1)), current(size_t(m + 1));
    for (qsizetype j = 0; j <= m; ++j)
        previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, previous[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, before[size_t(j - 2)] + 1);
            current[size_t(j)] = best;
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[size_t(m)];
}

namespace {

bool isApostrophe(QChar c) { return c == u'\'' || c == u'\u2019'; }
bool isWordLetter(QChar c) { return c.isLetter() || c.isMark(); }

// Words longer than this are ranked by their common start alone, and have no
// neighbours looked up: an edit distance costs the product of the two lengths.
constexpr qsizetype kLongestRankedWord = 64;

// The dictionary's words one edit away from word (lower case, as filed), in a
// fixed order.
QStringList neighbours(const clsWordTree& tree, const QString& word)
{
    if (word.size() > 30)
        return {};
    QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz'");
    for (const QChar c : word)
        if (!alphabet.contains(c))
            alphabet += c;
    QStringList found;
    const auto probe = [&](const QString& candidate) {
        if (!candidate.isEmpty() && candidate != word && tree.contains(SoundEx(candidate), candidate) &&
            !found.contains(candidate))
            found << candidate;
    };
    for (qsizetype i = 0; i <= word.size(); ++i) {
        if (i < word.size())
            probe(QString(word).remove(i, 1));
        if (i + 1 < word.size()) {
            QString swapped = word;
            std::swap(swapped[i], swapped[i + 1]);
            probe(swapped);
        }
        for (const QChar c : alphabet) {
            if (i < word.size() && word[i] != c) {
                QString replaced = word;
                replaced[i] = c;
                probe(replaced);
            }
            probe(QString(word).insert(i, c));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

bool isWord(QStringView text)
{
    if (text.isEmpty() || !isWordLetter(text.front()) || !isWordLetter(text.back()))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!isWordLetter(text[i]) && !(isApostrophe(text[i]) && isWordLetter(text[i - 1]) && isWordLetter(text[i + 1])))
            return false;
    return true;
}

WordCheck checkWord(const clsWordTree& tree, const QString& word)
{
    WordCheck result;
    result.outcome = classify(tree, word, result.word);
    if (result.outcome != WordCheck::Suggestions && result.outcome != WordCheck::NoSuggestions)
        return result;
    struct Candidate {
        QString filed;
        int distance = 0;
        bool otherCode = false;
        qsizetype lengthDifference = 0;
        qsizetype common = 0;
        qsizetype order = 0;
    };
    std::vector<Candidate> candidates;
    const bool ranked = result.word.size() <= kLongestRankedWord;
    const QString code = SoundEx(result.word);
    const auto add = [&](QStringView filed, bool otherCode) {
        Candidate c{filed.toString(), 0, otherCode, 0, 0, qsizetype(candidates.size())};
        const QString lower = c.filed.toLower();
        if (ranked)
            c.distance = editDistance(lower, result.word);
        c.lengthDifference = std::abs(lower.size() - result.word.size());
        const qsizetype shorter = std::min(lower.size(), result.word.size());
        while (c.common < shorter && lower[c.common] == result.word[c.common])
            ++c.common;
        candidates.push_back(std::move(c));
    };
    if (const std::optional<clsWordTree::Bucket> bucket = tree.GetCodeNode(code)) {
        QSet<QStringView> seen;
        for (const QStringView candidate : *bucket) {
            if (candidates.size() == size_t(kMaxSuggestions))
                break;
            if (!seen.contains(candidate)) {
                seen.insert(candidate);
                add(candidate, false);
            }
        }
    }
    for (const QString& near : neighbours(tree, result.word))
        if (SoundEx(near) != code)  // those of the word's own code stand in its bucket
            add(near, true);
    if (candidates.empty()) {
        result.outcome = WordCheck::NoSuggestions;
        return result;
    }
    result.outcome = WordCheck::Suggestions;
    // The fewest edits first; among equals, one that sounds alike, of the same length,
    // with the longest common start, then in the dictionary's order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.distance, a.otherCode, a.lengthDifference, b.common, a.order) <
               std::tie(b.distance, b.otherCode, b.lengthDifference, a.common, b.order);
    });
    if (candidates.size() > size_t(kMaxSuggestions))
        candidates.resize(size_t(kMaxSuggestions));
    const bool capitalise = iscapitalized(word.left(1));
    result.suggestions.reserve(qsizetype(candidates.size()));
    for (const Candidate& c : candidates)
        result.suggestions << (capitalise && !c.filed.isEmpty() ? c.filed.left(1).toUpper() + c.filed.mid(1) : c.filed);
    // The nearest is put into the replacement only when it is near: a couple of
    // edits away, or beginning as the word does.
    const Candidate& nearest = candidates.front();
    if (nearest.distance <= 2 || nearest.common > 0)
        result.selected = 0;
    return result;
}

namespace {

// Ends a group of words run together: blanks, the dividers of sentences, and the
// long dashes that stand between words.
bool endsGroup(QChar c)
{
    return isWordDivider(c) || c.isSpace() || c == u'\u2013' || c == u'\u2014';
}

// A code of capitals: parts of one to three capital letters joined by "/" or "-",
// at least two of them ("SM/ML", "SP-SM", "GW-GC").
bool isCode(QStringView group)
{
    int parts = 0, length = 0;
    for (const QChar c : group) {
        if (c.isUpper() && c.isLetter()) {
            if (++length > 3)
                return false;
        } else if ((c == u'/' || c == u'-') && length > 0) {
            ++parts;
            length = 0;
        } else {
            return false;
        }
    }
    return length > 0 && parts >= 1;
}

// A group of letters and hyphens that the dictionary knows whole ("sp-sm", "x-ray").
bool knownWhole(const clsWordTree& tree, QStringView group)
{
    if (!group.contains(u'-'))
        return false;
    for (const QChar c : group)
        if (!isWordLetter(c) && c != u'-' && !isApostrophe(c))
            return false;
    return !isMisspelled(tree, group.toString());
}

} // namespace

std::optional<WordSpan> findNextMisspelledWord(const clsWordTree& tree, const QString& text, int position)
{
    const int length = int(text.size());
    position = std::clamp(position, 0, length);
    // The group that position stands in is read whole, from its start.
    int at = position;
    while (at > 0 && !endsGroup(text[at - 1]))
        --at;
    while (at < length) {
        if (endsGroup(text[at])) {
            ++at;
            continue;
        }
        const int groupStart = at;
        while (at < length && !endsGroup(text[at]))
            ++at;
        const QStringView group = QStringView(text).mid(groupStart, at - groupStart);
        if (std::any_of(group.begin(), group.end(), [](QChar c) { return c.isDigit(); }) || isCode(group) ||
            knownWhole(tree, group))
            continue;
        for (int i = groupStart; i < at;) {
            if (!isWordLetter(text[i])) {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < at && (isWordLetter(text[end]) ||
                                (isApostrophe(text[end]) && end + 1 < at && isWordLetter(text[end + 1]))))
                ++end;
            if (i >= position && isMisspelled(tree, text.mid(i, end - i)))
                return WordSpan{i, end - i};
            i = end;
        }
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
