#pragma once
// The characters and names XML 1.0 allows, for what the component is asked to
// store and write: a text of other characters, or a name of other form, would
// save a document that no XML reader takes.
#include <cstdint>

namespace xmlchars {

// The Char production: tab, LF, CR, U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF.
constexpr bool isXmlChar(uint32_t cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The NameStartChar and NameChar productions.
bool isNameStartChar(uint32_t cp);
bool isNameChar(uint32_t cp);

// Decodes the UTF-8 sequence at p (before end); its length, or 0 when the bytes
// there are no well-formed sequence (cut short, overlong, a surrogate, beyond U+10FFFF).
int decodeUtf8(const char* p, const char* end, uint32_t* cp);

// Whether n bytes of UTF-8 form a Name.
bool isName(const char* bytes, int n);

// Whether a text names a charset as a declaration may: [A-Za-z] ([A-Za-z0-9._] | '-')*.
bool isEncodingName(const char* bytes, int n);

} // namespace xmlchars
