/*
 * Stores untyped pointers in a zeroed block of slots, of which the first count_ are in use. The
 * first append allocates the slots if the constructor did not, and later ones call grow when the
 * block is full. Removing an element hands the pointer back without freeing it.
 */
#include "core/ExtPtrArray.h"

#include <cstdlib>
#include <new>
#include <cstring>

namespace {
constexpr int firstSlots = 50;
constexpr int maxGrowthStep = 100000;

// A zeroed block of n slots; std::bad_alloc when there is no memory.
void** newSlots(long long n)
{
    // The long long parameter lets a sum beyond the int range arrive here intact and be refused.
    void* slots = n > 0 && n <= 0x7FFFFFFF ? std::calloc(static_cast<size_t>(n), sizeof(void*)) : nullptr;
    if (!slots) throw std::bad_alloc();
    return static_cast<void**>(slots);
}
}

ExtPtrArray::ExtPtrArray() : step_(50), capacity_(0), count_(0), slots_(nullptr) {}

ExtPtrArray::ExtPtrArray(int capacity, int step)
    : step_(step > 0 ? step : 50), capacity_(capacity > 0 ? capacity : 0), count_(0), slots_(nullptr)
{
    if (capacity_) slots_ = newSlots(capacity_);
}

ExtPtrArray::~ExtPtrArray()
{
    std::free(slots_);
}

void ExtPtrArray::grow()
{
    const long long wanted = 0LL + capacity_ + step_;
    void** slots = newSlots(wanted);
    const int capacity = static_cast<int>(wanted);
    if (count_) std::memcpy(slots, slots_, count_ * sizeof(void*));
    std::free(slots_);
    slots_ = slots;
    capacity_ = capacity;
    // The step follows the capacity, so sizes double from 50 to 100, 200 and 400; once 102400 is
    // reached, each growth adds 100000.
    if (step_ < maxGrowthStep) step_ = capacity_ < maxGrowthStep ? capacity_ : maxGrowthStep;
}

int ExtPtrArray::append(void* element)
{
    if (!slots_) {
        // The first block has 50 slots whatever step_ is.
        slots_ = newSlots(firstSlots);
        capacity_ = firstSlots;
    } else if (count_ + 1 > capacity_) {
        grow();
    }
    slots_[count_++] = element;
    return count_;
}

void* ExtPtrArray::elementAt(int i) const
{
    return (i >= 0 && i < count_) ? slots_[i] : nullptr;
}

void* ExtPtrArray::last() const
{
    return count_ > 0 ? slots_[count_ - 1] : nullptr;
}

void* ExtPtrArray::pop()
{
    return count_ > 0 ? slots_[--count_] : nullptr;
}

void* ExtPtrArray::removeAt(int i)
{
    if (i < 0 || i >= count_) return nullptr;
    void* element = slots_[i];
    std::memmove(slots_ + i, slots_ + i + 1, (count_ - i - 1) * sizeof(void*));
    --count_;
    return element;
}

void ExtPtrArray::clear()
{
    count_ = 0;
}

void ExtPtrArray::freeAll()
{
    // Elements must be malloc blocks here; objects made with new belong in deleteAll.
    for (int i = 0; i < count_; ++i) std::free(slots_[i]);
    count_ = 0;
}
