/*
 * Takes numbers 64 at a time and gives back an unused tail if it can.
 */
#include "core/NumberRun.h"

namespace {
constexpr int runLength = 64;
}

NumberRun::~NumberRun()
{
    int expected = end_;
    // Succeeds only while the counter still equals this run's end.
    if (next_ != end_) counter_.compare_exchange_strong(expected, next_, std::memory_order_relaxed);
}

void NumberRun::refill()
{
    next_ = counter_.fetch_add(runLength, std::memory_order_relaxed);
    end_ = next_ + runLength;
}
