#include "core/NumberRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

// Alone, a run gives the numbers one by one would give and returns the rest.
TEST(NumberRun, AloneItContinuesTheCounter)
{
    std::atomic<int> counter{100};
    {
        NumberRun run(counter);
        for (int i = 0; i < 150; ++i) EXPECT_EQ(run.take(), 100 + i);
    }
    EXPECT_EQ(counter.load(), 250);
    {
        NumberRun unused(counter);
    }
    EXPECT_EQ(counter.load(), 250);
}

// With others taking numbers meanwhile, no number is given twice.
TEST(NumberRun, WithOthersNoNumberIsGivenTwice)
{
    std::atomic<int> counter{100};
    std::set<int> given;
    {
        NumberRun run(counter);
        for (int i = 0; i < 200; ++i) {
            EXPECT_TRUE(given.insert(run.take()).second);
            if (i % 50 == 0) EXPECT_TRUE(given.insert(counter.fetch_add(1)).second);
        }
    }
    EXPECT_TRUE(given.insert(counter.fetch_add(1)).second);
    EXPECT_GT(counter.load(), *given.rbegin());
}
