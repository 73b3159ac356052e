/*
 * Sorts code points into name characters and checks whole names against them. isName decodes its
 * bytes with decodeUtf8 and puts the first code point to a stricter test than the rest, while
 * isEncodingName compares ASCII bytes directly.
 */
#include "core/XmlChars.h"

namespace xmlchars {

bool isNameStartChar(uint32_t cp)
{
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp == ':' || cp == '_';
    // The gaps at 0xD7 and 0xF7 leave out the multiplication and division signs.
    return (cp >= 0xC0 && cp <= 0xD6) || (cp >= 0xD8 && cp <= 0xF6) || (cp >= 0xF8 && cp <= 0x2FF) ||
           (cp >= 0x370 && cp <= 0x37D) || (cp >= 0x37F && cp <= 0x1FFF) || (cp >= 0x200C && cp <= 0x200D) ||
           (cp >= 0x2070 && cp <= 0x218F) || (cp >= 0x2C00 && cp <= 0x2FEF) || (cp >= 0x3001 && cp <= 0xD7FF) ||
           (cp >= 0xF900 && cp <= 0xFDCF) || (cp >= 0xFDF0 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0xEFFFF);
}

bool isNameChar(uint32_t cp)
{
    // These may follow but not begin a name: "a-1" passes isName, "1a" does not.
    return isNameStartChar(cp) || cp == '-' || cp == '.' || (cp >= '0' && cp <= '9') || cp == 0xB7 ||
           (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x203F && cp <= 0x2040);
}

int decodeUtf8(const char* p, const char* end, uint32_t* cp)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const long left = end - p;
    if (left <= 0) return 0;
    if (s[0] < 0x80) {
        *cp = s[0];
        return 1;
    }
    int n;
    uint32_t value;
    uint32_t least;
    // Looser than the final range check, which refuses what slips through: C0 AF decodes to 0x2F,
    // below the least 0x80.
    if ((s[0] & 0xE0) == 0xC0) n = 2, value = s[0] & 0x1F, least = 0x80;
    else if ((s[0] & 0xF0) == 0xE0) n = 3, value = s[0] & 0x0F, least = 0x800;
    else if ((s[0] & 0xF8) == 0xF0) n = 4, value = s[0] & 0x07, least = 0x10000;
    else return 0;
    if (left < n) return 0;
    for (int i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (s[i] & 0x3F);
    }
    // The value stays local until it passes, so a failed call leaves *cp untouched.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return n;
}

bool isName(const char* bytes, int n)
{
    const char* end = bytes + n;
    if (n <= 0) return false;
    for (const char* p = bytes; p < end;) {
        uint32_t cp = 0;
        const int length = decodeUtf8(p, end, &cp);
        // A zero length must end the loop, as p would not advance.
        if (length == 0 || !(p == bytes ? isNameStartChar(cp) : isNameChar(cp))) return false;
        p += length;
    }
    return true;
}

bool isEncodingName(const char* bytes, int n)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The length is tested first, so an empty text is refused unread.
    if (n <= 0 || !letter(bytes[0])) return false;
    for (int i = 1; i < n; ++i) {
        const char c = bytes[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

} // namespace xmlchars
