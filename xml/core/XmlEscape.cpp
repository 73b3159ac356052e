#include "core/XmlEscape.h"

#include "core/StringBuffer.h"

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

} // namespace

void appendEscaped(StringBuffer& out, const char* bytes, int n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    int run = 0;
    for (int i = 0; i < n; ++i) {
        if (!escapes.special[s[i]]) continue;
        out.appendBytes(bytes + run, i - run);
        switch (s[i]) {
        case '&': out.appendBytes("&amp;", 5); break;
        case '<': out.appendBytes("&lt;", 4); break;
        case '>': out.appendBytes("&gt;", 4); break;
        default: out.appendBytes("&quot;", 6); break;
        }
        run = i + 1;
    }
    out.appendBytes(bytes + run, n - run);
}

int decodeEntities(char* bytes, int n)
{
    // One pass gives what four passes (&lt;, &gt;, &quot;, then &amp;) give: the
    // four entities cannot overlap, and no replacement forms a new entity that a
    // later pass would see, since "&amp;" is decoded last and never rescanned.
    char* amp = static_cast<char*>(std::memchr(bytes, '&', n));
    if (!amp) return n;
    char* out = amp;
    const char* in = amp;
    const char* end = bytes + n;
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
        } else if (left >= 5 && std::memcmp(in + 1, "amp;", 4) == 0) {
            *out++ = '&';
            in += 5;
        } else {
            *out++ = *in++;
        }
    }
    return static_cast<int>(out - bytes);
}
