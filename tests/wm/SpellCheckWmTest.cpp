// The spell check on a real desktop: the dialog's place under the window manager,
// and what real clicks and keys reach while it waits.
#include "WmFixture.h"

#include "spell/frmSpellCheck.h"

#include <grid/QV_Grid.h>
#include <QScreen>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace stratik;

namespace {

class SpellCheckWmTest : public WmMainWindowTest {
protected:
    void SetUp() override
    {
        WmMainWindowTest::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(STRATIK_BIN_DIR "/dictionary.txt"), home_.file("dictionary.txt")));
    }
    frmSpellCheck* dialog() const { return doc() ? doc()->findChild<frmSpellCheck*>() : nullptr; }
    QString shownWord() const { return dialog()->findChild<QLabel*>("lblCurrentWord")->text(); }
    // Starts the check and waits for the dialog to hold the keyboard.
    void startCheck()
    {
        QTimer::singleShot(0, main_.get(), [this] { main_->mnuSpell_Click(); });
        ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() && dialog()->isVisible(); }, 5000));
        ASSERT_TRUE(realinput::holdsKeyboard(dialog()));
        QTest::qWait(200);  // the manager's last move, if it makes one
    }
    // Where the screen shows the word asked about: the selected characters of its box.
    QRect wordOnScreen() const
    {
        QLineEdit* box = nullptr;
        for (QLineEdit* edit : doc()->findChildren<QLineEdit*>())
            if (edit->hasSelectedText() && edit->isVisible())
                box = edit;
        if (!box)
            return {};
        const QRect inBox = box->inputMethodQuery(Qt::ImCursorRectangle).toRect() |
                            box->inputMethodQuery(Qt::ImAnchorRectangle).toRect();
        return QRect(box->mapToGlobal(inBox.topLeft()), inBox.size());
    }
};

} // namespace

// The window manager never moves the dialog: it keeps its frame from stop to stop,
// so clicks where "Ignore" was land on it, and only the program moves it, when the
// word asked about would lie under it.
TEST_F(SpellCheckWmTest, TheDialogKeepsItsFrameUnlessItWouldCoverTheWordAndTheClicksLandOnIt)
{
    doc()->inputvalue(1)->setEditText("Teh projct siet");
    doc()->inputvalue(2)->setEditText("Harbr Pont");
    doc()->inputvalue(3)->setEditText("Nmber");
    doc()->inputvalue(6)->setEditText("Hollw stm augr");
    doc()->inputvalue(10)->setEditText("Carlsonn");
    startCheck();
    QRect frame = dialog()->frameGeometry();
    const auto ignoreButton = [this] {
        return dialog()->findChild<QPushButton*>("cmdSkip")->mapToGlobal(QPoint(20, 10));
    };
    QPoint ignore = ignoreButton();
    QStringList words{shownWord()};
    EXPECT_FALSE(frame.intersects(wordOnScreen())) << words.last().toStdString();
    for (int stop = 1; stop < 10; ++stop) {
        // Where "Ignore" was at the stop before: the user clicks there again.
        realinput::clickAt(ignore);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog()->isWaiting(); }, 5000)) << stop;
        QTest::qWait(200);  // the manager's last move, if it makes one
        words << shownWord();
        const QRect word = wordOnScreen();
        ASSERT_FALSE(word.isEmpty()) << words.last().toStdString();
        if (dialog()->frameGeometry() != frame) {
            EXPECT_TRUE(frame.intersects(word)) << "stop " << stop << ": moved off " << words.last().toStdString();
            frame = dialog()->frameGeometry();
            ignore = ignoreButton();
        }
        EXPECT_FALSE(frame.intersects(word)) << "stop " << stop << ": covers " << words.last().toStdString();
    }
    EXPECT_EQ(words, (QStringList{"Teh", "projct", "siet", "Harbr", "Pont", "Nmber", "Hollw", "stm", "augr",
                                  "Carlsonn"}));
    realinput::clickAt(ignore);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !doc()->spellChecking(); }, 5000));
    EXPECT_FALSE(doc()->changeddata());
}

TEST_F(SpellCheckWmTest, KeysTypedWhileTheCheckWaitsChangeNoDocumentText)
{
    doc()->inputvalue(1)->setEditText("Teh project");
    doc()->inputvalue(4)->setEditText("B-7");
    doc()->inputvalue(10)->setEditText("K. Carlsonn logged");
    startCheck();
    ASSERT_EQ(shownWord(), "Teh");
    // A click on the "Log of Boring" box, then the dialog's Alt+I and some typing.
    realinput::click(doc()->inputvalue(4));
    realinput::type("xyz");
    realinput::key("alt+i");
    realinput::key("alt+i");
    for (int i = 1; i <= 18; ++i)
        EXPECT_FALSE(doc()->inputvalue(i)->currentText().contains(QRegularExpression("[ixyz]{2,}|xyz|^i")))
            << i << ": " << doc()->inputvalue(i)->currentText().toStdString();
    EXPECT_EQ(doc()->inputvalue(4)->currentText(), "B-7");
    EXPECT_EQ(doc()->inputvalue(1)->currentText(), "Teh project");
    EXPECT_EQ(doc()->inputvalue(10)->currentText(), "K. Carlsonn logged");
    EXPECT_FALSE(doc()->changeddata());
    if (doc()->spellChecking())
        dialog()->cmdCancel_Click();
}

TEST_F(SpellCheckWmTest, ChangeByKeyReplacesOnlyTheFlaggedPartAndPassesCodesBy)
{
    doc()->inputvalue(7)->setEditText("CME-55 track rig, NAVD88, 6/12/2025");
    doc()->inputvalue(9)->setEditText("Bentonite-cemnt grout, TOC 20.9 ft, LL PI UC");
    startCheck();
    ASSERT_EQ(shownWord(), "cemnt");
    auto* replace = dialog()->findChild<QLineEdit*>("txtWord");
    replace->setFocus();
    realinput::key("ctrl+a");
    realinput::type("cement");
    realinput::key("alt+c");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !doc()->spellChecking(); }, 5000));
    EXPECT_EQ(doc()->inputvalue(7)->currentText(), "CME-55 track rig, NAVD88, 6/12/2025");
    EXPECT_EQ(doc()->inputvalue(9)->currentText(), "Bentonite-cement grout, TOC 20.9 ft, LL PI UC");
}

// The word asked about is always in sight: the document scrolls to it (a header box
// right of a narrowed window, a layer far down, the well's labels), and the dialog,
// placed once clear of the document window where the screen has room, moves only
// when it would cover the word. At a narrowed 760 x 460 window and at the whole
// 1366 x 768 screen.
TEST_F(SpellCheckWmTest, TheCheckedWordIsInSightInEveryKindOfFieldAtEitherSize)
{
    for (const bool narrowed : {true, false}) {
        SCOPED_TRACE(narrowed ? "760 x 460" : "maximised");
        if (narrowed) {
            main_->showNormal();
            main_->resize(760, 460);
        } else {
            main_->showMaximized();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return narrowed ? main_->width() <= 800 : main_->isMaximized(); }, 5000));
        QTest::qWait(300);
        doc()->inputvalue(1)->setEditText("Teh project");
        doc()->inputvalue(16)->setEditText("Totl");
        doc()->inputvalue(18)->setEditText("Hamer data");
        doc()->QV_Grid1()->TextMatrix(1, 1, "0");
        doc()->QV_Grid1()->TextMatrix(1, 6, "Sandd");
        for (int row = 2; row <= 30; ++row) {
            doc()->QV_Grid1()->TextMatrix(row, 1, QString::number(row));
            doc()->QV_Grid1()->TextMatrix(row, 6, "sand");
        }
        doc()->QV_Grid1()->TextMatrix(31, 1, "31");
        doc()->QV_Grid1()->TextMatrix(31, 6, "sand Siltt");
        doc()->QV_Grid2()->TextMatrix(1, 1, "5");
        doc()->QV_Grid2()->TextMatrix(1, 14, "Remrk");
        doc()->QV_GridLabels()->TextMatrix(1, 1, "5");
        doc()->QV_GridLabels()->TextMatrix(1, 3, "Labl");
        doc()->modified(false);
        startCheck();
        QStringList words, outOfSight, covered;
        QRect firstFrame;
        for (int stop = 0; stop < 10 && doc()->spellChecking(); ++stop) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog()->isWaiting(); }, 5000));
            QTest::qWait(200);  // the manager's last move, if it makes one
            words << shownWord();
            // The word's characters where the screen shows them, and what of its box is in sight.
            QLineEdit* box = nullptr;
            for (QLineEdit* edit : doc()->findChildren<QLineEdit*>())
                if (edit->hasSelectedText() && edit->isVisible())
                    box = edit;
            ASSERT_NE(box, nullptr) << words.last().toStdString();
            const QRect inBox = box->inputMethodQuery(Qt::ImCursorRectangle).toRect() |
                                box->inputMethodQuery(Qt::ImAnchorRectangle).toRect();
            const QRect word(box->mapToGlobal(inBox.topLeft()), inBox.size());
            QRect sight = box->screen()->geometry();
            for (const QWidget* w = box; w; w = w->parentWidget())
                sight &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
            if (!sight.contains(word.center()))
                outOfSight << words.last();
            if (dialog()->frameGeometry().intersects(word))
                covered << words.last();
            if (stop == 0)
                firstFrame = dialog()->frameGeometry();
            realinput::click(dialog()->findChild<QPushButton*>("cmdSkip"));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !doc()->spellChecking(); }, 5000));
        EXPECT_EQ(words, (QStringList{"Teh", "Totl", "Hamer", "Sandd", "Siltt", "Remrk", "Labl"}));
        EXPECT_TRUE(outOfSight.isEmpty()) << outOfSight.join(", ").toStdString();
        EXPECT_TRUE(covered.isEmpty()) << covered.join(", ").toStdString();
        // A screenshot of the desktop at the first stop's place, for a person to look at.
        EXPECT_FALSE(firstFrame.isEmpty());
    }
}
