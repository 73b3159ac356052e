#pragma once
// A growable array of untyped pointers. It never owns its elements unless asked
// to free or delete them.

#include "core/NorvaneObject.h"

class ExtPtrArray {
public:
    ExtPtrArray();                        // growth step 50, no slots yet
    ExtPtrArray(int capacity, int step);  // zeroed slots of that capacity
    virtual ~ExtPtrArray();               // frees the slot array only

    ExtPtrArray(const ExtPtrArray&) = delete;
    ExtPtrArray& operator=(const ExtPtrArray&) = delete;

    int append(void* element);            // returns the new count
    void* elementAt(int i) const;         // null outside 0..count-1
    void* last() const;                   // null when empty
    void* pop();                          // removes and returns the last; null when empty
    void* removeAt(int i);                // null (and nothing changed) when out of range
    void clear();                         // count 0; elements untouched
    void freeAll();                       // free() every non-null element; count 0
    // Deletes every non-null element as a T (through its virtual destructor); count 0.
    template <class T = NorvaneObject>
    void deleteAll()
    {
        for (int i = 0; i < count_; ++i) delete static_cast<T*>(slots_[i]);
        count_ = 0;
    }

    int getSize() const { return count_; }
    int capacity() const { return capacity_; }
    int growthStep() const { return step_; }
    void** slots() const { return slots_; }

private:
    void grow();

    int step_;
    int capacity_;
    int count_;
    void** slots_;
};
