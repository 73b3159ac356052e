// Grid texts and dialog options of the record dialogs, and the preview arithmetic.
#include "dialogs/RecordConversions.h"

#include <gtest/gtest.h>

using namespace stratik;

// Loading and saving normalises the text: a short stored form such as "Known (---)" selects option
// 0 and is written as "Known (-----)". An empty text also selects 0, while an unrecognised one
// gives -1, for which boundaryText returns an empty text.
TEST(Boundary, RecognisedByTheFirstFourLettersAndWrittenInFull)
{
    struct Case { QString stored; int option; QString written; };
    const Case cases[] = {
        {"Known (---)", 0, "Known (-----)"},  // the grid's own list text
        {"", 0, "Known (-----)"},
        {"Inferred (- -)", 1, "Inferred (-- --)"},
        {"Queried (-?-)", 2, "Queried (--?--)"},
        {"Bracket", 3, "Thin Layer (Bracket)"},
        {"Thin Layer (Bracket)", 3, "Thin Layer (Bracket)"},
        {"Arrow", 4, "Minor Change (Arrow)"},
        {"Minor Change (Arrow)", 4, "Minor Change (Arrow)"},
        {"None", 5, "None"},
        {"Bottom (-----)", 6, "Bottom (-----)"},
        {"Tick", 7, "Tick"},
        {"known", -1, ""},                    // case matters
        {"Kno", -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boundaryIndex(c.stored), c.option) << c.stored.toStdString();
        EXPECT_EQ(boundaryText(c.option), c.written) << c.stored.toStdString();
    }
}

// "GW" stands at 3 and at 5, and the search gives 5. A type that is not listed, or differs in
// case, gives 1, where "None" stands in both lists.
TEST(Material, TheLastLegendEntryNamingTheTypeWinsElseNone)
{
    const QStringList legend{"Asphalt", "None", "Other", "GW", "SM", "GW", "CL"};
    EXPECT_EQ(materialIndex(legend, "GW"), 5);
    EXPECT_EQ(materialIndex(legend, "CL"), 6);
    EXPECT_EQ(materialIndex(legend, "Asphalt"), 0);
    EXPECT_EQ(materialIndex(legend, "Claystone"), 1);
    EXPECT_EQ(materialIndex(legend, "gw"), 1);
    EXPECT_EQ(materialIndex(QStringList{"", "None"}, "Asphalt"), 1);
    EXPECT_EQ(materialSymbol(legend, 4), "SM");
    // An index past the end of the legend gives "None" and does not read outside the list.
    EXPECT_EQ(materialSymbol(legend, 60), "None");
}

// The depths are compared as numbers: 10 is below 9 and is kept, though as text "10" sorts before
// "9". The top replaces the bottom only for a thin layer, so 12 over 9.5 stores "12" when thin and
// "9.5" when not; a bottom that is no number is stored as typed.
TEST(ThinLayer, BottomAboveTheTopBecomesTheTop)
{
    struct Case { QString top, bottom; bool thin; QString stored; };
    const Case cases[] = {
        {"12", "9.5", true, "12"},
        {"9", "10", true, "10"},
        {"12", "9.5", false, "9.5"},
        {"12", "x", true, "x"},
        {"", "9", true, "9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thinLayerBottom(c.top, c.bottom, c.thin), c.stored) << c.top.toStdString() << "/" << c.bottom.toStdString();
}

TEST(FontSize, EmptyOrNotANumberIsDefault)
{
    EXPECT_EQ(fontSizeOrDefault(""), "Default");
    EXPECT_EQ(fontSizeOrDefault("x"), "Default");
    EXPECT_EQ(fontSizeOrDefault("Default"), "Default");
    EXPECT_EQ(fontSizeOrDefault("9"), "9");
}

// Unlike an empty boundary, an empty position selects nothing and gives -1, as do a text of two
// letters and one in another case.
TEST(Position, FullCaptionsOrTheirFirstThreeLetters)
{
    struct Case { QString stored; int option; };
    const Case cases[] = {{"Normal", 0}, {"Nor", 0}, {"Left 1/2", 1}, {"Lef", 1}, {"Left", 1},
                          {"Right 1/2", 2}, {"Rig", 2}, {"Center", -1}, {"", -1}, {"left 1/2", -1}, {"Le", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(positionIndex(c.stored), c.option) << c.stored.toStdString();
    EXPECT_EQ(positionText(1), "Left 1/2");
}

// An unknown word falls back to option 0 and not to -1, so "center" is written back as "Left".
TEST(Justify, OnlyTheExactWordsSelectAnOption)
{
    EXPECT_EQ(justifyIndex("Center"), 1);
    EXPECT_EQ(justifyIndex("Right"), 2);
    EXPECT_EQ(justifyIndex("center"), 0);
    EXPECT_EQ(justifyText(justifyIndex("center")), "Left");
}

TEST(Preview, APictureFillsOneSideAndIsCentredOnTheOther)
{
    // The margins are 30 at each side and 180 above and below: 4200 - 60 = 4140 and 4200 - 360 =
    // 3840.
    const QSize frame(4200, 4200);  // box 4140 x 3840 at (30, 180)
    const QRect wide = previewRect(frame, QSize(200, 100));
    EXPECT_EQ(wide.width(), 4140);
    EXPECT_EQ(wide.height(), 2070);
    EXPECT_EQ(wide.left(), 30);
    EXPECT_EQ(wide.top(), (4200 - 2070) / 2);

    // At full width this picture would be 8280 high, so the height limits it: 3840 high and 1920
    // wide.
    const QRect tall = previewRect(frame, QSize(100, 200));
    EXPECT_EQ(tall.height(), 3840);
    EXPECT_EQ(tall.width(), 1920);
    EXPECT_EQ(tall.top(), 180);
    EXPECT_EQ(tall.left(), (4200 - 1920) / 2);

    // Without a valid picture size the whole box is returned.
    EXPECT_EQ(previewRect(frame, QSize()), QRect(30, 180, 4140, 3840));

    // A caption ending lower than 180 moves the box below it, with as much room below.
    EXPECT_EQ(previewRect(frame, QSize(), 300), QRect(30, 300, 4140, 3600));
    // The picture is scaled to the smaller box and not just moved down; at its former height of
    // 3840 it would end at 4140, below the box's end at 3900.
    const QRect tallUnderCaption = previewRect(frame, QSize(100, 200), 300);
    EXPECT_EQ(tallUnderCaption.top(), 300);
    EXPECT_EQ(tallUnderCaption.height(), 3600);
}

// Entry 0 is the column's heading, so rows count from 1. Rows 1 to 3 are filled here: a click on
// row 10 goes to 4, while clicks on rows 2 and 4 open those rows themselves.
TEST(RowToOpen, AClickFarBelowTheDataOpensTheFirstBlankRow)
{
    const QStringList threeFilled{"Top", "0", "5", "10", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(rowToOpen(threeFilled, 1, 10), 4);
    EXPECT_EQ(rowToOpen(threeFilled, 1, 2), 2);
    EXPECT_EQ(rowToOpen(threeFilled, 1, 4), 4);
    const QStringList empty{"Top", "", "", ""};
    EXPECT_EQ(rowToOpen(empty, 1, 3), 1);
    // The blank row 2 lies inside the data and is not chosen, because a filled row follows it.
    const QStringList gap{"Top", "0", "", "7", ""};
    EXPECT_EQ(rowToOpen(gap, 1, 4), 4);
}
