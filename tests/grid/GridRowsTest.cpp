// Rows, counts, layout and the members that address cells.
#include "GridArithmetic.h"
#include "GridTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <ui/ScriptedResponder.h>

using Events = std::vector<std::string>;
using Strings = std::vector<std::string>;

// Checks inserting, deleting and sorting rows, the counts, the layout and the addressing of cells,
// through the grid's own calls and through the flex view that shows its cells. A test sets the
// counts with shape, writes data from row 1 and column 1 with fill, acts, and reads back with row,
// column and current, or picks recorded events by name with only. Row indexes count the fixed rows
// too, so under one heading row the first data row is 1. Where pixels or scrolling matter,
// processEvents must run before anything is read from the view.
TEST_F(GridTest, InsertRowAtTheFirstDataRowMovesTheRowsDown)
{
    shape(4, 3);
    fill({{"a1", "a2"}, {"b1", "b2"}, {"c1", "c2"}});
    grid->InsertRow(1);
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(column(1), (Strings{"", "", "a1", "b1", "c1"}));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(only(events, "InsertedRow").size(), 1u);
}

// Every cell's right and bottom edge is drawn, one pixel wide, in the fixed cells'
// grid colour or the others', on the grid and on its frozen headings while it is
// scrolled.
TEST_F(GridTest, CellEdgesShowInTheGridColours)
{
    shape(60, 4);
    // Colours carry red in the lowest byte, as a Windows COLORREF does, so 0x0000FF is red and not
    // blue.
    grid->GridColor(0x0000FF);       // red
    grid->GridColorFixed(0x00FF00);  // green
    grid->BackColor(0xFFFFFF);
    // The colours of the right edge, the bottom edge and the pixel inside both.
    const auto edges = [&](QTableView& view, int r, int c) {
        // QRect::right() and bottom() name the last pixel inside the rectangle. For a cell 64
        // pixels wide at x = 0 the line is at x = 63, and right() - 1 = 62 is the pixel just
        // inside it.
        const QRect cell = view.visualRect(view.model()->index(r, c));
        // visualRect is in viewport coordinates, so the viewport is grabbed and not the whole
        // view, whose frame would shift the pixels.
        const QImage shown = view.viewport()->grab().toImage();
        return std::vector<QColor>{shown.pixel(cell.right(), cell.center().y()),
                                   shown.pixel(cell.center().x(), cell.bottom()),
                                   shown.pixel(cell.right() - 1, cell.bottom() - 1)};
    };
    const QColor red(Qt::red), green(Qt::green), white(Qt::white);
    QApplication::processEvents();
    EXPECT_EQ(edges(*flex, 2, 2), (std::vector<QColor>{red, red, white}));
    // Only the two edges are compared for fixed cells; the third pixel would be their background,
    // which this test does not set.
    EXPECT_EQ(edges(*flex, 0, 2)[0], green);
    EXPECT_EQ(edges(*flex, 0, 2)[1], green);
    EXPECT_EQ(edges(*flex, 3, 0)[0], green);
    EXPECT_EQ(edges(*flex, 3, 0)[1], green);
    grid->GridLines(GridNone);
    QApplication::processEvents();
    EXPECT_EQ(edges(*flex, 2, 2), (std::vector<QColor>{white, white, white}));
    grid->GridLines(GridFlat);
    flex->verticalScrollBar()->setValue(20);  // the heading row now lies over the data
    QApplication::processEvents();
    // Counted so that the loop cannot pass by finding no visible frozen part. After a purely
    // vertical scroll exactly one is expected to show.
    int frozenShown = 0;
    for (FrozenCells* frozen : flex->findChildren<FrozenCells*>()) {
        if (!frozen->isVisible()) continue;
        ++frozenShown;
        EXPECT_EQ(edges(*frozen, 0, 2)[0], green);
        EXPECT_EQ(edges(*frozen, 0, 2)[1], green);
    }
    EXPECT_EQ(frozenShown, 1);
}

// The row count includes the fixed rows. For an insert, at may equal rows, which appends (12 of 12
// in InsertAtTheEnd); for a delete it is at most rows - 1.
struct RowMoveCase {
    const char* name;
    bool insert;      // InsertRow, else DeleteRow
    int rows, fixedRows, fixedCols;
    int startRow;     // the current row before, which scrolls the view there
    int at;           // the row inserted or deleted
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const RowMoveCase& k, std::ostream* os) { *os << k.name; }

class RowMoves : public GridTest, public ::testing::WithParamInterface<RowMoveCase> {};

// Every cell's text moves with its row (fixed cells included) while formats stay
// in place; the current cell ends on the row's first data column, in sight and
// not under the frozen headings; and what the screen shows, after the repaints
// the move asked for, is what a full repaint of the grid draws.
TEST_P(RowMoves, TextMovesFormatsStayAndTheScreenShowsTheResult)
{
    const RowMoveCase& k = GetParam();
    shape(k.rows, 5);
    grid->FixedRows(k.fixedRows);
    grid->FixedCols(k.fixedCols);
    for (int r = 0; r < k.rows; ++r)
        for (int c = 0; c < 5; ++c) grid->TextMatrix(r, c, QString("r%1c%2").arg(r).arg(c));
    flex->cellFormat(k.rows / 2, 3).alignment = 4;  // a format, which must not move with the text
    grid->Row(k.startRow);
    // Lets the scroll and its painting finish first, so that what is painted later comes from the
    // move alone.
    QApplication::processEvents();
    k.insert ? grid->InsertRow(k.at) : grid->DeleteRow(k.at);
    QApplication::processEvents();

    const int rows = k.insert ? k.rows + 1 : k.rows - 1;
    ASSERT_EQ(grid->Rows(), rows);
    for (int r = 0; r < rows; ++r) {
        // Maps a row after the move to the row its text came from, with -1 for the inserted blank.
        // Inserting at 6: row 5 comes from 5, row 6 is blank, row 7 comes from 6. Deleting at 1:
        // row 1 comes from 2.
        const int from = r < k.at ? r : (k.insert ? (r == k.at ? -1 : r - 1) : r + 1);
        for (int c = 0; c < 5; ++c)
            ASSERT_EQ(grid->TextMatrix(r, c), from < 0 ? QString() : QString("r%1c%2").arg(from).arg(c))
                << "row " << r << " column " << c;
    }
    // Alignment 9 is what a cell without a format of its own reports. With 12 rows and an insert
    // at 1, the text of row 6 goes to row 7 while the 4 stays on row 6.
    for (int r = 0; r < rows; ++r) EXPECT_EQ(flex->cellAt(r, 3).alignment, r == k.rows / 2 ? 4 : 9) << "row " << r;
    EXPECT_EQ(grid->Col(), k.fixedCols);
    const QRect current = flex->visualRect(flex->model()->index(grid->Row(), grid->Col()));
    EXPECT_TRUE(flex->viewport()->rect().contains(current)) << "the current cell is out of sight";
    // A current cell that is itself in a fixed row, as may follow an insert at row 0, belongs in
    // the heading area and is exempt. Otherwise its top must lie at or below the headings: two
    // fixed rows of 20 pixels put the limit at 40. The product holds only while the fixed rows
    // share one height.
    if (grid->Row() >= k.fixedRows)
        EXPECT_GE(current.top(), k.fixedRows * flex->rowHeight(0)) << "the current cell is under the headings";
    // grab() has the widget draw itself anew, while grabWindow() reads the pixels already on the
    // screen, so a region the move failed to repaint shows up as a difference.
    const QImage full = grid->grab().toImage();
    const QImage shown = grid->screen()->grabWindow(grid->winId()).toImage();
    // QImage finds images of different formats unequal even when their pixels match, hence the
    // conversion first.
    EXPECT_EQ(shown.convertToFormat(full.format()), full) << "a part of the grid was not repainted";
}

// After the name come insert, rows, fixedRows, fixedCols, startRow and at. The moves fall far
// above the current row (1 against 280), below it (290 against 280) and on the last row, since
// each leaves a different part of a scrolled view to repaint.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowMoves,
    ::testing::Values(RowMoveCase{"InsertAtTheTop", true, 12, 1, 1, 5, 1},
                      RowMoveCase{"InsertInTheMiddle", true, 12, 1, 1, 2, 6},
                      RowMoveCase{"InsertAtTheEnd", true, 12, 1, 1, 11, 12},
                      RowMoveCase{"InsertAtTheTopWhileScrolledFarDown", true, 300, 1, 1, 280, 1},
                      RowMoveCase{"InsertNearTheBottomWhileScrolled", true, 300, 1, 1, 280, 290},
                      RowMoveCase{"InsertAtTheEndWhileScrolledToIt", true, 60, 1, 1, 59, 60},
                      RowMoveCase{"InsertUnderTwoFixedRowsAndColumns", true, 80, 2, 2, 70, 2},
                      RowMoveCase{"InsertScrolledWithTwoFixedRows", true, 80, 2, 2, 70, 75},
                      RowMoveCase{"InsertIntoTheFixedRows", true, 12, 2, 1, 4, 0},
                      RowMoveCase{"DeleteAtTheTopWhileScrolled", false, 300, 1, 1, 280, 1},
                      RowMoveCase{"DeleteTheLastRowWhileScrolledToIt", false, 60, 1, 1, 59, 59},
                      RowMoveCase{"DeleteUnderTwoFixedRows", false, 80, 2, 2, 70, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, InsertRowAtRowsAppendsABlankRow)
{
    shape(3, 2);
    fill({{"a"}, {"b"}});
    // Index 3 is one past the last row and the highest that InsertRow takes here; the next test
    // has 4 refused. DeleteRow needs a row that exists, so its limit is one lower.
    grid->InsertRow(3);
    EXPECT_EQ(column(1), (Strings{"", "a", "b", ""}));
}

TEST_F(GridTest, RowIndexesOutsideTheGridAreRefusedBeforeAnythingChanges)
{
    shape(3, 2);
    fill({{"a"}, {"b"}});
    EXPECT_THROW(grid->InsertRow(4), GridError);
    EXPECT_THROW(grid->DeleteRow(3), GridError);
    EXPECT_THROW(grid->DeleteRow(-1), GridError);
    EXPECT_EQ(column(1), (Strings{"", "a", "b"}));
    EXPECT_TRUE(only(events, "InsertedRow").empty());
    EXPECT_TRUE(only(events, "DeletedRow").empty());
}

TEST_F(GridTest, AutoNumberRowsNumbersAfterEveryInsertAndDelete)
{
    shape(3, 2);
    grid->AutoNumberRows(true);
    EXPECT_EQ(column(0), (Strings{"", "1", "2"}));
    grid->InsertRow(1);
    // Numbers go by position and do not travel with their rows. Deleting row 2 below therefore
    // leaves 1, 2 and not 1, 3.
    EXPECT_EQ(column(0), (Strings{"", "1", "2", "3"}));
    grid->DeleteRow(2);
    EXPECT_EQ(column(0), (Strings{"", "1", "2"}));
    grid->Rows(5);
    EXPECT_EQ(column(0), (Strings{"", "1", "2", "3", "4"}));
}

TEST_F(GridTest, DeleteRowOnTheOnlyDataRowLeavesNoDataRow)
{
    shape(2, 3);
    fill({{"a", "b"}});
    // Called directly, DeleteRow may take the last data row and leave only the heading, unlike the
    // menu command in the next test.
    grid->DeleteRow(1);
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(only(events, "DeletedRow").size(), 1u);
}

TEST_F(GridTest, DeleteRowMenuKeepsOneEmptyDataRow)
{
    shape(2, 3);
    fill({{"a", "b"}});
    grid->Row(1);
    // The menu command ends with two rows, the data row emptied, and still raises DeletedRow once.
    grid->findChild<QAction*>("MenuDeleteRow")->trigger();
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(row(1), (Strings{"", "", ""}));
    EXPECT_EQ(only(events, "DeletedRow").size(), 1u);
}

struct BlankRowCase {
    const char* name;
    std::vector<std::vector<const char*>> data;  // rows 1..3, columns 1..2
    int currentRow;
    bool inserts;
};

class NoMultipleBlankRows : public GridTest, public ::testing::WithParamInterface<BlankRowCase> {};

// Text in either data column counts. In RowBelowAnEmptyRowRefuses row 3 holds "c", but row 2 above
// it is empty, so nothing is inserted. The heading row is no obstacle: row 1 with text inserts
// although row 0 is empty.
TEST_P(NoMultipleBlankRows, InsertRowMenuNeedsTextInTheRowAndTheRowAbove)
{
    shape(4, 3);
    grid->AllowMultipleBlankRows(false);
    fill(GetParam().data);
    grid->Row(GetParam().currentRow);
    // Choosing the row may raise events of its own; only those of the menu command are to be
    // counted.
    events.clear();
    grid->findChild<QAction*>("MenuInsertRow")->trigger();
    EXPECT_EQ(grid->Rows(), GetParam().inserts ? 5 : 4);
    EXPECT_EQ(only(events, "InsertedRow").size(), GetParam().inserts ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoMultipleBlankRows,
    ::testing::Values(BlankRowCase{"EmptyCurrentRowRefuses", {{"a", ""}, {"", ""}, {"", ""}}, 2, false},
                      BlankRowCase{"FirstDataRowWithTextInserts", {{"a", ""}, {"", ""}, {"", ""}}, 1, true},
                      BlankRowCase{"RowBelowAnEmptyRowRefuses", {{"a", ""}, {"", ""}, {"", "c"}}, 3, false},
                      BlankRowCase{"RowBelowARowWithTextInserts", {{"a", ""}, {"", "b"}, {"", ""}}, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, CheckPicturesFollowTheirTextWhenRowsMove)
{
    shape(4, 3);
    grid->ColType(2, eCheckbox);
    click(1, 2);
    ASSERT_EQ(grid->TextMatrix(1, 2), "C");
    const QImage checked = flex->cellAt(1, 2).picture.toImage();
    const QImage unchecked = flex->cellAt(2, 2).picture.toImage();
    // Were both pictures equal, for instance both empty, the comparisons after the move would
    // prove nothing.
    ASSERT_NE(checked, unchecked);
    grid->InsertRow(1);
    EXPECT_EQ(column(2), (Strings{"", "", "C", "U", "U"}));
    EXPECT_TRUE(flex->cellAt(1, 2).picture.isNull()) << "the inserted row holds no check text";
    EXPECT_EQ(flex->cellAt(2, 2).picture.toImage(), checked);
    EXPECT_EQ(flex->cellAt(3, 2).picture.toImage(), unchecked);
    grid->DeleteRow(1);
    EXPECT_EQ(flex->cellAt(1, 2).picture.toImage(), checked);
}

TEST_F(GridTest, ClearEmptiesEveryCellKeepsTheCountsAndClosesTheEditor)
{
    shape(3, 3);
    grid->AutoNumberRows(true);
    grid->TextMatrix(0, 1, "Depth");
    click(1, 1);
    ASSERT_TRUE(text1()->isVisible());
    // Headings and row numbers go as well: column 0 stays empty afterwards although AutoNumberRows
    // is on.
    grid->Clear();
    EXPECT_FALSE(text1()->isVisible());
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Cols(), 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(row(r), (Strings{"", "", ""}));
}

TEST_F(GridTest, RemoveItemRemovesARowButNotTheLastDataRow)
{
    shape(3, 2);
    fill({{"a"}, {"b"}});
    grid->RemoveItem(1);
    EXPECT_EQ(column(1), (Strings{"", "b"}));
    // After the first removal row 1 is the only data row left. The index is valid, yet RemoveItem
    // refuses it, where DeleteRow would remove the row.
    EXPECT_THROW(grid->RemoveItem(1), GridError);
}

TEST_F(GridTest, AssigningColsResetsTypesAndMayBeRepeated)
{
    shape(3, 3);
    grid->ColType(1, eCombobox);
    grid->ColType(2, eCheckbox);
    grid->Cols(5);
    // The second assignment has the same count, and must neither fail nor spoil the editors:
    // column 4 still takes an item, and its list then holds just that one.
    grid->Cols(5);
    click(1, 1);
    EXPECT_TRUE(text1()->isVisible()) << "column 1 is a text column again";
    EXPECT_NO_THROW(grid->ComboBoxAddItem(4, "SW")) << "the drop-down editor of column 4 exists";
    EXPECT_EQ(grid->ComboBoxListCount(4), 1);
    EXPECT_THROW(grid->ComboBoxAddItem(5, "SW"), GridError);
    EXPECT_THROW(grid->ColType(5, eTextbox), GridError);
}

TEST_F(GridTest, CellPositionsOutsideTheGridAreEmptyAndMoveNothing)
{
    shape(4, 4, /*editable=*/false);
    grid->Row(2);
    grid->Col(2);
    EXPECT_FALSE(grid->cell_left(-1).isValid());
    EXPECT_FALSE(grid->cell_left(4).isValid());
    EXPECT_FALSE(grid->cell_top(4).isValid());
    EXPECT_FALSE(grid->cell_height(-1).isValid());
    EXPECT_EQ(current(), (std::pair<int, int>{2, 2}));
    flex->ColWidth(0, 600);
    flex->ColWidth(1, 900);
    // Only differences are compared, so the offset of the first column does not matter: 600 + 900
    // = 1500 twips lie between columns 0 and 2.
    const int left0 = grid->cell_left(0).toInt();
    EXPECT_EQ(grid->cell_left(2).toInt() - left0, 1500);
    EXPECT_EQ(grid->cell_width(2).toInt(), flex->ColWidth(2));
    // Unlike the refused calls above, these queries do move the current cell: its row has gone
    // from 2 to 1. Code that calls them must not count on the current row staying put.
    EXPECT_EQ(current(), (std::pair<int, int>{1, 2}));
    EXPECT_EQ(grid->cell_top(1).toInt() - grid->cell_top(0).toInt(), grid->cell_height(0).toInt());
}

TEST_F(GridTest, CellLeftNeedsARow1)
{
    shape(1, 3, /*editable=*/false);
    // cell_left goes to row 1 to measure, as the test above shows by the current cell, and a grid
    // of one row has only row 0.
    EXPECT_THROW(grid->cell_left(0), GridError);
}

TEST_F(GridTest, CellsOutsideTheGridAreErrorsTheCallerSees)
{
    shape(3, 3);
    try {
        grid->TextMatrix(3, 0);
        FAIL();
    } catch (const GridError& e) {
        EXPECT_EQ(e.number(), GridError::SubscriptOutOfRange);
    }
    EXPECT_THROW(grid->TextMatrix(0, -1, "x"), GridError);
    EXPECT_THROW(grid->Row(3), GridError);
    EXPECT_THROW(grid->Col(-1), GridError);
    EXPECT_THROW(grid->Rows(-1), GridError);
    EXPECT_THROW(grid->ColWidth(7, 100), GridError);
}

TEST_F(GridTest, AutoColWidthFitsHeadingsWithTheControlsOwnFont)
{
    shape(2, 4);
    grid->Font(QFont("Liberation Serif", 20));  // the cells' font is not the one measured
    const char* headings[] = {"No.", "Depth", "Description of material", ""};
    for (int c = 0; c < 4; ++c) grid->TextMatrix(0, c, headings[c]);
    const QFontMetrics metrics(grid->font());
    // Repeats the expected sum: the heading's width in pixels, turned into twips, then passed
    // through headingFitTwips, so the test follows any change to that function.
    auto fitted = [&](int c) { return headingFitTwips(pixelsToTwips(metrics.horizontalAdvance(headings[c]))); };
    grid->AutoColWidth(2);
    EXPECT_EQ(flex->ColWidth(2), fitted(2));
    EXPECT_EQ(flex->ColWidth(1), 960) << "AutoColWidth(2) sizes column 2 only";
    grid->AutoColWidth();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(flex->ColWidth(c), fitted(c)) << c;
    // A column fitted to an empty heading counts as hidden, so HideCol reports true though nobody
    // hid it.
    EXPECT_TRUE(grid->HideCol(3)) << "an empty heading fits to nothing";
}

TEST_F(GridTest, ColWidthAutoGivesTheRestLess400)
{
    shape(2, 3);
    grid->Width(6000);
    flex->ColWidth(0, 500);
    flex->ColWidth(2, 1000);
    grid->ColWidthAuto(1);
    // The other columns take 500 + 1000, so the result is 6000 - 1500 - 400 = 4100.
    EXPECT_EQ(flex->ColWidth(1), 6000 - 1500 - 400);
    // The others now take 500 + 5200 = 5700 and leave 300. Less 400 that would be -100, so column
    // 1 keeps its 4100.
    flex->ColWidth(2, 5200);
    grid->ColWidthAuto(1);
    EXPECT_EQ(flex->ColWidth(1), 6000 - 1500 - 400) << "less than 400 left: unchanged";
}

TEST_F(GridTest, HideRowAndShowItAgainWithTheHeightAbove)
{
    shape(4, 3);
    flex->RowHeight(1, 450);
    grid->HideRow(2, true);
    EXPECT_TRUE(grid->HideRow(2));
    // Showing a row gives it the height of the row above, here the 450 of row 1, and not the
    // height it had before it was hidden.
    grid->HideRow(2, false);
    EXPECT_FALSE(grid->HideRow(2));
    EXPECT_EQ(flex->RowHeight(2), 450);
}

TEST_F(GridTest, ResetReturnColLeavesAnEmptyString)
{
    grid->ReturnCol(3);
    // The call itself returns an invalid QVariant, while the property it resets then holds a valid
    // but empty string. Callers that test isValid() see these as different.
    EXPECT_FALSE(grid->resetreturncol().isValid());
    EXPECT_TRUE(grid->ReturnCol().isValid());
    EXPECT_EQ(grid->ReturnCol().toString(), "");
}

TEST_F(GridTest, PropertyChangesAreNotified)
{
    std::vector<QString> names;
    QObject::connect(grid, &QV_Grid::PropertyChanged, [&](const QString& n) { names.push_back(n); });
    grid->Cols(3);
    grid->Rows(3);
    grid->ForeColor(0x0000FF);
    grid->AutoNumberRows(true);
    // The whole list is compared, so a missing, repeated or extra notice fails, as does a wrong
    // order. Numbering the rows must therefore not announce anything beyond AutoNumberRows itself.
    EXPECT_EQ(names, (std::vector<QString>{"Cols", "Rows", "ForeColor", "AutoNumberRows"}));
}

TEST_F(GridTest, AboutBoxGoesThroughTheDialogService)
{
    ui::ScriptedResponder responder;
    // The answer has to be in place before AboutBox is called, since the prompt is answered during
    // that call.
    responder.answerMessage(ui::Answer::Ok);
    grid->AboutBox();
    ASSERT_EQ(responder.prompts().size(), 1u);
    EXPECT_TRUE(responder.prompts()[0].text.contains("Brisa"));
    EXPECT_EQ(responder.prompts()[0].buttons, ui::Buttons::Ok);
}

// The input fills column 1 from row 1 down, and expected lists the same texts in their order after
// the sort.
struct SortCase {
    const char* name;
    BrisaSort code;
    Strings input, expected;
};

class SortCodes : public GridTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortCodes, SortTheSelectedRowsByTheSelectedColumns)
{
    const SortCase& p = GetParam();
    shape(int(p.input.size()) + 1, 3);
    for (size_t i = 0; i < p.input.size(); ++i) {
        grid->TextMatrix(int(i) + 1, 1, QString::fromStdString(p.input[i]));
        // Column 2 keeps each text's index in the input. For 1, 3, 2 sorted descending it becomes
        // 1, 2, 0, and input[1] is "3", which matches row 1. A sort that moved only column 1 would
        // fail the last loop.
        grid->TextMatrix(int(i) + 1, 2, QString::number(i));  // rows move whole
    }
    // Row and Col set the sort column and the start of the selection, and rowsel then stretches it
    // to the last row. They come first because the selection runs from the current cell.
    grid->Row(1);
    grid->Col(1);
    grid->rowsel(grid->Rows() - 1);
    grid->Sort(p.code);
    Strings sorted = column(1);
    // Drops the heading row, which lies outside the selection and has no entry in expected.
    sorted.erase(sorted.begin());
    EXPECT_EQ(sorted, p.expected);
    for (int r = 1; r < grid->Rows(); ++r)
        EXPECT_EQ(grid->TextMatrix(r, 1).toStdString(), p.input[size_t(grid->TextMatrix(r, 2).toInt())]);
}

// Generic order compares numbers by value and puts them before texts, so 9, 10, A, b. Numeric
// order reads "10 ft" as 10 and places "x", which has no number, below 9. The case-sensitive order
// puts "B" before "a", as their character codes do. SortNone leaves the rows as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortCodes,
    ::testing::Values(SortCase{"GenericAscending", SortGenericAscending, {"10", "9", "b", "A"}, {"9", "10", "A", "b"}},
                      SortCase{"GenericDescending", SortGenericDescending, {"10", "9", "b", "A"}, {"b", "A", "10", "9"}},
                      SortCase{"NumericReadsLeadingNumbers", SortNumericAscending, {"10 ft", "9", "x"}, {"x", "9", "10 ft"}},
                      SortCase{"NumericDescending", SortNumericDescending, {"1", "3", "2"}, {"3", "2", "1"}},
                      SortCase{"NoCase", SortStringNoCaseAsending, {"b", "A", "c"}, {"A", "b", "c"}},
                      SortCase{"CaseSensitive", SortStringAscending, {"b", "a", "B"}, {"B", "a", "b"}},
                      SortCase{"None", SortNone, {"b", "a"}, {"b", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });
