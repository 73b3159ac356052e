#pragma once
// StringBuffer: the component's growable, NUL-terminated byte string (text in the
// system's ANSI code page). Owns its block; copies are explicit.
#include "core/NorvaneObject.h"

#include <com/com.h>

#include <cstddef>
#include <cstring>

class ExtPtrArray;
class LogBase;
namespace bulk {
class ReleaseBatch;
}

class StringBuffer : public NorvaneObject {
public:
    StringBuffer();                                  // empty, capacity 200 (pooled block)
    explicit StringBuffer(int capacity);             // empty; growth step and capacity n (200 when 0)
    explicit StringBuffer(const char* text);         // copy; capacity length + 1 (4 for null)
    explicit StringBuffer(const char16_t* wide);     // wide text converted to ANSI; null gives empty
    StringBuffer(const char16_t* wide, std::size_t n); // n units (NULs included) converted to ANSI
    StringBuffer(const char* bytes, int n);          // copy of n bytes; capacity n + 1
    ~StringBuffer() override;

    // Texts are at most INT32_MAX - 1 bytes: growing past that, or memory running
    // out, throws std::bad_alloc and leaves the text as it was.

    // Reads a whole file into a new buffer (a leading "file://" and "|" for ":" are
    // accepted); null, with the reason logged, when it cannot be read. Caller owns it.
    static StringBuffer* createFromFile(const char* path, LogBase* log);
    // Frees every pooled 200-byte block.
    static void releaseBlockPool();                  // this thread's pooled blocks
    // Bytes a text of n bytes takes in a bulk block, the object and its block (two pieces).
    static constexpr int bulkSize(int n) { return objectSize() + ((n + 1 + 7) & ~7); }
    // Constructs a copy of n bytes at `at`, a bulkSize(n) part of a bulk block.
    static StringBuffer* placeInBulk(void* at, const char* bytes, int n);
    // The same with a serial number taken from serials().
    static StringBuffer* placeInBulk(void* at, const char* bytes, int n, int serial);
    // A text placed in a bulk block that still holds its bytes there gives both
    // pieces to batch, and is then gone (its destructor would do no more); false,
    // with nothing done, for any other text.
    bool giveBackPlaced(bulk::ReleaseBatch& batch);

    const char* getString() const { return block_; }
    char* data() { return block_; }
    int getSize() const { return length_; }
    int capacity() const { return capacity_; }
    int growthStep() const { return step_; }
    bool isEmpty() const { return length_ == 0; }

    // ---- appending ----
    void append(const char* text);                   // null or "" does nothing
    int appendBytes(const void* bytes, int n);       // NULs allowed; returns the new length
    int appendChar(char c);                          // returns the new length
    void appendInt(int value);                       // "%d"
    void appendWide(const char16_t* wide);           // converted to ANSI; null does nothing
    void appendBuffer(const StringBuffer& other);    // other's length bytes, NULs included
    void appendHexDump(const void* bytes, int n);    // "0A1B 2C3D ...", LF after every 16 bytes
    void appendXmlEscaped(const char* text, int n);  // at most n bytes; & < > " as entities
    void appendSystemMessage(int code);              // the system's text for an errno value, trimmed
    void appendLastError();                          // appendSystemMessage(errno)
    void prepend(const char* text);                  // null ignored
    void ensureCapacity(int n);                      // room for n more bytes
    // Lengthens the text by n bytes the caller then writes (until then they are
    // undefined); where they start. Past the limit it throws, as appending does.
    char* extend(long long n);

    // ---- replacing and editing ----
    void clear();                                    // length 0, keeps the block
    void setString(const char* text);                // may point into this buffer; null gives empty
    void setFromBuffer(const StringBuffer& other);   // other's text up to its first NUL
    char* detach(int* outLength);                    // hands the block to the caller (free()); starts anew
    int replaceAll(const char* find, const char* replacement);   // returns the count
    bool replaceFirst(const char* find, const char* replacement); // true when found
    void replaceChar(char from, char to);
    void removeChar(char c, int start);
    void removeCharAll(char c);
    int removeRange(int position, int n);            // returns the new length (position when unchanged)
    void shorten(int n);
    void trim();                                     // tab, LF, CR and space at both ends
    void trimRight();
    void dropControlChars();                         // bytes below 0x20 except tab, LF, CR
    void toLower();                                  // ASCII letters only
    void xmlEscape();                                // & < >
    void htmlEscape();                               // & < > "
    void keepFileName();                             // what follows the last "/" or "\"
    // Splits at delimiter bytes into new buffers appended to list (caller owns them).
    void split(ExtPtrArray& list, const char* delimiters, bool quotes, bool backslash) const;
    // Appends a whole file; filterControls drops control bytes afterwards. False
    // (reason logged, text unchanged) on failure.
    bool loadFile(const char* path, bool filterControls, LogBase* log);

    // ---- reading and comparing ----
    char charAt(int i) const;                        // 0 outside the text
    char lastChar() const;                           // 0 when empty
    bool equals(const char* text) const;             // null equals an empty buffer only
    bool contains(const char* text) const;
    bool containsNoCase(const char* text) const;
    // New BSTR (caller frees); empty text gives "". Null when the text is longer
    // than a BSTR can hold (maxBstrLength units) or memory runs out.
    BSTR toBstr() const;
    // The same for n bytes of byte text (NULs included); null bytes give "".
    static BSTR toBstr(const char* bytes, std::size_t n);
    static constexpr std::size_t maxBstrLength = 0x7FFFFFF0 / sizeof(OLECHAR);

private:
    StringBuffer(std::nullptr_t, int serial); // no block yet
    static constexpr int objectSize();
    void dropBlock();
    void reallocate(long long newCapacity);
    // Reallocates to newCapacity (at most the limit; needed must fit), then adapts the growth step.
    void growFor(long long newCapacity, long long needed);
    int appendBytes(const void* bytes, int n, int extra); // extra: added to the growth
    void setLength(int n) { length_ = n; block_[n] = 0; }

    char* block_;
    int capacity_;
    int length_;
    int step_;
    bool bulkBlock_ = false;
};

// The serialiser appends millions of short pieces: the common case (room
// enough) stays inline, growing does not.
inline int StringBuffer::appendBytes(const void* bytes, int n, int extra)
{
    if (!bytes || n <= 0) return length_;
    if (n >= capacity_ - length_) growFor(0LL + length_ + n + step_ + extra, 1LL + length_ + n);
    std::memcpy(block_ + length_, bytes, n);
    setLength(length_ + n);
    return length_;
}

inline int StringBuffer::appendBytes(const void* bytes, int n)
{
    return appendBytes(bytes, n, 0);
}

inline int StringBuffer::appendChar(char c)
{
    if (1 >= capacity_ - length_) growFor(0LL + length_ + step_ + 1, 2LL + length_);
    block_[length_] = c;
    setLength(length_ + 1);
    return length_;
}

constexpr int StringBuffer::objectSize()
{
    return (sizeof(StringBuffer) + 7) & ~7;
}

// First place in text where pattern occurs, ASCII letters compared without case;
// null when either is null or text is empty.
const char* findNoCase(const char* text, const char* pattern);
// Whether the whole text matches a pattern where "*" stands for any run of bytes.
bool wildcardMatch(const char* text, const char* pattern, bool caseSensitive);
// The value as "%d" in one static buffer (per thread), overwritten by the next call.
const char* intToText(int value);
