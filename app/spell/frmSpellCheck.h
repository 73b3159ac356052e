#pragma once
// The "Spell Check" dialog: checks the text of one line edit (a text box or the
// edit part of a combo box) word by word against the dictionary, stops at each
// word it does not know and lets the user ignore, change, add or stop. It is not
// modal: SpellCheck waits in its own event loop until the text is done.
#include "spell/SpellWords.h"
#include "spell/clsWordTree.h"

#include <QDialog>

#include <optional>
#include <QPointer>
#include <QString>

class QEventLoop;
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
    // Loads the dictionary: dictionaryPath, or dictionary.txt in the program folder
    // when empty (Form_Load). A file that cannot be read leaves the index empty and
    // loadError() says why.
    explicit frmSpellCheck(QWidget* parent = nullptr, const QString& dictionaryPath = {});
    ~frmSpellCheck() override;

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
    // Checks txtbox's text from its selection start to the end, showing the dialog
    // at each misspelled word and waiting there. False when the user stopped the
    // check, true when the text is done (or the dialog was closed). The control is
    // held through a guarded pointer: one deleted meanwhile ends the text.
    bool SpellCheck(QLineEdit* txtbox, const QString& labelstring);
    // Ends a waiting check as "&Stop Spell Check" does.
    void stop() { cmdCancel_Click(); }
    bool isWaiting() const { return loop_ != nullptr; }
    // The control under check (null when none, or when it was deleted).
    QLineEdit* checkedControl() const;
    // Sets a line edit's selection length to 0, the caret staying at its start.
    static void clearSelection(QLineEdit* edit);

    // ---- the user's actions (tests call them too) ----
    void cmdSkip_Click();
    void cmdInsert_Click();
    void cmdSuggest_Click();
    void Command1_Click();
    void cmdCancel_Click();
    void List1_Click();
    void txtWord_Change();

signals:
    // A misspelled word is selected in the checked control and shown.
    void wordShown(const QString& word);

protected:
    // The close box and Escape: the checked text's selection is cleared and the
    // check goes on with the next text.
    void reject() override;

private:
    void buildControls();
    bool findNextMisspelledWord(int position);
    void showWord(const QString& word);
    // The word under check in the control: its selection, or the word last shown.
    WordSpan wordSpan() const;
    void finish();

    clsWordTree wordTree_;
    QString dictionaryPath_;
    QString loadError_;
    QPointer<QLineEdit> checkedControl_;
    bool stopRequested_ = false;
    bool listSyncing_ = false;
    bool appendFailureReported_ = false;
    QString originalText_;
    WordSpan shownSpan_;
    QEventLoop* loop_ = nullptr;
    // Where the dialog stands: kept from text to text, so its buttons stay under
    // the mouse, and moved only when it would cover the text being checked.
    std::optional<QPoint> placedAt_;
    void placeFor(const QWidget* control);

    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QLabel* lblCurrentWord_ = nullptr;
    QLineEdit* txtWord_ = nullptr;
    QListWidget* List1_ = nullptr;
    QLabel* lblContext_ = nullptr;
    QPlainTextEdit* txtContext_ = nullptr;
};

} // namespace stratik
