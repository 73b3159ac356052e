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

std::string qualified(const xmlNode* node)
{
    const std::string name = text(node->name);
    return node->ns && node->ns->prefix ? text(node->ns->prefix) + ":" + name : name;
}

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
    bool documented;  // attribute values without white space; no processing instructions in or after the root
};

void describePi(const xmlNode* n, std::ostringstream& out)
{
    out << "<?" << text(n->name) << " " << text(n->content) << "?>\n";
}

void describeElement(const xmlNode* e, const Rules& rules, std::ostringstream& out)
{
    out << "<" << qualified(e);
    for (const xmlNs* ns = e->nsDef; ns; ns = ns->next)
        out << " xmlns" << (ns->prefix ? ":" + text(ns->prefix) : "") << "=\"" << text(ns->href) << "\"";
    for (const xmlAttr* a = e->properties; a; a = a->next) {
        xmlChar* value = xmlNodeListGetString(e->doc, a->children, 1);
        const std::string v = rules.documented ? withoutSpace(text(value)) : text(value);
        out << " " << qualified(reinterpret_cast<const xmlNode*>(a)) << "=\"" << v << "\"";
        xmlFree(value);
    }
    out << ">\n";
    std::string characters;
    auto flush = [&] {
        characters = withoutSpace(characters);
        if (!characters.empty()) out << "text " << characters << "\n";
        characters.clear();
    };
    if (rules.joined) {
        for (const xmlNode* c = e->children; c; c = c->next)
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) characters += text(c->content);
        flush();
    }
    for (const xmlNode* c = e->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (!rules.joined) characters += text(c->content);
            continue;
        }
        if (c->type == XML_ELEMENT_NODE) {
            flush();
            describeElement(c, rules, out);
        } else if (c->type == XML_PI_NODE && !rules.documented) {
            flush();
            describePi(c, out);
        }
    }
    flush();
    out << "</" << qualified(e) << ">\n";
}

std::string describe(const xmlDoc* doc, const Rules& rules)
{
    std::ostringstream out;
    bool afterRoot = false;
    for (const xmlNode* n = doc->children; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            describeElement(n, rules, out);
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
    std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    *ok = static_cast<bool>(in);
    return bytes;
}

void silent(void*, const char*, ...) {}

} // namespace

std::optional<Meanings> meaningsOf(const std::string& path, const std::string& base)
{
    bool ok = false;
    const std::string bytes = readBytes(path, &ok);
    if (!ok) return std::nullopt;
    return meaningsOfBytes(bytes, base.empty() ? path : base);
}

std::optional<Meanings> meaningsOfBytes(const std::string& bytes, const std::string& base)
{
    xmlSetGenericErrorFunc(nullptr, silent); // the canonical writer's complaints about a file it cannot write
    Doc doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), base.c_str(), nullptr, kReadOptions));
    if (!doc) return std::nullopt;
    xmlChar* canonical = nullptr;
    const int size = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_0, nullptr, 0, &canonical);
    if (size < 0 || !canonical) return std::nullopt;
    Meanings m;
    m.exact.assign(reinterpret_cast<const char*>(canonical), static_cast<size_t>(size));
    Doc form(xmlReadMemory(reinterpret_cast<const char*>(canonical), size, "canonical", "UTF-8", kReadOptions));
    xmlFree(canonical);
    if (!form) return std::nullopt;
    m.withoutSpace = describe(form.get(), Rules{false, false});
    m.joined = describe(form.get(), Rules{true, false});
    m.documented = describe(form.get(), Rules{true, true});
    return m;
}

const char* likenessName(Likeness likeness)
{
    switch (likeness) {
    case Likeness::Equal: return "equal";
    case Likeness::EqualButForWhiteSpace: return "equal but for white space";
    case Likeness::MixedContentJoined: return "mixed content joined";
    case Likeness::DocumentedLimit: return "documented limit";
    case Likeness::Changed: break;
    }
    return "changed";
}

Likeness compareMeanings(const Meanings& before, const Meanings& after, std::string* difference)
{
    if (before.exact == after.exact) return Likeness::Equal;
    if (before.withoutSpace == after.withoutSpace) return Likeness::EqualButForWhiteSpace;
    if (before.joined == after.joined) return Likeness::MixedContentJoined;
    if (before.documented == after.documented) return Likeness::DocumentedLimit;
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
        if (lineA != lineB || (!moreA && !moreB)) break;
    }
    auto cut = [](const std::string& s) { return s.size() > 160 ? s.substr(0, 160) + "..." : s; };
    return "item " + std::to_string(line) + ": was [" + cut(lineA) + "], is [" + cut(lineB) + "]";
}

bool wellFormed(const std::string& bytes, std::string* error)
{
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) return false;
    Doc doc(xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), "written", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc && error) {
        const xmlError* e = xmlCtxtGetLastError(context);
        *error = e && e->message ? e->message : "not well-formed";
        while (!error->empty() && error->back() == '\n') error->pop_back();
    }
    xmlFreeParserCtxt(context);
    return doc != nullptr;
}
