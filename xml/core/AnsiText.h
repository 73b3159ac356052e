#pragma once
// Conversion between the system code page ("ANSI": UTF-8, with bytes that are not
// valid UTF-8 read as Windows-1252) and UTF-16.
#include <string>

namespace ansi {

// Appends the UTF-16 form of n bytes of ANSI text to out.
void toWide(const char* text, int n, std::u16string& out);

// Appends the ANSI (UTF-8) form of n UTF-16 code units to out; a lone surrogate
// becomes U+FFFD.
void fromWide(const char16_t* wide, int n, std::string& out);

// Number of code units before the first NUL of a wide string (0 for null).
int wideLength(const char16_t* wide);

} // namespace ansi
