/*
 * Drives one spell check as a loop: start() builds a run over the given places, showNext() finds
 * and shows a word and hands it to the dialog, and the dialog's answer comes back through
 * answered(), which updates the run and calls showNext() again. Between words, control returns to
 * the event loop. Each way of ending goes through finish(), and running_ keeps late answers and
 * queued calls from touching an ended check.
 */
#include "spell/SpellSession.h"

#include "spell/frmSpellCheck.h"

#include <ui/Dialogs.h>

namespace stratik {
namespace {

// The caption in context is left out: two words in row 2, col 1 of one field share a text, while
// row 3 is another.
bool samePlace(const SpellPlace& a, const SpellPlace& b) { return a.field == b.field && a.row == b.row && a.col == b.col; }

} // namespace

SpellSession::SpellSession(QWidget* window, SpellWindow& texts, const QString& dictionaryPath)
    : QObject(window), texts_(texts), dialog_(new frmSpellCheck(window, dictionaryPath))
{
    connect(dialog_, &frmSpellCheck::answered, this,
            [this](frmSpellCheck::Answer answer, const QString& replacement) { answered(int(answer), replacement); });
    // A dialog that goes (its window closing) ends the check.
    connect(dialog_, &QObject::destroyed, this, [this] {
        // Cleared first so that finish() skips hide() on a dialog already being destroyed.
        dialog_ = nullptr;
        if (running_)
            finish(true);
    });
}

// Deleting the dialog during a check still runs the destroyed handler above, so texts_ must be
// alive here. If the window deleted the dialog first, the pointer is null and nothing happens.
SpellSession::~SpellSession() { delete dialog_.data(); }

QString SpellSession::dictionaryPath() const { return dialog_ ? dialog_->dictionaryPath() : QString(); }
QString SpellSession::loadError() const { return dialog_ ? dialog_->loadError() : QString(); }

void SpellSession::start(QList<SpellPlace> places)
{
    // A refused start emits no finished().
    if (running_ || !dialog_)
        return;
    shownAt_.reset();
    run_ = std::make_unique<SpellRun>(dialog_->WordTree(), texts_, std::move(places));
    running_ = true;
    showNext();
}

void SpellSession::stop()
{
    if (running_)
        finish(true);
}

void SpellSession::showNext()
{
    const bool found = run_->next();
    // Compared before shownAt_ is overwritten: a further word in the same text keeps it open, and
    // only a move or the end leaves it.
    if (shownAt_ && (!found || !samePlace(*shownAt_, run_->place()))) {
        texts_.leaveSpellText(*shownAt_);
        shownAt_.reset();
    }
    if (!found) {
        finish(false);
        return;
    }
    shownAt_ = run_->place();
    const QRect box = texts_.showSpellWord(run_->place(), run_->span());
    if (!dialog_)
        return;
    dialog_->ask(run_->word(), run_->place().context, run_->original(), box, texts_.spellWindowRect());
    // Activating the dialog can take the selection from the box in the window:
    // show the word there again once the activation has run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The check may have ended or moved on before this runs, so the run is asked for its
            // current word.
            if (running_ && shownAt_)
                texts_.showSpellWord(run_->place(), run_->span());
        },
        Qt::QueuedConnection);
}

void SpellSession::answered(int answer, const QString& replacement)
{
    if (!running_)
        return;
    switch (frmSpellCheck::Answer(answer)) {
    case frmSpellCheck::Answer::Ignore:
        run_->skip();
        break;
    case frmSpellCheck::Answer::Change:
        if (const std::optional<QString> changed = run_->change(replacement)) {
            texts_.setSpellText(run_->place(), *changed);
        } else {
            ui::messageBox(QStringLiteral("\"") + run_->word() +
                               QStringLiteral("\" is no longer where it was found: the text was changed meanwhile. "
                                              "Nothing was changed."),
                           ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Spell Check"));
            // The check can end while the message is open; going on would search for an ended
            // check.
            if (!running_)
                return;
        }
        break;
    case frmSpellCheck::Answer::Stop:
        finish(true);
        return;
    case frmSpellCheck::Answer::NextText:
        run_->skipText();
        break;
    }
    showNext();
}

void SpellSession::finish(bool stopped)
{
    // Cleared before the calls below, so a slot on finished() can start a new check.
    running_ = false;
    if (shownAt_)
        texts_.leaveSpellText(*shownAt_);
    shownAt_.reset();
    if (dialog_)
        dialog_->hide();
    emit finished(stopped);
}

} // namespace stratik
