#include "CanonicalMeaning.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <iterator>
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

std::string spacesForBreaks(std::string s)
{
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return s;
}

void describeElement(const xmlNode* e, std::ostringstream& out)
{
    out << "<" << qualified(e);
    for (const xmlNs* ns = e->nsDef; ns; ns = ns->next)
        out << " xmlns" << (ns->prefix ? ":" + text(ns->prefix) : "") << "=\"" << text(ns->href) << "\"";
    for (const xmlAttr* a = e->properties; a; a = a->next) {
        xmlChar* value = xmlNodeListGetString(e->doc, a->children, 1);
        out << " " << qualified(reinterpret_cast<const xmlNode*>(a)) << "=\"" << spacesForBreaks(text(value)) << "\"";
        xmlFree(value);
    }
    out << ">\n";
    std::string characters;
    for (const xmlNode* c = e->children; c; c = c->next)
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) characters += text(c->content);
    characters = withoutSpace(characters);
    if (!characters.empty()) out << "text " << characters << "\n";
    for (const xmlNode* c = e->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) describeElement(c, out);
    out << "</" << qualified(e) << ">\n";
}

} // namespace

std::optional<std::string> canonicalMeaning(const std::string& path, const std::string& base)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return std::nullopt;
    Doc doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), (base.empty() ? path : base).c_str(), nullptr,
                          kReadOptions));
    if (!doc) return std::nullopt;
    xmlChar* canonical = nullptr;
    const int size = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_0, nullptr, 0, &canonical);
    if (size < 0 || !canonical) return std::nullopt;
    Doc form(xmlReadMemory(reinterpret_cast<const char*>(canonical), size, "canonical", "UTF-8", kReadOptions));
    xmlFree(canonical);
    if (!form) return std::nullopt;
    std::ostringstream out;
    for (const xmlNode* n = form->children; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            describeElement(n, out);
            break; // what follows the root is not kept
        }
        if (n->type == XML_PI_NODE) out << "<?" << text(n->name) << " " << text(n->content) << "?>\n";
    }
    return out.str();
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
