#include "spell/frmSpellCheck.h"

#include "core/FormUtils.h"
#include "core/ProgramFolder.h"
#include "spell/SpellWords.h"

#include <ui/Dialogs.h>

#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace stratik {
namespace {

// The control w, placed at geometry (pixels) in its parent.
template <class T>
T* placed(T* w, const QRect& geometry)
{
    w->setGeometry(geometry);
    return w;
}

int selStart(const QLineEdit* edit) { return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition(); }
int selLength(const QLineEdit* edit) { return int(edit->selectedText().size()); }

} // namespace

frmSpellCheck::frmSpellCheck(QWidget* parent, const QString& dictionaryPath)
    : QDialog(parent),
      dictionaryPath_(dictionaryPath.isEmpty() ? programFolder() + QStringLiteral("/dictionary.txt") : dictionaryPath)
{
    setObjectName(QStringLiteral("frmSpellCheck"));
    setWindowTitle(QStringLiteral("Spell Check"));
    setModal(false);
    buildControls();
    initialize();
}

frmSpellCheck::~frmSpellCheck()
{
    if (loop_)
        loop_->quit();
}

void frmSpellCheck::buildControls()
{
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

    const std::pair<const char*, const char*> buttons[] = {{"cmdSkip", "&Ignore"},
                                                           {"cmdInsert", "&Change"},
                                                           {"cmdSuggest", "S&uggest"},
                                                           {"Command1", "&Add"},
                                                           {"cmdCancel", "&Stop Spell Check"}};
    int top = 16;
    for (const auto& [name, caption] : buttons) {
        auto* button = placed(make<QPushButton>(this, name, QString::fromLatin1(caption)), {378, top, 114, 28});
        button->setAutoDefault(false);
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
        if (row >= 0)
            List1_Click();
    });
    connect(List1_, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(txtWord_, &QLineEdit::textChanged, this, [this] { txtWord_Change(); });
}

bool frmSpellCheck::LoadWords(const QString& dictionaryFile)
{
    loadError_.clear();
    if (stratik::LoadWords(dictionaryFile, wordTree_, &loadError_))
        return true;
    if (loadError_.isEmpty())
        loadError_ = QStringLiteral("unreadable");
    return false;
}

QLineEdit* frmSpellCheck::checkedControl() const { return checkedControl_; }

void frmSpellCheck::clearSelection(QLineEdit* edit)
{
    if (edit)
        edit->setCursorPosition(selStart(edit));
}

// ---- checking ----

bool frmSpellCheck::SpellCheckWord(QString& sWord)
{
    const WordCheck check = checkWord(wordTree_, sWord);
    sWord = check.word;
    switch (check.outcome) {
    case WordCheck::NotChecked:
        return false;
    case WordCheck::Correct:
        List1_->clear();
        List1_->setEnabled(true);
        txtWord_->clear();
        return false;
    case WordCheck::NoSuggestions:
        List1_->clear();
        List1_->addItem(QStringLiteral("No Suggestions"));
        List1_->setEnabled(false);
        return true;
    case WordCheck::Suggestions:
        List1_->clear();
        List1_->setEnabled(true);
        List1_->addItems(check.suggestions);
        if (check.selected >= 0)
            List1_->setCurrentRow(check.selected);
        return true;
    }
    return false;
}

bool frmSpellCheck::findNextMisspelledWord(int position)
{
    QLineEdit* control = checkedControl_;
    if (!control)
        return false;
    const QString text = control->text();
    const std::optional<WordSpan> span = stratik::findNextMisspelledWord(wordTree_, text, position);
    if (!span)
        return false;
    control->setSelection(span->start, span->length);
    shownSpan_ = {span->start, span->length};
    QString word = text.mid(span->start, span->length);
    showWord(word);
    SpellCheckWord(word);
    emit wordShown(lblCurrentWord_->text());
    return true;
}

void frmSpellCheck::showWord(const QString& word)
{
    lblCurrentWord_->setText(word);
    txtWord_->setText(word);
}

bool frmSpellCheck::SpellCheck(QLineEdit* txtbox, const QString& labelstring)
{
    if (loop_)
        return false;  // one text at a time
    stopRequested_ = false;
    checkedControl_ = txtbox;
    if (!txtbox)
        return true;
    originalText_ = txtbox->text();

    lblContext_->setText(labelstring);
    lblContext_->adjustSize();
    const int left = lblContext_->x() + lblContext_->width() + QFontMetrics(font()).horizontalAdvance(u'A') / 2;
    txtContext_->setGeometry(left, txtContext_->y(),
                             std::max(lblCurrentWord_->x() + lblCurrentWord_->width() - left, 20),
                             txtContext_->height());
    txtContext_->setPlainText(originalText_);

    const QString selected = txtbox->selectedText();
    txtWord_->setText(selected.trimmed().isEmpty() ? lblCurrentWord_->text() : selected);

    if (!findNextMisspelledWord(selStart(txtbox)))
        return true;
    placeFor(txtbox);
    show();
    raise();
    // Activating the dialog can take the selection from a control in another
    // window: show the word there again once the activation has run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QLineEdit* control = checkedControl_;
            if (loop_ && isVisible() && control && !control->hasSelectedText()) {
                const WordSpan span = wordSpan();
                control->setSelection(span.start, span.length);
            }
        },
        Qt::QueuedConnection);
    QPointer<frmSpellCheck> self(this);
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    if (!self)
        return false;  // the dialog went while it waited: nothing more is checked
    loop_ = nullptr;
    return !stopRequested_;
}

void frmSpellCheck::placeFor(const QWidget* control)
{
    const QRect text(control->mapToGlobal(QPoint(0, 0)), control->size());
    // The frame as the window manager draws it (a guess for its title bar before
    // the first showing).
    const QRect frame = frameGeometry();
    const QMargins strut = isVisible() || placedAt_ ? QMargins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                                                               frame.right() - geometry().right(),
                                                               frame.bottom() - geometry().bottom())
                                                    : QMargins(4, 30, 4, 4);
    const QSize outer = size().grownBy(strut);
    if (placedAt_) {
        if (!QRect(*placedAt_, outer).intersects(text)) {
            move(*placedAt_);
            return;
        }
    }
    const QScreen* screen = control->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int gap = 8;
    // Placed clear of the text's whole group (the header frame it is in), the
    // dialog can stay put for the group's other texts too.
    const QWidget* group = control;
    for (const QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QGroupBox*>(w)) {
            group = w;
            break;
        }
    const QRect clear = QRect(group->mapToGlobal(QPoint(0, 0)), group->size()) | text;
    const auto clampX = [&](int x) { return std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - outer.width())); };
    const auto clampY = [&](int y) { return std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())); };
    const QPoint candidates[] = {
        {clampX(text.left()), clear.bottom() + 1 + gap},           // below the group
        {clampX(text.left()), clear.top() - gap - outer.height()},  // above it
        {clear.right() + 1 + gap, clampY(text.top())},              // right of it
        {clear.left() - gap - outer.width(), clampY(text.top())},   // left of it
        {clampX(text.left()), text.bottom() + 1 + gap},            // else just below the text
        {clampX(text.left()), text.top() - gap - outer.height()},   // or just above it
    };
    for (const QPoint& at : candidates) {
        const QRect place(at, outer);
        if (area.contains(place) && !place.intersects(text)) {
            move(at);
            placedAt_ = at;
            return;
        }
    }
}

void frmSpellCheck::finish()
{
    if (isVisible())
        placedAt_ = pos();
    hide();
    if (loop_)
        loop_->quit();
}

// ---- buttons and boxes ----

WordSpan frmSpellCheck::wordSpan() const
{
    QLineEdit* control = checkedControl_;
    if (!control)
        return {};
    if (control->hasSelectedText())
        return {selStart(control), selLength(control)};
    // A control that lost its selection when the dialog took the focus still holds
    // the word shown, unless the text changed meanwhile.
    if (control->text().mid(shownSpan_.start, shownSpan_.length) == lblCurrentWord_->text())
        return shownSpan_;
    return {selStart(control), 0};
}

void frmSpellCheck::cmdSkip_Click()
{
    txtWord_->clear();
    const WordSpan span = wordSpan();
    if (!checkedControl_ || !findNextMisspelledWord(span.start + span.length))
        finish();
}

void frmSpellCheck::cmdInsert_Click()
{
    if (QLineEdit* control = checkedControl_) {
        const WordSpan span = wordSpan();
        const QString replacement = txtWord_->text();
        QString text = control->text();
        text.replace(span.start, span.length, replacement);
        control->setText(text);
        control->setCursorPosition(span.start + int(replacement.size()));
    }
    cmdSkip_Click();
}

void frmSpellCheck::cmdSuggest_Click()
{
    QString word = txtWord_->text();
    SpellCheckWord(word);
}

void frmSpellCheck::Command1_Click()
{
    const QString word = lblCurrentWord_->text().trimmed().toLower();
    wordTree_.Add(SoundEx(word), word);
    QString error;
    if (!appendWord(dictionaryPath_, word, &error) && !appendFailureReported_) {
        appendFailureReported_ = true;
        ui::messageBox(QStringLiteral("The word could not be added to the dictionary \"") + dictionaryPath_ +
                           QStringLiteral("\": ") + error +
                           QStringLiteral("\nAdded words are known until this spell check ends."),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Spell Check"));
    }
    cmdSkip_Click();
}

void frmSpellCheck::cmdCancel_Click()
{
    stopRequested_ = true;
    finish();
}

void frmSpellCheck::reject()
{
    clearSelection(checkedControl_);
    finish();
}

void frmSpellCheck::List1_Click()
{
    if (listSyncing_)
        return;
    QListWidgetItem* item = List1_->currentItem();
    txtWord_->setText(item ? item->text() : QString());
    if (txtWord_->text().trimmed().isEmpty())
        txtWord_->setText(lblCurrentWord_->text());
}

void frmSpellCheck::txtWord_Change()
{
    listSyncing_ = true;
    const QString typed = txtWord_->text();
    int found = -1;
    for (int i = 0; i < List1_->count() && found < 0; ++i)
        if (List1_->item(i)->text().startsWith(typed, Qt::CaseInsensitive))
            found = i;
    if (found >= 0) {
        List1_->setCurrentRow(found);
    } else {
        List1_->setCurrentRow(-1);
        List1_->clearSelection();
    }
    listSyncing_ = false;
}

} // namespace stratik
