#pragma once
// DataBuffer: a growable block of raw bytes (not NUL-terminated) that also converts
// COM values and adds or strips 16-byte block padding. At most 4 GiB (or a lower
// limit the owner sets); growing past it, or memory running out, throws
// std::bad_alloc and leaves the buffer as it was.
#include <com/com.h>

class LogBase;

class DataBuffer {
public:
    DataBuffer();                                   // empty, no block
    virtual ~DataBuffer();                          // frees the block unless borrowed

    DataBuffer(const DataBuffer&) = delete;
    DataBuffer& operator=(const DataBuffer&) = delete;

    void initZeroed(unsigned int n);                 // n zero bytes; length = capacity = n
    unsigned int append(const void* bytes, unsigned int n);  // grows by >= 20000 bytes and doubles; returns the length
    unsigned int appendExact(const void* bytes, unsigned int n); // grows to exactly length + n
    void ensureCapacity(unsigned int n);             // capacity at least n (exactly n when it grows)
    void setData(const void* bytes, unsigned int n); // a copy; length = capacity = n
    void copyFrom(const DataBuffer& other);          // a copy with the other's capacity
    void takeFrom(DataBuffer& other);                // takes the other's block; the other is left empty
    void borrowData(void* block, unsigned int n);    // refers to the caller's block without owning it
    void adoptData(void* block, unsigned int n);     // owns the caller's malloc() block of n bytes
    void appendBstr(BSTR text);                      // UTF-16 code units, low byte first
    void appendSafeArray(SAFEARRAY* array);          // the array's data bytes, all dimensions
    void appendVariant(const VARIANT& value);        // a string or an array; other types append nothing
    void toVariant(VARIANT* out) const;              // VT_ARRAY|VT_UI1 copy; VT_NULL when empty
    // Replaces the content by a whole file; false (reason logged) on failure.
    bool loadFile(const char* path, LogBase* log);
    void appendPadding(int scheme);                  // schemes 0, 1, 2 (see the source)
    void removePadding(int scheme);                  // schemes 0 and 1
    void clear() { length_ = 0; }
    // A producer that writes through a sink stops at the limit: room() bytes are
    // left; limitReached() tells a refused write from other failures.
    // The buffer never grows its block past the limit for an append that fits it.
    void setLimit(unsigned int n) { limit_ = n; }
    unsigned int limit() const { return limit_; }
    unsigned int room() const { return length_ < limit_ ? limit_ - length_ : 0; }
    bool limitReached() const { return limitReached_; }
    void markLimitReached() { limitReached_ = true; }

    unsigned char* getData() const { return data_; }
    unsigned int getSize() const { return length_; }
    unsigned int capacity() const { return capacity_; }
    bool isBorrowed() const { return borrowed_ != 0; }
    void setSize(unsigned int n) { length_ = n <= capacity_ ? n : capacity_; }

private:
    void drop();
    void moveTo(unsigned int newCapacity);

    int borrowed_;
    unsigned char* data_;
    unsigned int length_;
    unsigned int capacity_;
    unsigned int limit_ = 0xFFFFFFFFu;
    bool limitReached_ = false;
};
