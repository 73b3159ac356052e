// Walks the markup the way the XML component's parser does (where a tag, a
// comment, a section or a declaration ends), so that what this check passes the
// parser reads the same, and what the parser would misread is found here.
#include "text/xmlshape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {
namespace {

// The bytes that end a run, as classes of a table: a file's every tag and
// attribute name is walked a byte at a time.
enum : unsigned char { Space = 1, TagNameEnd = 2, AttributeNameEnd = 4 };
struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses()
    {
        for (const char c : {' ', '\t', '\r', '\n'}) of[static_cast<unsigned char>(c)] = Space | TagNameEnd | AttributeNameEnd;
        for (const char c : {'/', '>'}) of[static_cast<unsigned char>(c)] = TagNameEnd | AttributeNameEnd;
        of[static_cast<unsigned char>('=')] = AttributeNameEnd;
    }
};
constexpr ByteClasses classes;

bool isSpace(char c) { return classes.of[static_cast<unsigned char>(c)] & Space; }
bool isTagNameEnd(char c) { return classes.of[static_cast<unsigned char>(c)] & TagNameEnd; }
bool isAttributeNameEnd(char c) { return classes.of[static_cast<unsigned char>(c)] & AttributeNameEnd; }

struct Element {
    std::string_view name;
    const char* start;
};

class Walk {
public:
    Walk(std::string_view xml, bool strict, ControlCharacter* control)
        : begin_(xml.data()), p_(xml.data()), end_(xml.data() + xml.size()), strict_(strict), control_(control)
    {
    }

    XmlDamage run();

private:
    bool startsWith(const char* s) const
    {
        const size_t n = std::strlen(s);
        return size_t(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
    }
    bool startsWithNoCase(const char* s) const
    {
        const size_t n = std::strlen(s);
        if (size_t(end_ - p_) < n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if ((p_[i] | 0x20) != (s[i] | 0x20))
                return false;
        return true;
    }
    // Where s next occurs at or after from, or null.
    const char* find(const char* from, const char* s) const
    {
        const size_t n = std::strlen(s);
        if (from > end_ || size_t(end_ - from) < n)
            return nullptr;
        const void* at = memmem(from, size_t(end_ - from), s, n);
        return static_cast<const char*>(at);
    }
    const char* find(const char* from, char c) const
    {
        return from < end_ ? static_cast<const char*>(std::memchr(from, c, size_t(end_ - from))) : nullptr;
    }
    const char* skipSpaces(const char* q) const
    {
        while (q < end_ && isSpace(*q))
            ++q;
        return q;
    }
    // The quote closing a value that starts at from, or null; lessThan is set
    // when a '<' comes before it. One scan finds both, 16 bytes at a time.
    const char* closingQuote(const char* from, char quote, bool& lessThan) const;
    // Strict: notes an attribute name given twice in the start tag being walked.
    void noteAttribute(std::string_view name, std::string_view tag);
    // The end of an attribute name starting at q (the first space, '/', '>' or '='), or end_.
    const char* attributeNameEnd(const char* q) const;
    XmlDamage walk();
    XmlDamage damage(XmlDamage::Kind kind, const char* at, std::string_view element = {}) const;
    bool doctype(); // past a DOCTYPE declaration in the prolog; false when it is not closed
    XmlDamage endTag();
    XmlDamage startTag();
    // Strict: notes text other than white space (and a byte-order mark) from p_
    // to until, where it stands outside the root element.
    void checkTextOutsideRoot(const char* until);

    const char* begin_;
    const char* p_;
    const char* end_;
    const bool strict_;
    // Notes the first control character in [from, to), while those bytes are
    // still in the cache from the walk.
    void noteControls(const char* from, const char* to);
    ControlCharacter* control_;
    // Control characters are looked for a block at a time, behind the walk:
    // bytes up to scanned_ are looked at, the walk has passed whole items up to reached_.
    const char* scanned_ = begin_;
    const char* reached_ = begin_;
    void noteItem()
    {
        reached_ = p_;
        if (reached_ - scanned_ >= 4096) {
            noteControls(scanned_, reached_);
            scanned_ = reached_;
        }
    }
    std::vector<std::string_view> attributes_; // of the start tag being walked
    // A bit per hash of the names in attributes_: a name whose bit is clear is
    // new, so most names are not compared with the others at all.
    std::uint64_t attributeBits_ = 0;
    // Strict: the first damage found that leaves the walk going; told only when
    // nothing broken or cut short follows, which says better where the text went wrong.
    XmlDamage strictDamage_;
    void noteStrict(XmlDamage d)
    {
        if (!strictDamage_)
            strictDamage_ = std::move(d);
    }
    std::vector<Element> open_;
    bool rootClosed_ = false;
    std::string_view root_;
};

std::string plainName(std::string_view name)
{
    if (name.empty() || name.size() > 100)
        return {};
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
        const bool other = c == '_' || c == ':' || c >= 0x80;
        const bool inner = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!letter && !other && !(i > 0 && inner))
            return {};
    }
    return std::string(name);
}

XmlDamage Walk::damage(XmlDamage::Kind kind, const char* at, std::string_view element) const
{
    XmlDamage d;
    d.kind = kind;
    d.element = plainName(element);
    d.line = 1 + static_cast<size_t>(std::count(begin_, std::min(at, end_), '\n'));
    return d;
}

bool Walk::doctype()
{
    // Quoted literals, comments and processing instructions may hold '>' or
    // brackets; the declaration ends at the first '>' outside all of them and
    // outside the internal subset.
    bool inSubset = false;
    for (p_ += 2; p_ < end_;) {
        const char c = *p_;
        if (c == '"' || c == '\'') {
            const char* mark = find(p_ + 1, c);
            p_ = mark ? mark + 1 : end_;
        } else if (inSubset && startsWith("<!--")) {
            const char* close = find(p_ + 4, "-->");
            p_ = close ? close + 3 : end_;
        } else if (inSubset && startsWith("<?")) {
            const char* close = find(p_ + 2, "?>");
            p_ = close ? close + 2 : end_;
        } else {
            if (c == '[')
                inSubset = true;
            else if (c == ']')
                inSubset = false;
            else if (c == '>' && !inSubset)
                return ++p_, true;
            ++p_;
        }
    }
    return false;
}

XmlDamage Walk::endTag()
{
    const char* start = p_;
    const char* name = skipSpaces(p_ + 2);
    const char* nameEnd = name;
    while (nameEnd < end_ && !isTagNameEnd(*nameEnd) && *nameEnd != '<')
        ++nameEnd;
    // The parser takes the tag to its '>', and gives up at a '<' met first.
    const char* close = nameEnd;
    while (close < end_ && *close != '>' && *close != '<')
        ++close;
    if (close >= end_)
        return damage(XmlDamage::EndTagOpen, start);
    if (*close == '<')
        return damage(XmlDamage::EndTagBroken, start);
    p_ = close + 1;
    if (open_.empty())
        return {}; // outside the root, where the parser ignores it
    const std::string_view endName(name, size_t(nameEnd - name));
    if (endName != open_.back().name) {
        XmlDamage d = damage(XmlDamage::EndTagMismatch, start, open_.back().name);
        d.endTag = plainName(endName);
        return d;
    }
    open_.pop_back();
    rootClosed_ = open_.empty();
    return {};
}

XmlDamage Walk::startTag()
{
    const char* start = p_;
    const char* name = skipSpaces(p_ + 1);
    const char* q = name;
    while (q < end_ && !isTagNameEnd(*q))
        ++q;
    const std::string_view tag(name, size_t(q - name));
    if (open_.empty() && rootClosed_)
        return damage(XmlDamage::SecondRoot, start, root_);
    bool selfClosing = false;
    attributes_.clear();
    attributeBits_ = 0;
    for (;;) {
        q = skipSpaces(q);
        if (q < end_ && *q == '/') {
            selfClosing = true;
            ++q;
            continue;
        }
        if (q >= end_)
            return damage(XmlDamage::StartTagOpen, start, tag);
        if (*q == '>')
            break;
        // An attribute: a name, and perhaps "=" and a value, as the parser reads them.
        const char* attributeName = q;
        q = attributeNameEnd(q);
        if (strict_)
            noteAttribute({attributeName, size_t(q - attributeName)}, tag);
        q = skipSpaces(q);
        if (q < end_ && *q == '=') {
            q = skipSpaces(q + 1);
            if (q < end_ && (*q == '"' || *q == '\'')) {
                bool lessThan = false;
                const char* mark = closingQuote(q + 1, *q, lessThan);
                if (!mark)
                    return damage(XmlDamage::AttributeOpen, start, tag);
                if (strict_ && lessThan)
                    noteStrict(damage(XmlDamage::LessThanInValue, q, tag));
                q = mark + 1;
            } else {
                if (strict_ && q < end_ && *q != '>')
                    noteStrict(damage(XmlDamage::ValueUnquoted, q, tag));
                while (q < end_ && *q != '"' && *q != '\'' && *q != '>')
                    ++q;
                if (q < end_ && *q != '>')
                    ++q; // a stray quote after an unquoted value is passed over
            }
        }
    }
    p_ = q + 1;
    if (open_.empty())
        root_ = tag;
    if (selfClosing)
        rootClosed_ = rootClosed_ || open_.empty();
    else
        open_.push_back({tag, start});
    return {};
}

void Walk::noteAttribute(std::string_view name, std::string_view tag)
{
    const unsigned hash = name.empty() ? 0
                                       : unsigned(name.size()) * 7u + static_cast<unsigned char>(name.front()) * 3u +
                                             static_cast<unsigned char>(name.back());
    const std::uint64_t bit = std::uint64_t(1) << (hash % 64);
    if ((attributeBits_ & bit) && std::find(attributes_.begin(), attributes_.end(), name) != attributes_.end()) {
        XmlDamage d = damage(XmlDamage::AttributeTwice, name.data(), tag);
        d.attribute = plainName(name);
        noteStrict(std::move(d));
    }
    attributeBits_ |= bit;
    attributes_.push_back(name);
}

const char* Walk::closingQuote(const char* q, char quote, bool& lessThan) const
{
#if defined(__SSE2__)
    const __m128i quotes = _mm_set1_epi8(quote), lessThans = _mm_set1_epi8('<');
    for (; end_ - q >= 16; q += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const unsigned atQuote = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quotes)));
        const unsigned atLessThan = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lessThans)));
        if (atQuote) {
            const unsigned first = static_cast<unsigned>(__builtin_ctz(atQuote));
            lessThan = lessThan || (atLessThan & ((1u << first) - 1));
            return q + first;
        }
        lessThan = lessThan || atLessThan;
    }
#endif
    for (; q < end_; ++q) {
        if (*q == quote)
            return q;
        if (*q == '<')
            lessThan = true;
    }
    return nullptr;
}

const char* Walk::attributeNameEnd(const char* q) const
{
#if defined(__SSE2__)
    // Every byte that ends a name is below '@' (0x40); most bytes of a name are
    // letters, above it. Only the bytes below it are looked up.
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(0x40 ^ 0x80));
    while (end_ - q >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        unsigned low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(_mm_xor_si128(v, flip), limit)));
        for (; low; low &= low - 1) {
            const char* at = q + __builtin_ctz(low);
            if (isAttributeNameEnd(*at))
                return at;
        }
        q += 16;
    }
#endif
    while (q < end_ && !isAttributeNameEnd(*q))
        ++q;
    return q;
}

void Walk::checkTextOutsideRoot(const char* until)
{
    if (!strict_ || !open_.empty())
        return;
    const char* q = p_;
    if (q == begin_ && size_t(until - q) >= 3 && std::memcmp(q, "\xEF\xBB\xBF", 3) == 0)
        q += 3;
    while (q < until && isSpace(*q))
        ++q;
    if (q < until)
        noteStrict(damage(XmlDamage::TextOutsideRoot, q, root_));
}

// The first byte below 0x20 other than tab, LF and CR in [p, end), or end.
const char* firstControl(const char* p, const char* end)
{
#if defined(__SSE2__)
    // Unsigned "below 0x20" as a signed compare of the bytes with their top bit flipped.
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(0x20 ^ 0x80));
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i below = _mm_cmplt_epi8(_mm_xor_si128(v, flip), limit);
        const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                             _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
        if (const unsigned hit = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(allowed, below))))
            return p + __builtin_ctz(hit);
    }
#endif
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return p;
    }
    return end;
}

void Walk::noteControls(const char* from, const char* to)
{
    if (!control_ || control_->line || from >= to)
        return;
    const char* hit = firstControl(from, std::min(to, end_));
    if (hit == std::min(to, end_))
        return;
    control_->code = static_cast<unsigned char>(*hit);
    control_->line = 1 + static_cast<size_t>(std::count(begin_, hit, '\n'));
}

XmlDamage Walk::run()
{
    XmlDamage d = walk();
    noteControls(scanned_, reached_);
    return d;
}

XmlDamage Walk::walk()
{
    while (p_ < end_) {
        // Most tags follow the one before at once, or after a line break.
        const char* lt = *p_ == '<' ? p_ : p_ + 1 < end_ && p_[1] == '<' ? p_ + 1 : find(p_, '<');
        checkTextOutsideRoot(lt ? lt : end_);
        if (!lt) {
            reached_ = end_;
            break;
        }
        p_ = lt;
        const bool inside = !open_.empty();
        // Every kind of markup but a start tag has '!', '?' or '/' after its '<'.
        const char second = p_ + 1 < end_ ? p_[1] : '\0';
        if (second != '!' && second != '?' && second != '/') {
            if (XmlDamage d = startTag())
                return d;
        } else if (startsWith("<!--")) {
            // Searched from the '!', as the parser does: "<!-->" closes itself.
            const char* close = find(p_ + 2, "-->");
            if (!close)
                return damage(XmlDamage::CommentOpen, lt);
            p_ = close + 3;
        } else if (inside && startsWith("<![CDATA[")) {
            const char* close = find(p_ + 9, "]]>");
            if (!close)
                return damage(XmlDamage::CdataOpen, lt);
            p_ = close + 3;
        } else if (startsWithNoCase("<!DOCTYPE")) {
            // Inside or after the root the parser would move it to the top.
            if (inside || rootClosed_)
                return damage(XmlDamage::DoctypeInside, lt);
            if (!doctype())
                return damage(XmlDamage::DeclarationOpen, lt);
        } else if (startsWith("<!")) {
            const char* close = find(p_, '>');
            if (!close)
                return damage(XmlDamage::DeclarationOpen, lt);
            p_ = close + 1;
        } else if (startsWith("<?")) {
            const char* close = find(p_ + 2, "?>");
            if (!close)
                return damage(XmlDamage::ProcessingInstructionOpen, lt);
            p_ = close + 2;
        } else if (startsWith("</")) {
            if (XmlDamage d = endTag())
                return d;
        } else if (XmlDamage d = startTag()) {
            return d;
        }
        noteItem();
    }
    if (!open_.empty())
        return damage(XmlDamage::ElementOpen, open_.back().start, open_.back().name);
    return strictDamage_;
}


} // namespace

XmlDamage findXmlDamage(std::string_view xml, bool strict) { return Walk(xml, strict, nullptr).run(); }

XmlDamage findXmlDamage(std::string_view xml, bool strict, ControlCharacter* control)
{
    if (control)
        *control = {};
    return Walk(xml, strict, control).run();
}

std::string describe(const XmlDamage& d)
{
    const std::string at = " at line " + std::to_string(d.line);
    const std::string element = d.element.empty() ? std::string("an") : "the \"" + d.element + "\"";
    switch (d.kind) {
    case XmlDamage::None: return {};
    case XmlDamage::CommentOpen: return "a comment" + at + " is not closed";
    case XmlDamage::CdataOpen: return "a CDATA section" + at + " is not closed";
    case XmlDamage::ProcessingInstructionOpen: return "a processing instruction" + at + " is not closed";
    case XmlDamage::DeclarationOpen: return "a declaration" + at + " is not closed";
    case XmlDamage::EndTagOpen: return "an end tag" + at + " is not closed";
    case XmlDamage::AttributeOpen: return "an attribute value of " + element + " element" + at + " is not closed";
    case XmlDamage::StartTagOpen: return "the start tag of " + element + " element" + at + " is not closed";
    case XmlDamage::ElementOpen: return element + " element" + at + " is not closed";
    case XmlDamage::EndTagBroken: return "an end tag" + at + " is broken off by the next tag";
    case XmlDamage::EndTagMismatch:
        return (d.endTag.empty() ? std::string("an end tag") : "the end tag \"" + d.endTag + "\"") + at +
               " does not close " + element + " element";
    case XmlDamage::DoctypeInside: return "a DOCTYPE declaration" + at + " is not at the start of the document";
    case XmlDamage::SecondRoot: return "a second root element" + at + " follows " + element + " element";
    case XmlDamage::AttributeTwice:
        return (d.attribute.empty() ? std::string("an attribute") : "the attribute \"" + d.attribute + "\"") +
               " is given twice in " + element + " element" + at;
    case XmlDamage::ValueUnquoted: return "an attribute value of " + element + " element" + at + " is not in quotes";
    case XmlDamage::LessThanInValue: return "an attribute value of " + element + " element" + at + " holds a \"<\"";
    case XmlDamage::TextOutsideRoot:
        return "text" + at + " stands outside " + (d.element.empty() ? std::string("the root") : "the \"" + d.element + "\"") + " element";
    }
    return {};
}

} // namespace text
