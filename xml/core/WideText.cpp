/*
 * Converts between UTF-16 units and byte text with two pairs of functions, one half measuring and
 * the other writing: bytesNeeded sizes the buffer for writeBytes, unitsNeeded the one for
 * writeUnits. The writers never check for room, so both halves of a pair must consume the input by
 * the same rules and be changed together. Their loops take 16 ASCII units at once where they can,
 * else a single character before trying a run again. sequenceAt decides for both byte readers what
 * is valid UTF-8.
 */
#include "core/WideText.h"

#include <text/utf.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Texts are mostly ASCII: runs of this many units are tested and converted as
// one (SSE2, which every x86-64 has; plain loops elsewhere).
constexpr std::size_t kRun = 16;

#if defined(__SSE2__)
// Converts 16 units to 16 bytes when all are ASCII; false (nothing written) otherwise.
bool narrowRun(const char16_t* s, char* out)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
    // A unit is ASCII when its upper nine bits are clear. OR-ing the halves lets one mask test all
    // 16: 0x0041 | 0x00E9 is 0x00E9, whose bit 0x80 survives.
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
    // Each of the 8 lanes that is zero sets two mask bits, so 0xFFFF means that no lane kept a
    // high bit.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
    // The pack saturates to 0..255, which leaves units below 0x80 unchanged; a fills the first 8
    // bytes, b the last 8.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    return true;
}

bool asciiUnits(const char16_t* s)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}

bool asciiBytes(const char* s)
{
    // The mask gathers the top bit of each byte, which is set just from 0x80 up.
    return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))) == 0;
}

// Converts 16 bytes to 16 units when all are ASCII; false (nothing written) otherwise.
bool widenRun(const char* s, char16_t* out)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    if (_mm_movemask_epi8(v) != 0) return false;
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero bytes makes little-endian units: 0x41 becomes 41 00, the unit 0x0041.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
    return true;
}
#else
bool asciiUnits(const char16_t* s)
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < kRun; ++i) bits |= s[i];
    return bits < 0x80;
}

bool asciiBytes(const char* s)
{
    unsigned char bits = 0;
    for (std::size_t i = 0; i < kRun; ++i) bits |= static_cast<unsigned char>(s[i]);
    return bits < 0x80;
}

bool narrowRun(const char16_t* s, char* out)
{
    if (!asciiUnits(s)) return false;
    for (std::size_t k = 0; k < kRun; ++k) out[k] = static_cast<char>(s[k]);
    return true;
}

bool widenRun(const char* s, char16_t* out)
{
    if (!asciiBytes(s)) return false;
    for (std::size_t k = 0; k < kRun; ++k) out[k] = static_cast<unsigned char>(s[k]);
    return true;
}
#endif

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length of the valid UTF-8 sequence at s (n bytes left, s[0] >= 0x80), or 0 when
// it is not valid (the byte then stands for its Windows-1252 character).
std::size_t sequenceAt(const unsigned char* s, std::size_t n, char32_t& cp)
{
    const unsigned char b0 = s[0];
    std::size_t len;
    char32_t min;
    // C0 and C1 could only start overlong forms and F5 and up only values past U+10FFFF, so they
    // are refused here, as are stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return 0;
    // Must come before the loop, which would otherwise read past the n bytes.
    if (len > n) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((s[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[k] & 0x3F);
    }
    // min catches longer overlong forms: E0 80 AF decodes to 0x2F, below 0x800. ED A0 80 gives the
    // surrogate 0xD800 and F4 90 80 80 gives 0x110000; both are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

namespace widetext {

std::size_t writeAscii(const char16_t* wide, std::size_t n, char* out)
{
    std::size_t i = 0;
    while (n - i >= kRun && narrowRun(wide + i, out + i)) i += kRun;
    // Takes the tail shorter than a run, and also finds the exact stop inside a run that narrowRun
    // refused. A result below n is thus the index of the first unit that is not ASCII.
    for (; i < n && wide[i] < 0x80; ++i) out[i] = static_cast<char>(wide[i]);
    return i;
}

std::size_t bytesNeeded(const char16_t* wide, std::size_t n)
{
    std::size_t bytes = 0;
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= kRun && asciiUnits(wide + i)) {
            bytes += kRun;
            i += kRun;
            continue;
        }
        const char16_t c = wide[i++];
        // i already stands past c, so wide[i] is the unit after it; a high surrogate at the very
        // end has none and counts as lone.
        if (c < 0x80) bytes += 1;
        else if (c < 0x800) bytes += 2;
        else if (isHigh(c) && i < n && isLow(wide[i])) { bytes += 4; ++i; }
        else bytes += 3; // a lone surrogate becomes U+FFFD, also three bytes
    }
    return bytes;
}

char* writeBytes(const char16_t* wide, std::size_t n, char* out)
{
    std::size_t i = 0;
    while (i < n) {
        // A refused run has written nothing, so out still fits the single character taken below.
        if (n - i >= kRun && narrowRun(wide + i, out)) {
            out += kRun;
            i += kRun;
            continue;
        }
        char32_t cp = wide[i++];
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
            continue;
        }
        // The same pair test as in bytesNeeded; if they differed, the output could outgrow its
        // buffer.
        if (isHigh(static_cast<char16_t>(cp)) && i < n && isLow(wide[i])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i++] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        // The branches write all bytes but the last, which the shared line after them adds: U+20AC
        // gives E2 82, then AC.
        if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (cp >> 12));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (cp >> 18));
            *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::size_t unitsNeeded(const char* bytes, std::size_t n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= kRun && asciiBytes(bytes + i)) {
            units += kRun;
            i += kRun;
            continue;
        }
        if (s[i] < 0x80) {
            ++units;
            ++i;
            continue;
        }
        char32_t cp;
        const std::size_t len = sequenceAt(s + i, n - i, cp);
        units += cp >= 0x10000 && len ? 2 : 1;
        // An invalid lead uses up one byte, and the next is tried afresh: E9 20 counts as two
        // units, not one broken sequence.
        i += len ? len : 1;
    }
    return units;
}

char16_t* writeUnits(const char* bytes, std::size_t n, char16_t* out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= kRun && widenRun(bytes + i, out)) {
            out += kRun;
            i += kRun;
            continue;
        }
        if (s[i] < 0x80) {
            *out++ = s[i++];
            continue;
        }
        char32_t cp;
        const std::size_t len = sequenceAt(s + i, n - i, cp);
        // Just the one byte is replaced, in step with unitsNeeded: C3 28 gives U+00C3, then '('.
        if (!len) {
            *out++ = text::windows1252ToUnicode(s[i++]);
        } else if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten 0x200 give
            // DE00.
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            i += len;
        } else {
            *out++ = static_cast<char16_t>(cp);
            i += len;
        }
    }
    return out;
}

} // namespace widetext
