#include "core/ProgressMonitor.h"

#include "core/FireComEvent.h"

ProgressMonitor::ProgressMonitor(int value1, int value2, FireComEvent* listener, uint32_t total)
    : total_(total), count_(0), value1_(value1), value2_(value2), listener_(listener)
{
}

ProgressMonitor::~ProgressMonitor() = default;

void ProgressMonitor::reset(uint32_t total)
{
    total_ = total;
    count_ = 0;
    nextRise_ = 0;
}

void ProgressMonitor::moveTo(uint32_t count, const char* context)
{
    if (count > total_) count = total_;
    // A parse moves the count once per element: between two whole percentages
    // there is nothing to tell, and nothing to work out.
    if (count >= count_ && count < nextRise_) {
        count_ = count;
        return;
    }
    uint32_t before = percentOf(count_, total_);
    count_ = count;
    uint32_t after = percentOf(count_, total_);
    if (listener_ && after > before) listener_->fireEvent(value1_, value2_, static_cast<int>(after), context);
    // The first count past this one whose percentage is higher (the percentage
    // never falls as the count rises); past the total when there is none.
    uint64_t low = count_, high = uint64_t(total_) + 1;
    while (low + 1 < high) {
        const uint64_t middle = (low + high) / 2;
        if (percentOf(static_cast<uint32_t>(middle), total_) > after) high = middle;
        else low = middle;
    }
    nextRise_ = high;
}

void ProgressMonitor::consume(uint32_t n, const char* context)
{
    uint64_t count = uint64_t(count_) + n;
    moveTo(count > total_ ? total_ : static_cast<uint32_t>(count), context);
}

void ProgressMonitor::setCount(uint32_t n, const char* context)
{
    moveTo(n, context);
}

void ProgressMonitor::finish()
{
    if (count_ != total_) consume(total_ - count_, nullptr);
}

uint32_t ProgressMonitor::percentOf(uint32_t done, uint32_t total)
{
    if (total == 0) return 100;
    while (total > 1000000) {
        total /= 10;
        done /= 10;
    }
    return done * 100 / total;
}
