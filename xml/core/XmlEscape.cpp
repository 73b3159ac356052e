#include "core/XmlEscape.h"

#include "charset/CharsetConvert.h"
#include "core/StringBuffer.h"

#include <text/codepage.h>

#include <cstring>

namespace {

struct EscapeTable {
    bool special[256] = {};
    constexpr EscapeTable()
    {
        special[static_cast<unsigned char>('&')] = true;
        special[static_cast<unsigned char>('<')] = true;
        special[static_cast<unsigned char>('>')] = true;
        special[static_cast<unsigned char>('"')] = true;
    }
};
constexpr EscapeTable escapes;

bool isNameByte(char c)
{
    return !std::strchr(" \t\r\n<>&;\"'%[]()|,=/", c);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The characters XML 1.0 allows.
bool isXmlChar(uint32_t cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The code point of a well-formed "&#digits;" or "&#xhex;" at p, with its length
// in *length; false when the text there is no such reference.
bool readCharacterReference(const char* p, const char* end, uint32_t* cp, int* length)
{
    const char* q = p + 2;
    const bool hex = q < end && *q == 'x';
    if (hex) ++q;
    const char* digits = q;
    uint32_t value = 0;
    for (; q < end && *q != ';'; ++q) {
        int d;
        if (*q >= '0' && *q <= '9') d = *q - '0';
        else if (hex && *q >= 'a' && *q <= 'f') d = *q - 'a' + 10;
        else if (hex && *q >= 'A' && *q <= 'F') d = *q - 'A' + 10;
        else return false;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        if (value > 0x10FFFF) value = 0x110000; // stays out of range, never wraps
    }
    if (q == end || q == digits) return false;
    *cp = value;
    *length = static_cast<int>(q + 1 - p);
    return true;
}

int utf8Bytes(uint32_t cp, char* out)
{
    auto* o = reinterpret_cast<unsigned char*>(out);
    if (cp < 0x80) {
        o[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        o[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    o[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    o[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}

} // namespace

DeclaredEntities::DeclaredEntities(const char* prolog)
{
    for (const char* p = prolog ? std::strstr(prolog, "<!ENTITY") : nullptr; p; p = std::strstr(p, "<!ENTITY")) {
        p += 8;
        const char* q = p;
        while (isSpace(*q)) ++q;
        if (q == p || *q == '%') continue; // a parameter entity is no text reference
        const char* name = q;
        while (*q && isNameByte(*q)) ++q;
        if (q > name) names_.emplace_back(name, q);
    }
}

int DeclaredEntities::referenceAt(const char* p, const char* end) const
{
    for (const std::string& name : names_) {
        const size_t n = name.size();
        if (static_cast<size_t>(end - p) >= n + 2 && std::memcmp(p + 1, name.data(), n) == 0 && p[n + 1] == ';')
            return static_cast<int>(n + 2);
    }
    return 0;
}

namespace {

void appendEntity(StringBuffer& out, unsigned char c)
{
    switch (c) {
    case '&': out.appendBytes("&amp;", 5); break;
    case '<': out.appendBytes("&lt;", 4); break;
    case '>': out.appendBytes("&gt;", 4); break;
    default: out.appendBytes("&quot;", 6); break;
    }
}

} // namespace

void appendEscaped(StringBuffer& out, const char* bytes, int n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    int run = 0;
    for (int i = 0; i < n; ++i) {
        if (!escapes.special[s[i]]) continue;
        out.appendBytes(bytes + run, i - run);
        appendEntity(out, s[i]);
        run = i + 1;
    }
    out.appendBytes(bytes + run, n - run);
}

void appendEscaped(StringBuffer& out, const char* bytes, int n, const DeclaredEntities* kept)
{
    if (!kept) {
        appendEscaped(out, bytes, n);
        return;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    int run = 0;
    for (int i = 0; i < n; ++i) {
        if (!escapes.special[s[i]]) continue;
        if (s[i] == '&') {
            if (int reference = kept->referenceAt(bytes + i, bytes + n)) {
                i += reference - 1;
                continue;
            }
        }
        out.appendBytes(bytes + run, i - run);
        appendEntity(out, s[i]);
        run = i + 1;
    }
    out.appendBytes(bytes + run, n - run);
}

void ReferenceDecoder::setCharset(const char* name)
{
    codePage_ = CP_UTF8;
    if (name && *name)
        codePage_ = static_cast<unsigned>(CharsetConvert::codePageForName(name)); // 0: not known
}

int ReferenceDecoder::encode(uint32_t cp, char* out) const
{
    if (codePage_ == CP_UTF8) return utf8Bytes(cp, out);
    if (codePage_ == 0 || codePage_ == CP_UTF16LE || codePage_ == CP_UTF16BE || codePage_ == 12000 ||
        codePage_ == 12001)
        return 0; // a charset the tree cannot hold as bytes, or an unknown one
    std::u16string unit;
    if (cp >= 0x10000) {
        unit += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        unit += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        unit += static_cast<char16_t>(cp);
    }
    bool lossy = false;
    std::optional<std::string> bytes = text::fromUtf16(codePage_, unit, &lossy);
    // Never longer than the shortest reference to cp ("&#128;" and up).
    if (!bytes || lossy || bytes->empty() || bytes->size() > 4) return 0;
    std::memcpy(out, bytes->data(), bytes->size());
    return static_cast<int>(bytes->size());
}

int ReferenceDecoder::decode(char* bytes, int n) const
{
    char* amp = static_cast<char*>(std::memchr(bytes, '&', n));
    if (!amp) return n;
    char* out = amp;
    const char* in = amp;
    const char* end = bytes + n;
    uint32_t cp = 0;
    int length = 0;
    while (in < end) {
        if (*in != '&') {
            *out++ = *in++;
            continue;
        }
        size_t left = static_cast<size_t>(end - in);
        if (left >= 4 && in[1] == 'l' && in[2] == 't' && in[3] == ';') {
            *out++ = '<';
            in += 4;
        } else if (left >= 4 && in[1] == 'g' && in[2] == 't' && in[3] == ';') {
            *out++ = '>';
            in += 4;
        } else if (left >= 6 && std::memcmp(in + 1, "quot;", 5) == 0) {
            *out++ = '"';
            in += 6;
        } else if (left >= 6 && std::memcmp(in + 1, "apos;", 5) == 0) {
            *out++ = '\'';
            in += 6;
        } else if (left >= 5 && std::memcmp(in + 1, "amp;", 4) == 0) {
            *out++ = '&';
            in += 5;
        } else if (left >= 4 && in[1] == '#' && readCharacterReference(in, end, &cp, &length)) {
            if (!isXmlChar(cp)) return -1;
            // The bytes never outrun the reference: it is at least one byte longer.
            int written = cp < 0x80 ? (*out = static_cast<char>(cp), 1) : encode(cp, out);
            if (written == 0) return -1;
            out += written;
            in += length;
        } else {
            *out++ = *in++;
        }
    }
    return static_cast<int>(out - bytes);
}
