/*
 * Works out which charset a tree's bytes are in and converts texts between that charset, UTF-8 and
 * UTF-16. declaredIn reads a charset name from raw text and of reads it from the root's
 * declaration; named turns such a name into a charset. Unless the tree is held as UTF-8, a text's
 * characters that the code page lacks are written as numeric references, so references already in
 * the text are escaped on the way in and unescaped on the way out. recode chains both directions
 * to move a tree to another charset, touching it only once everything has been converted.
 */
#include "core/TreeCharset.h"

#include "charset/CharsetConvert.h"
#include "core/AttributeSet.h"
#include "core/TreeNode.h"
#include "core/WideText.h"
#include "core/XmlChars.h"

#include <text/codepage.h>
#include <text/utf.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Charsets a tree holds as UTF-8, writing "UTF-8" in its declaration: 16 and 32
// bits a character, stateful ones (ISO-2022, HZ, UTF-7) whose bytes change
// meaning with escapes, and EBCDIC, where markup has other bytes.
bool heldAsUtf8(int codePage)
{
    switch (codePage) {
    case 1200: case 1201: case 12000: case 12001:
    case 50220: case 50221: case 50222: case 50225: case 52936: case 65000:
    case 37: case 500: case 1026: case 1047:
        return true;
    default:
        return false;
    }
}

// Multi-byte charsets whose later bytes may be ASCII ("]" among them): their
// bytes are written as they stand, but read by characters.
bool readByCharacters(int codePage)
{
    switch (codePage) {
    case 932: case 936: case 949: case 950: case 1361: case 54936:
        return true;
    default:
        return false;
    }
}

// "&#digits;" or "&#xhex;" at p (which is at the '&'): its length, and its code
// point in *cp (0x110000 when beyond Unicode); 0 when the text there is no such
// reference.
template <class Char>
size_t referenceAt(const Char* p, const Char* end, char32_t* cp)
{
    // Four characters make the shortest reference, as in "&#9;", and guarantee that p[2], and p[3]
    // after an "x", can be read. The character at p itself is not tested, because escapesAt passes
    // the ';' that ends an escape.
    if (end - p < 4 || p[1] != '#') return 0;
    const Char* q = p + 2;
    const bool hex = *q == 'x';
    if (hex) ++q;
    const Char* digits = q;
    char32_t value = 0;
    for (; q < end && *q != ';'; ++q) {
        unsigned d;
        if (*q >= '0' && *q <= '9') d = unsigned(*q - '0');
        else if (hex && *q >= 'a' && *q <= 'f') d = unsigned(*q - 'a' + 10);
        else if (hex && *q >= 'A' && *q <= 'F') d = unsigned(*q - 'A' + 10);
        else return 0;
        // With value capped at 0x110000, the largest result here is 0x110000 * 16 + 15 =
        // 0x110000F, which fits 32 bits however many digits follow.
        value = value * (hex ? 16 : 10) + d;
        if (value > 0x10FFFF) value = 0x110000; // stays out of range, never wraps
    }
    // A missing ';' or missing digits, as in "&#x;", make it plain text. *cp is written only after
    // this test, so the caller's value survives a result of 0; firstUnfit relies on that.
    if (q == end || q == digits) return 0;
    *cp = value;
    return size_t(q + 1 - p);
}

// How many "amp;" follow the '&' at p when a reference comes after them; 0 when
// the text there is no escaped reference.
template <class Char>
size_t escapesAt(const Char* p, const Char* end)
{
    // "&amp;#65;" gives 1 and "&amp;amp;#65;" gives 2, while "&amp;" with no reference behind it
    // gives 0, so the conversions leave it alone.
    size_t n = 0;
    const Char* q = p + 1;
    while (end - q >= 4 && q[0] == 'a' && q[1] == 'm' && q[2] == 'p' && q[3] == ';') {
        ++n;
        q += 4;
    }
    char32_t cp;
    // q - 1, the last escape's ';', stands where the reference's '&' would.
    return n > 0 && referenceAt(q - 1, end, &cp) ? n : 0;
}

// Whether the '&' at p begins a reference, or an escaped one.
template <class Char>
bool referenceAfter(const Char* ampersand, const Char* end)
{
    char32_t cp;
    return referenceAt(ampersand, end, &cp) > 0 || escapesAt(ampersand, end) > 0;
}

void appendReference(char32_t cp, std::string& out)
{
    out += "&#";
    out += std::to_string(cp);
    out += ';';
}

std::u16string utf16Of(std::string_view utf8)
{
    std::u16string units(widetext::unitsNeeded(utf8.data(), utf8.size()), u'\0');
    widetext::writeUnits(utf8.data(), utf8.size(), units.data());
    return units;
}

template <class Char>
bool isSpaceChar(Char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Passes over leading comments and processing instructions to the XML declaration and returns its
// encoding value, or "" when there is none. Only ASCII characters are compared, so the same code
// serves bytes and UTF-16 units.
template <class Char>
std::string declaredCharset(std::basic_string_view<Char> text)
{
    using View = std::basic_string_view<Char>;
    auto starts = [&](size_t at, std::string_view pattern) {
        // at must not be beyond the end of text, or this unsigned subtraction would wrap.
        if (text.size() - at < pattern.size()) return false;
        for (size_t k = 0; k < pattern.size(); ++k)
            if (text[at + k] != Char(pattern[k])) return false;
        return true;
    };
    // Gives the offset just behind close. The search has to begin after the opening mark: in
    // "<!-->" the dashes would otherwise serve as both start and end of a comment.
    auto past = [&](size_t from, std::string_view close) {
        for (size_t at = from; at < text.size(); ++at)
            if (starts(at, close)) return at + close.size();
        return View::npos;
    };
    size_t at = 0;
    for (;;) {
        at = text.find(Char('<'), at);
        if (at == View::npos) return "";
        // The space test tells the declaration from "<?xml-stylesheet", which is skipped below
        // like other processing instructions.
        if (starts(at, "<?xml") && at + 5 < text.size() && isSpaceChar(text[at + 5])) break;
        if (starts(at, "<!--")) at = past(at + 4, "-->");
        else if (starts(at, "<?")) at = past(at + 2, "?>");
        else return ""; // a DOCTYPE or an element: no declaration may follow
        if (at == View::npos) return "";
    }
    // The declaration's "encoding" value, between its quote marks.
    const size_t close = past(at, "?>");
    // An unclosed declaration is searched for at most 1000 characters, not through the whole
    // document.
    const size_t end = close == View::npos ? std::min(text.size(), at + 1000) : close;
    for (size_t e = at; e + 8 <= end; ++e) {
        if (!starts(e, "encoding")) continue;
        e += 8;
        while (e < end && isSpaceChar(text[e])) ++e;
        if (e >= end || text[e] != Char('=')) return "";
        ++e;
        while (e < end && isSpaceChar(text[e])) ++e;
        if (e >= end || (text[e] != Char('"') && text[e] != Char('\''))) return "";
        const Char quote = text[e++];
        std::string name;
        for (; e < end && text[e] != quote; ++e) {
            // Where char is signed, byte 0xE9 is negative and would pass a plain comparison with
            // 0x80; the unsigned cast prevents that.
            if (static_cast<std::make_unsigned_t<Char>>(text[e]) >= 0x80) return "";
            name += static_cast<char>(text[e]);
        }
        return name;
    }
    return "";
}

} // namespace

std::string TreeCharset::declaredIn(std::string_view text) { return declaredCharset(text); }
std::string TreeCharset::declaredIn(std::u16string_view text) { return declaredCharset(text); }

TreeCharset TreeCharset::named(std::string_view name)
{
    TreeCharset charset;
    if (name.empty()) return charset;
    const int codePage = CharsetConvert::codePageForName(name);
    if (codePage == 0 || codePage == int(kUtf8) || !text::isSupportedCodePage(unsigned(codePage)))
        return charset; // one it cannot convert is taken as UTF-8, as it always was
    // Three outcomes remain for a convertible name. Code page 1200 leaves codePage_ at its default
    // and is noted in convertedFrom_ with declaredOther_ set; 932 goes into both codePage_ and
    // convertedFrom_; a code page in neither list goes into codePage_ alone.
    if (heldAsUtf8(codePage)) {
        charset.convertedFrom_ = unsigned(codePage);
        charset.declaredOther_ = true;
        return charset;
    }
    charset.codePage_ = unsigned(codePage);
    if (readByCharacters(codePage)) charset.convertedFrom_ = unsigned(codePage);
    return charset;
}

TreeCharset TreeCharset::of(const TreeNode* node)
{
    // The root's declaration decides for the whole tree, so node may be any node in it. Without a
    // declaration or an encoding attribute the default charset is returned.
    const TreeNode* declaration = node->root_->declaration_;
    if (!declaration || !declaration->attributes_) return {};
    const AttributeSet& attributes = *declaration->attributes_;
    const int i = attributes.find("encoding", 8);
    const char *name, *value;
    int nameLength, valueLength;
    if (i < 0 || !attributes.entry(i, &name, &nameLength, &value, &valueLength)) return {};
    // Asked for at every text that crosses the interface: the last name is kept.
    thread_local std::string lastName;
    thread_local TreeCharset lastCharset;
    const std::string_view wanted(value, size_t(valueLength));
    // The empty lastName a thread starts with agrees with the default lastCharset, since named
    // gives the same for an empty name. The charset is replaced before the name, so an exception
    // from named cannot leave a new name beside an old charset.
    if (wanted != lastName) {
        lastCharset = named(wanted);
        lastName.assign(wanted);
    }
    return lastCharset;
}

// Appends to out. As::Text can stand in a reference for a lacking character, but As::Name cannot,
// so there the conversion is refused and the character reported through lacking when that is not
// null.
bool TreeCharset::fromUtf16(std::u16string_view text, As as, std::string& out, char32_t* lacking) const
{
    if (isUtf8()) {
        const size_t at = out.size();
        out.resize(at + widetext::bytesNeeded(text.data(), text.size()));
        widetext::writeBytes(text.data(), text.size(), out.data() + at);
        return true;
    }
    std::u16string escaped;
    if (as == As::Text && text.find(u'&') != std::u16string_view::npos) {
        // The text's own references stay text: escaped, as a reader sees them.
        const char16_t* end = text.data() + text.size();
        // "&#65;" becomes "&amp;#65;" and "&amp;#65;" becomes "&amp;amp;#65;". One level is added
        // each time, so toUtf16 can take exactly one off; an '&' that begins neither form is
        // copied unchanged.
        for (const char16_t* p = text.data(); p < end; ++p) {
            escaped += *p;
            if (*p == '&' && referenceAfter(p, end)) escaped += u"amp;";
        }
        text = escaped;
    }
    return text::fromUtf16(codePage_, text, out, [&](char32_t cp, std::string& bytes) {
        if (as == As::Text) {
            appendReference(cp, bytes);
            return true;
        }
        if (lacking) *lacking = cp;
        return false;
    });
}

bool TreeCharset::fromUtf8(std::string_view text, As as, std::string& out, char32_t* lacking) const
{
    if (isUtf8()) {
        out.append(text);
        return true;
    }
    // Going through UTF-16 keeps the escaping and the handling of lacking characters in one place.
    return fromUtf16(utf16Of(text), as, out, lacking);
}

void TreeCharset::toUtf16(std::string_view held, As as, std::u16string& out) const
{
    if (isUtf8()) {
        const size_t at = out.size();
        out.resize(at + widetext::unitsNeeded(held.data(), held.size()));
        widetext::writeUnits(held.data(), held.size(), out.data() + at);
        return;
    }
    std::u16string units = text::toUtf16(codePage_, held).value_or(std::u16string());
    if (as == As::Name || units.find(u'&') == std::u16string::npos) {
        out += units;
        return;
    }
    const char16_t* end = units.data() + units.size();
    // Undoes what fromUtf16 did to a text: a reference becomes its character, and an escaped
    // reference loses one "amp;".
    for (const char16_t* p = units.data(); p < end;) {
        char32_t cp = 0;
        const size_t length = *p == '&' ? referenceAt(p, end, &cp) : 0;
        // A reference to something that is no XML character stays in the text as it was written.
        if (length && xmlchars::isXmlChar(cp)) {
            // Beyond 0xFFFF a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits give 0xD83D and lower ten bits 0xDE00.
            if (cp >= 0x10000) {
                out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
                out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                out += char16_t(cp);
            }
            p += length;
            continue;
        }
        out += *p;
        // The '&' is already copied; these four and the ++p below step over "&amp;", so
        // "&amp;#65;" comes out as "&#65;". The remaining "#65;" is then copied as ordinary text
        // and not read as a reference.
        if (*p == '&' && escapesAt(p, end)) p += 4; // one escape less
        ++p;
    }
}

void TreeCharset::toUtf8(std::string_view held, As as, std::string& out) const
{
    if (isUtf8()) {
        out.append(held);
        return;
    }
    std::u16string units;
    toUtf16(held, as, units);
    out += text::utf16ToUtf8(units);
}

// Returns the first code point that may not stand in XML, 0xFFFD when the bytes cannot be decoded,
// or nothing when all fits.
std::optional<char32_t> TreeCharset::firstUnfit(std::string_view held) const
{
    if (isUtf8()) {
        for (const char* p = held.data(), *end = p + held.size(); p < end;) {
            uint32_t cp = 0;
            const int length = xmlchars::decodeUtf8(p, end, &cp);
            if (length == 0) return 0xFFFD;
            if (!xmlchars::isXmlChar(cp)) return cp;
            p += length;
        }
        return std::nullopt;
    }
    const auto decoded = text::toUtf16(codePage_, held, true);
    if (!decoded) return 0xFFFD;
    const char16_t* end = decoded->data() + decoded->size();
    for (const char16_t* p = decoded->data(); p < end; ++p) {
        char32_t cp = *p;
        // A proper surrogate pair is a character beyond 0xFFFF and is passed over whole. A lone
        // surrogate falls through to isXmlChar with its own value.
        if (cp >= 0xD800 && cp <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            ++p;
            continue;
        }
        if (cp == '&') referenceAt(p, end, &cp); // what a reference stands for must be a character too
        if (!xmlchars::isXmlChar(cp)) return cp;
    }
    return std::nullopt;
}

namespace {

} // namespace

bool TreeCharset::recode(TreeNode* top, const TreeCharset& from, const TreeCharset& to, Scope scope,
                         char32_t* lacking)
{
    const bool documentParts = scope == Scope::Document;
    if (from == to) return true;
    // Everything is converted aside first: a name the new charset cannot hold
    // leaves the tree as it was.
    auto convert = [&](std::string_view held, As as, std::string& out) {
        // UTF-16 is the common middle form. A text's "&#8364;" from a single-byte charset becomes
        // U+20AC here, and is then written as the character itself if the target has it.
        std::u16string units;
        from.toUtf16(held, as, units);
        return to.fromUtf16(units, as, out, lacking);
    };
    struct NodeTexts {
        TreeNode* node;
        std::string tag, content;
        std::unique_ptr<AttributeSet> attributes;
    };
    std::vector<NodeTexts> converted;
    std::string prolog;
    std::unique_ptr<AttributeSet> declaration;
    if (documentParts && !top->parent_) {
        // The prolog is converted as a name because a reference put into a comment or DOCTYPE
        // would not be read back as the character.
        if (!convert(top->getProlog(), As::Name, prolog)) return false;
        if (top->declaration_ && top->declaration_->attributes_) {
            const AttributeSet& old = *top->declaration_->attributes_;
            declaration = std::make_unique<AttributeSet>();
            for (int i = 0; i < old.count(); ++i) {
                const char *name, *value;
                int nameLength, valueLength;
                old.entry(i, &name, &nameLength, &value, &valueLength);
                std::string newValue;
                if (!convert(std::string_view(value, size_t(valueLength)), As::Name, newValue)) return false;
                // Attribute names of the declaration are copied as they stand; only the values are
                // converted.
                declaration->add(name, nameLength, newValue.data(), int(newValue.size()));
            }
        }
    }
    bool fits = true;
    auto convertNode = [&](TreeNode* n) {
        // The walk is not stopped by a failure, so the remaining nodes return here and lacking
        // keeps the character that caused it.
        if (!fits) return;
        NodeTexts texts{n, {}, {}, {}};
        fits = convert(n->getTag(), As::Name, texts.tag);
        if (fits && n->content_) fits = convert({n->content_->getString(), size_t(n->content_->getSize())}, As::Text,
                                                texts.content);
        if (fits && n->attributes_) {
            texts.attributes = std::make_unique<AttributeSet>();
            for (int i = 0; fits && i < n->attributes_->count(); ++i) {
                const char *name, *value;
                int nameLength, valueLength;
                n->attributes_->entry(i, &name, &nameLength, &value, &valueLength);
                std::string newName, newValue;
                fits = convert({name, size_t(nameLength)}, As::Name, newName) &&
                       convert({value, size_t(valueLength)}, As::Text, newValue);
                texts.attributes->add(newName.data(), int(newName.size()), newValue.data(), int(newValue.size()));
            }
        }
        converted.push_back(std::move(texts));
    };
    if (scope == Scope::Node) convertNode(top);
    else TreeNode::forEachIn(top, convertNode);
    // Up to here the tree is unchanged, and the converted copies, perhaps incomplete after a
    // failure, are simply dropped.
    if (!fits) return false;
    for (NodeTexts& texts : converted) {
        TreeNode* n = texts.node;
        // The tag is set as a NUL-terminated string, whereas content is appended with its length
        // so that NUL bytes in it survive.
        if (n->tag_) n->tagBuffer().setString(texts.tag.c_str());
        if (n->content_) {
            StringBuffer& content = n->contentBuffer();
            content.clear();
            content.appendBytes(texts.content.data(), int(texts.content.size()));
        }
        if (texts.attributes) {
            // The node takes over the new set, which was allocated on its own, so the
            // attributesPlaced bit is cleared together with the old one.
            delete n->attributes_;
            n->attributes_ = texts.attributes.release();
            n->placedParts_ &= ~TreeNode::attributesPlaced;
        }
    }
    if (documentParts && !top->parent_) {
        top->setProlog(prolog.c_str());
        if (declaration) {
            delete top->declaration_->attributes_;
            top->declaration_->attributes_ = declaration.release();
        }
    }
    return true;
}
