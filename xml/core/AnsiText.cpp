/*
 * Converts between byte text and UTF-16. Incoming bytes are read as UTF-8 where they form valid
 * sequences and as Windows-1252 where they do not, decided position by position, so mixed text
 * still converts. The way back always writes UTF-8. Both conversions append to the output and
 * leave it untouched for null or empty input.
 */
#include "core/AnsiText.h"

#include <cstdint>

namespace {

// Windows-1252 for 0x80..0x9F; the five unassigned bytes keep their value.
const char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of a valid UTF-8 sequence at s (at most n bytes) and its code point;
// 0 when the bytes there are not valid UTF-8.
int decodeUtf8(const unsigned char* s, int n, uint32_t& cp)
{
    // Reads s[0] unconditionally, so n must be at least 1.
    unsigned char b = s[0];
    int len;
    uint32_t min;
    if (b < 0x80) { cp = b; return 1; }
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return 0;
    if (len > n) return 0;
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82 and ends as
        // 0x20AC.
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void appendUtf8(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

namespace ansi {

void toWide(const char* text, int n, std::u16string& out)
{
    if (!text || n <= 0) return;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    // Enough for the whole input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(out.size() + n);
    int i = 0;
    while (i < n) {
        uint32_t cp;
        int len = decodeUtf8(s + i, n - i, cp);
        if (len == 0) {
            // Only one byte is consumed, so decoding resumes at the very next one. A stray 0x93
            // becomes 0x201C, while 0xE9 keeps its value.
            unsigned char b = s[i];
            out += (b >= 0x80 && b < 0xA0) ? cp1252High[b - 0x80] : static_cast<char16_t>(b);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // For 0x1F600 the remainder 0xF600 splits into 0x3D and 0x200, giving the pair D83D
            // DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
}

void fromWide(const char16_t* wide, int n, std::string& out)
{
    if (!wide || n <= 0) return;
    out.reserve(out.size() + n);
    for (int i = 0; i < n; ++i) {
        uint32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // An unpaired surrogate has no valid UTF-8 form; decodeUtf8 would reject its bytes.
            c = 0xFFFD;
        }
        appendUtf8(c, out);
    }
}

// Counts UTF-16 units before the terminating zero, so a surrogate pair counts as two.
int wideLength(const char16_t* wide)
{
    if (!wide) return 0;
    int n = 0;
    while (wide[n]) ++n;
    return n;
}

} // namespace ansi
