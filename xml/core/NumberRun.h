#pragma once
// Numbers from a process-wide counter for one thread that makes many objects in a
// row (the parser), taken a run at a time: the shared counter is changed once per
// run, not once per object. While no other object takes a number meanwhile, they
// are the numbers taking them one by one would give, and what is left of the last
// run goes back to the counter when the run goes; otherwise some are skipped, none
// is given twice.
#include <atomic>

class NumberRun {
public:
    explicit NumberRun(std::atomic<int>& counter) : counter_(counter) {}
    ~NumberRun();
    NumberRun(const NumberRun&) = delete;
    NumberRun& operator=(const NumberRun&) = delete;

    int take()
    {
        if (next_ == end_) refill();
        return next_++;
    }

private:
    void refill();

    std::atomic<int>& counter_;
    int next_ = 0;
    int end_ = 0;
};
