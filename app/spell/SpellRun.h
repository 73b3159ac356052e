#pragma once
// Where a running spell check stands, without a window: the texts it walks (each
// named by its place in the caller's boxes and grids), the text it is in and the
// misspelled word shown, and what Ignore and Change do to it.
#include "spell/SpellWords.h"

#include <QList>
#include <QString>

#include <optional>

namespace stratik {

class clsWordTree;

// One checked text: field is the caller's number for a box or grid, row and col
// name a grid cell (-1 for a box); context is the caption the dialog shows.
struct SpellPlace {
    int field = 0;
    int row = -1;
    int col = -1;
    QString context;
};

// The texts a check reads and changes: the caller's boxes and cells.
class SpellTexts {
public:
    virtual ~SpellTexts() = default;
    // The text at place as it stands now.
    virtual QString spellText(const SpellPlace& place) const = 0;
    // Replaces the text at place.
    virtual void setSpellText(const SpellPlace& place, const QString& text) = 0;
};

class SpellRun {
public:
    // tree and texts must outlive the run.
    SpellRun(const clsWordTree& tree, const SpellTexts& texts, QList<SpellPlace> places);

    // Moves on to the next misspelled word, reading each text as it stands when the
    // run comes to it; false when no text holds one more.
    bool next();
    // The word shown (valid after next() gave true): its place, the text it was
    // found in, its span there and the text as it was when the run came to the place.
    const SpellPlace& place() const { return places_.at(index_); }
    const QString& text() const { return text_; }
    WordSpan span() const { return span_; }
    QString word() const { return text_.mid(span_.start, span_.length); }
    const QString& original() const { return original_; }
    // True when the word shown is the first of its text.
    bool newText() const { return newText_; }

    // Ignore: the run goes on after the word.
    void skip();
    // Change: the text as it stands now with the word replaced by replacement: the
    // word as a whole word at its span or, when the text was edited meanwhile, the
    // occurrence nearest to it; nullopt when it is no longer there. The run goes on
    // after the replacement (or from the word's old place, read afresh).
    std::optional<QString> change(const QString& replacement);
    // Closes the current text: the run goes on with the next one.
    void skipText();

private:
    const clsWordTree& tree_;
    const SpellTexts& texts_;
    QList<SpellPlace> places_;
    qsizetype index_ = 0;
    int position_ = 0;  // where the search goes on in the current text
    bool started_ = false;
    bool newText_ = false;
    QString text_;
    QString original_;
    WordSpan span_;
};

} // namespace stratik
