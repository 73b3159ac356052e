#pragma once
// UTF-8 <-> UTF-16 without iconv, for the hot paths (COM strings, XML text).
#include <string>
#include <string_view>

namespace text {

// UTF-8 as UTF-16. Bytes that are not valid UTF-8 are read as Windows-1252
// (the system code page's fallback), so no byte is lost.
std::u16string utf8ToUtf16(std::string_view utf8);

// UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// The Unicode character of a Windows-1252 byte (bytes 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D, which the page leaves undefined, map to the control character of that value).
char16_t windows1252ToUnicode(unsigned char byte);

} // namespace text
