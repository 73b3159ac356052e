#pragma once
// One spell check of a window's texts: the run (where it stands) and the dialog
// that asks about each misspelled word. It applies the answers to the texts and
// ends by itself after the last word, at "&Stop Spell Check", or when stopped.
#include "spell/SpellRun.h"
#include "spell/frmSpellCheck.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>

class QWidget;

namespace stratik {


// The texts of a window under check, and how it shows the word asked about.
class SpellWindow : public SpellTexts {
public:
    // Shows the word at span of the text at place (selected in the box that holds
    // it) and returns that box's rectangle in global pixels.
    virtual QRect showSpellWord(const SpellPlace& place, WordSpan span) = 0;
    // The check has left the text at place (its selection is cleared).
    virtual void leaveSpellText(const SpellPlace& place) = 0;
    // Where the window showing the texts stands on the screen (global pixels); the
    // dialog keeps clear of it where the screen allows. Empty: no window to avoid.
    virtual QRect spellWindowRect() const { return {}; }
};

class SpellSession : public QObject {
    Q_OBJECT
public:
    // Loads the dictionary (dictionary.txt in the program folder when
    // dictionaryPath is empty) into a dialog modal to window; window's texts are
    // read and changed through texts, which must outlive the session.
    SpellSession(QWidget* window, SpellWindow& texts, const QString& dictionaryPath = {});
    ~SpellSession() override;

    // The dictionary's path and why it could not be read ("" when it was).
    QString dictionaryPath() const;
    QString loadError() const;
    frmSpellCheck* dialog() const { return dialog_; }

    // Checks the texts at places in order, from their starts: shows the first
    // misspelled word, or finishes at once when there is none.
    void start(QList<SpellPlace> places);
    // Ends the check as "&Stop Spell Check" does (what was changed stays changed).
    void stop();
    bool running() const { return running_; }

signals:
    // The check ended: stopped by the user or by stop(), or after the last word.
    void finished(bool stopped);

private:
    void answered(int answer, const QString& replacement);
    void showNext();
    void finish(bool stopped);

    SpellWindow& texts_;
    QPointer<frmSpellCheck> dialog_;
    std::unique_ptr<SpellRun> run_;
    std::optional<SpellPlace> shownAt_;  // the text whose word the dialog shows
    bool running_ = false;
};

} // namespace stratik
