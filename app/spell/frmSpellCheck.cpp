/*
 * Runs the dialog that asks about one misspelled word at a time. The constructor builds the
 * controls and loads the dictionary into wordTree_; ask() then fills the dialog, lets
 * SpellCheckWord put suggestions in the list, places the window and raises waiting_. A button,
 * Return, Esc or the close box leads to answer(), which lowers waiting_ and emits answered(), so a
 * word gets one answer at most. The list and the replacement box follow each other through their
 * change signals, and listSyncing_ keeps that from going round in a circle.
 */
#include "spell/frmSpellCheck.h"

#include "core/FormUtils.h"
#include "core/ProgramFolder.h"
#include "spell/SpellWords.h"

#include <ui/Dialogs.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <optional>
#include <vector>

namespace stratik {
namespace {

// The control w, placed at geometry (pixels) in its parent.
template <class T>
T* placed(T* w, const QRect& geometry)
{
    w->setGeometry(geometry);
    return w;
}

} // namespace

frmSpellCheck::frmSpellCheck(QWidget* parent, const QString& dictionaryPath)
    : QDialog(parent),
      dictionaryPath_(dictionaryPath.isEmpty() ? programFolder() + QStringLiteral("/dictionary.txt") : dictionaryPath)
{
    setObjectName(QStringLiteral("frmSpellCheck"));
    setWindowTitle(QStringLiteral("Spell Check"));
    // Modal to the window whose texts it checks: while it asks, that window takes
    // no typed text and no click, and the dialog's shortcuts reach the dialog only.
    setWindowModality(Qt::WindowModal);
    buildControls();
    initialize();
}

void frmSpellCheck::buildControls()
{
    // The positions below are fixed pixels, so the window cannot be resized. A control in a group
    // box counts from the corner of that box, not of the dialog.
    setFixedSize(500, 330);
    Frame2_ = placed(make<QGroupBox>(this, "Frame2"), {8, 8, 360, 200});
    Frame2_->setTitle(QStringLiteral("Spell Check Results"));
    placed(make<QLabel>(Frame2_, "Label3", QStringLiteral("Not in dictionary:")), {10, 24, 115, 18});
    lblCurrentWord_ = placed(make<QLabel>(Frame2_, "lblCurrentWord"), {130, 24, 215, 18});
    QFont wordFont(QStringLiteral("MS Sans Serif"));
    wordFont.setBold(true);
    lblCurrentWord_->setFont(wordFont);
    placed(make<QLabel>(Frame2_, "Label2", QStringLiteral("Replace with:")), {10, 52, 115, 18});
    txtWord_ = placed(make<QLineEdit>(Frame2_, "txtWord"), {130, 49, 215, 24});
    placed(make<QLabel>(Frame2_, "Label1", QStringLiteral("Suggestions:")), {10, 80, 115, 18});
    List1_ = placed(make<QListWidget>(Frame2_, "List1"), {130, 80, 215, 110});
    List1_->setSelectionMode(QAbstractItemView::SingleSelection);

    // These object names are looked up again with findChild when the clicks are connected, so a
    // name changed here must be changed there too.
    const std::pair<const char*, const char*> buttons[] = {{"cmdSkip", "&Ignore"},
                                                           {"cmdInsert", "&Change"},
                                                           {"cmdSuggest", "S&uggest"},
                                                           {"Command1", "&Add"},
                                                           {"cmdCancel", "&Stop Spell Check"}};
    int top = 16;
    for (const auto& [name, caption] : buttons) {
        auto* button = placed(make<QPushButton>(this, name, QString::fromLatin1(caption)), {378, top, 114, 28});
        // A QDialog clicks an auto-default button on Return. With that left on, Return in the
        // replacement box would press a button besides running cmdInsert_Click.
        button->setAutoDefault(false);
        // Buttons stand 34 pixels apart, with a wider step after "&Add": the tops are 16, 50, 84,
        // 118 and 180.
        top += name == std::string_view("Command1") ? 62 : 34;
    }

    Frame1_ = placed(make<QGroupBox>(this, "Frame1"), {8, 214, 360, 108});
    Frame1_->setTitle(QStringLiteral("Original Context"));
    lblContext_ = placed(make<QLabel>(Frame1_, "lblContext", QStringLiteral("Context:")), {10, 22, 60, 18});
    lblContext_->adjustSize();
    txtContext_ = placed(make<QPlainTextEdit>(Frame1_, "txtContext"), {80, 20, 265, 80});
    txtContext_->setReadOnly(true);

    connect(findChild<QPushButton*>(QStringLiteral("cmdSkip")), &QPushButton::clicked, this, [this] { cmdSkip_Click(); });
    connect(findChild<QPushButton*>(QStringLiteral("cmdInsert")), &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(findChild<QPushButton*>(QStringLiteral("cmdSuggest")), &QPushButton::clicked, this, [this] { cmdSuggest_Click(); });
    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(findChild<QPushButton*>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Selecting an item, by the user or by code, puts it into the replacement box.
    connect(List1_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list or its selection reports row -1. Passing that on would make
        // List1_Click put the misspelled word back into the box.
        if (row >= 0)
            List1_Click();
    });
    // A click on the row that is already current changes no row, so this second signal is what
    // brings its text back after the user has edited the box.
    connect(List1_, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(txtWord_, &QLineEdit::textChanged, this, [this] { txtWord_Change(); });
    // Return in the box is "&Change".
    connect(txtWord_, &QLineEdit::returnPressed, this, [this] { cmdInsert_Click(); });
}

bool frmSpellCheck::LoadWords(const QString& dictionaryFile)
{
    loadError_.clear();
    if (stratik::LoadWords(dictionaryFile, wordTree_, &loadError_))
        return true;
    // A failed load must leave some text here, because an empty loadError_ stands for a good load.
    if (loadError_.isEmpty())
        loadError_ = QStringLiteral("unreadable");
    return false;
}

// ---- checking ----

bool frmSpellCheck::SpellCheckWord(QString& sWord)
{
    const WordCheck check = checkWord(wordTree_, sWord);
    // The caller's string is overwritten whatever the outcome, even when the word was not checked.
    sWord = check.word;
    switch (check.outcome) {
    case WordCheck::NotChecked:
        return false;
    case WordCheck::Correct:
        // A known word empties the box as well as the list; cmdSuggest_Click relies on this and
        // puts the typed text back.
        List1_->clear();
        List1_->setEnabled(true);
        txtWord_->clear();
        return false;
    case WordCheck::NoSuggestions:
        List1_->clear();
        List1_->addItem(QStringLiteral("No Suggestions"));
        // The line just added is a notice, not a suggestion. Disabling the list keeps it from
        // being clicked into the replacement box; the other outcomes that refill or empty the list
        // enable it again.
        List1_->setEnabled(false);
        return true;
    case WordCheck::Suggestions:
        List1_->clear();
        List1_->setEnabled(true);
        List1_->addItems(check.suggestions);
        // Selecting the row fires currentRowChanged, and List1_Click then copies the suggestion
        // into the box. With a negative index the box keeps what it had.
        if (check.selected >= 0)
            List1_->setCurrentRow(check.selected);
        return true;
    }
    return false;
}

void frmSpellCheck::ask(const QString& word, const QString& context, const QString& original, const QRect& wordBox,
                        const QRect& window)
{
    lblContext_->setText(context);
    lblContext_->adjustSize();
    // The text box starts half a letter to the right of the caption and ends where lblCurrentWord_
    // ends, at 130 + 215 = 345. With left at 80 it is 265 wide; a long caption can shrink it to 20
    // but no further.
    const int left = lblContext_->x() + lblContext_->width() + QFontMetrics(font()).horizontalAdvance(u'A') / 2;
    txtContext_->setGeometry(left, txtContext_->y(),
                             std::max(lblCurrentWord_->x() + lblCurrentWord_->width() - left, 20),
                             txtContext_->height());
    // Setting the text would scroll it back to the top, so it is left alone while it stays the
    // same from word to word.
    if (txtContext_->toPlainText() != original)
        txtContext_->setPlainText(original);
    lblCurrentWord_->setText(word);
    // The box gets the word before SpellCheckWord runs: a suggestion selected there replaces it,
    // and when there is none the word stays for the user to edit.
    txtWord_->setText(word);
    // A copy, because SpellCheckWord lower-cases its argument while the label and box show the
    // word as it was passed.
    QString checked = word;
    SpellCheckWord(checked);
    waiting_ = true;
    if (!placed_) {
        // One place for the whole check: beside the window, so that no word of it is
        // ever covered; where the screen has no room for that, beside the word.
        placed_ = true;
        if (window.isEmpty() || !placeClearOf(window))
            placeClearOf(wordBox);
    } else if (outerFrame().intersects(wordBox)) {
        // When no clear place exists nothing moves, and the dialog stays where it is.
        placeClearOf(wordBox);
    }
    if (!isVisible())
        show();
}

QRect frmSpellCheck::outerFrame() const
{
    if (isVisible())
        return frameGeometry();
    // The window manager's frame is not known before the first showing: a guess
    // for its title bar and borders.
    const QMargins strut(4, 30, 4, 4);
    // The 500 x 330 client area becomes 508 x 364 with this guess.
    return QRect(pos(), size().grownBy(strut));
}

bool frmSpellCheck::placeClearOf(const QRect& area)
{
    // The parent's screen is used because a dialog not yet shown may still belong to another one.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return false;
    const QRect screenArea = screen->availableGeometry();
    const QRect frame = outerFrame();
    const QSize outer = frame.size();
    // move() places the frame of a shown window, the client area of one not shown yet.
    const QPoint frameOffset = isVisible() ? frame.topLeft() - pos() : QPoint();
    const int gap = 8;
    const auto clampX = [&](int x) {
        // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide starting
        // at 0, a 508 wide frame can go no further than x = 1412. The inner max keeps the upper
        // limit from falling below the lower one when the dialog is wider than the screen, which
        // std::clamp does not allow.
        return std::clamp(x, screenArea.left(), std::max(screenArea.left(), screenArea.right() + 1 - outer.width()));
    };
    const auto clampY = [&](int y) {
        return std::clamp(y, screenArea.top(), std::max(screenArea.top(), screenArea.bottom() + 1 - outer.height()));
    };
    // For an area with top 400 and height 20, bottom() is 419, so below is 428; a frame 364 high
    // gives above = 28. These values are not clamped, and the loop drops a place that leaves the
    // screen.
    const int below = area.bottom() + 1 + gap, above = area.top() - gap - outer.height();
    const int right = area.right() + 1 + gap, left = area.left() - gap - outer.width();
    // In the order they are preferred for a first place: below, above, right, left of
    // the area, lined up with it; a dialog already shown may also keep its line.
    std::vector<QPoint> candidates = {{clampX(area.left()), below},
                                      {clampX(area.left()), above},
                                      {right, clampY(area.top())},
                                      {left, clampY(area.top())}};
    if (isVisible())
        candidates.insert(candidates.end(), {{clampX(frame.left()), below},
                                             {clampX(frame.left()), above},
                                             {right, clampY(frame.top())},
                                             {left, clampY(frame.top())}});
    std::optional<QPoint> best;
    // Before the first showing the first place that fits wins. Afterwards the nearest does,
    // measured as horizontal plus vertical distance; of two equally near, the earlier stays.
    for (const QPoint& at : candidates) {
        const QRect place(at, outer);
        if (!screenArea.contains(place) || place.intersects(area))
            continue;
        if (!isVisible()) {
            best = at;
            break;
        }
        // A dialog that moves goes the shortest way.
        if (!best || (at - frame.topLeft()).manhattanLength() < (*best - frame.topLeft()).manhattanLength())
            best = at;
    }
    if (!best)
        return false;
    move(*best - frameOffset);
    return true;
}

// ---- buttons and boxes ----

void frmSpellCheck::answer(Answer answer, const QString& replacement)
{
    if (!waiting_)
        return;  // a second press before the next word is shown
    // Lowered before the signal, since a receiver may call ask() for the next word from its slot;
    // lowering it afterwards would wipe out the new wait.
    waiting_ = false;
    emit answered(answer, replacement);
}

void frmSpellCheck::cmdSkip_Click()
{
    txtWord_->clear();
    answer(Answer::Ignore);
}

void frmSpellCheck::cmdInsert_Click()
{
    // answer() has this test too, but without it here a late Return could still open the question
    // about deleting.
    if (!waiting_)
        return;
    const QString replacement = txtWord_->text();
    // A box with only blanks counts as empty. Other text is sent as typed, with its outer blanks.
    if (replacement.trimmed().isEmpty()) {
        // An empty box would delete the word: only when the user says so.
        ui::MessageRequest ask;
        ask.text = QStringLiteral("The \"Replace with\" box is empty. Delete \"") + lblCurrentWord_->text() +
                   QStringLiteral("\" from the text?");
        ask.title = QStringLiteral("Spell Check");
        ask.buttons = ui::Buttons::YesNo;
        ask.icon = ui::Icon::Question;
        ask.defaultButton = 2;
        // waiting_ is read again because the word may have been answered while the message box was
        // open.
        if (ui::messageBox(ask) != ui::Answer::Yes || !waiting_)
            return;
        answer(Answer::Change, QString());
        return;
    }
    answer(Answer::Change, replacement);
}

void frmSpellCheck::cmdSuggest_Click()
{
    // A word the dictionary knows empties the list; the box keeps the word, so a
    // Change that follows writes it.
    const QString typed = txtWord_->text();
    // A copy, so that typed keeps its letter case for the line that restores the box.
    QString word = typed;
    SpellCheckWord(word);
    if (txtWord_->text().isEmpty())
        txtWord_->setText(typed);
}

void frmSpellCheck::Command1_Click()
{
    // A second press would otherwise file the word twice, both in the tree and in the dictionary
    // file.
    if (!waiting_)
        return;
    // Taken from the label, not the box: what is added is the word in question, whatever the user
    // has typed as a replacement.
    const QString word = lblCurrentWord_->text().trimmed().toLower();
    if (!isWord(word))
        return;  // only words go into the dictionary
    // Filed in memory before the file is written, so the word is known for this check even when
    // the append fails.
    wordTree_.Add(SoundEx(word), word);
    QString error;
    // The append is tried for each added word; the flag silences only the repeated message.
    if (!appendWord(dictionaryPath_, word, &error) && !appendFailureReported_) {
        appendFailureReported_ = true;
        ui::messageBox(QStringLiteral("The word could not be added to the dictionary \"") + dictionaryPath_ +
                           QStringLiteral("\": ") + error +
                           QStringLiteral("\nAdded words are known until this spell check ends."),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Spell Check"));
    }
    cmdSkip_Click();
}

void frmSpellCheck::cmdCancel_Click() { answer(Answer::Stop); }

// QDialog::reject() is not called, so Esc and the close box do not hide the dialog here; they only
// send the answer.
void frmSpellCheck::reject() { answer(Answer::NextText); }

void frmSpellCheck::List1_Click()
{
    // Set while txtWord_Change moves the selection. Without this test, typing "we" would at once
    // be replaced by a matching "well".
    if (listSyncing_)
        return;
    QListWidgetItem* item = List1_->currentItem();
    txtWord_->setText(item ? item->text() : QString());
    // An empty result falls back to the word in question, so that a following "&Change" does not
    // turn into a deletion.
    if (txtWord_->text().trimmed().isEmpty())
        txtWord_->setText(lblCurrentWord_->text());
}

void frmSpellCheck::txtWord_Change()
{
    listSyncing_ = true;
    const QString typed = txtWord_->text();
    int found = -1;
    // Takes the first item that begins with the typed text. An empty box matches the first item,
    // since every string starts with the empty one.
    for (int i = 0; i < List1_->count() && found < 0; ++i)
        if (List1_->item(i)->text().startsWith(typed, Qt::CaseInsensitive))
            found = i;
    if (found >= 0) {
        List1_->setCurrentRow(found);
    } else {
        List1_->setCurrentRow(-1);
        List1_->clearSelection();
    }
    // The flag must come down on every way out, or clicks in the list would stop reaching the box;
    // an early return added above would have to reset it.
    listSyncing_ = false;
}

} // namespace stratik
