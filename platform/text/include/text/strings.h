#pragma once
// String helpers of the language runtime the program relies on.
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The text without the given characters (default: spaces) at both ends / one end.
std::string_view trim(std::string_view s, std::string_view chars = " ");
std::string_view trimLeft(std::string_view s, std::string_view chars = " ");
std::string_view trimRight(std::string_view s, std::string_view chars = " ");

// Letter case folded for comparison: ASCII and Latin-1 letters in UTF-8 text.
std::string toLowerCase(std::string_view s);
std::string toUpperCase(std::string_view s);

// <0, 0, >0 comparing a and b without regard to letter case (as toLowerCase folds).
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);

// The pieces of s between occurrences of delimiter, empty pieces kept. An empty s
// gives no pieces; an empty delimiter gives s whole.
std::vector<std::string> split(std::string_view s, std::string_view delimiter);

// The non-empty runs of s between any of the delimiter characters.
std::vector<std::string> splitAny(std::string_view s, std::string_view delimiters);

} // namespace text
