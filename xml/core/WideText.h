#pragma once
// UTF-16 (BSTRs) to the component's byte text and back, in one pass over a known
// length. The byte text is the system code page: UTF-8, where a byte that is not
// part of valid UTF-8 stands for its Windows-1252 character. Unpaired surrogates
// become U+FFFD. The results equal the platform's general conversions; these
// exist because every text crossing the interface goes through them.
#include <cstddef>

namespace widetext {

// Writes the leading ASCII units of n as bytes to out (room for n); returns how many.
std::size_t writeAscii(const char16_t* wide, std::size_t n, char* out);
// Bytes that n UTF-16 units take as byte text.
std::size_t bytesNeeded(const char16_t* wide, std::size_t n);
// Writes the byte text of n units to out, which has room for bytesNeeded; returns the end.
char* writeBytes(const char16_t* wide, std::size_t n, char* out);

// UTF-16 units that n bytes of byte text take.
std::size_t unitsNeeded(const char* bytes, std::size_t n);
// Writes the UTF-16 of n bytes to out, which has room for unitsNeeded; returns the end.
char16_t* writeUnits(const char* bytes, std::size_t n, char16_t* out);

} // namespace widetext
