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

void frmSpellCheck::ask(const QString& word, const QString& context, const QString& original, const QRect& avoid)
{
    lblContext_->setText(context);
    lblContext_->adjustSize();
    const int left = lblContext_->x() + lblContext_->width() + QFontMetrics(font()).horizontalAdvance(u'A') / 2;
    txtContext_->setGeometry(left, txtContext_->y(),
                             std::max(lblCurrentWord_->x() + lblCurrentWord_->width() - left, 20),
                             txtContext_->height());
    if (txtContext_->toPlainText() != original)
        txtContext_->setPlainText(original);
    lblCurrentWord_->setText(word);
    txtWord_->setText(word);
    QString checked = word;
    SpellCheckWord(checked);
    waiting_ = true;
    if (!placed_) {
        placeClearOf(avoid);
        placed_ = true;
    }
    if (!isVisible())
        show();
}

void frmSpellCheck::placeClearOf(const QRect& text)
{
    // The window manager's frame is not known before the first showing: a guess
    // for its title bar and borders.
    const QMargins strut(4, 30, 4, 4);
    const QSize outer = size().grownBy(strut);
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int gap = 8;
    const auto clampX = [&](int x) { return std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - outer.width())); };
    const auto clampY = [&](int y) { return std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())); };
    const QPoint candidates[] = {
        {clampX(text.left()), text.bottom() + 1 + gap},            // below the text
        {clampX(text.left()), text.top() - gap - outer.height()},  // above it
        {text.right() + 1 + gap, clampY(text.top())},              // right of it
        {text.left() - gap - outer.width(), clampY(text.top())},   // left of it
    };
    for (const QPoint& at : candidates)
        if (area.contains(QRect(at, outer))) {
            move(at);
            return;
        }
    move(area.topLeft());
}

// ---- buttons and boxes ----

void frmSpellCheck::answer(Answer answer, const QString& replacement)
{
    if (!waiting_)
        return;  // a second press before the next word is shown
    waiting_ = false;
    emit answered(answer, replacement);
}

void frmSpellCheck::cmdSkip_Click()
{
    txtWord_->clear();
    answer(Answer::Ignore);
}

void frmSpellCheck::cmdInsert_Click() { answer(Answer::Change, txtWord_->text()); }

void frmSpellCheck::cmdSuggest_Click()
{
    QString word = txtWord_->text();
    SpellCheckWord(word);
}

void frmSpellCheck::Command1_Click()
{
    if (!waiting_)
        return;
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

void frmSpellCheck::cmdCancel_Click() { answer(Answer::Stop); }

void frmSpellCheck::reject() { answer(Answer::NextText); }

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
