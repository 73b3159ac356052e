// Selecting a node again from code (as every Save and every click on a log does)
// brings it into sight when the list was scrolled away from it, and leaves the list
// where it stands when the node is in sight.
#include "main/IndexedTree.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

using stratik::IndexedTree;

namespace {

class IndexedTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int k = 1; k <= 200; ++k)
            tree_.addNode(QStringLiteral("Log %1").arg(k));
        tree_.resize(200, 150);
        tree_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree_));
    }
    bool inSight(int index)
    {
        const QRect row = tree_.visualItemRect(tree_.topLevelItem(index - 1));
        return !row.isEmpty() && tree_.viewport()->rect().contains(row);
    }
    IndexedTree tree_;
};

TEST_F(IndexedTreeTest, SelectingTheSelectedNodeAgainBringsItBackIntoSight)
{
    for (const int index : {120, 1, 200, 57}) {
        tree_.selectNode(index);
        ASSERT_TRUE(inSight(index)) << index;
        tree_.verticalScrollBar()->setValue(index > 100 ? 0 : tree_.verticalScrollBar()->maximum());
        ASSERT_FALSE(inSight(index)) << index;
        tree_.selectNode(index);
        EXPECT_EQ(tree_.selectedIndex(), index);
        EXPECT_TRUE(inSight(index)) << index;
    }
}

TEST_F(IndexedTreeTest, SelectingANodeInSightAgainLeavesTheListWhereItStands)
{
    tree_.selectNode(90);
    const int sightLines = tree_.viewport()->height() / tree_.visualItemRect(tree_.topLevelItem(0)).height();
    ASSERT_GT(sightLines, 2);
    // The node near the top of the list's view, then near its foot.
    for (const int first : {89, 90 - sightLines + 2}) {
        tree_.verticalScrollBar()->setValue(first - 1);
        ASSERT_TRUE(inSight(90)) << first;
        tree_.selectNode(90);
        EXPECT_EQ(tree_.verticalScrollBar()->value(), first - 1);
        EXPECT_EQ(tree_.selectedIndex(), 90);
    }
}

} // namespace
