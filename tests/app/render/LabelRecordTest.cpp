// The label list of a well page: one label per depth, in the order added.
#include "render/LabelRecord.h"

#include <gtest/gtest.h>

namespace {

using stratik::LabelRecord;

// One list is carried through its whole life, from blank to filled to reset, so each step rests on
// the ones before it.
TEST(LabelRecord, KeepsTheFirstLabelOfEachDepthInTheOrderAdded)
{
    LabelRecord list;
    EXPECT_EQ(list.numrecords(), 0);
    // Record 0 is read while the count is 0: it must come back as a readable blank label, never
    // counted, and the labels added later start at record 1.
    const stratik::WellLabel placeholder = *list.getrecord(0);
    EXPECT_EQ(placeholder.depth, 0);
    EXPECT_TRUE(placeholder.pointsTo.isEmpty() && placeholder.label.isEmpty() && placeholder.fontSize.isEmpty());

    list.addlabel(12.5, "Pipe 1", "Screen", "default");
    list.addlabel(0, "Center", "Ground", "");  // the placeholder does not block depth 0
    list.addlabel(3, "Right Fill", "Seal", "8");
    // Depth 12.5 is taken, so this call adds nothing: the count stays 3, and record 1 keeps its
    // text, target and size.
    list.addlabel(12.5, "Pipe 2", "Dropped", "9");
    ASSERT_EQ(list.numrecords(), 3);
    const double depths[] = {12.5, 0, 3};
    const char* texts[] = {"Screen", "Ground", "Seal"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(list.getrecord(k)->depth, depths[k - 1]);
        EXPECT_EQ(list.getrecord(k)->label, texts[k - 1]);
    }
    EXPECT_EQ(list.getrecord(1)->pointsTo, "Pipe 1");
    EXPECT_EQ(list.getrecord(1)->fontSize, "default");
    EXPECT_FALSE(list.getrecord(4));
    list.reset();
    EXPECT_EQ(list.numrecords(), 0);
}

} // namespace
