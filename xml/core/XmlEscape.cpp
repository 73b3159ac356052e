#include "core/XmlEscape.h"

#include "core/StringBuffer.h"
#include "core/TreeCharset.h"
#include "core/XmlChars.h"

#include <text/codepage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>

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

bool isPredefined(std::string_view name)
{
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// Whether p (at a '#', after an ampersand) holds "#digits;" or "#xhex;" naming
// a character.
bool characterReferenceAt(const char* p, const char* end)
{
    uint32_t cp = 0;
    int length = 0;
    // Read as if p - 1 held the '&' (it holds it, or the ';' of an escape).
    return readCharacterReference(p - 1, end, &cp, &length) && xmlchars::isXmlChar(cp);
}

// A literal's text (between its quote marks) with the character references to
// ASCII characters replaced by them, as a replacement text holds them; others
// stay references, which read as such. Null when one names no XML character.
std::optional<std::string> replacementOf(std::string_view literal)
{
    std::string out;
    out.reserve(literal.size());
    const char* end = literal.data() + literal.size();
    for (const char* p = literal.data(); p < end;) {
        uint32_t cp = 0;
        int length = 0;
        if (*p == '&' && end - p >= 4 && p[1] == '#' && readCharacterReference(p, end, &cp, &length)) {
            if (!xmlchars::isXmlChar(cp)) return std::nullopt;
            if (cp < 0x80) {
                out += char(cp);
                p += length;
                continue;
            }
        }
        out += *p++;
    }
    return out;
}

// Limits of reading references: how deep entities may nest (libxml2 stops at
// 40 as well), and how many bytes of parameter entities a DOCTYPE may bring in
// (a few nested references can stand for gigabytes).
constexpr int kMaxDepth = 40;
constexpr size_t kMaxExpanded = 4u << 20;

} // namespace

struct DeclaredEntities::Parameters {
    struct Parameter {
        bool internal = false;
        std::string text;
        bool reading = false; // its text is being read: a reference to it now is a loop
    };
    std::unordered_map<std::string, Parameter> byName;
    size_t expanded = 0;
};

DeclaredEntities::DeclaredEntities() = default;
DeclaredEntities::~DeclaredEntities() = default;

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
        Parameters parameters;
        p = readDeclarations(p, end, parameters, 0);
        p = pastDeclaration(p, end);
    }
}

const char* DeclaredEntities::readDeclarations(const char* p, const char* end, Parameters& parameters, int depth)
{
    while (p < end && (depth > 0 || *p != ']')) {
        if (startsWith(p, end, "<!--")) {
            p = pastClose(p + 4, end, "-->");
        } else if (startsWith(p, end, "<?")) {
            p = pastClose(p + 2, end, "?>");
        } else if (startsWith(p, end, "<!ENTITY") && p + 8 < end && isSpace(p[8])) {
            p = readEntity(pastSpace(p + 8, end), end, parameters);
        } else if (startsWith(p, end, "<!")) {
            p = pastDeclaration(p + 2, end);
        } else if (*p == '"' || *p == '\'') {
            p = pastLiteral(p, end);
        } else if (*p == '%') {
            // A parameter entity's text stands where its reference does: the
            // declarations it holds count as if written there.
            const char* name = p + 1;
            const char* nameEnd = pastName(name, end);
            p = nameEnd < end && *nameEnd == ';' ? nameEnd + 1 : nameEnd;
            if (p == nameEnd || nameEnd == name) continue;
            auto it = parameters.byName.find(std::string(name, nameEnd));
            if (it == parameters.byName.end() || !it->second.internal || it->second.reading || depth >= kMaxDepth)
                continue;
            Parameters::Parameter& parameter = it->second;
            if (parameters.expanded + parameter.text.size() > kMaxExpanded) continue;
            parameters.expanded += parameter.text.size();
            parameter.reading = true;
            readDeclarations(parameter.text.data(), parameter.text.data() + parameter.text.size(), parameters,
                             depth + 1);
            parameter.reading = false;
        } else {
            ++p;
        }
    }
    return p;
}

const char* DeclaredEntities::readEntity(const char* p, const char* end, Parameters& parameters)
{
    const bool parameter = p < end && *p == '%';
    if (parameter) p = pastSpace(p + 1, end);
    const char* name = p;
    p = pastName(p, end);
    const std::string_view entity(name, static_cast<size_t>(p - name));
    p = pastSpace(p, end);
    Kind kind = Kind::External;
    std::optional<std::string> value;
    if (p < end && (*p == '"' || *p == '\'')) {
        const char* literal = p;
        p = pastLiteral(p, end);
        kind = Kind::Internal;
        value = replacementOf(std::string_view(literal + 1, static_cast<size_t>(std::max<long>(p - literal - 2, 0))));
        if (!value) kind = Kind::Unparsed; // a text naming no character: no reference fits anywhere
    } else {
        // SYSTEM or PUBLIC and literals; an NDATA after them makes it unparsed.
        while (p < end && *p != '>') {
            if (*p == '"' || *p == '\'') {
                p = pastLiteral(p, end);
            } else if (startsWith(p, end, "NDATA")) {
                kind = Kind::Unparsed;
                p += 5;
            } else {
                ++p;
            }
        }
    }
    p = pastDeclaration(p, end);
    if (entity.empty()) return p;
    if (parameter) {
        auto& slot = parameters.byName[std::string(entity)];
        if (slot.text.empty() && !slot.internal && kind == Kind::Internal && value) { // the first declaration holds
            slot.internal = true;
            slot.text = std::move(*value);
        }
        return p;
    }
    if (!isPredefined(entity)) add(entity, kind, value ? std::string_view(*value) : std::string_view());
    return p;
}

const DeclaredEntities::Entity* DeclaredEntities::find(std::string_view name) const
{
    if (count_ == 0) return nullptr;
    const Slot& found = slots_[indexOf(name, hashOf(name))];
    return found.entity ? &entities_[found.entity - 1] : nullptr;
}

bool DeclaredEntities::keptAfterAmpersand(const char* p, const char* end, In where) const
{
    if (count_ == 0 && !references_) return false;
    while (startsWith(p, end, "amp;")) p += 4;
    if (p < end && *p == '#') return references_ && characterReferenceAt(p, end);
    const char* name = p;
    p = pastName(p, end);
    if (p == name || p == end || *p != ';') return false;
    const Entity* entity = find(std::string_view(name, static_cast<size_t>(p - name)));
    return entity && fits(*entity, where, 0);
}

bool DeclaredEntities::fits(const Entity& e, In where, int depth) const
{
    Fit& fit = where == In::Content ? e.inContent : e.inAttribute;
    if (fit == Fit::Fits || fit == Fit::Unfit) return fit == Fit::Fits;
    if (fit == Fit::Checking || depth >= kMaxDepth) return false; // a loop, or nested past any reader's limit
    fit = Fit::Checking;
    bool fits = false;
    if (e.kind == Kind::External) {
        fits = where == In::Content; // never in an attribute value; its text is not here to check
    } else if (e.kind == Kind::Internal) {
        const std::string_view text(values_.data() + e.value, e.valueLength);
        if (where == In::Content) {
            fits = contentFits(text, depth + 1);
        } else {
            fits = text.find('<') == std::string_view::npos;
            for (const char* q = text.data(), *end = q + text.size(); fits && q < end;)
                fits = *q == '&' ? referenceFits(q, end, In::AttributeValue, depth + 1) : (++q, true);
        }
    }
    fit = fits ? Fit::Fits : Fit::Unfit;
    return fits;
}

bool DeclaredEntities::referenceFits(const char*& p, const char* end, In where, int depth) const
{
    const char* name = p + 1;
    if (name < end && *name == '#') {
        uint32_t cp = 0;
        int length = 0;
        if (!readCharacterReference(p, end, &cp, &length) || !xmlchars::isXmlChar(cp)) return false;
        p += length;
        return true;
    }
    const char* nameEnd = pastName(name, end);
    if (nameEnd == name || nameEnd == end || *nameEnd != ';') return false;
    p = nameEnd + 1;
    const std::string_view wanted(name, static_cast<size_t>(nameEnd - name));
    if (isPredefined(wanted)) return true;
    const Entity* entity = find(wanted);
    return entity && fits(*entity, where, depth);
}

bool DeclaredEntities::contentFits(std::string_view text, int depth) const
{
    // Elements must close in the text that opens them; names are compared as written.
    std::vector<std::string_view> open;
    const char* p = text.data();
    const char* end = p + text.size();
    auto closes = [&](std::string_view close) {
        const void* at = memmem(p, static_cast<size_t>(end - p), close.data(), close.size());
        if (!at) return false;
        p = static_cast<const char*>(at) + close.size();
        return true;
    };
    while (p < end) {
        if (*p == '&') {
            if (!referenceFits(p, end, In::Content, depth)) return false;
        } else if (*p != '<') {
            if (startsWith(p, end, "]]>")) return false;
            ++p;
        } else if (startsWith(p, end, "<!--")) {
            p += 4;
            if (!closes("-->")) return false;
        } else if (startsWith(p, end, "<![CDATA[")) {
            p += 9;
            if (!closes("]]>")) return false;
        } else if (startsWith(p, end, "<?")) {
            p += 2;
            if (!closes("?>")) return false;
        } else if (startsWith(p, end, "</")) {
            const char* name = p + 2;
            const char* nameEnd = pastName(name, end);
            p = pastSpace(nameEnd, end);
            if (open.empty() || open.back() != std::string_view(name, size_t(nameEnd - name)) || p == end || *p != '>')
                return false;
            open.pop_back();
            ++p;
        } else {
            const char* name = p + 1;
            const char* nameEnd = pastName(name, end);
            if (nameEnd == name || startsWith(name, end, "!")) return false;
            p = nameEnd;
            for (;;) {
                p = pastSpace(p, end);
                if (p == end) return false;
                if (*p == '>' || startsWith(p, end, "/>")) break;
                const char* attribute = p;
                p = pastName(p, end);
                if (p == attribute) return false;
                p = pastSpace(p, end);
                if (p == end || *p != '=') return false;
                p = pastSpace(p + 1, end);
                if (p == end || (*p != '"' && *p != '\'')) return false;
                const char quote = *p++;
                while (p < end && *p != quote) {
                    if (*p == '<') return false;
                    if (*p != '&') ++p;
                    else if (!referenceFits(p, end, In::AttributeValue, depth)) return false;
                }
                if (p == end) return false;
                ++p;
            }
            if (*p == '>') open.emplace_back(name, static_cast<size_t>(nameEnd - name));
            p += *p == '>' ? 1 : 2;
        }
    }
    return open.empty();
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
        if (slot.entity == 0) return i;
        const size_t at = entities_[slot.entity - 1].name;
        if (slot.hash == hash && at + name.size() < names_.size() &&
            std::memcmp(names_.data() + at, name.data(), name.size()) == 0 && names_[at + name.size()] == '\0')
            return i;
    }
}

void DeclaredEntities::add(std::string_view name, Kind kind, std::string_view value)
{
    // A prolog is held with an int length, so its entries fit 32-bit offsets; past
    // that nothing is kept rather than a name being wrapped onto another.
    if (names_.size() + name.size() + 1 > UINT32_MAX || values_.size() + value.size() > UINT32_MAX) return;
    if (4 * (count_ + 1) > 3 * slots_.size()) {
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        shift_ = slots_.size() == 16 ? 28 : shift_ - 1;
        const size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.entity == 0) continue;
            size_t i = home(slot.hash);
            while (slots_[i].entity != 0) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }
    const uint32_t hash = hashOf(name);
    Slot& slot = slots_[indexOf(name, hash)];
    if (slot.entity != 0) return; // the first declaration of a name holds
    Entity entity;
    entity.name = static_cast<uint32_t>(names_.size());
    entity.value = static_cast<uint32_t>(values_.size());
    entity.valueLength = static_cast<uint32_t>(value.size());
    entity.kind = kind;
    names_.append(name);
    names_.push_back('\0');
    values_.append(value);
    entities_.push_back(entity);
    slot = Slot{hash, static_cast<uint32_t>(entities_.size())};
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
    const TreeCharset charset = TreeCharset::named(name ? name : "");
    // A charset the parser is given as UTF-8 decodes into UTF-8.
    codePage_ = charset.convertedFrom() ? CP_UTF8 : charset.codePage();
    keepReferences_ = codePage_ != CP_UTF8;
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
            if (written == 0) {
                if (!keepReferences_) return -1;
                // A character the charset lacks stays a reference, in decimal
                // where that is no longer than what was written.
                char decimal[16];
                const int n = std::snprintf(decimal, sizeof decimal, "&#%u;", static_cast<unsigned>(cp));
                written = n <= length ? n : length;
                std::memmove(out, n <= length ? decimal : in, static_cast<size_t>(written));
            }
            out += written;
            in += length;
        } else {
            *out++ = *in++;
        }
    }
    return static_cast<int>(out - bytes);
}
