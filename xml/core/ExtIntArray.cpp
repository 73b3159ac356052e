/*
 * Stores ints in one realloc block whose first count_ places are in use. append asks
 * ensureCapacity for step_ more places when the block is full, so capacity 4 with step 3 becomes 7
 * at the fifth value. Removal closes the gap and keeps both order and capacity.
 */
#include "core/ExtIntArray.h"

#include <cstdlib>
#include <new>
#include <cstring>

ExtIntArray::ExtIntArray(int capacity, int step) : step_(step > 0 ? step : 1), capacity_(0), count_(0), values_(nullptr)
{
    if (capacity > 0) ensureCapacity(capacity);
}

ExtIntArray::~ExtIntArray()
{
    std::free(values_);
}

void ExtIntArray::ensureCapacity(int n)
{
    if (n <= capacity_) return;
    auto* values = static_cast<int*>(std::realloc(values_, static_cast<size_t>(n) * sizeof(int)));
    if (!values) throw std::bad_alloc(); // the array stays as it was
    values_ = values;
    capacity_ = n;
}

int ExtIntArray::append(int value)
{
    if (count_ + 1 > capacity_) {
        // Tested by subtraction, because the sum itself could overflow an int.
        if (capacity_ > 0x7FFFFFFF - step_) throw std::bad_alloc();
        ensureCapacity(capacity_ + step_);
    }
    values_[count_++] = value;
    return count_;
}

int ExtIntArray::elementAt(int i) const
{
    return (i >= 0 && i < count_) ? values_[i] : 0;
}

int ExtIntArray::indexOf(int value) const
{
    for (int i = 0; i < count_; ++i)
        if (values_[i] == value) return i;
    return -1;
}

void ExtIntArray::removeAt(int i)
{
    if (i < 0 || i >= count_) return;
    // The ranges overlap, so memmove is needed.
    std::memmove(values_ + i, values_ + i + 1, (count_ - i - 1) * sizeof(int));
    --count_;
}

int ExtIntArray::removeValue(int value)
{
    int before = count_;
    int out = 0;
    // out never passes i, so only values already read are overwritten: removing 4 from 4, 9, 4, 2
    // leaves 9, 2 and returns 4.
    for (int i = 0; i < count_; ++i)
        if (values_[i] != value) values_[out++] = values_[i];
    count_ = out;
    return before;
}

void ExtIntArray::copyTo(int* array) const
{
    if (array && count_) std::memcpy(array, values_, count_ * sizeof(int));
}
