// The events of the grid: their order on every change of the current cell,
// and what a click raises in each state.
#include "GridTestSupport.h"

#include <functional>

using Events = std::vector<std::string>;

// The change gets the fixture itself, so a case can use the mouse, the keys or the grid's own
// members. All cases start from cell (1,1), and target is the cell each must end on.
struct CellChangeCase {
    const char* name;
    std::function<void(GridTest&)> change;
    std::pair<int, int> target;
};

class CellChangeOrder : public GridTest, public ::testing::WithParamInterface<CellChangeCase> {};

// Whatever moves the current cell, the same three events come once and in this order: the old cell
// is left first, and the other two already name the new one. Code that saves a cell on leaving and
// loads one on entering depends on it.
TEST_P(CellChangeOrder, LeaveCellOnOldCellThenRowColChangeThenEnterCell)
{
    shape(4, 4, /*editable=*/false);
    grid->Row(1);
    grid->Col(1);
    // Moving to the start cell may have raised events of its own, which do not belong to the
    // change under test.
    events.clear();
    GetParam().change(*this);
    const auto [r, c] = GetParam().target;
    const std::string at = "(" + std::to_string(r) + "," + std::to_string(c) + ")";
    // Keeps the three cell events, found by how they begin (rfind at position 0). Mouse, Click and
    // editor events differ from case to case and would hide that the order is the same.
    const Events cellEvents = [&] {
        Events out;
        for (const auto& e : events)
            if (e.rfind("LeaveCell", 0) == 0 || e.rfind("RowColChange", 0) == 0 || e.rfind("EnterCell", 0) == 0)
                out.push_back(e);
        return out;
    }();
    EXPECT_EQ(cellEvents, (Events{"LeaveCell(1,1)", "RowColChange" + at, "EnterCell" + at}));
    EXPECT_EQ(current(), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    ByUserAndCode, CellChangeOrder,
    ::testing::Values(CellChangeCase{"SetRow", [](GridTest& t) { t.grid->Row(3); }, {3, 1}},
                      CellChangeCase{"SetCol", [](GridTest& t) { t.grid->Col(2); }, {1, 2}},
                      CellChangeCase{"MouseClick", [](GridTest& t) { t.click(2, 3); }, {2, 3}},
                      CellChangeCase{"CellLeftMovesToRow1", [](GridTest& t) { t.grid->cell_left(3); }, {1, 3}},
                      CellChangeCase{"EnterInTextEditor",
                                     [](GridTest& t) {
                                         // The fixture starts this test with editing off, so the
                                         // case turns it on and opens the editor by a click. The
                                         // events of that are cleared again, leaving those of the
                                         // Enter.
                                         t.grid->EditEnable(true);
                                         t.click(1, 1);
                                         t.events.clear();
                                         t.key(Qt::Key_Return);
                                     },
                                     {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, SettingTheCurrentCellAgainRaisesNothing)
{
    shape(3, 3);
    grid->Row(1);
    grid->Col(1);
    events.clear();
    grid->Row(1);
    grid->Col(1);
    EXPECT_TRUE(events.empty());
}

TEST_F(GridTest, ClickWithEditingOffRaisesClickAndOpensNothing)
{
    shape(3, 3, /*editable=*/false);
    click(1, 1);
    // The grid starts on (1,1), so this click changes no cell and the cell events are missing. The
    // next test clicks elsewhere and gets them.
    EXPECT_EQ(events, (Events{"MouseDown(1)", "MouseUp(1)", "Click"}));
    EXPECT_FALSE(text1()->isVisible());
}

TEST_F(GridTest, ClickOnANewCellRaisesClickOnce)
{
    shape(3, 3, /*editable=*/false);
    click(2, 2);
    // The whole change happens between MouseDown and MouseUp, with Click after RowColChange but
    // before EnterCell. A Click handler therefore already finds the new cell as the current one.
    EXPECT_EQ(events, (Events{"MouseDown(1)", "LeaveCell(1,1)", "RowColChange(2,2)", "Click",
                              "EnterCell(2,2)", "MouseUp(1)"}));
}

TEST_F(GridTest, WhileLoadRecordAClickRaisesNothingButAHeadingClickStillSorts)
{
    shape(4, 2, /*editable=*/true);
    fill({{"b"}, {"c"}, {"a"}});
    grid->SortOnHeaderClick(true, SortStringAscending);
    // While a record is being loaded, a click on a data cell neither raises Click nor opens an
    // editor, though editing is on. Sorting by the heading is apart from this and still turns b,
    // c, a into a, b, c.
    grid->LoadRecord(true);
    click(2, 1);
    EXPECT_TRUE(only(events, "Click").empty());
    EXPECT_FALSE(text1()->isVisible());
    click(0, 1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"", "a", "b", "c"}));
    EXPECT_TRUE(only(events, "Click").empty());
}

TEST_F(GridTest, MovingTheCellByCodeNeverSortsEvenAfterAHeadingClick)
{
    shape(4, 2, /*editable=*/false);
    fill({{"b"}, {"c"}, {"a"}});
    grid->SortOnHeaderClick(true, SortStringDescending);
    click(0, 1);
    ASSERT_EQ(column(1), (std::vector<std::string>{"", "c", "b", "a"}));
    // The column now reads a, b, a. If the earlier heading click were still remembered, one of the
    // moves by code would sort it again to b, a, a.
    grid->TextMatrix(1, 1, "a");  // now out of order again
    grid->Row(3);
    grid->Row(2);
    EXPECT_EQ(column(1), (std::vector<std::string>{"", "a", "b", "a"}));
}

TEST_F(GridTest, DoubleClickRaisesDblClick)
{
    shape(3, 3, /*editable=*/false);
    QTest::mouseDClick(flex->viewport(), Qt::LeftButton, {}, cellCenter(1, 1));
    EXPECT_EQ(only(events, "DblClick").size(), 1u);
}

TEST_F(GridTest, ClickInTheNumberColumnSelectsTheWholeRow)
{
    shape(4, 4, /*editable=*/false);
    // The current cell goes to column 0 and the selection reaches to column 3, the last one, so
    // the whole row is marked.
    click(2, 0);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->rowsel(), 2);
    EXPECT_EQ(grid->colsel(), 3);
    EXPECT_EQ(grid->BackColorSel(), 0xFF0000u);
    EXPECT_EQ(events.back(), "MouseUp(1)");
}

TEST_F(GridTest, RightButtonOnADataRowOpensTheRowMenuBeforeMouseUp)
{
    shape(4, 3, /*editable=*/false);
    auto* menu = grid->findChild<QMenu*>("MenuRowFunctions");
    ASSERT_NE(menu, nullptr);
    bool menuShownAtMouseUp = false;
    // The menu is looked at from within MouseUp, since the order is what counts: a handler of that
    // event must find it open already.
    QObject::connect(grid, &QV_Grid::MouseUp, [&] { menuShownAtMouseUp = menu->isVisible(); });
    click(2, 1, Qt::RightButton);
    EXPECT_TRUE(menuShownAtMouseUp);
    EXPECT_EQ(grid->Row(), 2) << "opening the menu selects the row under the mouse";
    EXPECT_EQ(grid->colsel(), 2);
    // Closed first, or the check after the heading click would still see the menu of row 2.
    menu->hide();
    click(0, 1, Qt::RightButton);
    EXPECT_FALSE(menu->isVisible()) << "no row menu on the heading";
}

TEST_F(GridTest, LeavingTheControlWritesTheEditorTextAndRaisesLeaveCell)
{
    // The grid beside another control of its window, as on a form.
    QWidget form;
    grid->setParent(&form);
    auto* other = new QLineEdit(&form);
    grid->setGeometry(0, 0, 640, 200);
    other->setGeometry(0, 210, 100, 24);
    form.resize(660, 240);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    shape(3, 3);
    click(1, 1);
    type("soil");
    QTest::keyClick(text1(), Qt::Key_Left);  // no key-up copy of the last state
    text1()->setText("clay");                // changed without a key
    events.clear();
    // Going to another control of the same window counts as leaving the cell: the editor writes
    // its text, closes, and LeaveCell follows. Since "clay" was set without a key, this is the one
    // step that can bring it into the cell.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(grid->TextMatrix(1, 1), "clay");
    EXPECT_FALSE(text1()->isVisible());
    EXPECT_EQ(only(events, "LeaveCell"), (Events{"LeaveCell(1,1)"}));
    // The form is local and would delete the grid as its child at the end of the test.
    grid->setParent(nullptr);  // the fixture deletes it
}

// A message box or another window taking the keyboard for a while: what was typed
// is in the cell already, and the editor is still open when the keyboard comes back.
TEST_F(GridTest, AnotherWindowTakingTheKeyboardLeavesTheEditorOpen)
{
    shape(3, 3);
    click(1, 1);
    type("soil");
    events.clear();
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    other.setFocus();
    QApplication::processEvents();
    // Some platforms do not hand the focus to a second window. Nothing would then have been taken
    // from the editor, and the checks below would pass without testing anything.
    if (QApplication::focusWidget() != &other) GTEST_SKIP() << "no focus change on this platform";
    EXPECT_EQ(grid->TextMatrix(1, 1), "soil");
    EXPECT_TRUE(text1()->isVisible());
    EXPECT_TRUE(only(events, "LeaveCell").empty());
    other.hide();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid));
    EXPECT_EQ(QApplication::focusWidget(), text1());
}

TEST_F(GridTest, HeadingsShownAtTheFirstScrollHaveTheWidthsSetBefore)
{
    // The headings' view is made when the grid first scrolls: widths and hidden
    // columns set before then are its own as well.
    shape(200, 4, /*editable=*/false);
    grid->TextMatrix(0, 1, "Depth");
    grid->TextMatrix(0, 3, "Remarks");
    grid->ColWidth(1, 2400);
    // A width of 0 hides the column, so the headings' view has to take over a hidden column as
    // well as a changed width.
    grid->ColWidth(2, 0);
    flex->verticalScrollBar()->setValue(100);
    FrozenCells* headings = nullptr;
    // The grid may have more than one frozen view; the headings are the one that stays put while
    // scrolling vertically.
    for (FrozenCells* f : flex->findChildren<FrozenCells*>())
        if (f->frozen() == Qt::Vertical) headings = f;
    ASSERT_NE(headings, nullptr);
    ASSERT_TRUE(headings->isVisible());
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(headings->isColumnHidden(c), flex->isColumnHidden(c)) << c;
        EXPECT_EQ(headings->columnWidth(c), flex->columnWidth(c)) << c;
        // Positions add up the widths to the left, so one wrong or wrongly shown column would
        // shift the headings after it away from their data.
        EXPECT_EQ(headings->columnViewportPosition(c), flex->columnViewportPosition(c)) << c;
    }
    EXPECT_EQ(headings->rowHeight(0), flex->rowHeight(0));
    const QModelIndex remarks = headings->model()->index(0, 3);
    // The click lands to the right of the hidden column 2 and must still be reported as column 3,
    // not as the third one in sight.
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {}, headings->visualRect(remarks).center());
    EXPECT_EQ(grid->MouseCol(), 3);
}

TEST_F(GridTest, HeadingsStayInSightAndAnswerClicksWhileScrolled)
{
    shape(200, 3, /*editable=*/false);
    grid->TextMatrix(0, 1, "Depth");
    flex->verticalScrollBar()->setValue(100);
    FrozenCells* headings = nullptr;
    for (FrozenCells* f : flex->findChildren<FrozenCells*>())
        if (f->frozen() == Qt::Vertical) headings = f;
    ASSERT_NE(headings, nullptr);
    ASSERT_TRUE(headings->isVisible());
    const QModelIndex heading = headings->model()->index(0, 1);
    // The place of the heading must lead back to the same index, or clicks would be taken for
    // another column.
    EXPECT_EQ(headings->indexAt(QPoint(headings->visualRect(heading).center())), heading);

    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {}, headings->visualRect(heading).center());
    EXPECT_EQ(grid->MouseRow(), 0);
    EXPECT_EQ(grid->Row(), 1) << "a heading click selects the column's data rows";
    // Row 199 is the last of the 200 rows, so the selection covers all data rows, including those
    // out of sight.
    EXPECT_EQ(grid->rowsel(), 199);

    flex->verticalScrollBar()->setValue(120);
    grid->Row(60);
    // Bringing a row into view at the very top would not do: the headings lie over that strip, so
    // the row has to start below their height.
    EXPECT_GE(flex->rowViewportPosition(60), flex->rowHeight(0)) << "the current row is not under the headings";
    // Back at the top the grid's own row 0 is in sight again, and the copy over it has to go.
    flex->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(headings->isVisible());
}
