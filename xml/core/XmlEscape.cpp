#include "core/XmlEscape.h"

#include "charset/CharsetConvert.h"
#include "core/StringBuffer.h"
#include "core/XmlChars.h"

#include <text/codepage.h>

#include <chrono>
#include <cstring>

namespace {

// What each byte grows by when escaped: & < > and the double quote, to their entities.
struct EscapeTable {
    unsigned char growth[256] = {};
    constexpr EscapeTable()
    {
        growth[static_cast<unsigned char>('&')] = 4;
        growth[static_cast<unsigned char>('<')] = 3;
        growth[static_cast<unsigned char>('>')] = 3;
        growth[static_cast<unsigned char>('"')] = 5;
    }
    bool special(unsigned char c) const { return growth[c] != 0; }
};
constexpr EscapeTable escapes;

// The bytes that end a name; a table, as every byte of every reference written
// is looked at.
struct NameEnds {
    bool ends[256] = {};
    constexpr NameEnds()
    {
        for (const char c : std::string_view(" \t\r\n<>&;\"'%[]()|,=/\0", 20)) ends[static_cast<unsigned char>(c)] = true;
    }
};
constexpr NameEnds nameEnds;

bool isNameByte(char c) { return !nameEnds.ends[static_cast<unsigned char>(c)]; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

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

namespace {

bool startsWith(const char* p, const char* end, std::string_view pattern)
{
    return static_cast<size_t>(end - p) >= pattern.size() && std::memcmp(p, pattern.data(), pattern.size()) == 0;
}

bool startsWithNoCase(const char* p, const char* end, std::string_view pattern)
{
    if (static_cast<size_t>(end - p) < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i)
        if ((p[i] | 0x20) != (pattern[i] | 0x20)) return false;
    return true;
}

// Past the next `close` at or after p, or the end.
const char* pastClose(const char* p, const char* end, std::string_view close)
{
    const void* hit = memmem(p, static_cast<size_t>(end - p), close.data(), close.size());
    return hit ? static_cast<const char*>(hit) + close.size() : end;
}

// Past the quoted literal whose mark is at p.
const char* pastLiteral(const char* p, const char* end)
{
    const void* mark = std::memchr(p + 1, *p, static_cast<size_t>(end - p - 1));
    return mark ? static_cast<const char*>(mark) + 1 : end;
}

// Past the '>' that ends a markup declaration, quoted literals skipped.
const char* pastDeclaration(const char* p, const char* end)
{
    while (p < end && *p != '>') p = (*p == '"' || *p == '\'') ? pastLiteral(p, end) : p + 1;
    return p < end ? p + 1 : end;
}

const char* pastSpace(const char* p, const char* end)
{
    while (p < end && isSpace(*p)) ++p;
    return p;
}

const char* pastName(const char* p, const char* end)
{
    while (p < end && isNameByte(*p)) ++p;
    return p;
}

// Whether an entity's literal value puts a '<' in its text (a reference to an
// entity that does may not stand in an attribute value).
bool holdsLessThan(const char* p, const char* end)
{
    const std::string_view value(p, static_cast<size_t>(end - p));
    for (std::string_view form : {"<", "&#60;", "&#x3C;", "&#x3c;"})
        if (value.find(form) != std::string_view::npos) return true;
    return false;
}

bool isPredefined(std::string_view name)
{
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

} // namespace

void DeclaredEntities::addFrom(const char* p, const char* end)
{
    // Top level of a prolog: processing instructions and comments hold no declarations.
    while (p < end) {
        if (startsWith(p, end, "<?")) {
            p = pastClose(p + 2, end, "?>");
            continue;
        }
        if (startsWith(p, end, "<!--")) {
            p = pastClose(p + 4, end, "-->");
            continue;
        }
        if (!startsWithNoCase(p, end, "<!DOCTYPE")) {
            ++p;
            continue;
        }
        // The DOCTYPE's name and external identifier, to its internal subset or its end.
        p += 9;
        while (p < end && *p != '[' && *p != '>') p = (*p == '"' || *p == '\'') ? pastLiteral(p, end) : p + 1;
        if (p == end || *p++ == '>') continue;
        while (p < end && *p != ']') {
            if (startsWith(p, end, "<!--")) {
                p = pastClose(p + 4, end, "-->");
            } else if (startsWith(p, end, "<?")) {
                p = pastClose(p + 2, end, "?>");
            } else if (startsWith(p, end, "<!ENTITY") && p + 8 < end && isSpace(p[8])) {
                p = pastSpace(p + 8, end);
                if (p < end && *p == '%') { // a parameter entity: no reference in the document's text
                    p = pastDeclaration(p, end);
                    continue;
                }
                const char* name = p;
                p = pastName(p, end);
                const std::string_view entity(name, static_cast<size_t>(p - name));
                p = pastSpace(p, end);
                Use use = Use::Content; // an external parsed entity
                if (p < end && (*p == '"' || *p == '\'')) {
                    const char* value = p;
                    p = pastLiteral(p, end);
                    if (!holdsLessThan(value, p)) use = Use::Everywhere;
                } else {
                    // SYSTEM or PUBLIC and literals; an NDATA after them makes it unparsed.
                    while (p < end && *p != '>') {
                        if (*p == '"' || *p == '\'') {
                            p = pastLiteral(p, end);
                        } else if (startsWith(p, end, "NDATA")) {
                            use = Use::Nowhere;
                            p += 5;
                        } else {
                            ++p;
                        }
                    }
                }
                p = pastDeclaration(p, end);
                if (!entity.empty() && !isPredefined(entity)) add(entity, use);
            } else if (startsWith(p, end, "<!")) {
                p = pastDeclaration(p + 2, end);
            } else if (*p == '"' || *p == '\'') {
                p = pastLiteral(p, end);
            } else {
                ++p;
            }
        }
        p = pastDeclaration(p, end);
    }
}

bool DeclaredEntities::keptAfterAmpersand(const char* p, const char* end, In where) const
{
    if (count_ == 0) return false;
    while (startsWith(p, end, "amp;")) p += 4;
    const char* name = p;
    p = pastName(p, end);
    if (p == name || p == end || *p != ';') return false;
    const std::string_view wanted(name, static_cast<size_t>(p - name));
    const Slot& found = slots_[indexOf(wanted, hashOf(wanted))];
    if (found.entry == 0) return false;
    const Use use = static_cast<Use>(entries_[found.entry - 1]);
    return use == Use::Everywhere || (use == Use::Content && where == In::Content);
}

uint32_t DeclaredEntities::hashOf(std::string_view name)
{
    // FNV-1a (names are short) from a basis drawn once a process, so that a
    // document cannot pick ahead names that pile onto one run of slots.
    static const uint32_t basis = [] {
        static const char anchor = 0;
        const auto place = reinterpret_cast<std::uintptr_t>(&anchor);
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        return 2166136261u ^ static_cast<uint32_t>(place ^ (place >> 32) ^ static_cast<std::uintptr_t>(now));
    }();
    uint32_t hash = basis;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

size_t DeclaredEntities::home(uint32_t hash) const
{
    // The high bits of a multiple: every bit of the hash moves the slot.
    return static_cast<uint32_t>(hash * 2654435769u) >> shift_;
}

size_t DeclaredEntities::indexOf(std::string_view name, uint32_t hash) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t i = home(hash);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry == 0) return i;
        const size_t at = slot.entry; // the name, past its Use
        if (slot.hash == hash && at + name.size() < entries_.size() &&
            std::memcmp(entries_.data() + at, name.data(), name.size()) == 0 && entries_[at + name.size()] == '\0')
            return i;
    }
}

void DeclaredEntities::add(std::string_view name, Use use)
{
    // A prolog is held with an int length, so its entries fit 32-bit offsets; past
    // that nothing is kept rather than a name being wrapped onto another.
    if (entries_.size() + name.size() + 2 > UINT32_MAX) return;
    if (4 * (count_ + 1) > 3 * slots_.size()) {
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        shift_ = slots_.size() == 16 ? 28 : shift_ - 1;
        const size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.entry == 0) continue;
            size_t i = home(slot.hash);
            while (slots_[i].entry != 0) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }
    const uint32_t hash = hashOf(name);
    Slot& slot = slots_[indexOf(name, hash)];
    if (slot.entry != 0) return; // the first declaration of a name holds
    entries_.push_back(static_cast<char>(use));
    slot = Slot{hash, static_cast<uint32_t>(entries_.size())};
    entries_.append(name);
    entries_.push_back('\0');
    ++count_;
}

void DeclaredEntities::appendLiteral(std::string& out, const char* p, const char* end) const
{
    const char* run = p;
    for (; p < end; ++p) {
        if (*p != '&' || !keptAfterAmpersand(p + 1, end, In::Content)) continue;
        out.append(run, p + 1);
        out.append("amp;");
        run = p + 1;
    }
    out.append(run, end);
}

namespace {

const char* entityOf(unsigned char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return "&quot;";
    }
}

void appendEntity(StringBuffer& out, unsigned char c)
{
    out.appendBytes(entityOf(c), escapes.growth[c] + 1);
}

} // namespace

long long escapedSize(const char* bytes, int n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    long long size = n;
    for (int i = 0; i < n; ++i) size += escapes.growth[s[i]];
    return size;
}

char* writeEscaped(char* to, const char* bytes, int n)
{
    // A byte at a time: most values are a few bytes long, where a copy per run costs more.
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    for (int i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        if (!escapes.special(c)) {
            *to++ = static_cast<char>(c);
            continue;
        }
        const int length = escapes.growth[c] + 1;
        std::memcpy(to, entityOf(c), static_cast<size_t>(length));
        to += length;
    }
    return to;
}

void appendEscaped(StringBuffer& out, const char* bytes, int n)
{
    if (n > 0) writeEscaped(out.extend(escapedSize(bytes, n)), bytes, n);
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
        if (!escapes.special(s[i])) continue;
        if (s[i] == '&' && kept->keptAfterAmpersand(bytes + i + 1, bytes + n, DeclaredEntities::In::AttributeValue))
            continue;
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
    if (CharsetConvert::isWideCodePage(static_cast<int>(codePage_))) codePage_ = CP_UTF8;
}

char* ReferenceDecoder::ampersand(char* out, const char* next, const char* end, DeclaredEntities::In where) const
{
    // Decoded, it would read as a reference to a declared entity: it stays escaped
    // (never longer than the reference it came from).
    if (entities_ && entities_->keptAfterAmpersand(next, end, where)) {
        std::memcpy(out, "&amp;", 5);
        return out + 5;
    }
    *out = '&';
    return out + 1;
}

int ReferenceDecoder::encode(uint32_t cp, char* out) const
{
    if (codePage_ == CP_UTF8) return utf8Bytes(cp, out);
    if (codePage_ == 0) return 0; // an unknown charset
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

int ReferenceDecoder::decode(char* bytes, int n, DeclaredEntities::In where) const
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
            in += 5;
            out = ampersand(out, in, end, where);
        } else if (left >= 4 && in[1] == '#' && readCharacterReference(in, end, &cp, &length)) {
            if (!xmlchars::isXmlChar(cp)) return -1;
            if (cp == '&') {
                in += length;
                out = ampersand(out, in, end, where);
                continue;
            }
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
