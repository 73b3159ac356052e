/*
 * Moves a cursor, p_, through a text between begin_ and end_, which point either into the engine's
 * own text_ or into a caller's buffer. Loading or editing text_ can move its block, so restart
 * must follow before any further scan; loadBytes and loadFile do this themselves. The searches for
 * single bytes leave p_ on the byte they looked for or at end_, while copyThrough and skipPast go
 * past their match and stay put when there is none.
 */
#include "core/ParseEngine.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

} // namespace

ParseEngine::ParseEngine() : text_(1)
{
    // Points the cursor at the empty text, so a new engine can be scanned at once.
    restart();
}

ParseEngine::~ParseEngine() = default;

void ParseEngine::restart()
{
    begin_ = p_ = text_.getString();
    end_ = p_ + text_.getSize();
}

void ParseEngine::borrowText(const char* text, int n)
{
    // Bad input falls back to the engine's own copy instead of leaving the pointers on an earlier
    // borrowed text.
    if (!text || n < 0) {
        restart();
        return;
    }
    begin_ = p_ = text;
    end_ = text + n;
}

void ParseEngine::loadBytes(const char* bytes, int n)
{
    text_.clear();
    text_.ensureCapacity(n + 1);
    text_.appendBytes(bytes, n);
    restart();
}

bool ParseEngine::loadFile(const char* path, LogBase* log)
{
    text_.clear();
    bool loaded = text_.loadFile(path, false, log);
    // Needed after a failed load as well, since text_ was cleared and the cursor may still point
    // into an earlier text.
    restart();
    return loaded;
}

bool ParseEngine::startsWithNoCase(const char* pattern, int n) const
{
    if (end_ - p_ < n) return false;
    for (int i = 0; i < n; ++i)
        if (lowerAscii(p_[i]) != lowerAscii(pattern[i])) return false;
    return true;
}

void ParseEngine::skipTo(char c)
{
    const void* hit = std::memchr(p_, c, end_ - p_);
    p_ = hit ? static_cast<const char*>(hit) : end_;
}

bool ParseEngine::skipToTagClose()
{
    const char* p = p_;
#if defined(__SSE2__)
    // An end tag is short: one block of 16 bytes usually holds its '>'.
    for (; end_ - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned hit = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('>')), _mm_cmpeq_epi8(v, _mm_set1_epi8('<'))));
        if (hit) {
            // The lowest set bit is the first matching byte: a mask of 0b101000 moves the cursor 3
            // bytes on.
            p_ = p + __builtin_ctz(hit);
            return *p_ == '>';
        }
    }
#endif
    for (; p < end_; ++p) {
        if (*p == '>') {
            p_ = p;
            return true;
        }
        if (*p == '<') {
            p_ = p;
            return false;
        }
    }
    // With neither byte left the result is still true, so true alone does not prove that a '>' was
    // found.
    p_ = end_;
    return true;
}

// strchr also finds the set's closing NUL, so a 0 byte in the text stops the scan too.
void ParseEngine::scanUntilAny(const char* set, StringBuffer& out)
{
    const char* start = p_;
    while (p_ < end_ && !std::strchr(set, *p_)) ++p_;
    out.appendBytes(start, static_cast<int>(p_ - start));
}

void ParseEngine::scanUntil(char c, StringBuffer& out)
{
    const char* start = p_;
    skipTo(c);
    out.appendBytes(start, static_cast<int>(p_ - start));
}

bool ParseEngine::copyDoctype(StringBuffer& out)
{
    // Quoted literals, comments and processing instructions may hold '>' or
    // brackets; the declaration ends at the first '>' outside all of them and
    // outside the internal subset.
    const char* start = p_;
    bool inSubset = false;
    bool closed = false;
    while (p_ < end_ && !closed) {
        const char c = *p_;
        const char* skipTo = nullptr;
        if (c == '"' || c == '\'') {
            // A '>' in a literal is jumped over with it; an unclosed literal takes the rest of the
            // text, so the result is false.
            const void* mark = std::memchr(p_ + 1, c, end_ - p_ - 1);
            skipTo = mark ? static_cast<const char*>(mark) + 1 : end_;
        } else if (c == '<' && inSubset && end_ - p_ >= 4 && std::memcmp(p_, "<!--", 4) == 0) {
            const void* close = memmem(p_ + 4, end_ - p_ - 4, "-->", 3);
            skipTo = close ? static_cast<const char*>(close) + 3 : end_;
        } else if (c == '<' && inSubset && end_ - p_ >= 2 && p_[1] == '?') {
            const void* close = memmem(p_ + 2, end_ - p_ - 2, "?>", 2);
            skipTo = close ? static_cast<const char*>(close) + 2 : end_;
        } else if (c == '[' && !inSubset) {
            inSubset = true;
        } else if (c == ']' && inSubset) {
            inSubset = false;
        } else if (c == '>' && !inSubset) {
            closed = true;
        }
        p_ = skipTo ? skipTo : p_ + 1;
    }
    out.appendBytes(start, static_cast<int>(p_ - start));
    return closed;
}

bool ParseEngine::copyThrough(const char* pattern, StringBuffer& out)
{
    int n = static_cast<int>(std::strlen(pattern));
    for (const char* p = p_; end_ - p >= n; ++p) {
        int i = 0;
        while (i < n && lowerAscii(p[i]) == lowerAscii(pattern[i])) ++i;
        if (i == n) {
            // The copy keeps the text's own letter case and includes the bytes before the match.
            out.appendBytes(p_, static_cast<int>(p + n - p_));
            p_ = p + n;
            return true;
        }
    }
    return false;
}

bool ParseEngine::skipPast(const char* pattern)
{
    size_t n = std::strlen(pattern);
    const void* hit = memmem(p_, end_ - p_, pattern, n);
    if (!hit) return false;
    p_ = static_cast<const char*>(hit) + n;
    return true;
}
