#include "core/XmlParser.h"

#include "core/AttributeSet.h"
#include "core/LogBase.h"
#include "core/ProgressMonitor.h"
#include "core/TreeNode.h"
#include "core/XmlEscape.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Byte classes of the scanner; the terminating NUL stops every scan.
enum : unsigned char {
    Space = 1,          // space, tab, CR, LF
    TagNameStop = 2,    // white space, '/', '>'
    AttrNameStop = 4,   // white space, '=', '/', '>'
    NameJunk = 8,       // '"', '\'', '<': removed from attribute names
    DoubleQuoted = 16,  // ends a value in double quotes: '"', '>'
    SingleQuoted = 32,  // ends a value in apostrophes: '\'', '>'
    Unquoted = 64,      // ends an unquoted value: '"', '\'', '>'
    Ampersand = 128,    // a value that may hold an entity
};

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses()
    {
        for (unsigned char c : {' ', '\t', '\r', '\n'}) of[c] |= Space | TagNameStop | AttrNameStop;
        of[0] |= TagNameStop | AttrNameStop;
        of['/'] |= TagNameStop | AttrNameStop;
        of['>'] |= TagNameStop | AttrNameStop;
        of['='] |= AttrNameStop;
        for (unsigned char c : {'"', '\'', '<'}) of[c] |= NameJunk;
        of[0] |= DoubleQuoted | SingleQuoted | Unquoted;
        of['>'] |= DoubleQuoted | SingleQuoted | Unquoted;
        of['"'] |= DoubleQuoted | Unquoted;
        of['\''] |= SingleQuoted | Unquoted;
        of['&'] |= Ampersand;
    }
};
constexpr ByteClasses classes;

inline unsigned char classOf(char c) { return classes.of[static_cast<unsigned char>(c)]; }

bool isSpace(char c) { return classOf(c) & Space; }

// Appends n bytes with the four entities decoded.
void appendDecoded(StringBuffer& out, const char* bytes, int n)
{
    if (n <= 0) return;
    int before = out.getSize();
    out.appendBytes(bytes, n);
    int decoded = decodeEntities(out.data() + before, n);
    out.shorten(n - decoded);
}

// Copies [start, end) without the bytes in `junk`.
std::string withoutBytes(const char* start, const char* end, const char* junk)
{
    std::string out;
    for (const char* p = start; p < end; ++p)
        if (!std::strchr(junk, *p)) out += *p;
    return out;
}

#if defined(__SSE2__)
// Scans from p 16 bytes at a time, copying each block to out whole (the caller
// leaves 16 bytes of room past the text), to the first byte `stops` marks; a
// byte `flags` marks ahead of it adds flag to *seen. Null when that byte is not
// within the last full block before end: the caller then scans byte by byte.
// The text holds no NUL before end, so the marks alone stop the scan.
template <class Stops, class Flags>
const char* scanBlocks(const char* p, const char* end, char* out, Stops stops, Flags flags, unsigned char flag,
                       unsigned char* seen)
{
    for (; end - p >= 16; p += 16, out += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        unsigned stop = _mm_movemask_epi8(stops(v));
        unsigned flagged = _mm_movemask_epi8(flags(v));
        if (stop) {
            if (flagged & ((stop & -stop) - 1)) *seen |= flag;
            return p + __builtin_ctz(stop);
        }
        if (flagged) *seen |= flag;
    }
    return nullptr;
}

inline __m128i is(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
#endif

// Where an attribute name ends (white space, '=', '/', '>'), copying it to out;
// NameJunk added to *seen when it holds '"', '\'' or '<'. Null: scan byte by byte.
const char* nameEnd(const char* p, const char* end, char* out, unsigned char* seen)
{
#if defined(__SSE2__)
    return scanBlocks(
        p, end, out,
        [](__m128i v) {
            return _mm_or_si128(_mm_or_si128(_mm_or_si128(is(v, ' '), is(v, '\n')), _mm_or_si128(is(v, '\r'), is(v, '\t'))),
                                _mm_or_si128(_mm_or_si128(is(v, '='), is(v, '/')), is(v, '>')));
        },
        [](__m128i v) { return _mm_or_si128(_mm_or_si128(is(v, '"'), is(v, '\'')), is(v, '<')); }, NameJunk, seen);
#else
    (void)p, (void)end, (void)out, (void)seen;
    return nullptr;
#endif
}

// Where a value in quote marks q ends (its closing mark or a '>'), copying it to
// out; Ampersand added to *seen when it holds a '&'. Null: scan byte by byte.
const char* quotedValueEnd(const char* p, const char* end, char q, char* out, unsigned char* seen)
{
#if defined(__SSE2__)
    if (q != '"' && q != '\'') return nullptr;
    return scanBlocks(
        p, end, out, [q](__m128i v) { return _mm_or_si128(is(v, q), is(v, '>')); },
        [](__m128i v) { return is(v, '&'); }, Ampersand, seen);
#else
    (void)p, (void)end, (void)q, (void)out, (void)seen;
    return nullptr;
#endif
}

} // namespace

XmlParser::XmlParser(ParseEngine& engine, ProgressMonitor* monitor, LogBase* log)
    : engine_(engine), monitor_(monitor), log_(log), prolog_(2000)
{
}

XmlParser::~XmlParser() = default;

TreeNode* XmlParser::parseDocument()
{
    // A NUL byte is no part of any XML text; reading up to it would silently drop
    // the rest of the document.
    if (const void* nul = std::memchr(engine_.begin(), 0, engine_.length())) {
        if (log_) {
            log_->logError("The XML text holds a NUL byte");
            log_->logDataInt("position", static_cast<int>(static_cast<const char*>(nul) - engine_.begin()));
        }
        return nullptr;
    }
    if (monitor_ && engine_.length() == 0) monitor_ = nullptr;
    if (monitor_) monitor_->reset(static_cast<uint32_t>(engine_.length()));
    ParseEngine& e = engine_;
    for (;;) {
        if (e.byte() == 0) break;
        if (!current_) {
            e.skipTo('<');
            e.step();
        } else {
            readText();
        }
        char c = e.byte();
        e.skipChars();
        if (e.byte() == 0) break;
        bool goOn = true;
        switch (c) {
        case '!': goOn = readBang(); break;
        case '?':
            e.step();
            if (e.startsWithNoCase("xml ", 4)) goOn = readDeclaration();
            else readProcessingInstruction();
            break;
        case '/': readEndTag(); break;
        default: goOn = readStartTag(); break;
        }
        if (!goOn) break;
    }
    return finish();
}

// At the first byte after a start tag, an end tag or other markup inside current.
void XmlParser::readText()
{
    ParseEngine& e = engine_;
    e.skipChars();
    if (e.startsWith("<![CDATA[", 9)) {
        readCdata();
        return;
    }
    const char* start = e.cursor();
    if (*start != '<') e.skipTo('<'); // between elements there is usually no text
    const char* stop = e.cursor();
    e.step();
    while (stop > start && isSpace(stop[-1])) --stop;
    int n = static_cast<int>(stop - start);
    if (current_->hasContent()) {
        StringBuffer& content = current_->contentBuffer();
        content.appendChar(' ');
        appendDecoded(content, start, n);
    } else if (n > 0) {
        current_->setParsedContent(start, n);
        StringBuffer& content = *current_->content_;
        content.shorten(n - decodeEntities(content.data(), n));
    }
}

void XmlParser::readCdata()
{
    ParseEngine& e = engine_;
    StringBuffer& content = current_->contentBuffer();
    for (;;) {
        const char* start = e.cursor() + 9;
        const void* close = memmem(start, e.end() - start, "]]>", 3);
        const char* stop = close ? static_cast<const char*>(close) : e.end();
        content.appendBytes(start, static_cast<int>(stop - start));
        current_->cdata = true;
        e.moveTo(close ? stop + 3 : e.end());
        // A section that directly follows (white space between at most) continues
        // the content: that is how a "]]>" inside a content is written.
        const char* resume = e.cursor();
        e.skipChars();
        if (!e.startsWith("<![CDATA[", 9)) {
            e.moveTo(resume);
            break;
        }
    }
    e.skipTo('<');
    e.step();
}

bool XmlParser::readBang()
{
    ParseEngine& e = engine_;
    if (e.startsWithNoCase("!--", 3)) {
        // Searched from the '!', so "<!-->" closes itself.
        if (!e.skipPast("-->")) {
            if (log_) log_->logError("Unclosed comment");
            return false;
        }
        return true;
    }
    if (e.startsWithNoCase("!DOCTYPE", 8)) {
        prolog_.appendChar('<');
        if (!e.copyBalanced(prolog_) && log_) log_->logError("Failed to parse DTD");
        prolog_.appendChar('\n');
        return true;
    }
    e.skipTo('>');
    e.step();
    return true;
}

void XmlParser::readProcessingInstruction()
{
    prolog_.appendBytes("<?", 2);
    engine_.copyThrough("?>", prolog_);
    prolog_.appendChar('\n');
}

bool XmlParser::readDeclaration()
{
    ParseEngine& e = engine_;
    const char* start = e.cursor();
    while (!(classOf(e.byte()) & TagNameStop)) e.step();
    std::string name(start, e.cursor());
    e.skipChars();
    if (e.byte() == '/') e.step();
    delete pending_;
    pending_ = new TreeNode(name.c_str(), nullptr);

    e.skipChars();
    if (e.byte() == '>') {
        e.step();
        return true;
    }
    for (;;) {
        start = e.cursor();
        while (e.byte() && !isSpace(e.byte()) && e.byte() != '=' && e.byte() != '?' && e.byte() != '>') e.step();
        std::string attrName = withoutBytes(start, e.cursor(), "\"");
        std::string value;
        e.skipChars();
        if (e.byte() == '=') {
            e.step();
            e.skipChars();
            if (e.byte() == '"') e.step();
            if (e.byte() == '\'') e.step();
            start = e.cursor();
            while (e.byte() && !std::strchr("\"'\r\n>", e.byte())) e.step();
            value.assign(start, e.cursor());
            value.resize(decodeEntities(value.data(), static_cast<int>(value.size())));
            if (e.byte() == '"') e.step();
            if (e.byte() == '\'') e.step();
        }
        pending_->addAttributeBytes(attrName.data(), static_cast<int>(attrName.size()), value.data(),
                                    static_cast<int>(value.size()));
        e.skipChars();
        if (e.byte() == '?') {
            e.step();
            e.skipChars();
        }
        if (e.byte() == '>') {
            e.step();
            return true;
        }
        if (e.byte() == 0) return false;
    }
}

void XmlParser::readEndTag()
{
    ParseEngine& e = engine_;
    if (monitor_) monitor_->setCount(static_cast<uint32_t>(e.position()), nullptr);
    if (e.skipToTagClose()) {
        e.step();
    } else if (log_) {
        log_->logError("Error in closing tag");
        if (current_) log_->logData("error_tag", current_->getTag());
    }
    if (current_) close(current_);
}

bool XmlParser::readStartTag()
{
    ParseEngine& e = engine_;
    const char* start = e.cursor();
    const char* p = start;
    unsigned char seen = 0;
    while (!(classOf(*p) & TagNameStop)) seen |= classOf(*p++);
    e.moveTo(p);
    if (e.byte() == 0) return false;
    tag_.clear();
    if (seen & NameJunk) tag_ = withoutBytes(start, p, "<");
    else tag_.assign(start, p);

    e.skipChars();
    bool selfClosing = false;
    if (e.byte() == '/') {
        e.step();
        selfClosing = true;
    }
    // The element is made once its attributes are read, so it is laid out in one
    // piece; where the text ends inside the tag, it still gets what was read.
    e.skipChars();
    attributeLengths_.clear();
    if (e.byte() != '>') {
        const void* tagEnd = std::memchr(e.cursor(), '>', e.end() - e.cursor());
        size_t bound = (tagEnd ? static_cast<const char*>(tagEnd) : e.end()) - e.cursor() + 1;
        // Room for the names and values, and for the 16 bytes an attribute's scan
        // may copy past its end.
        bound += 32;
        if (attributeBytes_.size() < bound) attributeBytes_.resize(bound * 2);
    }
    attributeUsed_ = 0;
    bool ended = false;
    while (e.byte() != '>') {
        readAttribute();
        e.skipChars();
        if (e.byte() == '/') {
            e.step();
            e.skipChars();
            selfClosing = true;
        }
        if (e.byte() == 0) {
            ended = true;
            break;
        }
    }
    TreeNode* node = TreeNode::makeParsed(tag_.data(), static_cast<int>(tag_.size()), attributeLengths_.data(),
                                          static_cast<int>(attributeLengths_.size()), attributeBytes_.data(),
                                          attributeUsed_);
    if (current_) current_->appendChild(node);
    current_ = node;
    if (ended) return false;
    e.step();
    if (selfClosing) close(node);
    return true;
}

void XmlParser::readAttribute()
{
    ParseEngine& e = engine_;
    const char* p = e.cursor();
    const char* start = p;
    // Name and value are copied while they are scanned: one pass, and no call for
    // the usual short texts.
    char* name = attributeBytes_.data() + attributeUsed_;
    unsigned char seen = 0;
    p = nameEnd(start, e.end(), name, &seen);
    if (!p)
        for (p = start; !(classOf(*p) & AttrNameStop); ++p) {
            seen |= classOf(*p);
            name[p - start] = *p;
        }
    int nameLength = static_cast<int>(p - start);
    if (seen & NameJunk) {
        nameLength = 0;
        for (const char* q = start; q < p; ++q)
            if (!(classOf(*q) & NameJunk)) name[nameLength++] = *q;
    }
    e.moveTo(p);

    e.skipChars();
    int valueLength = 0;
    if (e.byte() == '=') {
        e.step();
        e.skipChars();
        char q = e.byte();
        if (q == '"' || q == '\'') e.step();
        unsigned char stop = q == '"' ? DoubleQuoted : q == '\'' ? SingleQuoted : Unquoted;
        const char* valueStart = e.cursor();
        unsigned char valueSeen = 0;
        char* value = name + nameLength;
        p = quotedValueEnd(valueStart, e.end(), q, value, &valueSeen);
        if (!p)
            for (p = valueStart; !(classOf(*p) & stop); ++p) {
                valueSeen |= classOf(*p);
                value[p - valueStart] = *p;
            }
        e.moveTo(p);
        valueLength = static_cast<int>(p - valueStart);
        if (valueSeen & Ampersand) valueLength = decodeEntities(name + nameLength, valueLength);
        if (e.byte() == '"' || e.byte() == '\'') e.step();
    }
    if (nameLength == 0) return; // an empty name adds nothing
    attributeLengths_.push_back(nameLength);
    attributeLengths_.push_back(valueLength);
    attributeUsed_ += nameLength + valueLength;
}

void XmlParser::takeDocumentParts(TreeNode* top)
{
    delete top->declaration_;
    top->declaration_ = pending_;
    pending_ = nullptr;
    top->setProlog(prolog_.getString());
}

void XmlParser::close(TreeNode* element)
{
    if (!element->parent_) {
        takeDocumentParts(element);
        if (result_ && result_ != element) delete result_;
        result_ = element;
    }
    current_ = element->parent_;
}

TreeNode* XmlParser::finish()
{
    if (current_) {
        TreeNode* top = current_->root_;
        if (!result_) {
            takeDocumentParts(top);
            result_ = top;
        } else if (top != result_) {
            delete top; // opened at top level after the result closed, never closed
        }
        current_ = nullptr;
    }
    delete pending_;
    pending_ = nullptr;
    if (monitor_) monitor_->finish();
    return result_;
}
