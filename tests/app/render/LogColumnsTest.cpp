// The column layout tables and clampValue.
#include "render/LogColumns.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace stratik;

namespace {

TEST(ColumnLayout, StoresTheThirteenStandardTypesOnly)
{
    ColumnLayoutTables tables;
    setColumnLayout(tables, "depth", 1.5, 2, 0.4);
    // If this call were matched to "depth", the nines would replace 1.5, 2 and 0.4, and the checks
    // on depth below would fail.
    setColumnLayout(tables, "Depth", 9, 9, 9);   // case matters
    setColumnLayout(tables, "lab", 9, 9, 9);     // lab columns have their own slots
    setColumnLayout(tables, "watercontent", 3, 2, 0.3);
    const ColumnPlace depth = tables.column("depth");
    EXPECT_TRUE(depth.present);
    EXPECT_EQ(depth.left, 1.5);
    EXPECT_EQ(depth.top, 2);
    EXPECT_EQ(depth.width, 0.4);
    EXPECT_FALSE(tables.columns.contains("Depth"));
    EXPECT_FALSE(tables.columns.contains("lab"));
    const ColumnPlace water = tables.column("watercontent");
    EXPECT_FALSE(water.present);   // stored without a present flag
    EXPECT_EQ(water.left, 3);
    EXPECT_FALSE(tables.column("elevation").present);
    // A type that was never stored reads as a blank place, not present and with left 0.
    EXPECT_EQ(tables.column("elevation").left, 0);
}

TEST(ColumnLayout, ClearingKeepsTheValues)
{
    ColumnLayoutTables tables;
    setColumnLayout(tables, "well", 6, 2, 1);
    setLabColumn(tables, 3, 4, 2, 0.5);
    // Only the flags are dropped. The old left of 6 can still be read afterwards, so a place is in
    // use only when its present flag says so.
    tables.clearPresent();
    tables.clearLabPresent();
    EXPECT_FALSE(tables.column("well").present);
    EXPECT_EQ(tables.column("well").left, 6);
    EXPECT_FALSE(tables.lab[3].present);
    EXPECT_EQ(tables.lab[3].left, 4);
}

TEST(ColumnLayout, LabSlotsOutsideOneToSevenFailAndChangeNothing)
{
    ColumnLayoutTables tables;
    setLabColumn(tables, 7, 5, 2, 0.25);
    EXPECT_TRUE(tables.lab[7].present);
    // Slot 0 can be read from the table, as the loop below does, yet storing into it throws just
    // as 8 and -1 do.
    for (int slot : {0, 8, -1}) {
        EXPECT_THROW(setLabColumn(tables, slot, 1, 1, 1), std::out_of_range) << slot;
    }
    for (int slot = 0; slot < 7; ++slot)
        EXPECT_FALSE(tables.lab[slot].present) << slot;
}

TEST(ClampValue, LowIsTestedFirst)
{
    // The last three cases have low above high, where std::clamp would be undefined. 1 is under 5
    // and gives 5; 9 is not under 5 but over 2, so it gives 2; 3 is both under 5 and over 2, and
    // gives 5 only because low is tested first.
    const struct {
        double value, low, high, expected;
    } cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {1, 5, 2, 5}, {9, 5, 2, 2}, {3, 5, 2, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(clampValue(c.value, c.low, c.high), c.expected) << c.value << " " << c.low << " " << c.high;
}

} // namespace
