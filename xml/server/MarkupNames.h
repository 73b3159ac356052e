#pragma once
// What a caller may store: names of the XML Name production and texts of XML
// characters. Anything else would save a document that no XML reader takes (or,
// cut at a NUL, one that lost text).
#include <com/com.h>

#include "core/StringBuffer.h"
#include "core/XmlChars.h"

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

inline constexpr char kBadAttributeName[] = "Invalid attribute name";
inline constexpr char kBadTagName[] = "Invalid tag name";
inline constexpr char kNulInText[] = "The text holds a NUL character";
inline constexpr char kNotXmlText[] = "The text holds a character XML cannot hold";
inline constexpr char kBadEncodingName[] = "Invalid encoding name";
inline constexpr char kUnknownEncoding[] = "The encoding names no charset the component knows";
inline constexpr char kEncodingNotConverted[] = "The component cannot convert texts into that charset";
inline constexpr char kTreeNotInEncoding[] = "A name, the DOCTYPE or the declaration holds a character that charset lacks";
inline constexpr char kBadStandalone[] = "Standalone is yes or no";
inline constexpr char kNulInFileName[] = "The file name holds a NUL character";

// Tag and attribute names are written as stored: only a Name reads back as itself.
inline bool isXmlName(const StringBuffer& name) { return xmlchars::isName(name.getString(), name.getSize()); }

// Why a text cannot be stored.
struct TextFault {
    const char* message;
    std::string character; // "U+000B"; empty for a NUL
    int position = -1;     // of that character in its BSTR
};

// The first character among texts that no XML text can hold: a NUL, a control
// character other than tab, LF and CR (unless the setter drops those itself),
// U+FFFE, U+FFFF or half of a surrogate pair. Nothing when every one is an XML character.
inline std::optional<TextFault> textFault(std::initializer_list<BSTR> texts, bool controlsDropped = false)
{
    for (BSTR text : texts) {
        const UINT n = SysStringLen(text);
        if (text && std::char_traits<char16_t>::find(text, n, u'\0'))
            return TextFault{kNulInText, "", -1};
        for (UINT i = 0; i < n; ++i) {
            uint32_t cp = text[i];
            const bool high = cp >= 0xD800 && cp <= 0xDBFF;
            if (high && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                ++i;
                continue;
            }
            const bool dropped = controlsDropped && cp < 0x20;
            if (dropped || xmlchars::isXmlChar(cp))
                continue;
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            return TextFault{kNotXmlText, code, static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

// A text stored from a BSTR ends at its first NUL: true when one stands among
// the BSTR's characters, so that the setter refuses it instead of cutting it.
inline bool holdsNul(std::initializer_list<BSTR> texts)
{
    for (BSTR text : texts)
        if (text && std::char_traits<char16_t>::find(text, SysStringLen(text), u'\0'))
            return true;
    return false;
}
