/*
 * Folds letter case, compares without regard to it, trims and splits UTF-8 text. Case folding goes
 * character by character through foldInto, and the comparisons work on folded copies. The trim
 * functions return views into the caller's text, which must outlive them, while the split
 * functions return copies.
 */
#include "text/strings.h"

namespace text {
namespace {

// Folds one UTF-8 character at s[i] to lower or upper case (ASCII and the Latin-1
// letters U+00C0..U+00FE); returns the bytes consumed.
size_t foldInto(std::string_view s, size_t i, bool lower, std::string& out)
{
    // The output always has as many bytes as were consumed, which equalsNoCase relies on.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        char folded = static_cast<char>(c);
        if (lower && c >= 'A' && c <= 'Z') folded = static_cast<char>(c + 32);
        if (!lower && c >= 'a' && c <= 'z') folded = static_cast<char>(c - 32);
        out.push_back(folded);
        return 1;
    }
    // The length test lets a C3 cut off at the end of the text fall through and be copied alone.
    if (c == 0xC3 && i + 1 < s.size()) {
        const auto d = static_cast<unsigned char>(s[i + 1]);
        // U+00C0..U+00DE upper, U+00E0..U+00FE lower; U+00D7 and U+00F7 are signs.
        unsigned char folded = d;
        // The cases lie 0x20 apart in the second byte: C3 89 becomes C3 A9.
        if (lower && d >= 0x80 && d <= 0x9E && d != 0x97) folded = d + 0x20;
        if (!lower && d >= 0xA0 && d <= 0xBE && d != 0xB7) folded = d - 0x20;
        out.push_back(static_cast<char>(c));
        out.push_back(static_cast<char>(folded));
        return 2;
    }
    // Longer characters pass through unchanged, one byte per call.
    out.push_back(static_cast<char>(c));
    return 1;
}

std::string fold(std::string_view s, bool lower)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) i += foldInto(s, i, lower, out);
    return out;
}

} // namespace

std::string_view trimLeft(std::string_view s, std::string_view chars)
{
    const size_t start = s.find_first_not_of(chars);
    return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

std::string_view trimRight(std::string_view s, std::string_view chars)
{
    const size_t end = s.find_last_not_of(chars);
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::string_view trim(std::string_view s, std::string_view chars) { return trimRight(trimLeft(s, chars), chars); }

std::string toLowerCase(std::string_view s) { return fold(s, true); }
std::string toUpperCase(std::string_view s) { return fold(s, false); }

int compareNoCase(std::string_view a, std::string_view b)
{
    const std::string la = toLowerCase(a), lb = toLowerCase(b);
    // Compares bytes as unsigned values, so accented letters sort after ASCII.
    const int c = la.compare(lb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // Folding keeps the byte count, so texts of different sizes cannot match and need no copies.
    if (a.size() != b.size()) return false;
    return compareNoCase(a, b) == 0;
}

std::vector<std::string> split(std::string_view s, std::string_view delimiter)
{
    std::vector<std::string> parts;
    if (s.empty()) return parts;
    if (delimiter.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    size_t start = 0;
    while (true) {
        const size_t pos = s.find(delimiter, start);
        if (pos == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, pos - start));
        // Searching resumes behind the delimiter, so "a,,b" gives "a", "" and "b", and "a," ends
        // with an empty piece.
        start = pos + delimiter.size();
    }
}

std::vector<std::string> splitAny(std::string_view s, std::string_view delimiters)
{
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < s.size()) {
        // Skips a whole run of delimiters at once, so ",a,,b" gives just "a" and "b".
        const size_t start = s.find_first_not_of(delimiters, i);
        if (start == std::string_view::npos) break;
        size_t end = s.find_first_of(delimiters, start);
        if (end == std::string_view::npos) end = s.size();
        parts.emplace_back(s.substr(start, end - start));
        i = end;
    }
    return parts;
}

} // namespace text
