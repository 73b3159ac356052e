// The spell-check dialog, offscreen, checking a line edit against small
// dictionaries through a spell-check session.
#include "SpellDriver.h"

#include "spell/SpellSession.h"
#include "spell/frmSpellCheck.h"

#include <ui/ScriptedResponder.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace stratik;

namespace {

// The texts of a window with one line edit, as a document window gives its boxes.
class OneBox : public SpellWindow {
public:
    explicit OneBox(QLineEdit* edit) : edit_(edit) {}
    QString spellText(const SpellPlace&) const override { return edit_->text(); }
    void setSpellText(const SpellPlace&, const QString& text) override { edit_->setText(text); }
    QRect showSpellWord(const SpellPlace&, WordSpan span) override
    {
        edit_->setSelection(span.start, span.length);
        return QRect(edit_->mapToGlobal(QPoint(0, 0)), edit_->size());
    }
    void leaveSpellText(const SpellPlace&) override { edit_->deselect(); }

private:
    QLineEdit* edit_;
};

class SpellCheckDialogTest : public ::testing::Test {
protected:
    // A session whose dialog reads a dictionary of words (CR LF lines); the dialog
    // is returned.
    frmSpellCheck* dialogWith(const QStringList& words)
    {
        QFile out(path());
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& w : words)
            out.write(w.toUtf8() + "\r\n");
        out.close();
        session_ = std::make_unique<SpellSession>(&window_, box_, path());
        QObject::connect(session_.get(), &SpellSession::finished, [this](bool stopped) { stopped_ = stopped; });
        return session_->dialog();
    }
    QString path() const { return dir_.filePath("dictionary.txt"); }
    QByteArray dictionary() const
    {
        QFile in(path());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Checks text from its start; false when the user stopped.
    bool check(frmSpellCheck&, const QString& text, const QString& caption = "Context")
    {
        edit_->setText(text);
        stopped_ = false;
        session_->start({SpellPlace{1, -1, -1, caption}});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !session_ || !session_->running(); }, 10000));
        return !stopped_;
    }
    static QListWidget* list(frmSpellCheck& d) { return d.findChild<QListWidget*>("List1"); }
    static QLineEdit* txtWord(frmSpellCheck& d) { return d.findChild<QLineEdit*>("txtWord"); }

    QTemporaryDir dir_;
    QWidget window_;
    QLineEdit* edit_ = new QLineEdit(&window_);
    OneBox box_{edit_};
    std::unique_ptr<SpellSession> session_;
    bool stopped_ = false;
    SpellDriver driver_;
};

} // namespace

TEST_F(SpellCheckDialogTest, ControlsCarryTheirNamesAndCaptions)
{
    auto* d = dialogWith({"the"});
    EXPECT_EQ(d->windowTitle(), "Spell Check");
    // Modal to the window whose texts it checks: no key typed meanwhile reaches them.
    EXPECT_EQ(d->windowModality(), Qt::WindowModal);
    const std::pair<const char*, const char*> captions[] = {
        {"Label3", "Not in dictionary:"}, {"Label2", "Replace with:"}, {"Label1", "Suggestions:"},
        {"lblContext", "Context:"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(d->findChild<QLabel*>(name)->text(), caption) << name;
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdSkip", "&Ignore"}, {"cmdInsert", "&Change"}, {"cmdSuggest", "S&uggest"}, {"Command1", "&Add"},
        {"cmdCancel", "&Stop Spell Check"}};
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(d->findChild<QPushButton*>(name)->text(), caption) << name;
    for (const char* name : {"Frame1", "Frame2", "lblCurrentWord", "txtWord", "List1", "txtContext"})
        EXPECT_NE(d->findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(SpellCheckDialogTest, StopsAtEachUnknownWordWithItSelected)
{
    auto* d = dialogWith({"the", "quick", "brown", "fox"});
    driver_.ignore(2);
    EXPECT_TRUE(check(*d, "Teh quick, brwn fox.", "Remark at\r\n12.5 feet"));
    ASSERT_EQ(driver_.words(), (QStringList{"Teh", "brwn"}));
    const SpellStop& first = driver_.stops()[0];
    EXPECT_EQ(first.selStart, 0);
    EXPECT_EQ(first.selLength, 3);
    EXPECT_EQ(first.context, "Remark at\r\n12.5 feet");
    EXPECT_EQ(first.original, "Teh quick, brwn fox.");
    EXPECT_EQ(first.list, QStringList{"The"});
    EXPECT_EQ(driver_.stops()[1].selStart, 11);
    EXPECT_EQ(driver_.stops()[1].selLength, 4);
    EXPECT_EQ(driver_.stops()[1].list, QStringList{"brown"});  // a lower-case word keeps the list's case
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(edit_->text(), "Teh quick, brwn fox.");
}

TEST_F(SpellCheckDialogTest, NumbersAndCleanTextsNeverStop)
{
    auto* d = dialogWith({"the", "quick"});
    EXPECT_TRUE(check(*d, "12 -3 1e5 3.5"));
    EXPECT_TRUE(check(*d, "The quick. (quick)"));
    EXPECT_TRUE(driver_.stops().empty());
    EXPECT_FALSE(d->isVisible());
}

TEST_F(SpellCheckDialogTest, CheckingAWordGivesItsCheckedForm)
{
    auto* d = dialogWith({"quick"});
    const std::pair<const char*, const char*> cases[] = {{" Quick", "quick"}, {"-3.5", "-3.5"}, {"1e5", "1e5"}};
    for (const auto& [word, checked] : cases) {
        QString w = QString::fromLatin1(word);
        EXPECT_FALSE(d->SpellCheckWord(w)) << word;
        EXPECT_EQ(w, checked) << word;
    }
    QString unknown = "Teh";
    EXPECT_TRUE(d->SpellCheckWord(unknown));
    EXPECT_EQ(unknown, "teh");
}

TEST_F(SpellCheckDialogTest, TheWalkBeginsAtTheTextsStartWhereverTheCaretIs)
{
    auto* d = dialogWith({"fox"});
    edit_->setText("Teh fox");
    edit_->setCursorPosition(4);
    driver_.ignore();
    session_->start({SpellPlace{1, -1, -1, "Context"}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session_->running(); }, 10000));
    EXPECT_EQ(driver_.words(), QStringList{"Teh"});
    EXPECT_FALSE(d->isVisible());
}

TEST_F(SpellCheckDialogTest, AWordWithoutBucketHasTheDisabledNoSuggestions)
{
    auto* d = dialogWith({"the"});
    driver_.then([](frmSpellCheck& d) { d.cmdInsert_Click(); });  // "&Change" with the word itself
    EXPECT_TRUE(check(*d, "zebra the"));
    ASSERT_EQ(driver_.stops().size(), 1u);
    EXPECT_EQ(driver_.stops()[0].list, QStringList{"No Suggestions"});
    EXPECT_FALSE(driver_.stops()[0].listEnabled);
    EXPECT_EQ(driver_.stops()[0].replacement, "zebra");
    EXPECT_EQ(edit_->text(), "zebra the");
}

TEST_F(SpellCheckDialogTest, SuggestionsAreRankedNearestFirstAndTheNearestIsOffered)
{
    struct Case {
        QStringList dictionary;
        const char* text;
        QStringList list;
        int row;
        const char* replacement;
    };
    const Case cases[] = {
        // One edit away, then of the word's length, then the longest common start.
        {{"smith", "smooth", "smut"}, "Smoth", {"Smith", "Smooth", "Smut"}, 0, "Smith"},
        {{"smith", "smooth", "smut"}, "Smoothh", {"Smooth", "Smith", "Smut"}, 0, "Smooth"},
        {{"seat", "sad"}, "sut", {"sad", "seat"}, 0, "sad"},
        {{"Texas"}, "texaz", {"Texas"}, 0, "Texas"},
        // Two letters exchanged is one edit: before a word of the same sound listed first.
        {{"brahma", "brown"}, "brwon", {"brown", "brahma"}, 0, "brown"},
        // A word one edit away but of another sound code is offered too, first.
        {{"seat", "sad", "sup"}, "sut", {"sup", "sad", "seat"}, 0, "sup"},
    };
    for (const Case& c : cases) {
        auto* d = dialogWith(c.dictionary);
        driver_.ignore();
        EXPECT_TRUE(check(*d, c.text));
        ASSERT_EQ(driver_.stops().size(), size_t(&c - cases) + 1) << c.text;
        const SpellStop& stop = driver_.stops().back();
        EXPECT_EQ(stop.list, c.list) << c.text;
        EXPECT_EQ(stop.listRow, c.row) << c.text;
        EXPECT_EQ(stop.replacement, c.replacement) << c.text;
    }
}

TEST_F(SpellCheckDialogTest, ChangeReplacesTheWordAndGoesOnAfterIt)
{
    auto* d = dialogWith({"the", "quick", "brown", "fox"});
    driver_.change("The").change("brown");
    EXPECT_TRUE(check(*d, "Teh quick, brwn fox."));
    EXPECT_EQ(driver_.words(), (QStringList{"Teh", "brwn"}));
    EXPECT_EQ(driver_.stops()[1].selStart, 11);
    EXPECT_EQ(edit_->text(), "The quick, brown fox.");
}

TEST_F(SpellCheckDialogTest, AChosenSuggestionMovesTheSelectionToAnEarlierItemItBegins)
{
    auto* d = dialogWith({"smoothe", "smooth"});
    driver_.then([](frmSpellCheck& d) {
        ASSERT_EQ(list(d)->count(), 2);  // equally near: in the dictionary's order
        list(d)->setCurrentRow(1);  // the user picks "Smooth"
        EXPECT_EQ(txtWord(d)->text(), "Smooth");
        EXPECT_EQ(list(d)->currentRow(), 0);  // "Smoothe" begins with it
        d.cmdInsert_Click();
    });
    EXPECT_TRUE(check(*d, "Smoothi"));
    EXPECT_EQ(edit_->text(), "Smooth");
}

TEST_F(SpellCheckDialogTest, TypingSelectsTheFirstItemItBegins)
{
    auto* d = dialogWith({"smith", "smooth", "smut"});
    driver_.then([](frmSpellCheck& d) {
        txtWord(d)->setText("SMU");
        EXPECT_EQ(list(d)->currentRow(), 2);
        txtWord(d)->setText("sm");
        EXPECT_EQ(list(d)->currentRow(), 0);
        txtWord(d)->setText("xy");
        EXPECT_TRUE(list(d)->selectedItems().isEmpty());
        EXPECT_EQ(txtWord(d)->text(), "xy");
        d.cmdSkip_Click();
    });
    EXPECT_TRUE(check(*d, "Smoth"));
    EXPECT_EQ(driver_.pending(), 0);
}

TEST_F(SpellCheckDialogTest, SuggestListsForTheTypedWordWithoutMoving)
{
    auto* d = dialogWith({"the", "seat", "sad", "quick"});
    driver_.then([](frmSpellCheck& d) {
        txtWord(d)->setText("sut");
        d.cmdSuggest_Click();
        EXPECT_EQ(list(d)->count(), 2);
        EXPECT_EQ(txtWord(d)->text(), "sad");
        txtWord(d)->setText("quick");
        d.cmdSuggest_Click();  // a known word: the list is emptied, the box keeps it
        EXPECT_EQ(list(d)->count(), 0);
        EXPECT_EQ(txtWord(d)->text(), "quick");
        d.cmdSkip_Click();
    });
    EXPECT_TRUE(check(*d, "Teh"));
    EXPECT_EQ(driver_.stops().size(), 1u);
}

TEST_F(SpellCheckDialogTest, StopEndsWithFalseAndIgnoreOnTheLastWordWithTrue)
{
    auto* d = dialogWith({"fox"});
    driver_.stop();
    EXPECT_FALSE(check(*d, "Teh brwn fox"));
    EXPECT_EQ(driver_.words(), QStringList{"Teh"});
    EXPECT_FALSE(d->isVisible());
    driver_.ignore(2);
    EXPECT_TRUE(check(*d, "Teh brwn fox"));  // a stop is forgotten by the next text
    EXPECT_EQ(driver_.words(), (QStringList{"Teh", "Teh", "brwn"}));
}

TEST_F(SpellCheckDialogTest, ClosingTheDialogClearsTheSelectionAndGoesOn)
{
    auto* d = dialogWith({"fox"});
    driver_.then([](frmSpellCheck& d) { d.close(); });
    EXPECT_TRUE(check(*d, "Teh fox"));
    EXPECT_FALSE(edit_->hasSelectedText());
    EXPECT_FALSE(d->isVisible());
}

TEST_F(SpellCheckDialogTest, AddFilesTheWordAtOnceAndAppendsItToTheFile)
{
    auto* d = dialogWith({"fox"});
    driver_.then([](frmSpellCheck& d) { d.Command1_Click(); });
    EXPECT_TRUE(check(*d, "Bentonite fox bentonite"));
    EXPECT_EQ(driver_.words(), QStringList{"Bentonite"});  // the second is known now
    EXPECT_EQ(dictionary(), QByteArray("fox\r\nbentonite\r\n"));
}

TEST_F(SpellCheckDialogTest, AFailedAddKeepsTheWordAndIsReportedOnce)
{
    auto* d = dialogWith({"fox"});
    ASSERT_TRUE(dir_.remove());  // the dictionary's folder is gone
    ui::ScriptedResponder responder;
    responder.answerMessage(ui::Answer::Ok);
    driver_.then([](frmSpellCheck& d) { d.Command1_Click(); }, 2);
    EXPECT_TRUE(check(*d, "Bentonite slurry bentonite slurry"));
    EXPECT_EQ(driver_.words(), (QStringList{"Bentonite", "slurry"}));
    ASSERT_EQ(responder.prompts().size(), 1u);
    EXPECT_TRUE(responder.prompts()[0].text.contains(path()));
}

TEST_F(SpellCheckDialogTest, AMissingDictionaryIsNamedByTheLoad)
{
    frmSpellCheck d(nullptr, dir_.filePath("none.txt"));
    EXPECT_FALSE(d.loadError().isEmpty());
    EXPECT_EQ(d.WordTree().codeCount(), 0);
}

TEST_F(SpellCheckDialogTest, ChangeFindsTheWordInTheTextAsItIsNowOrChangesNothing)
{
    // The text is edited while the dialog waits on "Carlsonn".
    struct Case {
        const char* editedTo;
        const char* afterChange;
    };
    const Case cases[] = {
        {"Dr K. Carlsonn logged", "Dr K. Carlson logged"},  // the word moved: found again
        {"K. Carlsonn logged", "K. Carlson logged"},        // unmoved
        {"K. Carlsonnx logged", "K. Carlsonnx logged"},     // no longer a word of its own: nothing changes
        {"logged", "logged"},                               // gone
    };
    for (const Case& c : cases) {
        auto* d = dialogWith({"k", "logged", "dr", "carlson"});
        const bool changed = QString(c.afterChange) != c.editedTo;
        ui::ScriptedResponder responder;
        if (!changed)
            responder.answerMessage(ui::Answer::Ok);  // "... Nothing was changed."
        driver_.then([&](frmSpellCheck& dialog) {
            edit_->setText(c.editedTo);
            txtWord(dialog)->setText("Carlson");
            dialog.cmdInsert_Click();
        });
        driver_.ignore(int(QString(c.editedTo).contains("Carlsonnx")));
        EXPECT_TRUE(check(*d, "K. Carlsonn logged"));
        EXPECT_EQ(edit_->text(), c.afterChange) << c.editedTo;
        EXPECT_EQ(responder.prompts().size(), changed ? 0u : 1u) << c.editedTo;
    }
}

TEST_F(SpellCheckDialogTest, DeletingTheDialogWhileItWaitsEndsTheCheck)
{
    auto* d = dialogWith({"fox"});
    driver_.then([](frmSpellCheck& d) { delete &d; });
    EXPECT_FALSE(check(*d, "Teh fox"));
    EXPECT_EQ(driver_.words(), QStringList{"Teh"});
}

// "Sandy grvel": Suggest on the typed "gravel", which the dictionary knows, then
// Change writes "gravel"; an emptied box deletes the word only when the user says so.
TEST_F(SpellCheckDialogTest, SuggestThenChangeNeverEmptiesTheWord)
{
    auto* d = dialogWith({"sandy", "gravel"});
    driver_.then([](frmSpellCheck& d) {
        txtWord(d)->setText("gravel");
        d.cmdSuggest_Click();
        EXPECT_EQ(txtWord(d)->text(), "gravel");
        d.cmdInsert_Click();
    });
    EXPECT_TRUE(check(*d, "Sandy grvel"));
    EXPECT_EQ(edit_->text(), "Sandy gravel");
}

TEST_F(SpellCheckDialogTest, ChangeWithAnEmptyBoxAsksFirstAndNoChangesNothing)
{
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        auto* d = dialogWith({"sandy"});
        ui::ScriptedResponder responder;
        responder.answerMessage(answer);
        driver_.then([](frmSpellCheck& d) {
            txtWord(d)->setText("  ");
            d.cmdInsert_Click();
            if (d.isWaiting())
                d.cmdSkip_Click();  // after No the word is still asked about
        });
        EXPECT_TRUE(check(*d, "Sandy grvel sandy"));
        ASSERT_EQ(responder.prompts().size(), 1u);
        EXPECT_TRUE(responder.prompts()[0].text.contains("\"grvel\"")) << responder.prompts()[0].text.toStdString();
        EXPECT_EQ(responder.prompts()[0].defaultButton, 2);  // No
        EXPECT_EQ(edit_->text(), answer == ui::Answer::Yes ? "Sandy  sandy" : "Sandy grvel sandy");
    }
}

TEST_F(SpellCheckDialogTest, ReturnInTheReplaceBoxIsChange)
{
    auto* d = dialogWith({"sandy", "gravel"});
    driver_.then([](frmSpellCheck& d) {
        txtWord(d)->setText("gravel");
        QTest::keyClick(txtWord(d), Qt::Key_Return);
    });
    EXPECT_TRUE(check(*d, "Sandy grvel"));
    EXPECT_EQ(edit_->text(), "Sandy gravel");
    EXPECT_EQ(driver_.stops().size(), 1u);
}

// Only words are asked about, so only words reach the dictionary.
TEST_F(SpellCheckDialogTest, SignsAreNeverAskedAboutNorAdded)
{
    auto* d = dialogWith({"fox"});
    driver_.then([](frmSpellCheck& d) { d.Command1_Click(); }, 2);
    EXPECT_TRUE(check(*d, "UC = 1,850 psf; +/- ~ & fox"));
    EXPECT_EQ(driver_.words(), (QStringList{"UC", "psf"}));
    EXPECT_EQ(dictionary(), QByteArray("fox\r\nuc\r\npsf\r\n"));
}
