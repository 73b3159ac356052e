// In-cell editing: the text editor and its keys, check cells, drop-down editors.
#include "GridTestSupport.h"

#include <QAbstractItemView>
#include <QScrollBar>

#include <random>

using Events = std::vector<std::string>;
using Cell = std::pair<int, int>;

// ---- Enter moves ----

struct EnterCase {
    const char* name;
    int rows, cols;
    // Text, not a number: the grid takes the leading number of it as the last column Enter goes
    // to, and an empty text sets no limit.
    const char* returnCol;
    Cell start;
    std::vector<Cell> afterEachEnter;
};

class EnterInTextEditor : public GridTest, public ::testing::WithParamInterface<EnterCase> {};

// Row 0 is the heading and column 0 the number column, so a wrap lands on column 1 or row 1. With
// a limit of 3 in a grid of 6 columns, Enter goes from (1,1) to (1,2) and (1,3), then to (2,1),
// although columns 4 and 5 exist. The presses of a case build on one another, so one wrong move
// fails the later ones as well.
TEST_P(EnterInTextEditor, MovesRightWithinTheLimitThenToTheNextRow)
{
    const EnterCase& p = GetParam();
    shape(p.rows, p.cols);
    grid->ReturnCol(QString(p.returnCol));
    click(p.start.first, p.start.second);
    for (const Cell& expected : p.afterEachEnter) {
        key(Qt::Key_Return);
        EXPECT_EQ(current(), expected);
        EXPECT_TRUE(text1()->isVisible()) << "the editor of the new cell is open";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterInTextEditor,
    ::testing::Values(EnterCase{"LastColumnGoesToFirstDataColumnOfNextRow", 4, 4, "", {1, 3}, {{2, 1}}},
                      EnterCase{"LastRowWrapsToFirstDataRow", 4, 4, "", {3, 3}, {{1, 1}}},
                      EnterCase{"EmptyReturnColRunsToTheLastColumn", 3, 5, "", {1, 1}, {{1, 2}, {1, 3}, {1, 4}, {2, 1}}},
                      EnterCase{"ReturnCol3StopsAtColumn3", 3, 6, "3", {1, 1}, {{1, 2}, {1, 3}, {2, 1}}},
                      EnterCase{"ReturnColTextIsReadAsItsLeadingNumber", 3, 6, "2 cols", {1, 1}, {{1, 2}, {2, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, TypedTextReachesTheCellOnEveryKeyAndEscKeepsIt)
{
    shape(3, 3);
    grid->TextMatrix(1, 1, "old");
    click(1, 1);
    ASSERT_TRUE(text1()->isVisible());
    EXPECT_EQ(text1()->text(), "old");
    EXPECT_EQ(text1()->selectedText(), "old") << "the whole text is selected on opening";
    // Drops what opening the editor raised, so that the four events counted below belong to the
    // four letters typed.
    events.clear();
    type("sand");
    EXPECT_EQ(grid->TextMatrix(1, 1), "sand");
    EXPECT_EQ(only(events, "TextBoxModified").size(), 4u);
    // By now the cell already holds the text, so in the text editor Esc has nothing to take back.
    // A locked list differs: there Esc restores the old text.
    key(Qt::Key_Escape);
    EXPECT_FALSE(text1()->isVisible());
    EXPECT_EQ(grid->TextMatrix(1, 1), "sand");
    EXPECT_EQ(current(), (Cell{1, 1}));
}

TEST_F(GridTest, LeavingTheCellWritesTheEditorTextIntoTheOldCell)
{
    shape(3, 3);
    click(1, 1);
    type("gravel");
    text1()->setText("gravel, wet");  // no key: only LeaveCell writes it
    bool written = false;
    // The cell is read inside the handler because the order is the point: read after the key, it
    // would hold the new text even if LeaveCell had come too early.
    QObject::connect(grid, &QV_Grid::LeaveCell, [&] { written = grid->TextMatrix(1, 1) == "gravel, wet"; });
    key(Qt::Key_Down);
    EXPECT_TRUE(written) << "LeaveCell comes after the editor wrote the cell";
    EXPECT_EQ(current(), (Cell{2, 1}));
}

struct ArrowCase {
    const char* name;
    Cell start;
    const char* text;
    std::vector<Qt::Key> keys;
    Cell expected;
};

class ArrowKeys : public GridTest, public ::testing::WithParamInterface<ArrowCase> {};

// Opening selects the whole text, so the first Right or Left just drops the selection and puts the
// caret at that end; the second finds the caret at the edge and changes the cell. An empty text
// has its caret at both ends at once, so one key is enough. Left and Right wrap within their row,
// (1,3) to (1,1), and Up and Down within their column, (3,2) to (1,2).
TEST_P(ArrowKeys, MoveBetweenCellsOrTheCaret)
{
    const ArrowCase& p = GetParam();
    shape(4, 4);
    grid->TextMatrix(p.start.first, p.start.second, p.text);
    click(p.start.first, p.start.second);
    for (Qt::Key k : p.keys) key(k);
    EXPECT_EQ(current(), p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowKeys,
    ::testing::Values(
        ArrowCase{"RightOnSelectedTextOnlyMovesTheCaret", {1, 1}, "abc", {Qt::Key_Right}, {1, 1}},
        ArrowCase{"SecondRightMovesToTheNextColumn", {1, 1}, "abc", {Qt::Key_Right, Qt::Key_Right}, {1, 2}},
        ArrowCase{"RightAtTheEndOfTheLastColumnWraps", {1, 3}, "", {Qt::Key_Right}, {1, 1}},
        ArrowCase{"LeftAtCaretZeroInFirstDataColumnWrapsToLastColumn", {2, 1}, "", {Qt::Key_Left}, {2, 3}},
        ArrowCase{"LeftOnSelectedTextOnlyMovesTheCaret", {2, 2}, "xy", {Qt::Key_Left}, {2, 2}},
        ArrowCase{"SecondLeftMovesToTheColumnBefore", {2, 2}, "xy", {Qt::Key_Left, Qt::Key_Left}, {2, 1}},
        ArrowCase{"DownInTheLastRowWrapsToTheFirstDataRow", {3, 2}, "", {Qt::Key_Down}, {1, 2}},
        ArrowCase{"UpInTheFirstDataRowWrapsToTheLastRow", {1, 2}, "", {Qt::Key_Up}, {3, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, EditTextLengthLimitsTheTextEditor)
{
    shape(3, 3);
    grid->EditTextLength(3);
    click(1, 1);
    type("abcdef");
    EXPECT_EQ(grid->TextMatrix(1, 1), "abc");
}

TEST_F(GridTest, NoEditorOpensOverTheHeadingOrTheNumberColumn)
{
    shape(3, 3);
    click(0, 1);
    EXPECT_FALSE(text1()->isVisible());
    click(1, 0);
    EXPECT_FALSE(text1()->isVisible());
}

// ---- check cells ----

TEST_F(GridTest, CheckCellsArePaintedUncheckedAndToggleOnEachClick)
{
    shape(3, 3);
    grid->ColType(2, eCheckbox);
    EXPECT_EQ(column(2), (std::vector<std::string>{"", "U", "U"}));
    EXPECT_FALSE(flex->cellAt(1, 2).picture.isNull());
    // A cell of a check column can hold a text that is neither U nor C; the click on it further
    // down must take it for unchecked and turn it into C.
    grid->TextMatrix(2, 2, "x");
    events.clear();
    click(1, 2);
    EXPECT_EQ(grid->TextMatrix(1, 2), "C");
    click(1, 2);
    EXPECT_EQ(grid->TextMatrix(1, 2), "U");
    click(2, 2);
    EXPECT_EQ(grid->TextMatrix(2, 2), "C") << "any text but C counts as unchecked";
    // The second number is the state after the click, 1 for C and 0 for U: on, off, then on for
    // the cell that held "x". A click on a check cell raises this event in place of Click.
    EXPECT_EQ(only(events, "CellCheckBoxClick"),
              (Events{"CellCheckBoxClick(2,1)", "CellCheckBoxClick(2,0)", "CellCheckBoxClick(2,1)"}));
    EXPECT_TRUE(only(events, "Click").empty());
}

TEST_F(GridTest, MovingOntoACheckCellByKeyOrCodeLeavesItAlone)
{
    shape(3, 3);
    grid->ColType(2, eCheckbox);
    click(1, 1);
    // Enter goes from (1,1) to (1,2), and the line after it from there to (2,2), so two check
    // cells become current without a click. Toggling belongs to the mouse alone; if it hung on the
    // change of cell, both would now read C.
    key(Qt::Key_Return);  // into the check column
    grid->Row(2);         // and down by code
    EXPECT_EQ(column(2), (std::vector<std::string>{"", "U", "U"}));
    EXPECT_TRUE(only(events, "CellCheckBoxClick").empty());
}

TEST_F(GridTest, HidingACheckColumnRemovesItsPicturesAndShowingRestoresThem)
{
    shape(3, 4);
    grid->ColType(2, eCheckbox);
    grid->TextMatrix(2, 2, "C");
    // Gives the left neighbour a width of its own, since a column shown again takes over that
    // width and not the one it had before hiding.
    grid->ColWidth(1, 1200);
    grid->HideCol(2, true);
    EXPECT_TRUE(grid->HideCol(2));
    EXPECT_TRUE(flex->cellAt(1, 2).picture.isNull());
    EXPECT_TRUE(flex->cellAt(2, 2).picture.isNull());
    grid->HideCol(2, false);
    EXPECT_FALSE(grid->HideCol(2));
    EXPECT_EQ(flex->ColWidth(2), 1200) << "the width of the column to the left";
    EXPECT_FALSE(flex->cellAt(1, 2).picture.isNull());
    EXPECT_FALSE(flex->cellAt(2, 2).picture.isNull());
    // Compared as images because both cells having some picture does not yet show that the state
    // can be told from it.
    EXPECT_NE(flex->cellAt(1, 2).picture.toImage(), flex->cellAt(2, 2).picture.toImage())
        << "U and C show different pictures";
}

// ---- drop-down editors ----

class ComboGridTest : public GridTest {
protected:
    // Columns 1 and 2 get the same list, with SW at index 0, SP at 1 and GW at 2, while column 3
    // keeps the text editor. The tests count on these positions and on the two kinds of editor
    // lying side by side. Clearing the events at the end keeps those of the setup out of their
    // lists.
    void SetUp() override
    {
        GridTest::SetUp();
        shape(4, 4);
        grid->ColType(1, eCombobox);
        grid->ColType(2, eCombobox);
        for (const char* item : {"SW", "SP", "GW"}) {
            grid->ComboBoxAddItem(1, item);
            grid->ComboBoxAddItem(2, item);
        }
        events.clear();
    }
};

TEST_F(ComboGridTest, ClickOpensTheColumnsListOnTheCellText)
{
    grid->TextMatrix(1, 1, "SP");
    click(1, 1);
    ASSERT_TRUE(combo(1)->isVisible());
    EXPECT_EQ(grid->ComboBoxListIndex(1), 1);
    EXPECT_EQ(only(events, "EnterComboCell"), (Events{"EnterComboCell(1,1)"}));
}

// Up from SW, the first entry, wraps to GW, the last, and two Downs lead over SW to SP. The cell
// keeps SW all the while: stepping changes the editor, and it takes Enter or a choice from the
// list to write the cell.
TEST_F(ComboGridTest, UpAndDownWrapWithoutWritingOrClosing)
{
    grid->TextMatrix(1, 1, "SW");
    click(1, 1);
    key(Qt::Key_Up);
    EXPECT_EQ(combo(1)->currentText(), "GW");
    key(Qt::Key_Down);
    EXPECT_EQ(combo(1)->currentText(), "SW");
    key(Qt::Key_Down);
    EXPECT_EQ(combo(1)->currentText(), "SP");
    EXPECT_TRUE(combo(1)->isVisible());
    EXPECT_EQ(grid->TextMatrix(1, 1), "SW");
    EXPECT_TRUE(only(events, "CellComboBoxClick").empty());
    // A lower bound, as opening the editor may change its text too and raise the event before the
    // three steps.
    EXPECT_GE(only(events, "CellComboBoxChange").size(), 3u) << "each step changes the editor's text";
}

TEST_F(ComboGridTest, SecondEnterDoesNothingUntilAnotherKeyOrAMousePress)
{
    // The cell is empty, so no entry is current and Down goes to the first, SW. Enter writes it
    // and moves on to (1,2), whose editor is a list as well; there the next Enter must be
    // swallowed, or pressing it twice would skip a cell.
    click(1, 1);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(current(), (Cell{1, 2}));
    EXPECT_EQ(grid->TextMatrix(1, 1), "SW");
    key(Qt::Key_Return);
    EXPECT_EQ(current(), (Cell{1, 2})) << "a second Enter is ignored";
    key(Qt::Key_A);  // any other key re-arms Enter
    key(Qt::Key_Return);
    EXPECT_EQ(current(), (Cell{1, 3}));

    // The same start without choosing an entry. The click that begins it also arms Enter, which
    // the first Enter uses up again.
    click(2, 1);
    key(Qt::Key_Return);
    ASSERT_EQ(current(), (Cell{2, 2}));
    key(Qt::Key_Return);
    EXPECT_EQ(current(), (Cell{2, 2}));
    click(2, 2);  // a mouse press re-arms it too
    key(Qt::Key_Return);
    EXPECT_EQ(current(), (Cell{2, 3}));
}

TEST_F(ComboGridTest, LockedComboDiscardsTypedCharacters)
{
    grid->TextMatrix(1, 1, "SW");
    click(1, 1);
    // No entry begins with "z", so the locked editor keeps SW. Once unlocked it takes free text,
    // and the caret is put behind SW so that the "x" is added at the end.
    type("zz");
    EXPECT_EQ(combo(1)->currentText(), "SW");
    grid->lockcombo(false);
    combo(1)->lineEdit()->setCursorPosition(2);
    type("x");
    EXPECT_EQ(combo(1)->currentText(), "SWx");
}

TEST_F(ComboGridTest, ChoosingAnItemWritesTheCellClosesAndRaisesCellComboBoxClick)
{
    click(1, 2);
    events.clear();
    // Setting the index alone is a change by code. Qt sends activated when a user picks an entry,
    // so the test emits it by hand to stand for the mouse.
    combo(2)->setCurrentIndex(2);
    emit combo(2)->activated(2);
    EXPECT_EQ(grid->TextMatrix(1, 2), "GW");
    EXPECT_FALSE(combo(2)->isVisible());
    EXPECT_EQ(only(events, "CellComboBoxClick"), (Events{"CellComboBoxClick(2,GW)"}));
}

// Down has moved the editor from SW to SP, but stepping wrote nothing, so closing is all Esc has
// to do.
TEST_F(ComboGridTest, EscClosesWithoutWriting)
{
    grid->TextMatrix(1, 1, "SW");
    click(1, 1);
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    EXPECT_FALSE(combo(1)->isVisible());
    EXPECT_EQ(grid->TextMatrix(1, 1), "SW");
}

TEST_F(ComboGridTest, AutoComboExpandShowsTheList)
{
    grid->AutoComboExpand(true);
    click(1, 1);
    EXPECT_TRUE(combo(1)->view()->isVisible());
    key(Qt::Key_Down);  // keys in the open list step the same way
    EXPECT_EQ(combo(1)->currentText(), "SW");
    key(Qt::Key_Escape);
    EXPECT_FALSE(combo(1)->isVisible());
}

// Wrapping has no entry to go to here. The index must stay at -1, Qt's value for no current entry,
// and the editor stays open.
TEST_F(ComboGridTest, DownInAnEmptyListDoesNothing)
{
    grid->ComboBoxClear(1);
    click(1, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->ComboBoxListIndex(1), -1);
    EXPECT_TRUE(combo(1)->isVisible());
}

TEST_F(ComboGridTest, ScrollingHidesTheEditorAndKeepsWhatWasTyped)
{
    // Enough rows to have something to scroll. Unlocking comes next because "ML" is not in the
    // list and a locked editor would refuse it.
    grid->Rows(200);
    grid->lockcombo(false);
    click(1, 1);
    type("ML");
    EXPECT_EQ(grid->TextMatrix(1, 1), "ML") << "typing reaches the cell at once";
    flex->verticalScrollBar()->setValue(flex->verticalScrollBar()->maximum());
    EXPECT_FALSE(combo(1)->isVisible());
    EXPECT_EQ(grid->TextMatrix(1, 1), "ML");
}

TEST_F(ComboGridTest, PickListMembersAndTheirErrors)
{
    EXPECT_EQ(grid->ComboBoxListCount(1), 3);
    grid->ComboBoxItemData(1, 2, 42);
    EXPECT_EQ(grid->ComboBoxItemData(1, 2), 42);
    // Takes SW away, which leaves indexes 0 and 1; the 5 and the 9 below are therefore past the
    // end and must throw instead of being ignored.
    grid->ComboBoxRemoveItem(1, 0);
    EXPECT_EQ(grid->ComboBoxListCount(1), 2);
    EXPECT_THROW(grid->ComboBoxRemoveItem(1, 5), GridError);
    EXPECT_THROW(grid->ComboBoxItemData(1, 9), GridError);
    // Caught by hand because EXPECT_THROW shows the type of the error and not its number, by which
    // callers can tell a missing editor from other errors.
    try {
        grid->ComboBoxAddItem(9, "x");
        FAIL() << "no editor for column 9";
    } catch (const GridError& e) {
        EXPECT_EQ(e.number(), GridError::ElementMissing);
    }
}

TEST_F(GridTest, DisablingTheGridClosesTheEditor)
{
    shape(3, 3);
    click(1, 1);
    ASSERT_TRUE(text1()->isVisible());
    grid->GridEnabled(false);
    EXPECT_FALSE(text1()->isVisible());
    EXPECT_FALSE(grid->GridEnabled());
}

// An editor belongs to a row number, and inserting or deleting a row puts another row under that
// number. After InsertRow(1) the edited "B" has gone from row 2 to row 3 and "a" lies in row 2;
// writing the editor's text once more would turn "a" into "B". DeleteRow(1) is the same upwards:
// "c" comes to row 3, where "B" was being edited.
TEST_F(GridTest, AnOpenEditorNeverOverwritesTheRowThatMovedIntoItsPlace)
{
    shape(4, 2);
    fill({{"a"}, {"b"}, {"c"}});
    click(2, 1);
    type("B");
    grid->InsertRow(1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"", "", "a", "B", "c"}));
    click(3, 1);
    grid->DeleteRow(1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"", "a", "B", "c"}));
    // Leaving a cell is a moment at which an open editor writes its text, so a stale one would
    // show itself here.
    grid->Row(1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"", "a", "B", "c"}));
}

// With no rows there is no cell to be current. When rows return, the grid must choose one again,
// here (0,1), or the following write to the current cell would have no target.
TEST_F(GridTest, AGridEmptiedOfRowsGetsACurrentCellBackWhenRowsReturn)
{
    shape(3, 3);
    grid->Rows(0);
    grid->Rows(3);
    EXPECT_EQ(current(), (Cell{0, 1}));
    EXPECT_NO_THROW(grid->Text("x"));
}

// ---- Tab through the cells, editors inside their cells ----

TEST_F(GridTest, TabWalksTheCellsRowByRowAndLeavesTheGridOnlyFromItsLastCell)
{
    // The grid between two boxes of a window, as on a form (made in tab order).
    QWidget form;
    auto* before = new QLineEdit(&form);
    grid->setParent(&form);
    auto* after = new QLineEdit(&form);
    before->setGeometry(0, 0, 100, 24);
    grid->setGeometry(0, 30, 640, 200);
    after->setGeometry(0, 240, 100, 24);
    form.resize(660, 280);
    form.show();
    form.activateWindow();
    // Keys and focus changes need an active window, and activation may come late from the window
    // system.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    shape(3, 3);
    click(1, 1);
    type("a");
    // Three rows and columns leave four data cells. The walk starts on (1,1), so these are the
    // other three, and the Tab after them has no cell left.
    const std::vector<Cell> forward{{1, 2}, {2, 1}, {2, 2}};
    for (const Cell& expected : forward) {
        key(Qt::Key_Tab);
        EXPECT_EQ(current(), expected);
        EXPECT_EQ(QApplication::focusWidget(), text1()) << "the editor of the new cell is open";
    }
    EXPECT_EQ(grid->TextMatrix(1, 1), "a") << "Tab commits the cell it leaves";
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after) << "from the last cell Tab leaves the grid";

    // Backwards from (2,1) the walk goes to (1,2), then (1,1), and the third Shift+Tab leaves the
    // grid.
    click(2, 1);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(current(), (Cell{1, 2}));
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before) << "from the first cell Shift+Tab leaves the grid";
    // The form is a local object and deletes its children when the test ends, so the grid has to
    // be taken out first or it would be deleted twice.
    grid->setParent(nullptr);  // the fixture deletes it
}

// A click shows the wish to choose, so it drops the list; arriving by Enter opens the editor with
// its list closed, so that one can go on through the cells. The editor must have the focus all the
// same, which the last Down proves by stepping to SW.
TEST_F(ComboGridTest, EnterMovesOnWithoutDroppingTheNextList)
{
    grid->AutoComboExpand(true);
    click(1, 1);
    ASSERT_TRUE(combo(1)->view()->isVisible()) << "a click drops the list down";
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 1), "SW");
    EXPECT_EQ(current(), (Cell{1, 2}));
    ASSERT_TRUE(combo(2)->isVisible());
    EXPECT_FALSE(combo(2)->view()->isVisible()) << "the next cell's list stays closed";
    EXPECT_EQ(QApplication::focusWidget(), combo(2));
    key(Qt::Key_Down);  // so the next key steps through it
    EXPECT_EQ(combo(2)->currentText(), "SW");
}

TEST_F(ComboGridTest, EditorsLieInsideTheirCellsAndTheVisibleGrid)
{
    grid->ColWidth(1, 1000);
    grid->ColWidth(2, 1234);
    grid->ColWidth(3, 20000);  // wider than the grid: partly out of sight
    QApplication::processEvents();
    for (int c = 1; c <= 3; ++c) {
        const QRect at = flex->visualRect(flex->model()->index(1, c));
        // Clicks near the left edge, as the centre of the very wide column 3 lies outside the
        // viewport.
        QTest::mouseClick(flex->viewport(), Qt::LeftButton, {}, QPoint(at.left() + 10, at.center().y()));
        QWidget* editor = c == 3 ? static_cast<QWidget*>(text1()) : combo(c);
        ASSERT_TRUE(editor->isVisible()) << c;
        // visualRect counts from the viewport, the editor's position from the grid, so the cell
        // goes through the viewport's offset and mapTo before the two are compared. It is measured
        // after the click and so includes any scrolling the click caused.
        const QRect cell(flex->mapTo(grid, flex->visualRect(flex->model()->index(1, c)).topLeft() +
                                               flex->viewport()->pos()),
                         flex->visualRect(flex->model()->index(1, c)).size());
        const QRect visible(flex->mapTo(grid, flex->viewport()->pos()), flex->viewport()->size());
        EXPECT_LE(editor->width(), cell.width()) << c;
        EXPECT_GE(editor->x(), cell.x()) << c;
        EXPECT_LE(editor->geometry().right(), std::min(cell.right(), visible.right())) << c;
    }
}

// However narrow its cell, a dropped-down list shows its longest entry whole.
TEST_F(ComboGridTest, ADroppedListIsAsWideAsItsLongestEntry)
{
    grid->ComboBoxAddItem(1, "Right Edge of the well casing");
    grid->ColWidth(1, 500);
    grid->AutoComboExpand(true);
    QApplication::processEvents();
    click(1, 1);
    QAbstractItemView* list = combo(1)->view();
    ASSERT_TRUE(list->isVisible());
    // Index 3 because the three entries of the setup come before the one added here. Its size is
    // compared with the viewport of the list, which leaves out the frame and a scroll bar that
    // would cover part of the text.
    const QModelIndex longest = list->model()->index(3, 0);
    EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(longest).width());
    EXPECT_GT(list->width(), combo(1)->width());
}

// ---- typing into a locked list ----

class TypeAheadTest : public GridTest {
protected:
    // The list holds entries that share long beginnings, such as the three with "Bentonite", and
    // pairs like Cuttings and Concrete in which the order decides. The grid has data rows 1 to 11,
    // enough for a test to use a fresh row for each case.
    void SetUp() override
    {
        GridTest::SetUp();
        shape(12, 3);
        grid->ColType(2, eCombobox);
        list({"None", "Sand", "Grout", "Bentonite (chips)", "Bentonite (powder)", "Bentonite plug", "Cuttings",
              "Concrete", "Gravel"});
    }
    void list(const QStringList& items)
    {
        grid->ComboBoxClear(2);
        for (const QString& item : items)
            grid->ComboBoxAddItem(2, item);
    }
    // Opens the editor of (row, 2), types text key by key and leaves the cell by Return.
    void typeInto(int row, const QString& text)
    {
        click(row, 2);
        // The widget with the focus is asked for anew at each letter, so the text goes where a
        // user's typing would go.
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        key(Qt::Key_Return);
    }
};

// An equal entry wins over an earlier one that merely begins with the text: "SW" is stored as SW
// although SW-SM stands first. Without an equal entry the first match from the top counts, so "C"
// gives Cuttings and not Concrete, and "bentonite p" passes over the two entries with a bracket.
// Letter case does not matter.
TEST_F(TypeAheadTest, TypingPicksTheEntryEqualToTheTextElseTheFirstItBeginsFromTheTop)
{
    const struct {
        QStringList entries;  // empty: the backfill list of the fixture
        const char* typed;
        const char* stored;
    } cases[] = {
        {{}, "Bentonite (chips)", "Bentonite (chips)"},
        {{}, "Bentonite (powder)", "Bentonite (powder)"},
        {{}, "bentonite p", "Bentonite plug"},
        {{}, "cut", "Cuttings"},
        {{}, "C", "Cuttings"},
        {{"SW-SM", "SP", "SW", "SM-ML", "SM"}, "SW", "SW"},
        {{"SW-SM", "SP", "SW", "SM-ML", "SM"}, "SM", "SM"},
        {{"SW-SM", "SP", "SW", "SM-ML", "SM"}, "SW-", "SW-SM"},
        {{"SW-SM", "SP", "SW", "SM-ML", "SM"}, "s", "SW-SM"},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A case without entries uses the list loaded last, so those meant for the fixture's list
        // have to stand before the ones that replace it.
        if (!c.entries.isEmpty())
            list(c.entries);
        // The editor opens on an entry further down: the search still starts at the top.
        grid->TextMatrix(row, 2, grid->ComboBoxListCount(2) > 4 ? QStringLiteral("SP") : QString());
        typeInto(row, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->TextMatrix(row, 2), c.stored);
        ++row;
    }
    EXPECT_TRUE(only(events, "ComboTextRefused").empty());
}

TEST_F(TypeAheadTest, WhatIsTypedReachesTheCellAtOnceAndEscTakesItBack)
{
    grid->TextMatrix(1, 2, "Sand");
    click(1, 2);
    events.clear();
    type("gro");
    EXPECT_EQ(grid->TextMatrix(1, 2), "Grout");
    EXPECT_EQ(combo(2)->lineEdit()->selectedText(), "ut") << "the rest of the entry is selected";
    // One event for three letters: "g" already brings Grout, the first entry with that letter, and
    // "r" and "o" leave the cell as it is.
    EXPECT_EQ(only(events, "CellEdited"), (Events{"CellEdited(1,2)"}));
    // Backspace takes back a typed letter along with the completed rest, so "gro" becomes "gr" and
    // then "g", and "ra" makes "gra". If the first one removed just the selected "ut", the text
    // would end up as "grra", which begins no entry.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    type("ra");
    EXPECT_EQ(grid->TextMatrix(1, 2), "Gravel");
    // The cell has been Grout and Gravel meanwhile, so Esc must go back to the text from before
    // the editor was opened.
    key(Qt::Key_Escape);
    EXPECT_FALSE(combo(2)->isVisible());
    EXPECT_EQ(grid->TextMatrix(1, 2), "Sand");
}

TEST_F(TypeAheadTest, ATextThatBeginsNoEntryIsRefusedOnceAndTheTypingGoesOn)
{
    click(1, 2);
    type("Bentonite g");
    EXPECT_EQ(only(events, "ComboTextRefused"), (Events{"ComboTextRefused(2,Bentonite g)"}));
    EXPECT_EQ(grid->TextMatrix(1, 2), "Bentonite (chips)") << "the entry the text began stays";
    EXPECT_EQ(QApplication::focusWidget(), combo(2)) << "the editor keeps the keyboard";
    // A refused letter is not kept: the typed text is still "Bentonite ", so the "p" that follows
    // completes to the plug. That match also arms the event again, and the "z" after it is
    // reported as the second refusal.
    type("x");
    EXPECT_EQ(only(events, "ComboTextRefused").size(), 1u) << "said once until the typing matches again";
    type("p");
    EXPECT_EQ(grid->TextMatrix(1, 2), "Bentonite plug");
    type("z");
    EXPECT_EQ(only(events, "ComboTextRefused").size(), 2u);
}

// Beside the chosen cases: in generated lists, whose entries begin one another, each
// entry typed key by key is the one stored (the first equal to it, letter case aside).
TEST_F(TypeAheadTest, EveryEntryTypedKeyByKeyIsTheOneStored)
{
    // A fixed seed, so a failing list comes up again on the next run.
    std::mt19937 random(7301);
    const QString letters = QStringLiteral("abAB -(");
    for (int round = 0; round < 12; ++round) {
        QStringList entries;
        const int count = 2 + int(random() % 7);
        while (entries.size() < count) {
            // Entries often extend an earlier one, so that prefixes abound.
            QString entry = !entries.isEmpty() && random() % 2 ? entries[int(random() % entries.size())] : QString();
            const int extra = 1 + int(random() % 3);
            for (int i = 0; i < extra; ++i)
                entry += letters[int(random() % letters.size())];
            // Entries that differ in letter case alone are left out: the search would store the
            // first of them, and the comparison below would fail for the other. Blank entries and
            // those with blanks at either end are left out as well.
            if (!entries.contains(entry, Qt::CaseInsensitive) && !entry.trimmed().isEmpty() && entry.trimmed() == entry)
                entries << entry;
        }
        list(entries);
        for (int i = 0; i < entries.size(); ++i) {
            const int row = 1 + i % 10;
            // The cell starts with some entry of the list, so the result must come from the typing
            // and not from where the editor opened.
            grid->TextMatrix(row, 2, entries[int(random() % entries.size())]);
            typeInto(row, entries[i]);
            EXPECT_EQ(grid->TextMatrix(row, 2), entries[i]) << entries.join('|').toStdString();
        }
    }
    EXPECT_TRUE(only(events, "ComboTextRefused").empty());
}

// Characters whose Qt key numbers are those of the arrows, Home, End, Delete and
// the page keys ("(", "'", "%", "&", "$", "#", ".", "!", "\"", "-") are text.
TEST_F(GridTest, PunctuationTypedIntoACellIsTextAndMovesNothing)
{
    shape(4, 4);
    for (const char* typed : {"5'", "(chips)", "50%", "a&b", "$2", "#4", "3.5", "!", "6\"", "-"}) {
        SCOPED_TRACE(typed);
        // The same cell serves all the texts, so the typing also has to replace what the round
        // before left in it.
        click(1, 2);
        type(typed);
        EXPECT_EQ(current(), (Cell{1, 2}));
        EXPECT_EQ(grid->TextMatrix(1, 2), typed);
    }
}
