#pragma once
// Numbers as the language runtime of the program reads and writes them: always
// with "." as the decimal point, whatever the locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The leading number of a text: blanks (space, tab, line feed) are skipped, then an
// optional sign, digits with "." as decimal point and an optional exponent (E or D),
// or &H / &O followed by hex / octal digits; reading stops at the first other
// character. 0 when the text does not start with a number.
double val(std::string_view text);

// True when the whole text, blanks at both ends aside, is a decimal number
// (optional sign, digits, ".", exponent). An empty text is not numeric.
bool isNumeric(std::string_view text);

// Parses a whole numeric text as isNumeric accepts it; nullopt otherwise.
std::optional<double> parseNumber(std::string_view text);

// x rounded to the given number of decimals, a half going to the even neighbour.
double roundHalfEven(double x, int decimals = 0);

// x rounded half to even to a 16-bit integer; nullopt when out of range or not finite.
std::optional<int16_t> toInt16(double x);
// The same for a 32-bit integer.
std::optional<int32_t> toInt32(double x);

// A text read as a boolean the way the runtime converts it: "True" / "False" in any
// letter case (blanks at both ends aside), or a number, true when not 0; nullopt otherwise.
std::optional<bool> toBoolean(std::string_view text);

// The shortest text of x with up to 15 significant digits, as the runtime writes
// numbers: "12", "-3", "0.5", "1E+20", "1.5E-07".
std::string numberText(double x);

} // namespace text
