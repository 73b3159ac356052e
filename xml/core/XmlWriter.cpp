#include "core/XmlWriter.h"

#include "core/AttributeSet.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XmlEscape.h"

#include <cstring>
#include <initializer_list>
#include <optional>

namespace {

constexpr int breakColumn = 80;

// Bytes that stop the copy of a plain run in a content: the four escapes and the
// two bytes where a long line may break.
struct ContentStops {
    bool stop[256] = {};
    constexpr ContentStops()
    {
        for (unsigned char c : {'&', '<', '>', '"', ' ', '\n'}) stop[c] = true;
    }
};
constexpr ContentStops contentStops;

void writeTag(const TreeNode* node, StringBuffer& out)
{
    const char* tag = node->getTag();
    // An element without a name still gets one, so the text stays well formed.
    out.append(*tag ? tag : "nothing");
}

// A "]]>" inside the content would end the section early: it is split across two
// sections, which a reader joins back.
void writeCdata(const char* text, int n, StringBuffer& out)
{
    out.appendBytes("<![CDATA[", 9);
    const char* end = text + n;
    const char* run = text;
    for (const char* p = text; p + 3 <= end; ++p) {
        if (p[0] == ']' && p[1] == ']' && p[2] == '>') {
            out.appendBytes(run, static_cast<int>(p + 2 - run));
            out.appendBytes("]]><![CDATA[", 12);
            run = p + 2;
        }
    }
    out.appendBytes(run, static_cast<int>(end - run));
    out.appendBytes("]]>", 3);
}

} // namespace

void XmlWriter::serialize(const TreeNode* top, StringBuffer& out)
{
    if (!top) return;
    if (const TreeNode* declaration = top->getDeclaration()) {
        out.appendBytes("<?xml", 5);
        if (declaration->attributes_) declaration->attributes_->write(out);
        out.appendBytes(" ?>\n", 4);
    }
    if (*top->getProlog()) {
        out.append(top->getProlog());
        out.appendChar('\n');
    }
    std::optional<DeclaredEntities> entities;
    if (std::strstr(top->getProlog(), "<!ENTITY")) entities.emplace(top->getProlog());
    const DeclaredEntities* kept = entities && !entities->empty() ? &*entities : nullptr;
    // Depth first along the child and sibling links: no recursion, no allocation.
    const TreeNode* n = top;
    for (;;) {
        writeStartTag(n, out, kept);
        writeContent(n, out, kept);
        if (n->numChildren() > 0) {
            n = n->getChild(0);
            continue;
        }
        for (;;) {
            writeEndTag(n, out);
            if (n == top) return;
            if (n->getNextSibling()) {
                n = n->getNextSibling();
                break;
            }
            n = n->getParent();
        }
    }
}

void XmlWriter::writeStartTag(const TreeNode* node, StringBuffer& out, const DeclaredEntities* kept)
{
    out.appendChar('<');
    writeTag(node, out);
    if (node->attributes_) node->attributes_->write(out, kept);
    out.appendChar('>');
}

void XmlWriter::writeContent(const TreeNode* node, StringBuffer& out, const DeclaredEntities* kept)
{
    if (!node->hasContent()) return;
    const StringBuffer& content = *node->content_;
    const char* text = content.getString();
    int n = content.getSize();
    if (node->cdata) {
        writeCdata(text, n, out);
        return;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    // The counter of the examined byte at index i is i - base; a break moves base
    // so that the first byte after it is examined with the counter at 1.
    int base = 0;
    int run = 0;
    int i = 0;
    while (i < n) {
        while (i < n && !contentStops.stop[s[i]]) ++i;
        if (i == n) break;
        unsigned char c = s[i];
        if (c == ' ' || c == '\n') {
            if (i - base <= breakColumn) {
                ++i;
                continue;
            }
            out.appendBytes(text + run, i + 1 - run);
            if (c == ' ') out.appendChar('\n');
            int next = i + 1;
            while (next < n && (s[next] == ' ' || s[next] == '\n')) ++next;
            base = next - 1;
            i = run = next;
            continue;
        }
        if (c == '&' && kept) {
            if (int reference = kept->referenceAt(text + i, text + n)) {
                i += reference;
                continue;
            }
        }
        out.appendBytes(text + run, i - run);
        appendEscaped(out, text + i, 1);
        run = ++i;
    }
    out.appendBytes(text + run, n - run);
}

void XmlWriter::writeEndTag(const TreeNode* node, StringBuffer& out)
{
    out.appendBytes("</", 2);
    writeTag(node, out);
    out.appendBytes(">\n", 2);
}
