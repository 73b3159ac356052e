// The grid under input a host or user may well give it: long cell texts,
// counts and indexes far past what a grid holds, many columns, timers that
// fire while the grid is busy. Each gives a sound result and nothing changes
// that should not.
#include "GridArithmetic.h"
#include "GridTestSupport.h"

#include <com/com.h>

#include <QTimer>
#include <climits>

using Strings = std::vector<std::string>;

// ---- the text editor never clips what a cell holds ----

struct LongTextCase {
    const char* name;
    int length;         // of the cell's text
    int editTextLength; // 0: no limit
};

class EditorOnLongText : public GridTest, public ::testing::WithParamInterface<LongTextCase> {};

TEST_P(EditorOnLongText, OpeningAndClosingLeavesTheCellUnchanged)
{
    const LongTextCase& p = GetParam();
    shape(3, 3);
    grid->EditTextLength(p.editTextLength);
    QString text;
    for (int i = 0; i < p.length; ++i) text += QChar(u'a' + i % 26);
    grid->TextMatrix(1, 1, text);
    click(1, 1);
    ASSERT_TRUE(text1()->isVisible());
    EXPECT_EQ(text1()->text().size(), p.length);
    click(2, 1);  // leaving the cell writes the editor back
    EXPECT_EQ(grid->TextMatrix(1, 1), text);
    EXPECT_EQ(grid->EditTextLength(), p.editTextLength);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorOnLongText,
                         ::testing::Values(LongTextCase{"TwentyCharactersWithLimitTen", 20, 10},
                                           LongTextCase{"FortyThousandCharactersWithoutLimit", 40000, 0},
                                           LongTextCase{"WithinTheLimit", 5, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, TheLimitStillHoldsWhatTheUserTypes)
{
    shape(3, 3);
    grid->EditTextLength(10);
    grid->TextMatrix(1, 1, "twenty characters...");
    click(1, 1);
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    type("xyz");  // a text past the limit may shrink, not grow back
    EXPECT_EQ(grid->TextMatrix(1, 1), "twenty characters..");
    key(Qt::Key_Home);
    key(Qt::Key_End, Qt::ShiftModifier);
    type("0123456789abcdef");  // replaces the selected text
    EXPECT_EQ(grid->TextMatrix(1, 1), "0123456789");
}

// ---- counts and indexes past what a grid holds ----

struct HugeCountCase {
    const char* name;
    void (*act)(QV_Grid& grid);
};

class HugeCounts : public GridTest, public ::testing::WithParamInterface<HugeCountCase> {};

TEST_P(HugeCounts, AreRefusedWithTheGridsErrorAndChangeNothing)
{
    shape(3, 4);
    grid->TextMatrix(1, 1, "kept");
    EXPECT_THROW(GetParam().act(*grid), GridError);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 1), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HugeCounts,
    ::testing::Values(HugeCountCase{"RowsIntMax", [](QV_Grid& g) { g.Rows(INT_MAX); }},
                      HugeCountCase{"ColsIntMax", [](QV_Grid& g) { g.Cols(INT_MAX); }},
                      HugeCountCase{"RowsTimesColsPastTheCellLimit", [](QV_Grid& g) { g.Rows(int(kMaxCells / 4) + 1); }},
                      HugeCountCase{"NegativeRows", [](QV_Grid& g) { g.Rows(-1); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct SetMatrixCase {
    const char* name;
    QVariant startrow, startcol;
};

class SetMatrixOutOfReach : public GridTest, public ::testing::WithParamInterface<SetMatrixCase> {};

TEST_P(SetMatrixOutOfReach, ReturnsFalseAndChangesNothing)
{
    shape(3, 4);
    VARIANT m = makeMatrix({{u"x"}});
    EXPECT_FALSE(grid->setmatrix(m, GetParam().startrow, GetParam().startcol));
    VariantClear(&m);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Cols(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetMatrixOutOfReach,
                         ::testing::Values(SetMatrixCase{"RowIntMax", INT_MAX, 0},
                                           SetMatrixCase{"ColIntMax", 0, INT_MAX},
                                           SetMatrixCase{"RowPastTheCellLimit", int(kMaxCells), 0},
                                           SetMatrixCase{"RowFarPastInt", 1e12, 0},
                                           SetMatrixCase{"RowNotANumber", QStringLiteral("x"), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, ReturnMatrixOfAHugeRangeGivesNoArray)
{
    shape(3, 4);
    for (const auto& [r0, r1] : {std::pair{0, INT_MAX}, std::pair{INT_MIN, INT_MAX}, std::pair{INT_MIN, 0}}) {
        VARIANT out = grid->returnmatrix(r0, r1);
        EXPECT_EQ(out.vt, VT_EMPTY) << r0 << ".." << r1;
        VariantClear(&out);
    }
    VARIANT out = grid->returnmatrix(0, 5, 0, 1);  // a modest overshoot still gives empty rows
    ASSERT_EQ(out.vt, VT_ARRAY | VT_VARIANT);
    VariantClear(&out);
}

TEST_F(GridTest, ColWidthAutoOnVeryWideColumnsChangesNothing)
{
    shape(3, 5);
    for (int c = 1; c < 5; ++c) grid->ColWidth(c, INT_MAX);
    grid->ColWidthAuto(0);
    EXPECT_EQ(flex->ColWidth(0), 960);
}

// ---- drop-down editors are made when first used ----

TEST_F(GridTest, ManyColumnsMakeNoEditorUntilOneIsUsed)
{
    grid->Cols(5000);
    EXPECT_TRUE(grid->findChildren<QComboBox*>().isEmpty());
    grid->ComboBoxAddItem(4999, "SW");
    EXPECT_EQ(grid->findChildren<QComboBox*>().size(), 1);
    EXPECT_EQ(grid->ComboBoxListCount(4999), 1);
    EXPECT_EQ(grid->ComboBoxListCount(0), 0) << "editor 0 exists from creation";
    EXPECT_THROW(grid->ComboBoxListCount(5000), GridError);
}

TEST_F(GridTest, AComboColumnOpensItsEditorOnFirstClick)
{
    shape(3, 3);
    grid->ColType(2, eCombobox);
    grid->ComboBoxAddItem(2, "GW");
    click(1, 2);
    ASSERT_NE(combo(2), nullptr);
    EXPECT_TRUE(combo(2)->isVisible());
    EXPECT_EQ(combo(1), nullptr) << "column 1 was never used as a drop-down";
}

// ---- no nested event loop in the middle of a move ----

TEST_F(GridTest, DownInTheEditorRunsNoPendingTimerBeforeTheMove)
{
    shape(4, 3);
    click(1, 1);
    bool timerRan = false, ranBeforeMove = false;
    QTimer::singleShot(0, grid, [&] { timerRan = true; });
    QObject::connect(grid, &QV_Grid::RowColChange, [&] { ranBeforeMove = ranBeforeMove || timerRan; });
    key(Qt::Key_Down);
    EXPECT_EQ(current(), (std::pair{2, 1}));
    EXPECT_FALSE(ranBeforeMove);
}
