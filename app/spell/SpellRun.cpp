/*
 * Steps through the misspelled words of a list of texts, keeping its place between calls. next
 * stops at a word and leaves its position in span_; then skip, change or skipText must move on, or
 * the following next repeats the search from the same position_.
 */
#include "spell/SpellRun.h"

#include "spell/clsWordTree.h"

namespace stratik {

SpellRun::SpellRun(const clsWordTree& tree, const SpellTexts& texts, QList<SpellPlace> places)
    : tree_(tree), texts_(texts), places_(std::move(places))
{
}

bool SpellRun::next()
{
    while (index_ < places_.size()) {
        const QString present = texts_.spellText(places_.at(index_));
        if (!started_) {
            started_ = true;
            position_ = 0;
            original_ = present;
            newText_ = true;
        }
        if (const std::optional<WordSpan> found = findNextMisspelledWord(tree_, present, position_)) {
            text_ = present;
            span_ = *found;
            return true;
        }
        skipText();
    }
    return false;
}

void SpellRun::skip()
{
    position_ = span_.start + span_.length;
    newText_ = false;
}

std::optional<QString> SpellRun::change(const QString& replacement)
{
    QString present = texts_.spellText(place());
    const QString word = this->word();
    const std::optional<WordSpan> at = findWordAgain(present, word, span_);
    newText_ = false;
    if (!at) {
        // The check goes on where the word was: what stands there now is read afresh.
        position_ = std::min(span_.start, int(present.size()));
        return std::nullopt;
    }
    present.replace(at->start, at->length, replacement);
    // Resumes after the replacement, which is not checked itself: 5 characters put in at 10 give
    // 15.
    position_ = at->start + int(replacement.size());
    // Nothing here writes the text back, and next reads it through texts_ again.
    return present;
}

void SpellRun::skipText()
{
    ++index_;
    started_ = false;
    newText_ = false;
}

} // namespace stratik
