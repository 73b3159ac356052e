/*
 * Parses an XML file with libxml2 and turns the tree into strings that can be compared, so that a
 * file and its rewritten form can be judged alike or changed. A path is read into bytes, the bytes
 * are parsed once, and the same tree is walked three times under different Rules, then written in
 * canonical form if it has no unreplaced reference. The walks come first because they set the flag
 * that decides whether the canonical form is tried. Comparison then goes from the strictest string
 * to the most forgiving and stops at the first match.
 */
#include "CanonicalMeaning.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

constexpr int kReadOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                             XML_PARSE_NOCDATA | XML_PARSE_NODICT;

std::string text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// A name in a default namespace comes out bare, since only a prefix is put ahead of it; the
// namespace itself shows in the xmlns items of the element that declares it.
std::string qualified(const xmlNode* node)
{
    const std::string name = text(node->name);
    return node->ns && node->ns->prefix ? text(node->ns->prefix) + ":" + name : name;
}

// Works byte by byte, which is sound for UTF-8 because the bytes of a multi-byte character are all
// 0x80 or above. A no-break space therefore stays.
std::string withoutSpace(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

// Which of the documented ways of keeping a document a description forgives.
struct Rules {
    bool joined;      // an element's character data as one item ahead of its children
    bool documented;  // attribute values without white space and references to undeclared entities;
                      // no processing instructions in or after the root
};

// Whether a reference to name would reach an entity the document declares.
bool declared(const xmlDoc* doc, const std::string& name)
{
    // xmlGetDocEntity also finds the five predefined entities, so "&amp;" and "&lt;" count as
    // declared and stay in the text.
    return xmlGetDocEntity(doc, reinterpret_cast<const xmlChar*>(name.c_str())) != nullptr;
}

// The text without the references ("&name;") to entities the document does not
// declare: the component keeps their text, while libxml2 leaves them out of
// attribute values and keeps them as references in content (where one from an
// attribute value may land, in its element's parent).
std::string withoutUndeclaredReferences(const xmlDoc* doc, const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const size_t semicolon = s[i] == '&' ? s.find(';', i) : std::string::npos;
        // Only a closed, non-empty name counts: "&;", "&#38;" and "& b;" stay as they are. When
        // find_first_of finds nothing it gives npos, which is greater than the semicolon's
        // position and so passes. With u undeclared, "x&u;y" becomes "xy".
        if (semicolon != std::string::npos && semicolon > i + 1 && s[i + 1] != '#' &&
            s.find_first_of(" \t\r\n&<", i + 1) > semicolon && !declared(doc, s.substr(i + 1, semicolon - i - 1))) {
            i = semicolon + 1;
            continue;
        }
        out += s[i++];
    }
    return out;
}

void describePi(const xmlNode* n, std::ostringstream& out)
{
    out << "<?" << text(n->name) << " " << text(n->content) << "?>\n";
}

void describeElement(const xmlNode* e, const Rules& rules, std::ostringstream& out, bool* undeclared)
{
    out << "<" << qualified(e);
    // Declarations and attributes are listed in document order, while the canonical form sorts
    // them. A mere reordering thus matches only at the exact level.
    for (const xmlNs* ns = e->nsDef; ns; ns = ns->next)
        out << " xmlns" << (ns->prefix ? ":" + text(ns->prefix) : "") << "=\"" << text(ns->href) << "\"";
    for (const xmlAttr* a = e->properties; a; a = a->next) {
        // The string belongs to the caller and is freed below, once v holds its own copy; a null
        // result reads as an empty value.
        xmlChar* value = xmlNodeListGetString(e->doc, a->children, 1);
        const std::string v =
            rules.documented ? withoutSpace(withoutUndeclaredReferences(e->doc, text(value))) : text(value);
        // The cast works because xmlAttr and xmlNode have their leading fields, up to and
        // including ns, in the same places, and qualified reads just name and ns.
        out << " " << qualified(reinterpret_cast<const xmlNode*>(a)) << "=\"" << v << "\"";
        xmlFree(value);
    }
    out << ">\n";
    std::string characters;
    auto flush = [&] {
        // References go before the white space does. The other way round, the plain text "&a b;"
        // would turn into "&ab;" and be dropped as a reference. Text of white space alone leaves
        // no item.
        characters = withoutSpace(rules.documented ? withoutUndeclaredReferences(e->doc, characters) : characters);
        if (!characters.empty()) out << "text " << characters << "\n";
        characters.clear();
    };
    // A reference libxml2 could not replace (its entity is not declared) reads as its text.
    auto characterData = [&](const xmlNode* c) -> std::optional<std::string> {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) return text(c->content);
        if (c->type != XML_ENTITY_REF_NODE) return std::nullopt;
        *undeclared = true;
        return "&" + text(c->name) + ";";
    };
    // For <a>x<b/>y</a> this pass writes "text xy" ahead of b, and the loop below then skips the
    // pieces. Without joined, the items are "text x", the b element and "text y".
    if (rules.joined) {
        for (const xmlNode* c = e->children; c; c = c->next)
            if (auto piece = characterData(c)) characters += *piece;
        flush();
    }
    // A comment reaches no branch and does not flush, so the text on its two sides runs together:
    // x<!--c-->y gives one item, "text xy".
    for (const xmlNode* c = e->children; c; c = c->next) {
        if (auto piece = characterData(c)) {
            if (!rules.joined) characters += *piece;
            continue;
        }
        if (c->type == XML_ELEMENT_NODE) {
            flush();
            describeElement(c, rules, out, undeclared);
        } else if (c->type == XML_PI_NODE && !rules.documented) {
            flush();
            describePi(c, out);
        }
    }
    // Writes the text after the last child; when joined is set, nothing is left here.
    flush();
    out << "</" << qualified(e) << ">\n";
}

std::string describe(const xmlDoc* doc, const Rules& rules, bool* undeclared)
{
    std::ostringstream out;
    bool afterRoot = false;
    // Comments and the document type beside the root are passed over. Instructions ahead of the
    // root are kept under all rules, as afterRoot is still false there.
    for (const xmlNode* n = doc->children; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            describeElement(n, rules, out, undeclared);
            afterRoot = true;
        } else if (n->type == XML_PI_NODE && !(afterRoot && rules.documented)) {
            describePi(n, out);
        }
    }
    return out.str();
}

std::string readBytes(const std::string& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream opens at its end, so tellg gives the size. If the open failed the size is 0, the
    // stream stays failed, and *ok becomes false.
    std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    *ok = static_cast<bool>(in);
    return bytes;
}

void silent(void*, const char*, ...) {}

} // namespace

std::optional<Meanings> meaningsOf(const std::string& path, const std::string& base, std::string* error)
{
    bool ok = false;
    const std::string bytes = readBytes(path, &ok);
    if (!ok) {
        if (error) *error = "the file cannot be read";
        return std::nullopt;
    }
    return meaningsOfBytes(bytes, base.empty() ? path : base, nullptr, error);
}

std::optional<Meanings> meaningsOfBytes(const std::string& bytes, const std::string& base, const char* encoding,
                                        std::string* error)
{
    xmlSetGenericErrorFunc(nullptr, silent); // the canonical writer's complaints about a file it cannot write
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) return std::nullopt;
    Doc doc(xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), base.c_str(), encoding,
                              kReadOptions));
    if (!doc && error) {
        // The error belongs to the context, so its message is copied before the context is freed.
        const xmlError* e = xmlCtxtGetLastError(context);
        *error = e && e->message ? e->message : "not well-formed";
        while (!error->empty() && error->back() == '\n') error->pop_back();
    }
    xmlFreeParserCtxt(context);
    if (!doc) return std::nullopt;
    Meanings m;
    // The flag is only ever set, not cleared, so the three walks can share it.
    m.withoutSpace = describe(doc.get(), Rules{false, false}, &m.undeclaredReference);
    m.joined = describe(doc.get(), Rules{true, false}, &m.undeclaredReference);
    m.documented = describe(doc.get(), Rules{true, true}, &m.undeclaredReference);
    // The canonical form has no place for a reference left unreplaced.
    xmlChar* canonical = nullptr;
    const int size =
        m.undeclaredReference ? -1 : xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_0, nullptr, 0, &canonical);
    // With an undeclared reference, exact stays empty and the other three strings are still
    // returned; otherwise a missing canonical form fails the whole call.
    if (size < 0 || !canonical) {
        if (!m.undeclaredReference) {
            if (error) *error = "no canonical form";
            return std::nullopt;
        }
    } else {
        m.exact.assign(reinterpret_cast<const char*>(canonical), static_cast<size_t>(size));
    }
    xmlFree(canonical);
    return m;
}

const char* likenessName(Likeness likeness)
{
    // Changed leaves the switch for the last return, which also serves a value outside the enum.
    switch (likeness) {
    case Likeness::Equal: return "equal";
    case Likeness::EqualButForWhiteSpace: return "equal but for white space";
    case Likeness::MixedContentJoined: return "mixed content joined";
    case Likeness::DocumentedLimit: return "documented limit";
    case Likeness::UndeclaredReferenceAsText: return "documented limit: references to undeclared entities kept as text";
    case Likeness::Changed: break;
    }
    return "changed";
}

Likeness compareMeanings(const Meanings& before, const Meanings& after, std::string* difference)
{
    // Only the first document's flag is asked, so the order of the arguments matters. If before
    // holds "x&u;" as a reference and after holds it as text, both documented strings read "x" and
    // agree.
    if (before.undeclaredReference) {
        if (before.documented == after.documented) return Likeness::UndeclaredReferenceAsText;
    } else {
        if (before.exact == after.exact) return Likeness::Equal;
        if (before.withoutSpace == after.withoutSpace) return Likeness::EqualButForWhiteSpace;
        if (before.joined == after.joined) return Likeness::MixedContentJoined;
        if (before.documented == after.documented) return Likeness::DocumentedLimit;
    }
    if (difference) *difference = meaningDifference(before.documented, after.documented);
    return Likeness::Changed;
}

std::optional<std::string> canonicalMeaning(const std::string& path, const std::string& base)
{
    std::optional<Meanings> m = meaningsOf(path, base);
    if (!m) return std::nullopt;
    return m->documented;
}

std::string meaningDifference(const std::string& before, const std::string& after)
{
    if (before == after) return "";
    std::istringstream a(before), b(after);
    std::string lineA, lineB;
    int line = 0;
    for (;;) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        ++line;
        if (!moreA) lineA = "(end)";
        if (!moreB) lineB = "(end)";
        // The second condition ends the loop when the strings differ only in a final line break:
        // "a\n" against "a" gives item 2 with "(end)" on both sides.
        if (lineA != lineB || (!moreA && !moreB)) break;
    }
    auto cut = [](const std::string& s) { return s.size() > 160 ? s.substr(0, 160) + "..." : s; };
    return "item " + std::to_string(line) + ": was [" + cut(lineA) + "], is [" + cut(lineB) + "]";
}

bool wellFormed(const std::string& bytes, std::string* error, const char* encoding)
{
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) return false;
    // Without XML_PARSE_NOENT, references stay as nodes; "written" just stands in as the
    // document's base name.
    Doc doc(xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), "written", encoding,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc && error) {
        const xmlError* e = xmlCtxtGetLastError(context);
        *error = e && e->message ? e->message : "not well-formed";
        while (!error->empty() && error->back() == '\n') error->pop_back();
    }
    xmlFreeParserCtxt(context);
    return doc != nullptr;
}
