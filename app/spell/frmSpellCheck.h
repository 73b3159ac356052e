#pragma once
// The "Spell Check" dialog: shows one word that is not in the dictionary, with
// suggestions and the text it stands in, and asks what to do with it (ignore,
// change, add, stop). It runs no event loop of its own and changes no text: the
// answer goes to whoever asked (SpellSession), which applies it.
#include "spell/SpellWords.h"
#include "spell/clsWordTree.h"

#include <QDialog>

#include <optional>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace stratik {

class frmSpellCheck : public QDialog {
    Q_OBJECT
public:
    enum class Answer {
        Ignore,    // "&Ignore", and "&Add" once the word is filed
        Change,    // "&Change" to the replacement
        Stop,      // "&Stop Spell Check"
        NextText,  // the close box or Esc: the rest of this text is passed over
    };

    // Loads the dictionary: dictionaryPath, or dictionary.txt in the program folder
    // when empty (Form_Load). A file that cannot be read leaves the index empty and
    // loadError() says why.
    explicit frmSpellCheck(QWidget* parent = nullptr, const QString& dictionaryPath = {});

    // Rebuilds the index from a dictionary file; false when it cannot be read.
    bool LoadWords(const QString& dictionaryFile);
    bool initialize() { return LoadWords(dictionaryPath_); }
    QString dictionaryPath() const { return dictionaryPath_; }
    // Why the last load failed, "" after a good one.
    QString loadError() const { return loadError_; }
    const clsWordTree& WordTree() const { return wordTree_; }

    // True when sWord is misspelled; it is then shown with its suggestions. sWord
    // becomes its trimmed, lower-cased form (numbers are left as they are).
    bool SpellCheckWord(QString& sWord);
    // Shows word, misspelled, with its suggestions; context is the caption of the
    // text it stands in, original that text as it was when its check began. wordBox
    // is where the word is shown, window the window that shows it (global pixels).
    // The first showing places the dialog clear of window where the screen has room
    // beside it, else clear of wordBox; from then on it stays where it is, shown,
    // until the check ends, and moves only when it would cover a word shown.
    void ask(const QString& word, const QString& context, const QString& original, const QRect& wordBox,
             const QRect& window = {});
    // True from ask() until the user answers.
    bool isWaiting() const { return waiting_; }

    // ---- the user's actions (tests call them too) ----
    void cmdSkip_Click();
    void cmdInsert_Click();
    void cmdSuggest_Click();
    void Command1_Click();
    void cmdCancel_Click();
    void List1_Click();
    void txtWord_Change();

signals:
    void answered(stratik::frmSpellCheck::Answer answer, const QString& replacement);

protected:
    // The close box and Escape: the rest of the text is passed over.
    void reject() override;

private:
    void buildControls();
    void answer(Answer answer, const QString& replacement = {});
    // Moves the dialog to a place of the screen clear of area, nearest to where it
    // stands; false when the screen has none.
    bool placeClearOf(const QRect& area);
    // The dialog's frame as it stands on the screen, or as it will once shown.
    QRect outerFrame() const;

    clsWordTree wordTree_;
    QString dictionaryPath_;
    QString loadError_;
    bool waiting_ = false;
    bool placed_ = false;
    bool listSyncing_ = false;
    bool appendFailureReported_ = false;

    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QLabel* lblCurrentWord_ = nullptr;
    QLineEdit* txtWord_ = nullptr;
    QListWidget* List1_ = nullptr;
    QLabel* lblContext_ = nullptr;
    QPlainTextEdit* txtContext_ = nullptr;
};

} // namespace stratik
