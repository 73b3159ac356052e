#pragma once
// All attributes of one element, packed: a list of lengths (name, value, name,
// value...) and one byte string of the names and values back to back. Order is
// the order of addition; names may repeat, and lookups find the first.
#include "core/ExtIntArray.h"
#include "core/StringBuffer.h"

class AttributeSet {
public:
    AttributeSet();
    virtual ~AttributeSet();

    AttributeSet(const AttributeSet&) = delete;
    AttributeSet& operator=(const AttributeSet&) = delete;

    int count() const { return lengths_ ? lengths_->getSize() / 2 : 0; }
    // Name and value of attribute i as pointers into the packed bytes (not
    // NUL-terminated) with their lengths; false when i is out of range.
    bool entry(int i, const char** name, int* nameLength, const char** value, int* valueLength) const;
    // Index of the first attribute with that name, or -1.
    int find(const char* name, int nameLength) const;
    // Appends name=value without looking for the name; an empty name is ignored.
    void add(const char* name, int nameLength, const char* value, int valueLength);
    // Removes every attribute with that name; the others keep their order.
    void remove(const char* name, int nameLength);
    void removeAll();
    void swap(AttributeSet& other);
    // Writes each attribute as ' name="escaped value"'.
    void write(StringBuffer& out) const;
    // Takes a complete packed set in one step (sizes exact, no regrowth).
    void assign(const int* lengths, int lengthCount, const char* bytes, int byteCount);

private:
    void create();

    ExtIntArray* lengths_;
    StringBuffer* bytes_;
};
