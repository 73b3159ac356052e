// The document window's spell check: the walk over the header inputs and the grid
// cells through the dialog, the overlay over each cell, and what a correction, a
// stop or an outside end leaves in the log.
#include "../document/DocumentFixture.h"
#include "SpellDriver.h"

#include <ui/ScriptedResponder.h>

#include <QAbstractItemView>
#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QtTest/QTest>

#include <functional>

using namespace stratik;

namespace {

// The driver's timer starts with the fixture and each tick does nothing until a dialog waits. A
// stop that finds no queued action fails the test and cancels the check, so a test queues one
// action for each stop it expects before it calls runCheck().
class SpellWalkTest : public DocumentTest {
protected:
    // The window has to be on screen before a check starts, because tests below compare positions
    // of the dialog, the overlay and the text boxes.
    void SetUp() override
    {
        DocumentTest::SetUp();
        // The lines are in lower case because only a lower-case line can match; "Project" in a
        // text then passes through "project". The tests' misspellings must stay out of this list,
        // or their stops vanish.
        write("dictionary.txt", "the\r\nproject\r\nsand\r\nsilt\r\nand\r\nremark\r\nlabel\r\nfine\r\n");
        doc_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(doc_.get()));
    }

    // Column 1 takes the depth that the dialog's context quotes ("at 3 feet"). The text column
    // differs by grid: 6 in QV_Grid1, 14 in QV_Grid2, 3 in QV_GridLabels.
    void cell(QV_Grid* grid, int row, const QString& top, int col, const QString& text)
    {
        grid->TextMatrix(row, 1, top);
        grid->TextMatrix(row, col, text);
    }
    // One combo serves the cells of all three grids, so its position and text belong to the cell
    // being checked at that moment.
    QComboBox* overlay() const { return doc_->findChild<QComboBox*>("cmbSpell"); }
    // Starts the check and waits until it ends (or the window goes).
    void runCheck(frmDocument* doc = nullptr)
    {
        (doc ? doc : doc_.get())->checkspelling();
        // Waiting runs the event loop, which lets the driver's timer tick. doc_ is tested for null
        // first because a scripted action may delete the window during the wait; asking it for
        // spellChecking() then would crash.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !doc_ || !doc_->spellChecking(); }, 20000));
    }

    SpellDriver driver_;
};

} // namespace

// The six misspellings lie one per text, so the list of words also gives the order of the walk:
// header inputs, then QV_Grid1 row by row, QV_Grid2 and QV_GridLabels.
TEST_F(SpellWalkTest, ChecksTheTextsInOrderWithTheirContexts)
{
    doc_->inputvalue(1)->setEditText("Teh project");
    doc_->inputvalue(3)->setEditText("Projct");
    cell(doc_->QV_Grid1(), 1, "3", 6, "Sandd silt");
    cell(doc_->QV_Grid1(), 3, "4.5", 6, "sand Siltt");  // row 2 is empty
    cell(doc_->QV_Grid2(), 1, "12.5", 14, "Remrk");
    cell(doc_->QV_GridLabels(), 1, "5", 3, "Labl");
    // A tab other than the first is chosen so that the check at the end can tell a restored tab
    // from one the walk left behind.
    doc_->TabStrip1()->setCurrentIndex(1);
    QRect overlayOverLabel, expected;
    // The five ignores use up the stops from "Teh" to "Remrk"; this action therefore runs at
    // "Labl", while the overlay lies over row 1, column 3 of the label grid.
    driver_.ignore(5).then([&](frmSpellCheck& d) {
        QV_Grid* grid = doc_->QV_GridLabels();
        // The grid where it stands in the window (the canvas scrolls to the cell).
        const QPoint origin = grid->mapTo(doc_.get(), QPoint(0, 0));
        // The grid gives cell positions relative to itself and in units 15 times finer than a
        // pixel, hence the added origin and the division.
        expected = QRect(origin.x() + grid->cell_left(3).toInt() / 15, origin.y() + grid->cell_top(1).toInt() / 15,
                         grid->cell_width(3).toInt() / 15, grid->cell_height(1).toInt() / 15);
        // Must be read before the skip: this is the last stop, and once the check ends the overlay
        // is hidden and moved away.
        overlayOverLabel = overlay()->geometry();
        d.cmdSkip_Click();
    });
    const int rowBefore = doc_->QV_Grid1()->Row(), colBefore = doc_->QV_Grid1()->Col();

    runCheck();

    const std::vector<SpellStop>& stops = driver_.stops();
    // An assertion that ends the test on failure, because the loop below indexes two arrays of six
    // entries by stop number.
    ASSERT_EQ(driver_.words(), (QStringList{"Teh", "Projct", "Sandd", "Siltt", "Remrk", "Labl"}));
    const char* const contexts[] = {"Project:", "Project Number:", "Material\r\nDescription\r\nat 3 feet",
                                    "Material\r\nDescription\r\nat 4.5 feet", "Remark at\r\n12.5 feet",
                                    "Label at\r\n5 feet"};
    // For a header input the driver reports the combo that owns the line edit; for a cell it
    // reports the shared overlay, whichever grid the cell is in.
    const char* const controls[] = {"inputvalue(1)", "inputvalue(3)", "cmbSpell", "cmbSpell", "cmbSpell", "cmbSpell"};
    for (size_t i = 0; i < stops.size(); ++i) {
        EXPECT_EQ(stops[i].context, contexts[i]) << i;
        EXPECT_EQ(stops[i].control, controls[i]) << i;
    }
    // The dialog shows the whole text of the cell, not just the word asked about.
    EXPECT_EQ(stops[3].original, "sand Siltt");
    EXPECT_EQ(overlayOverLabel, expected);
    // The overlay is read without moving the grid's current cell; nothing changed.
    EXPECT_EQ(doc_->QV_Grid1()->Row(), rowBefore);
    EXPECT_EQ(doc_->QV_Grid1()->Col(), colBefore);
    EXPECT_FALSE(doc_->changeddata());
    EXPECT_FALSE(overlay()->isVisible());
    // Besides being hidden, the overlay is parked at or below the window's bottom edge.
    EXPECT_GE(overlay()->y(), doc_->height());
    EXPECT_EQ(doc_->TabStrip1()->currentIndex(), 1);
    EXPECT_FALSE(doc_->spellChecking());
}

// No action is queued, so any stop would fail the test. The texts cover capitals, a full stop, a
// comma, brackets and a number, none of which may cause one.
TEST_F(SpellWalkTest, ACleanLogRunsThroughWithoutStoppingOrChanging)
{
    doc_->inputvalue(1)->setEditText("The project");
    cell(doc_->QV_Grid1(), 1, "0", 6, "Fine sand and silt.");
    cell(doc_->QV_Grid2(), 2, "5", 14, "Remark, 12 (label)");
    doc_->TabStrip1()->setCurrentIndex(2);
    runCheck();
    EXPECT_TRUE(driver_.stops().empty());
    EXPECT_FALSE(doc_->changeddata());
    EXPECT_EQ(doc_->TabStrip1()->currentIndex(), 2);
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(1, 6), "Fine sand and silt.");
}

TEST_F(SpellWalkTest, HiddenInputsAreSkipped)
{
    frmDocument::setCheckValue(doc_->checkDepth(), 1);  // hides the total depth
    // Guards the premise: if the input were still shown, the test would say nothing about hidden
    // ones.
    ASSERT_FALSE(doc_->inputvalue(16)->isVisibleTo(doc_.get()));
    doc_->inputvalue(16)->setEditText("Teh");
    doc_->inputvalue(17)->setEditText("Sandd");
    // One action for two misspelled inputs: a stop at the hidden "Teh" would use it up and leave
    // "Sandd" as an unscripted stop.
    driver_.ignore();
    runCheck();
    EXPECT_EQ(driver_.words(), QStringList{"Sandd"});
}

TEST_F(SpellWalkTest, StopInTheHeaderLeavesTheGridsUncheckedAndTheTab)
{
    doc_->inputvalue(1)->setEditText("Teh project");
    cell(doc_->QV_Grid1(), 1, "0", 6, "Sandd");
    doc_->TabStrip1()->setCurrentIndex(2);
    driver_.stop();
    runCheck();
    EXPECT_EQ(driver_.words(), QStringList{"Teh"});
    EXPECT_EQ(doc_->TabStrip1()->currentIndex(), 2);
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(1, 6), "Sandd");
    // The selection that marked the word in the input is taken back when the check ends.
    EXPECT_FALSE(doc_->inputvalue(1)->lineEdit()->hasSelectedText());
    EXPECT_FALSE(doc_->changeddata());
}

TEST_F(SpellWalkTest, AHeaderCorrectionStaysAndMarksTheLog)
{
    doc_->inputvalue(2)->setEditText("Teh project");
    driver_.change("The");
    runCheck();
    ASSERT_EQ(driver_.words(), QStringList{"Teh"});
    EXPECT_EQ(driver_.stops()[0].selStart, 0);  // the word is shown selected in the input
    EXPECT_EQ(driver_.stops()[0].selLength, 3);
    EXPECT_EQ(doc_->inputvalue(2)->currentText(), "The project");
    EXPECT_TRUE(doc_->changeddata());
}

// The walk is stopped before it leaves the cell, so the first correction must reach the grid
// without waiting for the cell to be finished.
TEST_F(SpellWalkTest, ACellCorrectionIsInItsCellAlsoWhenStopFollowsInThatCell)
{
    cell(doc_->QV_Grid1(), 1, "0", 6, "Sandd and Siltt");
    cell(doc_->QV_Grid1(), 2, "3", 6, "Sandd");
    driver_.change("Sand").stop();
    runCheck();
    EXPECT_EQ(driver_.words(), (QStringList{"Sandd", "Siltt"}));
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(1, 6), "Sand and Siltt");
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(2, 6), "Sandd");  // not reached
    EXPECT_TRUE(doc_->changeddata());
    EXPECT_FALSE(overlay()->isVisible());
}

TEST_F(SpellWalkTest, ClosingTheWindowEndsTheCheckWithTheCorrectionsKept)
{
    cell(doc_->QV_Grid1(), 1, "0", 6, "Sandd Siltt");
    cell(doc_->QV_Grid1(), 2, "3", 6, "Sandd");
    ui::ScriptedResponder responder;
    // Answers the question about saving that Form_QueryUnload() raises from inside the dialog's
    // action, while the check is still waiting.
    responder.answerMessage(ui::Answer::No);
    driver_.change("Sand").then([this](frmSpellCheck&) {
        EXPECT_TRUE(doc_->spellChecking());
        EXPECT_TRUE(doc_->Form_QueryUnload());  // asks about the correction already made
    });
    runCheck();
    EXPECT_EQ(driver_.words(), (QStringList{"Sandd", "Siltt"}));
    // The question proves that the correction had already marked the log as changed before the
    // check was over.
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changed data (Document 1)?"});
    // Answering No declines the saving but does not undo the correction in the grid.
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(1, 6), "Sand Siltt");
    EXPECT_FALSE(doc_->spellChecking());
}

TEST_F(SpellWalkTest, LoadingAnotherLogEndsTheCheckWithoutTouchingTheNewOne)
{
    doc_->inputvalue(1)->setEditText("Teh");
    cell(doc_->QV_Grid1(), 1, "0", 6, "Sandd Siltt");
    // The second action runs at "Sandd" and presses no button, so replacing the log must itself
    // end the check. Were the dialog still waiting, the next tick would report an unscripted stop.
    driver_.ignore().then([this](frmSpellCheck&) {
        doc_->cleardata();
        doc_->QV_Grid1()->TextMatrix(1, 6, "Another log");
        doc_->inputvalue(1)->setEditText("Other");
        // Clears the mark after the new texts are in, so that a late write from the old check
        // would show up in changeddata() below.
        doc_->modified(false);
    });
    runCheck();
    EXPECT_EQ(driver_.words(), (QStringList{"Teh", "Sandd"}));
    // At the moment of loading the overlay still belonged to "Sandd Siltt"; writing that text back
    // would overwrite the new log here.
    EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(1, 6), "Another log");
    EXPECT_EQ(doc_->inputvalue(1)->currentText(), "Other");
    EXPECT_FALSE(doc_->changeddata());
    EXPECT_FALSE(doc_->spellChecking());
}

TEST_F(SpellWalkTest, DeletingTheWindowWhileItWaitsEndsTheCheck)
{
    doc_->inputvalue(1)->setEditText("Teh");
    frmDocument* doc = doc_.get();
    // Destroys the window from within the dialog's own action. The driver has recorded the stop
    // before running it, so "Teh" is still in the list afterwards.
    driver_.then([this](frmSpellCheck&) { doc_.reset(); });
    runCheck(doc);
    EXPECT_EQ(driver_.words(), QStringList{"Teh"});
    // With doc_ gone there is no window left to ask; what remains to be shown is that no dialog
    // was left waiting.
    EXPECT_EQ(SpellDriver::waitingDialog(), nullptr);
}

TEST_F(SpellWalkTest, AMissingDictionaryIsReportedOnceAndNothingIsChecked)
{
    // SetUp() wrote this file, so the test depends on the dictionary being read when the check
    // starts and not earlier.
    QFile::remove(file("dictionary.txt"));
    doc_->inputvalue(1)->setEditText("Teh");
    ui::ScriptedResponder responder;
    responder.answerMessage(ui::Answer::Ok);
    runCheck();
    EXPECT_TRUE(driver_.stops().empty());
    ASSERT_EQ(responder.prompts().size(), 1u);
    EXPECT_TRUE(responder.prompts()[0].text.contains(file("dictionary.txt")));
    EXPECT_FALSE(doc_->spellChecking());
}

// Rows 1 and 3 hold known words and only row 2 stops, so a correction written to a neighbouring
// row would be noticed.
TEST_F(SpellWalkTest, ChangeWritesIntoTheRowWhoseTextWasCheckedAndTheRowsCannotBeEditedMeanwhile)
{
    QV_Grid* layers = doc_->QV_Grid1();
    cell(layers, 1, "0", 6, "fine sand");
    cell(layers, 2, "31", 6, "Sandd and silt");
    cell(layers, 3, "34.5", 6, "silt and sand");
    driver_.then([&](frmSpellCheck& d) {
        // The dialog is modal: the rows cannot be edited, deleted or inserted meanwhile.
        EXPECT_EQ(QApplication::activeModalWidget(), &d);
        auto* word = d.findChild<QLineEdit*>("txtWord");
        // Selecting first makes the typed keys replace what the box already holds instead of being
        // added to it. Keys and click go through the real widgets, unlike the driver's change().
        word->selectAll();
        QTest::keyClicks(word, "Sand");
        QTest::mouseClick(d.findChild<QPushButton*>("cmdInsert"), Qt::LeftButton);
    });
    runCheck();
    EXPECT_EQ(driver_.words(), QStringList{"Sandd"});
    EXPECT_EQ(layers->TextMatrix(1, 6), "fine sand");
    EXPECT_EQ(layers->TextMatrix(2, 6), "Sand and silt");
    EXPECT_EQ(layers->TextMatrix(3, 6), "silt and sand");
    EXPECT_EQ(layers->TextMatrix(3, 1), "34.5");
}

TEST_F(SpellWalkTest, AChangeInALongCellKeepsTheWholeText)
{
    QString text;
    // Five characters a turn end the loop at exactly 40000, so "Siltt" starts at offset 40000. A
    // QLineEdit holds 32767 characters by default, and a cell is checked through the overlay's
    // line edit: with that limit the end of the text would be lost.
    while (text.size() < 40000)
        text += "sand ";
    QV_Grid* layers = doc_->QV_Grid1();
    cell(layers, 1, "0", 6, text + "Siltt");
    driver_.change("silt");
    runCheck();
    EXPECT_EQ(driver_.words(), QStringList{"Siltt"});
    EXPECT_EQ(layers->TextMatrix(1, 6), text + "silt");
}

TEST_F(SpellWalkTest, TheDialogStaysWhereItIsAndLeavesTheCheckedTextInSight)
{
    doc_->inputvalue(1)->setEditText("Teh project");
    doc_->inputvalue(3)->setEditText("Projct");
    // Filled in step, one entry per stop, so the same index means the same stop in both.
    std::vector<QRect> frames, texts;
    driver_.then(
        [&](frmSpellCheck& d) {
            // Both rectangles are in screen coordinates, and the dialog's includes its title bar
            // and borders, which could cover the text as well.
            frames.push_back(d.frameGeometry());
            const QLineEdit* text = SpellDriver::checkedControl(d);
            texts.emplace_back(text->mapToGlobal(QPoint(0, 0)), text->size());
            // The user's click on "Ignore", where the next click will land too.
            QTest::mouseClick(d.findChild<QPushButton*>("cmdSkip"), Qt::LeftButton);
        },
        2);
    runCheck();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].topLeft(), frames[0].topLeft()) << "the dialog does not move between texts";
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_FALSE(frames[i].intersects(texts[i])) << "the dialog covers the text it checks, stop " << i;
}

// Words joined by slashes, tabs and dashes, in every kind of field the check reads:
// each Change alters exactly the flagged word, and codes are not flagged.
TEST_F(SpellWalkTest, AChangeInJoinedWordsAltersTheFlaggedWordAloneInEveryKindOfField)
{
    // Replaces the dictionary from SetUp(). The letter codes such as SM/ML are left out of it on
    // purpose: they have to pass as codes, not as known words.
    write("dictionary.txt", "sand\r\ngravel\r\nand\r\nor\r\nw\r\ndual\r\nsymbol\r\nsilty\r\nfill\r\non\r\nrig\r\n"
                            "track\r\nthe\r\n");
    struct Case {
        QString text, changed;  // each flagged word is changed to itself in angle brackets
    };
    // The seventh case has two words in one text: bracketing "sandd" at offset 3 adds two
    // characters, so "grvl" moves from offset 10 to 12 and the second change must allow for that.
    const Case cases[] = {
        {"SM/ML dual symbl", "SM/ML dual <symbl>"},
        {"Silty SAND/GRAVL", "Silty SAND/<GRAVL>"},
        {"sand and/orr gravel", "sand and/<orr> gravel"},
        {"sand\tgravl", "sand\t<gravl>"},
        {QStringLiteral("sand\u2013gravl"), QStringLiteral("sand\u2013<gravl>")},
        {QStringLiteral("sandd\u2014gravel"), QStringLiteral("<sandd>\u2014gravel")},
        {"w/ sandd, grvl w/", "w/ <sandd>, <grvl> w/"},
        {"CME-55 trak rig on SM/ML fill", "CME-55 <trak> rig on SM/ML fill"},
        {"SP-SM, GW-GC fill", "SP-SM, GW-GC fill"},
    };
    // One input for each case, taken by the same index; a new case needs another entry here.
    const int inputs[] = {1, 2, 3, 5, 6, 7, 9, 10, 12};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        doc_->inputvalue(inputs[i])->setEditText(cases[i].text);
        cell(doc_->QV_Grid1(), i + 1, QString::number(i), 6, cases[i].text);
        cell(doc_->QV_Grid2(), i + 1, QString::number(i), 14, cases[i].text);
        cell(doc_->QV_GridLabels(), i + 1, QString::number(i), 3, cases[i].text);
    }
    // Each stop: the word shown, changed to itself in angle brackets.
    std::function<void(frmSpellCheck&)> bracket = [&](frmSpellCheck& d) {
        const QString word = d.findChild<QLabel*>("lblCurrentWord")->text();
        // The brackets show exactly which characters were replaced, while the word between them
        // stays readable.
        d.findChild<QLineEdit*>("txtWord")->setText('<' + word + '>');
        d.cmdInsert_Click();
    };
    // The cases hold nine flagged words (one each in six of the first eight plus "trak", two in
    // the seventh, none in the last), and each text stands in four kinds of field: 36 stops.
    driver_.then(bracket, 4 * 9);
    runCheck();
    // Nothing pending means no fewer than 36 stops; one more would have failed as unscripted.
    EXPECT_EQ(driver_.pending(), 0);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(doc_->inputvalue(inputs[i])->currentText(), cases[i].changed) << i;
        EXPECT_EQ(doc_->QV_Grid1()->TextMatrix(i + 1, 6), cases[i].changed) << i;
        EXPECT_EQ(doc_->QV_Grid2()->TextMatrix(i + 1, 14), cases[i].changed) << i;
        EXPECT_EQ(doc_->QV_GridLabels()->TextMatrix(i + 1, 3), cases[i].changed) << i;
    }
}

// In a window far smaller than its controls, every word asked about is scrolled
// into the window's sight, and the dialog covers none.
TEST_F(SpellWalkTest, EveryCheckedWordIsInSightOfANarrowedWindowAndUncovered)
{
    doc_->resize(360, 260);
    doc_->inputvalue(1)->setEditText("Teh project");
    doc_->inputvalue(16)->setEditText("Totl");
    doc_->inputvalue(18)->setEditText("Hamer");
    cell(doc_->QV_Grid1(), 1, "0", 6, "Sandd");
    // Known words cause no stop; these rows are there to push row 31 far down, so that its word
    // has to be scrolled to.
    for (int row = 2; row <= 30; ++row)
        cell(doc_->QV_Grid1(), row, QString::number(row), 6, "sand");
    cell(doc_->QV_Grid1(), 31, "31", 6, "sand Siltt");
    cell(doc_->QV_Grid2(), 1, "5", 14, "Remrk");
    auto* scroller = doc_->findChild<QScrollArea*>("documentScroll");
    // Words are collected instead of checked at each stop, so that a failure names every word
    // affected.
    QStringList outOfSight, covered;
    driver_.then(
        [&](frmSpellCheck& d) {
            const QLineEdit* text = SpellDriver::checkedControl(d);
            const QString word = d.findChild<QLabel*>("lblCurrentWord")->text();
            // The word's characters as they stand in the window.
            const QRect inBox = text->inputMethodQuery(Qt::ImCursorRectangle).toRect() |
                                text->inputMethodQuery(Qt::ImAnchorRectangle).toRect();
            // With a word selected, cursor and anchor stand at its two ends, so their united
            // rectangles span the word. It is mapped to the screen to be comparable with the
            // viewport and the dialog.
            const QRect global(text->mapToGlobal(inBox.topLeft()), inBox.size());
            const QRect view(scroller->viewport()->mapToGlobal(QPoint(0, 0)), scroller->viewport()->size());
            // Only the word's centre must be in view, so a word cut at the edge still passes; the
            // overlap test below takes the whole word.
            if (!view.contains(global.center()))
                outOfSight << word;
            if (d.frameGeometry().intersects(global))
                covered << word;
            d.cmdSkip_Click();
        },
        6);
    runCheck();
    EXPECT_EQ(driver_.words(), (QStringList{"Teh", "Totl", "Hamer", "Sandd", "Siltt", "Remrk"}));
    EXPECT_TRUE(outOfSight.isEmpty()) << outOfSight.join(", ").toStdString();
    EXPECT_TRUE(covered.isEmpty()) << covered.join(", ").toStdString();
}
