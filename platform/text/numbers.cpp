#include "text/numbers.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace text {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of s (sign, digits, ".", exponent),
// 0 when there is none. digitsSeen tells whether a mantissa digit was read.
size_t scanDecimal(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) { ++i; ++digits; }
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

// The value of a scanned number too large or too small for a double: infinite with
// its sign when its decimal magnitude is positive, else zero.
double outOfRange(std::string_view s)
{
    const bool negative = s[0] == '-';
    if (s[0] == '-' || s[0] == '+') s.remove_prefix(1);
    const size_t ePos = s.find_first_of("eE");
    long long exponent = 0;
    if (ePos != std::string_view::npos) {
        std::string_view e = s.substr(ePos + 1);
        if (!e.empty() && e[0] == '+') e.remove_prefix(1);
        const bool negativeExponent = !e.empty() && e[0] == '-';
        if (negativeExponent) e.remove_prefix(1);
        std::from_chars(e.data(), e.data() + e.size(), exponent);
        if (negativeExponent) exponent = -exponent;
        s = s.substr(0, ePos);
    }
    // Position of the first significant digit relative to the decimal point.
    const size_t point = std::min(s.find('.'), s.size());
    const size_t first = s.find_first_of("123456789");
    if (first == std::string_view::npos) return negative ? -0.0 : 0.0;
    const long long magnitude = first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
    if (magnitude + exponent > 0)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return negative ? -0.0 : 0.0;
}

// Parses a scanned decimal number (exponent letter D read as E).
double parseDecimal(std::string_view s)
{
    std::string copy(s);
    for (char& c : copy)
        if (c == 'd' || c == 'D') c = 'E';
    const char* begin = copy.data();
    if (*begin == '+') ++begin;
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, copy.data() + copy.size(), value);
    if (ec == std::errc::result_out_of_range) return outOfRange(copy);
    return value;
}

} // namespace

double val(std::string_view textIn)
{
    // The runtime ignores blanks anywhere in the number ("1 2" reads as 12).
    std::string s;
    s.reserve(textIn.size());
    for (char c : textIn)
        if (!isBlank(c)) s.push_back(c);
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        long long value = 0;
        const char* begin = s.data() + 2;
        std::from_chars(begin, s.data() + s.size(), value, base);
        // Hex and octal literals that fit in 16 or 32 bits are signed in the runtime.
        if (value <= 0xFFFF) return static_cast<int16_t>(value);
        if (value <= 0xFFFFFFFFLL) return static_cast<int32_t>(value);
        return static_cast<double>(value);
    }
    const size_t len = scanDecimal(s);
    return len ? parseDecimal(std::string_view(s).substr(0, len)) : 0.0;
}

std::optional<double> parseNumber(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    if (s.empty()) return std::nullopt;
    const size_t len = scanDecimal(s);
    if (len == 0 || len != s.size()) return std::nullopt;
    return parseDecimal(s);
}

bool isNumeric(std::string_view s) { return parseNumber(s).has_value(); }

double roundHalfEven(double x, int decimals)
{
    if (!std::isfinite(x)) return x;
    if (decimals == 0) return std::nearbyint(x); // default rounding mode: half to even
    const double scale = std::pow(10.0, decimals);
    const double scaled = x * scale;
    if (!std::isfinite(scaled)) return x;
    // A decimal half such as 2.675 is stored slightly off; treat near-halves as ties.
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    double rounded;
    if (std::fabs(fraction - 0.5) <= 1e-9 * std::max(1.0, std::fabs(scaled)))
        rounded = std::fmod(below, 2.0) == 0 ? below : below + 1;
    else
        rounded = std::round(scaled);
    return rounded / scale;
}

std::optional<int16_t> toInt16(double x)
{
    if (!std::isfinite(x)) return std::nullopt;
    const double r = std::nearbyint(x);
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int32_t> toInt32(double x)
{
    if (!std::isfinite(x)) return std::nullopt;
    const double r = std::nearbyint(x);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<bool> toBoolean(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    auto equalsWord = [&](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if ((s[i] | 0x20) != word[i]) return false;
        return true;
    };
    if (equalsWord("true")) return true;
    if (equalsWord("false")) return false;
    if (auto n = parseNumber(s)) return *n != 0;
    return std::nullopt;
}

std::string numberText(double x)
{
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
    if (x == 0) return "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
    std::string s(buffer, ec == std::errc() ? end : buffer);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

} // namespace text
