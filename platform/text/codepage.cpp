/*
 * Converts text between byte code pages and UTF-16, or straight from one code page to another. The
 * public functions go through decode and encode, which handle CP_ACP, UTF-8 and UTF-16 without
 * iconv and pass other pages to an iconv loop under the name found in the table. convertCodePage
 * first tries a single iconv pass and goes by way of UTF-16 only when that pass gives up. The
 * iconv loops share a per-thread cache of descriptors and use the tail of the output string as
 * scratch room, counting in used how much is really filled.
 */
#include "text/codepage.h"

#include "text/utf.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace text {

// Declared by hand here, so its parameter list must be kept in step with the definition; the
// compiler cannot check one against the other.
bool decodeUtf8Strict(std::string_view utf8, std::u16string& out, bool strict); // utf.cpp

namespace {

struct CodePageName {
    unsigned codePage;
    const char* charset;
};

// Windows code pages and the iconv charset that holds the same mapping.
constexpr CodePageName kCodePages[] = {
    {37, "IBM037"},         {437, "CP437"},         {500, "IBM500"},
    {708, "ISO-8859-6"},    {737, "CP737"},         {775, "CP775"},
    {850, "CP850"},         {852, "CP852"},         {855, "CP855"},
    {857, "CP857"},         {858, "CP858"},         {860, "CP860"},
    {861, "CP861"},         {862, "CP862"},         {863, "CP863"},
    {864, "CP864"},         {865, "CP865"},         {866, "CP866"},
    {869, "CP869"},         {874, "CP874"},         {932, "CP932"},
    {936, "CP936"},         {949, "CP949"},         {950, "BIG5"},
    {1026, "IBM1026"},      {1047, "IBM1047"},
    {1200, "UTF-16LE"},     {1201, "UTF-16BE"},
    {1250, "CP1250"},       {1251, "CP1251"},       {1252, "CP1252"},
    {1253, "CP1253"},       {1254, "CP1254"},       {1255, "CP1255"},
    {1256, "CP1256"},       {1257, "CP1257"},       {1258, "CP1258"},
    {1361, "JOHAB"},        {10000, "MACINTOSH"},   {10007, "MAC-CYRILLIC"},
    {12000, "UTF-32LE"},    {12001, "UTF-32BE"},
    {20127, "ASCII"},       {20866, "KOI8-R"},      {20932, "EUC-JP"},
    {20936, "GB2312"},      {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},
    {28600, "ISO-8859-10"}, {28601, "ISO-8859-11"}, {28603, "ISO-8859-13"},
    {28604, "ISO-8859-14"}, {28605, "ISO-8859-15"}, {28606, "ISO-8859-16"},
    {38598, "ISO-8859-8"},  {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"},
    {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"}, {51932, "EUC-JP"},
    {51936, "GB2312"},      {51949, "EUC-KR"},
    {54936, "GB18030"},     {65000, "UTF-7"},       {65001, "UTF-8"},
};

// One iconv descriptor per direction and charset, kept per thread (iconv_t is
// not safe to share) and reset before each use. Every charset name comes from
// the tables here, so the pair of pointers is the key: a lookup allocates nothing.
class IconvCache {
public:
    ~IconvCache()
    {
        for (auto& [key, cd] : handles_) iconv_close(cd);
    }
    // A cached descriptor may have been left in the middle of an earlier conversion, for example
    // after a strict failure, so a hit is first put back in its initial state by the call with
    // null arguments. A failed open is not stored, so the destructor closes only real descriptors.
    iconv_t get(const char* from, const char* to)
    {
        const auto key = std::make_pair(from, to);
        auto it = handles_.find(key);
        if (it != handles_.end()) {
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
            return it->second;
        }
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
        handles_.emplace(key, cd);
        return cd;
    }

private:
    // Compares addresses, not text: the same name at two addresses merely opens a second
    // descriptor, but a name in a temporary buffer could later match a different name at the
    // reused address.
    std::map<std::pair<const char*, const char*>, iconv_t> handles_;
};

// The cache keeps ownership of the result: callers must not close it, and must compare it with
// kNoConverter before use.
iconv_t converter(const char* from, const char* to)
{
    thread_local IconvCache cache;
    return cache.get(from, to);
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// char16_t as it lies in memory, so iconv reads and writes our strings in place.
const char* const kNativeUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Appends to out. Each round offers room behind the used units, lets iconv fill some of it, then
// acts on why it stopped: input finished, room exhausted or bad input. A strict failure keeps the
// units decoded before the bad byte.
bool decodeWithIconv(const char* charset, std::string_view bytes, bool strict, std::u16string& out)
{
    iconv_t cd = converter(charset, kNativeUtf16);
    if (cd == kNoConverter) return false;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    size_t used = out.size();
    bool flushed = false;
    while (true) {
        // Most pages give at most one unit per byte; E2BIG makes room when not.
        out.resize(used + inLeft + 16);
        char* outPtr = reinterpret_cast<char*>(out.data() + used);
        size_t outLeft = (out.size() - used) * sizeof(char16_t);
        const size_t before = outLeft;
        const size_t rc = inLeft ? iconv(cd, &in, &inLeft, &outPtr, &outLeft)
                                 : iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        const int err = errno;
        // Counted before rc is looked at, because a call that fails may still have converted the
        // input ahead of the stopping point.
        used += (before - outLeft) / sizeof(char16_t);
        if (rc != static_cast<size_t>(-1)) {
            if (inLeft == 0) {
                if (flushed) break;
                flushed = true; // one more call flushes a stateful page's shift sequence
            }
            continue;
        }
        if (err == E2BIG) continue;
        // EILSEQ or EINVAL: a byte the page does not define, or a cut sequence.
        if (strict) {
            out.resize(used);
            return false;
        }
        // Puts in one U+FFFD for each byte skipped and resumes at the next one. In code page 20127
        // the bytes 61 80 62 give 'a', stop at 80, and end as the three units 0061 FFFD 0062.
        out.resize(used + 1);
        out[used++] = 0xFFFD;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return true;
}

// The code point of the unit or surrogate pair at units (n units left, n > 0),
// and how many units it takes.
char32_t codePointAt(const char16_t* units, size_t n, size_t* taken)
{
    *taken = 1;
    if (units[0] >= 0xD800 && units[0] <= 0xDBFF && n >= 2 && units[1] >= 0xDC00 && units[1] <= 0xDFFF) {
        *taken = 2;
        // Each half carries ten bits: for D83D DE00, 0x3D << 10 is 0xF400 and the low half adds
        // 0x200, which on top of 0x10000 makes 0x1F600.
        return 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
    }
    return units[0];
}

// Works like decodeWithIconv, but inLeft counts bytes, two per unit, and lacking decides about
// each character iconv rejects.
bool encodeWithIconv(const char* charset, std::u16string_view textIn, std::string& out, const Lacking& lacking)
{
    iconv_t cd = converter(kNativeUtf16, charset);
    if (cd == kNoConverter) return false;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(textIn.data()));
    size_t inLeft = textIn.size() * sizeof(char16_t);
    size_t used = out.size();
    bool flushed = false;
    while (true) {
        out.resize(used + inLeft + 16);
        char* outPtr = out.data() + used;
        size_t outLeft = out.size() - used;
        const size_t before = outLeft;
        const size_t rc = inLeft ? iconv(cd, &in, &inLeft, &outPtr, &outLeft)
                                 : iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        const int err = errno;
        used += before - outLeft;
        if (rc != static_cast<size_t>(-1)) {
            if (inLeft == 0) {
                if (flushed) break;
                flushed = true;
            }
            continue;
        }
        if (err == E2BIG) continue;
        // A character the page lacks, or a lone surrogate: the caller says what stands for it.
        size_t units = 0;
        const char32_t cp = codePointAt(reinterpret_cast<const char16_t*>(in), inLeft / sizeof(char16_t), &units);
        // Steps over the whole rejected character, four bytes for a surrogate pair and two
        // otherwise, so that half a pair is not left behind to be read as a lone surrogate.
        const size_t skip = std::min(units * sizeof(char16_t), inLeft);
        in += skip;
        inLeft -= skip;
        // Drops the scratch tail first because lacking appends at the end of out; used must then
        // be read again, as the replacement can have any length.
        out.resize(used);
        if (!lacking(cp, out)) return false;
        used = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return true;
}

// The iconv name a page converts under when the input is clean (CP_ACP is UTF-8
// then; its Windows-1252 fallback only matters for invalid bytes).
const char* directCharset(unsigned codePage) { return codePage == CP_ACP ? "UTF-8" : codePageCharset(codePage); }

// Converts in one iconv pass; false, with out unspecified, on any byte or character
// that needs the replacement rules, so the caller takes the careful path instead.
bool convertDirect(unsigned from, unsigned to, std::string_view bytes, std::string& out)
{
    const char* fromName = directCharset(from);
    const char* toName = directCharset(to);
    if (!fromName || !toName) return false;
    iconv_t cd = converter(fromName, toName);
    if (cd == kNoConverter) return false;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    size_t used = 0;
    bool flushed = false;
    out.clear();
    while (true) {
        // A first guess of one and a half times the input plus 16, so 100 bytes get 166. If the
        // output is longer, E2BIG brings the loop back here for more room.
        out.resize(used + inLeft + inLeft / 2 + 16);
        char* outPtr = out.data() + used;
        size_t outLeft = out.size() - used;
        const size_t before = outLeft;
        const size_t rc = inLeft ? iconv(cd, &in, &inLeft, &outPtr, &outLeft)
                                 : iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        const int err = errno;
        used += before - outLeft;
        if (rc == static_cast<size_t>(-1)) {
            if (err == E2BIG) continue;
            return false;
        }
        // iconv counts characters it mapped only approximately; those need the "?" rule.
        if (rc > 0) return false;
        if (inLeft == 0) {
            if (flushed) break;
            flushed = true;
        }
    }
    out.resize(used);
    return true;
}

// Appends to out and may leave units there when it returns false, so callers drop out on failure.
// CP_ACP ignores strict, because bytes that are not UTF-8 fall back to Windows-1252.
bool decode(unsigned codePage, std::string_view bytes, bool strict, std::u16string& out)
{
    switch (codePage) {
    case CP_ACP:
        out += utf8ToUtf16(bytes);
        return true;
    case CP_UTF8:
        return decodeUtf8Strict(bytes, out, strict);
    case CP_UTF16LE:
    case CP_UTF16BE: {
        const bool little = codePage == CP_UTF16LE;
        // Builds units by shifts, so the machine's own byte order plays no part: bytes 41 00 give
        // 0x0041 as little-endian and 0x4100 as big-endian. The i + 1 test leaves an odd last byte
        // for the check below.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            out.push_back(static_cast<char16_t>(little ? (a | (b << 8)) : ((a << 8) | b)));
        }
        if (bytes.size() % 2 == 0) return true;
        if (strict) return false;
        out.push_back(0xFFFD);
        return true;
    }
    default: {
        const char* charset = codePageCharset(codePage);
        return charset && decodeWithIconv(charset, bytes, strict, out);
    }
    }
}

// Appends to out. strict matters only for UTF-8 (CP_ACP included), and lacking is called only for
// pages that go through iconv.
bool encode(unsigned codePage, std::u16string_view textIn, bool strict, std::string& out, const Lacking& lacking)
{
    switch (codePage) {
    case CP_ACP:
    case CP_UTF8:
        if (strict) {
            // Checked before converting, because utf16ToUtf8 would turn an unpaired surrogate into
            // U+FFFD without reporting it. A high unit followed by a low one is stepped over as a
            // pair, so a surrogate that reaches the second test is unpaired.
            for (size_t i = 0; i < textIn.size(); ++i) {
                const char16_t c = textIn[i];
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < textIn.size() && textIn[i + 1] >= 0xDC00 &&
                    textIn[i + 1] <= 0xDFFF) {
                    ++i;
                } else if (c >= 0xD800 && c <= 0xDFFF) {
                    return false;
                }
            }
        }
        out += utf16ToUtf8(textIn);
        return true;
    case CP_UTF16LE:
    case CP_UTF16BE:
        for (char16_t c : textIn) {
            const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            if (codePage == CP_UTF16LE) { out.push_back(lo); out.push_back(hi); }
            else { out.push_back(hi); out.push_back(lo); }
        }
        return true;
    default: {
        const char* charset = codePageCharset(codePage);
        return charset && encodeWithIconv(charset, textIn, out, lacking);
    }
    }
}

// What stands for a character a page lacks: the default character, noted in *lossy.
Lacking replacedBy(std::string_view defaultChar, bool* lossy)
{
    // Captures a view and a pointer, not copies, so the default text and the flag must outlive the
    // returned function. The answer is always true, so a missing character does not stop the
    // conversion.
    return [defaultChar, lossy](char32_t, std::string& out) {
        out.append(defaultChar);
        *lossy = true;
        return true;
    };
}

// A negative len means NUL-terminated text and counts the NUL too, so "ab" with -1 gives 3 and the
// NUL is converted along with the text.
size_t lengthOf(const char* s, int len) { return len < 0 ? std::strlen(s) + 1 : static_cast<size_t>(len); }
size_t lengthOf(const char16_t* s, int len)
{
    if (len >= 0) return static_cast<size_t>(len);
    size_t n = 0;
    while (s[n]) ++n;
    return n + 1;
}

} // namespace

const char* codePageCharset(unsigned codePage)
{
    for (const auto& entry : kCodePages)
        if (entry.codePage == codePage) return entry.charset;
    return nullptr;
}

// For an iconv page this opens a converter to UTF-16 or finds it in the cache, as a name in the
// table does not prove that the installed iconv knows it.
bool isSupportedCodePage(unsigned codePage)
{
    switch (codePage) {
    case CP_ACP: case CP_UTF8: case CP_UTF16LE: case CP_UTF16BE: return true;
    default: break;
    }
    const char* charset = codePageCharset(codePage);
    return charset && converter(charset, kNativeUtf16) != kNoConverter;
}

std::optional<std::u16string> toUtf16(unsigned codePage, std::string_view bytes, bool strict)
{
    std::u16string out;
    if (!decode(codePage, bytes, strict, out)) return std::nullopt;
    return out;
}

std::optional<std::string> fromUtf16(unsigned codePage, std::u16string_view textIn, bool* lossy)
{
    std::string out;
    bool used = false;
    if (!encode(codePage, textIn, false, out, replacedBy("?", &used))) return std::nullopt;
    if (lossy) *lossy = used;
    return out;
}

bool fromUtf16(unsigned codePage, std::u16string_view text, std::string& out, const Lacking& lacking)
{
    return encode(codePage, text, false, out, lacking);
}

bool convertCodePage(unsigned fromCodePage, unsigned toCodePage, std::string_view in, std::string& out)
{
    if (!isSupportedCodePage(fromCodePage) || !isSupportedCodePage(toCodePage)) return false;
    if (fromCodePage == toCodePage) {
        out.assign(in);
        return true;
    }
    // A separate string, so a pass that gives up halfway leaves out as it was.
    std::string direct;
    // The Windows-1252 byte E9 bound for UTF-8 finishes here as C3 A9. A euro sign bound for code
    // page 28591 makes the pass fail, and the path below writes "?".
    if (convertDirect(fromCodePage, toCodePage, in, direct)) {
        out = std::move(direct);
        return true;
    }
    auto wide = toUtf16(fromCodePage, in);
    if (!wide) return false;
    auto bytes = fromUtf16(toCodePage, *wide);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

} // namespace text

int MultiByteToWideChar(unsigned codePage, uint32_t flags, const char* src, int srcLen, char16_t* dst,
                        int dstLen)
{
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) return 0;
    std::u16string out;
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    if (!text::decode(codePage, std::string_view(src, text::lengthOf(src, srcLen)), strict, out)) return 0;
    if (out.size() > static_cast<size_t>(INT32_MAX)) return 0;
    // Asking for the size does the full conversion, so a query followed by a real call converts
    // twice.
    if (dstLen == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<size_t>(dstLen)) return 0;
    std::memcpy(dst, out.data(), out.size() * sizeof(char16_t));
    return static_cast<int>(out.size());
}

int WideCharToMultiByte(unsigned codePage, uint32_t flags, const char16_t* src, int srcLen, char* dst,
                        int dstLen, const char* defaultChar, bool* usedDefaultChar)
{
    if (usedDefaultChar) *usedDefaultChar = false;
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) return 0;
    std::string out;
    bool lossy = false;
    const bool strict = (flags & WC_ERR_INVALID_CHARS) != 0;
    const std::string_view replacement = defaultChar ? std::string_view(defaultChar) : std::string_view("?");
    if (!text::encode(codePage, std::u16string_view(src, text::lengthOf(src, srcLen)), strict, out,
                      text::replacedBy(replacement, &lossy)))
        return 0;
    // Set before the size checks, so a size query or a buffer that is too small also reports
    // whether something was replaced.
    if (usedDefaultChar) *usedDefaultChar = lossy;
    if (out.size() > static_cast<size_t>(INT32_MAX)) return 0;
    if (dstLen == 0) return static_cast<int>(out.size());
    if (out.size() > static_cast<size_t>(dstLen)) return 0;
    std::memcpy(dst, out.data(), out.size());
    return static_cast<int>(out.size());
}
