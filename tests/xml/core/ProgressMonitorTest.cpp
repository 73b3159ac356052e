/*
 * Moves a ProgressMonitor up and down and checks through a recording receiver which percentages it
 * reports. An event is due only when the whole percentage rises. The monitor keeps the pointer to
 * its receiver, so each test declares the Recorder first and it is destroyed last.
 */
#include "core/FireComEvent.h"
#include "core/ProgressMonitor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Recorder : FireComEvent {
    void fireEvent(int code, int value, int percent, const char* context) override
    {
        percents.push_back(percent);
        lastCode = code;
        lastValue = value;
        lastContext = context;
    }
    std::vector<int> percents;
    int lastCode = 0, lastValue = 0;
    const char* lastContext = nullptr;
};

} // namespace

TEST(ProgressMonitor, NotifiesOnlyRises)
{
    Recorder r;
    ProgressMonitor m(103, 0, &r, 1000);
    m.setCount(5, "a");
    // 5 and 9 of 1000 round down to 0 percent, so the first event comes at 10.
    m.setCount(9, "a");
    EXPECT_TRUE(r.percents.empty());
    m.setCount(10, "ctx");
    EXPECT_EQ(r.percents, std::vector<int>({1}));
    EXPECT_EQ(r.lastCode, 103);
    EXPECT_STREQ(r.lastContext, "ctx");
    m.setCount(5, nullptr); // lower: no notification
    EXPECT_EQ(m.count(), 5u);
    // 5 + 2000 is cut to the total of 1000. The jump gives a single event with 100, not one for
    // each percentage passed.
    m.consume(2000, nullptr); // capped
    EXPECT_EQ(m.count(), 1000u);
    EXPECT_EQ(r.percents, std::vector<int>({1, 100}));
    m.finish(); // already at the total
    EXPECT_EQ(r.percents.size(), 2u);
}

TEST(ProgressMonitor, FinishFromFortyPercent)
{
    Recorder r;
    ProgressMonitor m(1, 2, &r, 10);
    m.setCount(4, nullptr);
    m.finish();
    EXPECT_EQ(r.percents, std::vector<int>({40, 100}));
    // reset puts the count back to 0 without telling the receiver.
    m.reset(50);
    EXPECT_EQ(m.count(), 0u);
    EXPECT_EQ(r.percents.size(), 2u);
}

TEST(ProgressMonitor, PercentOf)
{
    // A total of zero counts as finished, which also avoids a division by zero.
    EXPECT_EQ(ProgressMonitor::percentOf(0, 0), 100u);
    // 1500000000 * 100 does not fit in 32 bits, so the product needs a wider type.
    EXPECT_EQ(ProgressMonitor::percentOf(1500000000u, 3000000000u), 50u);
    // 99.9 is rounded down, so 100 is not reported before the work is complete.
    EXPECT_EQ(ProgressMonitor::percentOf(999, 1000), 99u);
    EXPECT_EQ(ProgressMonitor::percentOf(4294967295u, 4294967295u), 100u);
}

// Every move tells exactly the rises that working the percentage out before and
// after it would tell, for totals small and large and counts that mostly rise.
TEST(ProgressMonitor, TellsEveryRiseOfGeneratedMoves)
{
    std::mt19937 random(48);
    for (uint32_t total : {0u, 1u, 7u, 100u, 999u, 1000001u, 19635862u, 4294967295u}) {
        Recorder r;
        ProgressMonitor m(103, 0, &r, total);
        std::vector<int> expected;
        uint32_t count = 0;
        for (int step = 0; step < 3000; ++step) {
            // About one step in ten jumps anywhere from 0 to the total, and the others rise by at
            // most total / 500 + 1. The 64-bit arithmetic keeps the sum from wrapping near the
            // largest total, and the added 1 keeps the modulus from being zero.
            const uint64_t wide = random() % 10 == 0 ? uint64_t(random()) % (uint64_t(total) + 1)
                                                     : count + uint64_t(random()) % (uint64_t(total) / 500 + 2);
            const uint32_t next = static_cast<uint32_t>(wide > total ? total : wide);
            const uint32_t before = ProgressMonitor::percentOf(count, total);
            const uint32_t after = ProgressMonitor::percentOf(next, total);
            // The comparison is with the percentage just before the move, not the highest so far,
            // so after a drop the same percentage is expected again on the way up.
            if (after > before) expected.push_back(static_cast<int>(after));
            m.setCount(next, nullptr);
            count = next;
            ASSERT_EQ(m.count(), count);
        }
        EXPECT_EQ(r.percents, expected) << total;
    }
}
