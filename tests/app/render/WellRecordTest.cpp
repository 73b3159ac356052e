// The interval list of a well page: sorted boundaries, attributes filled down.
#include "render/WellRecord.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using stratik::WellInterval;
using stratik::WellRecord;

// Each interval as "top-bottom fill/pipe1/pipe2", texts as getrecord reads them.
QStringList intervals(const WellRecord& list)
{
    QStringList out;
    for (int k = 0; k <= list.numrecords(); ++k) {
        const WellInterval r = *list.getrecord(k);
        out << QStringLiteral("%1-%2 %3/%4/%5").arg(r.top).arg(r.bottom).arg(r.fill, r.pipe1, r.pipe2);
    }
    return out;
}

TEST(WellRecord, NewListHoldsOneEmptyIntervalAtTheSurface)
{
    WellRecord list;
    EXPECT_EQ(list.numrecords(), 0);
    const WellInterval first = *list.getrecord(0);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.bottom, 0);
    EXPECT_EQ(first.fill, "None");
    EXPECT_EQ(first.pipe1, "None");
    EXPECT_EQ(first.pipe2, "None");
    EXPECT_EQ(first.extra, "");
    EXPECT_FALSE(list.getrecord(1));
    EXPECT_FALSE(list.getrecord(-1));
    list.adddepth(0);
    EXPECT_EQ(list.numrecords(), 0);
}

TEST(WellRecord, DepthsSortWithBottomsFromTheNextTop)
{
    WellRecord list;
    list.adddepth(5);
    list.adddepth(-2);
    list.adddepth(5);
    EXPECT_EQ(list.returndepths(), (QList<double>{-2, 0, 5}));
    EXPECT_EQ(intervals(list), (QStringList{"-2-0 None/None/None", "0-5 None/None/None", "5-0 None/None/None"}));
}

TEST(WellRecord, AttributesAtOneDepthMergeAndTheLaterValueWins)
{
    WellRecord list;
    list.adddepth(3);
    list.addinterval(3, {}, QStringLiteral("Blank"));
    list.addinterval(3, {}, {}, QStringLiteral("Slotted"));
    list.addinterval(3, QStringLiteral("Sand"), QStringLiteral("Slotted"));
    EXPECT_EQ(list.numrecords(), 1);
    EXPECT_EQ(intervals(list)[1], "3-0 Sand/Slotted/Slotted");
    // Texts never set stay empty inside the list until filled down.
    list.complete(false);
    EXPECT_EQ(intervals(list)[0], "0-3 None/None/None");
    EXPECT_EQ(intervals(list)[1], "3-0 Sand/Slotted/Slotted");
}

TEST(WellRecord, CompleteFillsDownAndAPipeThatEndedStaysEnded)
{
    WellRecord list;
    list.addinterval(4, QStringLiteral("Grout"), QStringLiteral("Slotted"));
    list.addinterval(0, QStringLiteral("Sand"), QStringLiteral("Blank"), QStringLiteral("Blank"), QStringLiteral("x"));
    list.adddepth(2);
    list.addinterval(3, {}, QStringLiteral("None"));
    list.addinterval(6, {}, {}, QStringLiteral("None"));
    list.addinterval(8, {}, QStringLiteral("Blank"), QStringLiteral("Slotted"));
    list.complete(true);
    EXPECT_EQ(intervals(list), (QStringList{"0-2 Sand/Blank/Blank", "2-3 Sand/Blank/Blank", "3-4 Sand/None/Blank",
                                            "4-6 Grout/None/Blank", "6-8 Grout/None/None", "8-0 Grout/None/None"}));
    for (int k = 0; k <= list.numrecords(); ++k) {
        EXPECT_TRUE(list.getrecord(k)->doubleCased) << k;
        EXPECT_EQ(list.getrecord(k)->extra, "x") << k;
    }
    // Completing again changes nothing; adding a depth clears the double-casing stamp.
    const QStringList done = intervals(list);
    list.complete(true);
    EXPECT_EQ(intervals(list), done);
    list.adddepth(7);
    EXPECT_FALSE(list.getrecord(0)->doubleCased);
}

TEST(WellRecord, ResetStartsOver)
{
    WellRecord list;
    list.addinterval(-1.5, QStringLiteral("Sand"));
    list.reset();
    EXPECT_EQ(intervals(list), QStringList{"0-0 None/None/None"});
}

} // namespace
