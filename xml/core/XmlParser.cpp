#include "core/XmlParser.h"

#include "core/AttributeSet.h"
#include "core/BulkBlocks.h"
#include "core/LogBase.h"
#include "core/ProgressMonitor.h"
#include "core/TreeNode.h"
#include "core/XmlEscape.h"

#include <algorithm>
#include <cstddef>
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
    Unquoted = 16,      // ends an unquoted value: '"', '\'', '>'
    DoubleQuoted = 32,  // stops the copy of a value in double quotes: '"', '>'
    SingleQuoted = 64,  // stops the copy of a value in apostrophes: '\'', '>'
    Ampersand = 128,    // a value that may hold a reference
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
        for (unsigned char c : {'\0', '>', '"', '\''}) of[c] |= Unquoted;
        for (unsigned char c : {'\0', '>', '"'}) of[c] |= DoubleQuoted;
        for (unsigned char c : {'\0', '>', '\''}) of[c] |= SingleQuoted;
        of['&'] |= Ampersand;
    }
};
constexpr ByteClasses classes;

inline unsigned char classOf(char c) { return classes.of[static_cast<unsigned char>(c)]; }

bool isSpace(char c) { return classOf(c) & Space; }

const char* skipSpaces(const char* p)
{
    while (classOf(*p) & Space) ++p; // the final NUL stops it
    return p;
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

// Where a value in quote marks q ends or meets a '>', copying it to out;
// Ampersand added to *seen when it holds a '&'. Null: scan byte by byte.
const char* quotedValueEnd(const char* p, const char* end, char q, char* out, unsigned char* seen)
{
#if defined(__SSE2__)
    return scanBlocks(
        p, end, out, [q](__m128i v) { return _mm_or_si128(is(v, q), is(v, '>')); },
        [](__m128i v) { return is(v, '&'); }, Ampersand, seen);
#else
    (void)p, (void)end, (void)q, (void)out, (void)seen;
    return nullptr;
#endif
}

// The charset of a text in UTF-16 or UTF-32, told by its byte order mark or by
// the NUL bytes around its first characters; null for a text of bytes.
const char* wideCharsetOf(const char* text, int n)
{
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    if (n < 4) return nullptr;
    const bool z[4] = {b[0] == 0, b[1] == 0, b[2] == 0, b[3] == 0};
    if (z[0] && z[1] && b[2] == 0xFE && b[3] == 0xFF) return "UTF-32BE";
    if (b[0] == 0xFF && b[1] == 0xFE) return z[2] && z[3] ? "UTF-32LE" : "UTF-16LE";
    if (b[0] == 0xFE && b[1] == 0xFF) return "UTF-16BE";
    if (z[0] && z[1] && z[2] && !z[3]) return "UTF-32BE";
    if (!z[0] && z[1] && z[2] && z[3]) return "UTF-32LE";
    if (!z[0] && z[1] && !z[2] && z[3]) return "UTF-16LE";
    if (z[0] && !z[1] && z[2] && !z[3]) return "UTF-16BE";
    return nullptr;
}

} // namespace

XmlParser::XmlParser(ParseEngine& engine, ProgressMonitor* monitor, LogBase* log)
    : engine_(engine), monitor_(monitor), log_(log), prolog_(2000),
      layout_{NumberRun(NorvaneObject::serials()), NumberRun(TreeNode::ids()), bulk::threadFillers()}
{
    references_.setEntities(&entities_);
}

XmlParser::~XmlParser() = default;

TreeNode* XmlParser::parseDocument()
{
    if (const char* charset = wideCharsetOf(engine_.begin(), engine_.length())) {
        if (log_) {
            log_->logError("The text is UTF-16 or UTF-32, which the component does not read");
            log_->logData("charset", charset);
        }
        return nullptr;
    }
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
    // A byte order mark is no text outside the root.
    if (e.startsWith("\xEF\xBB\xBF", 3)) e.moveTo(e.cursor() + 3);
    for (;;) {
        if (e.byte() == 0) break;
        if (!current_) {
            skipOutsideRoot();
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
            if (!e.startsWithNoCase("xml ", 4)) {
                readProcessingInstruction();
            } else if (!declared_ && !current_ && !result_) {
                goOn = readDeclaration();
            } else {
                // Only the document's first markup may declare it: one inside the
                // root would otherwise change the charset of what was read before.
                const char* start = e.cursor();
                const bool closed = e.skipPast("?>");
                logDropped(declarations_, start - 2, closed ? e.cursor() : e.end());
            }
            break;
        case '/': readEndTag(); break;
        default:
            if (!current_) topStart_ = e.cursor() - 1;
            declared_ = true;
            goOn = readStartTag();
            break;
        }
        if (!goOn || refused_) break;
    }
    if (refused_) {
        discard();
        return nullptr;
    }
    TreeNode* root = finish();
    if (!root && log_) log_->logError("The text holds no element");
    return root;
}

void XmlParser::skipOutsideRoot()
{
    ParseEngine& e = engine_;
    const char* start = e.cursor();
    e.skipTo('<');
    const char* text = start;
    while (text < e.cursor() && isSpace(*text)) ++text;
    if (text < e.cursor()) logDropped(text_, text, e.cursor());
}

int XmlParser::decoded(char* bytes, int n, DeclaredEntities::In where)
{
    const int length = references_.decode(bytes, n, where);
    if (length >= 0) return length;
    // The tree cannot hold that character as a byte text: it could be neither
    // kept nor written back.
    if (!refused_ && log_) {
        log_->logError("A character reference names a character the document cannot hold");
        log_->logDataInt("position", engine_.position());
    }
    refused_ = true;
    return n;
}

void XmlParser::discard()
{
    if (current_ && current_->root_ != result_) delete current_->root_;
    delete result_;
    delete pending_;
    current_ = result_ = pending_ = nullptr;
}

// At the first byte after a start tag, an end tag or other markup inside current.
void XmlParser::readText()
{
    ParseEngine& e = engine_;
    const char* from = e.cursor();
    e.skipChars();
    const char* start = e.cursor();
    if (*start != '<') e.skipTo('<'); // between elements there is usually no text
    if (e.byte() == '<' && e.startsWith("<![CDATA[", 9)) {
        readCharacterData(from);
        return;
    }
    const char* stop = e.cursor();
    e.step();
    while (stop > start && isSpace(stop[-1])) --stop;
    int n = static_cast<int>(stop - start);
    // An empty run adds nothing: a space for it would grow a CDATA content, whose
    // ends are never trimmed, by one space per child at every load.
    if (n == 0) return;
    current_->spaceFromReferences_ = true;
    if (current_->hasContent()) {
        StringBuffer& content = current_->contentBuffer();
        content.appendChar(' ');
        int before = content.getSize();
        content.appendBytes(start, n);
        content.shorten(n - decoded(content.data() + before, n, DeclaredEntities::In::Content));
    } else {
        current_->setParsedContent(start, n);
        StringBuffer& content = *current_->content_;
        content.shorten(n - decoded(content.data(), n, DeclaredEntities::In::Content));
    }
}

// A run of character data that holds CDATA sections, from `from` to the next
// other markup: every piece reaches the content in order, the text pieces
// decoded. White space is cut at the run's two ends (never from a section), and
// the run is joined to the content as a text run is.
void XmlParser::readCharacterData(const char* from)
{
    ParseEngine& e = engine_;
    e.moveTo(from);
    std::string run;
    bool sectionSeen = false;
    for (;;) {
        const char* start = e.cursor();
        e.skipTo('<');
        const char* stop = e.cursor();
        const bool section = e.startsWith("<![CDATA[", 9);
        if (!sectionSeen)
            while (start < stop && isSpace(*start)) ++start;
        if (!section)
            while (stop > start && isSpace(stop[-1])) --stop;
        if (stop > start) {
            const size_t before = run.size();
            run.append(start, stop);
            run.resize(before +
                       decoded(run.data() + before, static_cast<int>(stop - start), DeclaredEntities::In::Content));
        }
        if (!section) break;
        const char* body = e.cursor() + 9;
        const void* close = memmem(body, e.end() - body, "]]>", 3);
        const char* bodyEnd = close ? static_cast<const char*>(close) : e.end();
        entities_.appendLiteral(run, body, bodyEnd);
        sectionSeen = true;
        e.moveTo(close ? bodyEnd + 3 : e.end());
    }
    e.step(); // past the '<' of the markup that ends the run
    StringBuffer& content = current_->contentBuffer();
    if (!content.isEmpty()) content.appendChar(' ');
    content.appendBytes(run.data(), static_cast<int>(run.size()));
    current_->cdata = true;
    current_->spaceFromReferences_ = true;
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
        declared_ = true;
        if (result_ && !current_) {
            // After the root it declares nothing the document holds.
            const char* start = e.cursor() - 1;
            StringBuffer ignored;
            if (!e.copyDoctype(ignored) && log_) log_->logError("Failed to parse DTD");
            logDropped(afterRoot_, start, e.cursor());
            return true;
        }
        const int from = prolog_.getSize();
        prolog_.appendChar('<');
        if (!e.copyDoctype(prolog_) && log_) log_->logError("Failed to parse DTD");
        // Its entity declarations decide which references the texts after it keep.
        entities_.addFrom(prolog_.getString() + from, prolog_.getString() + prolog_.getSize());
        prolog_.appendChar('\n');
        return true;
    }
    e.skipTo('>');
    e.step();
    return true;
}

void XmlParser::readProcessingInstruction()
{
    // The tree keeps processing instructions only in the prolog, before the
    // root: one inside an element or after the root has no place and is dropped
    // rather than moved in front of the root.
    if (current_ || result_) {
        const char* start = engine_.cursor();
        const bool closed = engine_.skipPast("?>");
        logDropped(instructions_, start - 2, closed ? engine_.cursor() : engine_.end());
        return;
    }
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
    declared_ = true;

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
            value.resize(decoded(value.data(), static_cast<int>(value.size()), DeclaredEntities::In::AttributeValue));
            if (e.byte() == '"') e.step();
            if (e.byte() == '\'') e.step();
        }
        pending_->addAttributeBytes(attrName.data(), static_cast<int>(attrName.size()), value.data(),
                                    static_cast<int>(value.size()));
        // References after the declaration stand for characters of the charset it
        // names, unless the text was converted to UTF-8 to be read.
        if (attrName == "encoding" && !utf8_) {
            references_.setCharset(value.c_str());
            entities_.keepCharacterReferences(references_.keepsReferences());
        }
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
    // The start tag is read through a local position, which stays in a register;
    // the engine is moved once, at its end.
    ParseEngine& e = engine_;
    const char* start = e.cursor();
    const char* p = start;
    unsigned char seen = 0;
    while (!(classOf(*p) & TagNameStop)) seen |= classOf(*p++);
    if (*p == 0) {
        e.moveTo(p);
        return false;
    }
    const char* tag = start; // the text stays as it is while the tag is read
    int tagLength = static_cast<int>(p - start);
    if (seen & NameJunk) {
        tag_ = withoutBytes(start, p, "<");
        tag = tag_.data();
        tagLength = static_cast<int>(tag_.size());
    }

    p = skipSpaces(p);
    bool selfClosing = false;
    if (*p == '/') {
        ++p;
        selfClosing = true;
    }
    // The element is made once its attributes are read, so it is laid out in one
    // piece; where the text ends inside the tag, it still gets what was read.
    p = skipSpaces(p);
    endCount_ = 0;
    attributeUsed_ = 0;
    tagClose_ = nullptr;
    bool ended = false;
    while (*p != '>') {
        p = readPlainAttributes(p);
        if (*p == '>') break;
        p = readAttribute(p);
        p = skipSpaces(p);
        if (*p == '/') {
            ++p;
            p = skipSpaces(p);
            selfClosing = true;
        }
        if (*p == 0) {
            ended = true;
            break;
        }
    }
    e.moveTo(p);
    TreeNode* node = TreeNode::makeParsed(tag, tagLength, attributeEnds_.data(),
                                          endCount_, attributeBytes_.data(),
                                          attributeUsed_, layout_);
    if (current_) current_->appendParsed(node);
    current_ = node;
    if (ended) return false;
    e.step();
    if (selfClosing) close(node);
    return true;
}

const char* XmlParser::tagCloseFrom(const char* p)
{
    if (!tagClose_ || tagClose_ < p) {
        const void* close = std::memchr(p, '>', engine_.end() - p);
        tagClose_ = close ? static_cast<const char*>(close) : engine_.end();
    }
    return tagClose_;
}

char* XmlParser::attributeRoom(size_t n)
{
    // With the 16 bytes a scan may copy past the end of what it copies.
    const size_t need = static_cast<size_t>(attributeUsed_) + n + 32;
    if (attributeBytes_.size() < need) attributeBytes_.resize(need * 2);
    return attributeBytes_.data() + attributeUsed_;
}

const char* XmlParser::readPlainAttributes(const char* p)
{
#if defined(__SSE2__)
    // Attributes are nearly always name="value" (or 'value') with white space
    // after them: those are read here with few steps, exactly as readAttribute
    // and the white space after it would read them. The first of another shape
    // (or near the end of the text or of this call's stretch) is left to
    // readAttribute.
    constexpr size_t stretch = 2048; // of text read per call, so the room taken once suffices
    const char* const end = engine_.end();
    if (end - p < 64) return p;
    // Blocks of 16 bytes are read up to `last`: within the text, and what they
    // copy within the room.
    const char* const last = std::min(end, p + stretch) - 16;
    char* out = attributeRoom(stretch + 64);
    if (static_cast<size_t>(endCount_) + stretch / 2 > attributeEnds_.size())
        attributeEnds_.resize(endCount_ + stretch / 2); // an attribute takes at least 4 bytes
    int* ends = attributeEnds_.data() + endCount_;
    int used = attributeUsed_; // in locals while the loop runs: the byte stores could alias members
    const __m128i gt = _mm_set1_epi8('>'), amp = _mm_set1_epi8('&');
    const __m128i doubleQuote = _mm_set1_epi8('"'), apostrophe = _mm_set1_epi8('\'');
    while (p <= last - 32) {
        // Every byte that ends a name or is removed from it lies at or below '>':
        // when the first such byte is an '=' with a quote mark after it, the name
        // is what comes before.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned low = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, gt), v));
        if (!low) break;
        const int nameLength = __builtin_ctz(low);
        const char q = p[nameLength + 1];
        if (nameLength == 0 || p[nameLength] != '=' || (q != '"' && q != '\'')) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        // The value: to its closing mark, which must come before any '>'.
        const char* valueStart = p + nameLength + 2;
        char* value = out + nameLength;
        const __m128i mark = q == '"' ? doubleQuote : apostrophe;
        unsigned amps = 0;
        const char* valueEnd = nullptr;
        for (const char* b = valueStart; b <= last; b += 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(value + (b - valueStart)), w);
            const unsigned stop = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, mark), _mm_cmpeq_epi8(w, gt)));
            const unsigned blockAmps = _mm_movemask_epi8(_mm_cmpeq_epi8(w, amp));
            if (stop) {
                amps |= blockAmps & ((stop & -stop) - 1);
                valueEnd = b + __builtin_ctz(stop);
                break;
            }
            amps |= blockAmps;
        }
        if (!valueEnd || *valueEnd != q) break;
        int valueLength = static_cast<int>(valueEnd - valueStart);
        if (amps) {
            engine_.moveTo(valueEnd); // where a refusal is logged
            valueLength = decoded(value, valueLength, DeclaredEntities::In::AttributeValue);
        }
        ends[0] = used + nameLength;
        ends[1] = used += nameLength + valueLength;
        ends += 2;
        out += nameLength + valueLength;
        p = skipSpaces(valueEnd + 1);
    }
    attributeUsed_ = used;
    endCount_ = static_cast<int>(ends - attributeEnds_.data());
#endif
    return p;
}

const char* XmlParser::readAttribute(const char* p)
{
    const char* const end = engine_.end();
    const char* start = p;
    // Names and values before the tag's first '>' fit the room the start tag
    // reserved; only what follows a quoted '>' needs more.
    if (!tagClose_ || tagClose_ < start) attributeRoom(static_cast<size_t>(tagCloseFrom(start) - start));
    // Name and value are copied while they are scanned: one pass, and no call for
    // the usual short texts.
    char* name = attributeBytes_.data() + attributeUsed_;
    unsigned char seen = 0;
    p = nameEnd(start, end, name, &seen);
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

    p = skipSpaces(p);
    int valueLength = 0;
    if (*p == '=') {
        p = skipSpaces(p + 1);
        const char q = *p;
        const bool quoted = q == '"' || q == '\'';
        if (quoted) ++p;
        const unsigned char stop = q == '"' ? DoubleQuoted : q == '\'' ? SingleQuoted : Unquoted;
        const char* valueStart = p;
        unsigned char valueSeen = 0;
        char* value = name + nameLength;
        p = quoted ? quotedValueEnd(valueStart, end, q, value, &valueSeen) : nullptr;
        if (!p)
            for (p = valueStart; !(classOf(*p) & stop); ++p) {
                valueSeen |= classOf(*p);
                value[p - valueStart] = *p;
            }
        if (quoted && *p == '>') {
            // A quoted value may hold '>': it runs to its closing mark, past the
            // room reserved up to the '>'.
            const void* mark = std::memchr(p, q, end - p);
            p = mark ? static_cast<const char*>(mark) : end;
            value = attributeRoom(static_cast<size_t>(nameLength + (p - valueStart))) + nameLength;
            std::memcpy(value, valueStart, static_cast<size_t>(p - valueStart));
            if (std::memchr(value, '&', static_cast<size_t>(p - valueStart))) valueSeen |= Ampersand;
            tagClose_ = nullptr; // found again from the next attribute on
        }
        valueLength = static_cast<int>(p - valueStart);
        if (valueSeen & Ampersand) {
            engine_.moveTo(p); // where a refusal is logged
            valueLength = decoded(value, valueLength, DeclaredEntities::In::AttributeValue);
        }
        if (*p == '"' || *p == '\'') ++p;
    }
    if (nameLength != 0) addAttribute(nameLength, valueLength); // an empty name adds nothing
    return p;
}

void XmlParser::addAttribute(int nameLength, int valueLength)
{
    if (static_cast<size_t>(endCount_) + 2 > attributeEnds_.size()) attributeEnds_.resize(2 * (endCount_ + 2));
    attributeEnds_[endCount_++] = attributeUsed_ + nameLength;
    attributeUsed_ += nameLength + valueLength;
    attributeEnds_[endCount_++] = attributeUsed_;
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
    current_ = element->parent_;
    if (element->parent_) return;
    if (result_) {
        dropAfterRoot(element);
        return;
    }
    takeDocumentParts(element);
    result_ = element;
}

void XmlParser::dropAfterRoot(TreeNode* element)
{
    // The first root is the document; a second one is no part of it.
    const char* start = topStart_ ? topStart_ : engine_.cursor();
    logDropped(afterRoot_, start, std::max(engine_.cursor(), start));
    delete element;
}

void XmlParser::logDropped(Dropped& dropped, const char* start, const char* end)
{
    // The first few by name, the rest by their number at the end: a document of
    // many cannot flood the log.
    if (!log_ || ++dropped.count > kDroppedNamed) return;
    constexpr long kShown = 80;
    std::string text(start, static_cast<size_t>(std::min(end - start, kShown)));
    if (end - start > kShown) text += "...";
    log_->logInfo(dropped.one);
    log_->logData(dropped.item, text.c_str());
    log_->logDataInt("position", static_cast<int>(start - engine_.begin()));
}

void XmlParser::logAllDropped(const Dropped& dropped)
{
    if (!log_ || dropped.count <= kDroppedNamed) return;
    log_->logInfo(dropped.many);
    log_->logDataInt("count", dropped.count);
}

TreeNode* XmlParser::finish()
{
    if (current_) {
        TreeNode* top = current_->root_;
        current_ = nullptr;
        if (!result_) {
            takeDocumentParts(top);
            result_ = top;
        } else if (top != result_) {
            dropAfterRoot(top); // opened at top level after the result closed, never closed
        }
    }
    for (const Dropped* dropped : {&instructions_, &declarations_, &afterRoot_, &text_}) logAllDropped(*dropped);
    delete pending_;
    pending_ = nullptr;
    if (monitor_) monitor_->finish();
    return result_;
}
