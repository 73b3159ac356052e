/*
 * Converts GUIDs between their 16-byte form and text, for C++ callers and for the C exports.
 * Formatting is done once, in StringFromGUID2, which guidToString calls and narrows. Parsing is
 * done once, in guidFromString; CLSIDFromString narrows its wide text and passes it on. Text that
 * does not start with a brace is taken as a ProgID and goes to CLSIDFromProgID instead.
 */
#include "com/guid.h"

#include "com/bstr.h"
#include "Guarded.h"

#include <cstdio>

namespace {

// The value 0 to 15 of a hex digit in either case, or -1 for any other character.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

namespace com {

std::string guidToString(const GUID& g)
{
    OLECHAR wide[39];
    StringFromGUID2(g, wide, 39);
    // Copies 38 characters and leaves out the NUL; they are all ASCII, so narrowing loses nothing.
    return std::string(wide, wide + 38);
}

std::optional<GUID> guidFromString(std::string_view s)
{
    // Braces come as a pair or not at all: 38 characters with them, 36 without.
    if (s.size() == 38) {
        if (s.front() != '{' || s.back() != '}') return std::nullopt;
        s = s.substr(1, 36);
    }
    if (s.size() != 36) return std::nullopt;
    uint8_t bytes[16];
    size_t k = 0;
    for (size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (s[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        // The groups have 8, 4, 4, 4 and 12 digits, all even, so a pair does not straddle a dash
        // position and the last one starts at 34, keeping i + 1 in range. "3F" gives 3 * 16 + 15 =
        // 63.
        const int hi = hexValue(s[i]), lo = hexValue(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[k++] = static_cast<uint8_t>(hi * 16 + lo);
        i += 2;
    }
    GUID g;
    // The text has the high byte first, so the numeric fields are built by shifts; copying the
    // bytes would reverse them on a little-endian machine. 1C F2 B1 20 becomes 0x1CF2B120.
    g.Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    g.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
    return g;
}

} // namespace com

COMRT_API HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid)
{
    return guarded([&]() -> HRESULT {
        if (!pclsid) return E_INVALIDARG;
        *pclsid = GUID_NULL;
        if (!lpsz) return E_INVALIDARG;
        std::u16string_view wide(lpsz);
        if (wide.empty() || wide.front() != u'{') return CLSIDFromProgID(lpsz, pclsid);
        std::string narrow;
        for (char16_t c : wide) {
            // Must come before the cast: U+0141 cut to 8 bits would be 0x41, 'A', and pass as a
            // hex digit.
            if (c > 0x7F) return CO_E_CLASSSTRING;
            narrow.push_back(static_cast<char>(c));
        }
        if (narrow.size() != 38) return CO_E_CLASSSTRING;
        auto g = com::guidFromString(narrow);
        if (!g) return CO_E_CLASSSTRING;
        *pclsid = *g;
        return S_OK;
    });
}

COMRT_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    char s[39];
    std::snprintf(s, sizeof s, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", rguid.Data1, rguid.Data2,
                  rguid.Data3, rguid.Data4[0], rguid.Data4[1], rguid.Data4[2], rguid.Data4[3], rguid.Data4[4],
                  rguid.Data4[5], rguid.Data4[6], rguid.Data4[7]);
    // 38 characters and the NUL need 39 places; a smaller buffer is left untouched.
    if (!lpsz || cchMax < 39) return 0;
    for (int i = 0; i < 39; ++i) lpsz[i] = static_cast<OLECHAR>(s[i]);
    return 39;
}
