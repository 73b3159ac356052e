#pragma once
// The text being parsed and a position in it, with the scanner steps the parser
// is made of. The byte at the position is 0 at the end of the text.
#include "core/StringBuffer.h"

#include <cstring>

class LogBase;

class ParseEngine {
public:
    ParseEngine();
    virtual ~ParseEngine();

    void loadBytes(const char* bytes, int n);          // copies the bytes; position 0
    // Reads the caller's text in place (n bytes followed by a NUL); it must stay
    // unchanged while the engine reads it.
    void borrowText(const char* text, int n);
    bool loadFile(const char* path, LogBase* log);     // false (logged by the load) on failure
    StringBuffer& text() { return text_; }             // the engine's own copy
    void restart();                                    // reads the own copy from position 0 (after edits)

    const char* begin() const { return begin_; }
    int position() const { return static_cast<int>(p_ - begin_); }
    int length() const { return static_cast<int>(end_ - begin_); }
    char byte() const { return *p_; }
    const char* cursor() const { return p_; }
    const char* end() const { return end_; }
    void moveTo(const char* p) { p_ = p < end_ ? p : end_; }
    void step() { if (p_ < end_) ++p_; }
    bool startsWith(const char* pattern, int n) const
    {
        // Mostly asked where the text does not start so: two bytes tell, without a call.
        return end_ - p_ >= n && (n < 2 || (p_[0] == pattern[0] && p_[1] == pattern[1])) &&
               std::memcmp(p_, pattern, n) == 0;
    }
    bool startsWithNoCase(const char* pattern, int n) const;

    void skipChars()                                   // past white space (space, tab, CR, LF)
    {
        while (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t') ++p_; // the final NUL stops it
    }
    void skipTo(char c);                               // to the next c (or the end)
    bool skipToTagClose();                             // to the next '>'; false, at a '<' that comes first
    void scanUntilAny(const char* set, StringBuffer& out); // appends the bytes before a byte of set
    void scanUntil(char c, StringBuffer& out);         // appends the bytes before the next c
    // Copies a DOCTYPE (at the byte after its '<') through its closing '>'; false
    // when the text ends first (all of it copied).
    bool copyDoctype(StringBuffer& out);
    bool copyThrough(const char* pattern, StringBuffer& out); // case-blind; false, nothing moved, when absent
    bool skipPast(const char* pattern);                // exact; false, nothing moved, when absent

private:
    StringBuffer text_;
    const char* begin_;
    const char* p_;
    const char* end_;
};
