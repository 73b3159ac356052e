#pragma once
// Turns units done out of a total into whole percentages and tells a listener each
// time the percentage rises.
#include <cstdint>

class FireComEvent;

class ProgressMonitor {
public:
    // listener is not owned and may be null; value1 and value2 are passed back to it.
    ProgressMonitor(int value1, int value2, FireComEvent* listener, uint32_t total);
    virtual ~ProgressMonitor();

    void reset(uint32_t total);                       // count 0, no notification
    void consume(uint32_t n, const char* context);    // count += n, capped at the total
    void setCount(uint32_t n, const char* context);   // count = n, capped at the total
    void finish();                                    // count = total (notifies a rise to 100)
    // Whole percentage of done out of total (100 for a total of 0); no overflow.
    static uint32_t percentOf(uint32_t done, uint32_t total);

    uint32_t total() const { return total_; }
    uint32_t count() const { return count_; }

private:
    void moveTo(uint32_t count, const char* context);

    uint32_t total_;
    uint32_t count_;
    uint64_t nextRise_ = 0; // below it, a count from count_ up leaves the percentage as it is
    int value1_;
    int value2_;
    FireComEvent* listener_;
};
