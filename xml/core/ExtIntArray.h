#pragma once
// A growable array of signed 32-bit values; grows by a fixed step.

class ExtIntArray {
public:
    ExtIntArray(int capacity, int step);
    virtual ~ExtIntArray();

    ExtIntArray(const ExtIntArray&) = delete;
    ExtIntArray& operator=(const ExtIntArray&) = delete;

    int append(int value);             // returns the new count
    int elementAt(int i) const;        // 0 outside 0..count-1
    int indexOf(int value) const;      // -1 when absent
    void removeAt(int i);              // nothing when out of range
    int removeValue(int value);        // removes every equal value; returns the count before
    void copyTo(int* array) const;     // copies count values

    int getSize() const { return count_; }
    int capacity() const { return capacity_; }
    int* values() const { return values_; }
    void setSize(int n) { count_ = n; } // n must not exceed the capacity
    void ensureCapacity(int n);         // room for n values in all

private:
    int step_;
    int capacity_;
    int count_;
    int* values_;
};
