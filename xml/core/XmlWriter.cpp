#include "core/XmlWriter.h"

#include "core/AttributeSet.h"
#include "core/StringBuffer.h"
#include "core/TreeCharset.h"
#include "core/TreeNode.h"
#include "core/XmlEscape.h"


#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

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
// sections, which a reader joins back. The tree's references to declared entities
// stand between sections, and its escaped ampersands lose their escape.
void writeCdata(const char* text, int n, StringBuffer& out, const DeclaredEntities* kept)
{
    out.appendBytes("<![CDATA[", 9);
    const char* end = text + n;
    const char* run = text;
    for (const char* p = text; p < end; ++p) {
        if (end - p >= 3 && p[0] == ']' && p[1] == ']' && p[2] == '>') {
            out.appendBytes(run, static_cast<int>(p + 2 - run));
            out.appendBytes("]]><![CDATA[", 12);
            run = p + 2;
            continue;
        }
        if (*p != '&' || !kept || !kept->keptAfterAmpersand(p + 1, end, DeclaredEntities::In::Content)) continue;
        if (end - p > 5 && std::memcmp(p + 1, "amp;", 4) == 0) {
            // "&amp;name;" stands for the text "&name;".
            out.appendBytes(run, static_cast<int>(p + 1 - run));
            p += 4;
            run = p + 1;
            continue;
        }
        out.appendBytes(run, static_cast<int>(p - run));
        out.appendBytes("]]>", 3);
        const char* semicolon = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
        out.appendBytes(p, static_cast<int>(semicolon + 1 - p));
        p = semicolon;
        run = p + 1;
        if (run == end) return; // nothing after the reference: no section to close
        out.appendBytes("<![CDATA[", 9);
    }
    out.appendBytes(run, static_cast<int>(end - run));
    out.appendBytes("]]>", 3);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// White space at either end of a content, written as character references: a
// reader trims it when it stands as it is.
void writeSpaceReferences(const char* p, const char* end, StringBuffer& out)
{
    for (; p < end; ++p) {
        switch (*p) {
        case ' ': out.appendBytes("&#32;", 5); break;
        case '\t': out.appendBytes("&#9;", 4); break;
        case '\n': out.appendBytes("&#10;", 5); break;
        default: out.appendBytes("&#13;", 5); break;
        }
    }
}

// "<?xml", the declaration's attributes, " ?>". An encoding naming a charset the
// tree holds as UTF-8 (16 or 32 bits, or stateful: a text given as a BSTR said
// so, or a file was read so) is written as the UTF-8 its bytes are in.
void writeDeclaration(const AttributeSet* attributes, StringBuffer& out)
{
    out.appendBytes("<?xml", 5);
    for (int i = 0; attributes && i < attributes->count(); ++i) {
        const char* name;
        const char* value;
        int nameLength;
        int valueLength;
        attributes->entry(i, &name, &nameLength, &value, &valueLength);
        out.appendChar(' ');
        out.appendBytes(name, nameLength);
        out.appendBytes("=\"", 2);
        if (nameLength == 8 && std::memcmp(name, "encoding", 8) == 0 &&
            TreeCharset::named(std::string_view(value, static_cast<size_t>(valueLength))).declaredOtherThanHeld())
            out.appendBytes("UTF-8", 5);
        else
            appendEscaped(out, value, valueLength);
        out.appendChar('"');
    }
    out.appendBytes(" ?>\n", 4);
}

} // namespace

long long XmlWriter::sizeOf(const TreeNode* top)
{
    if (!top) return 0;
    long long n = 64 + static_cast<long long>(std::strlen(top->getProlog()));
    if (const TreeNode* declaration = top->getDeclaration(); declaration && declaration->attributes_)
        n += 4LL * declaration->attributes_->count() + declaration->attributes_->textBytes();
    // Depth first along the child and sibling links, as serialize walks.
    const TreeNode* node = top;
    for (;;) {
        // "<tag" ">" "</tag>" and a line feed; ' name="value"' for each attribute.
        n += 2LL * static_cast<long long>(std::strlen(node->getTag())) + 6;
        if (node->attributes_) n += 4LL * node->attributes_->count() + node->attributes_->textBytes();
        if (node->hasContent()) n += node->content_->getSize() + (node->cdata ? 12 : 0);
        if (node->numChildren() > 0) {
            node = node->getChild(0);
            continue;
        }
        while (node != top && !node->getNextSibling()) node = node->getParent();
        if (node == top) break;
        node = node->getNextSibling();
    }
    return n + n / 16;
}

void XmlWriter::serialize(const TreeNode* top, StringBuffer& out)
{
    if (!top) return;
    // Sized once: a large document's text is not moved and grown step by step.
    out.ensureCapacity(static_cast<int>(std::min<long long>(sizeOf(top), 0x7FFFFFFF - 1024LL - out.getSize())));
    if (const TreeNode* declaration = top->getDeclaration()) writeDeclaration(declaration->attributes_, out);
    const char* prolog = top->getProlog();
    if (*prolog) {
        out.append(prolog);
        out.appendChar('\n');
    }
    // One set of the declared names, looked up once per '&' written; and the
    // character references a charset that lacks characters holds.
    DeclaredEntities entities;
    if (std::strstr(prolog, "<!ENTITY")) entities.addFrom(prolog, prolog + std::strlen(prolog));
    entities.keepCharacterReferences(TreeCharset::of(top).keepsReferences());
    const DeclaredEntities* kept = entities.empty() ? nullptr : &entities;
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
    const char* all = content.getString();
    const int size = content.getSize();
    if (node->cdata) {
        writeCdata(all, size, out, kept);
        return;
    }
    int lead = 0;
    int trail = 0;
    if (node->spaceFromReferences_) {
        while (lead < size && isSpace(all[lead])) ++lead;
        while (trail < size - lead && isSpace(all[size - 1 - trail])) ++trail;
    }
    writeSpaceReferences(all, all + lead, out);
    const char* text = all + lead;
    const int n = size - lead - trail;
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
        if (c == '&' && kept && kept->keptAfterAmpersand(text + i + 1, text + n, DeclaredEntities::In::Content)) {
            ++i;
            continue;
        }
        out.appendBytes(text + run, i - run);
        appendEscaped(out, text + i, 1);
        run = ++i;
    }
    out.appendBytes(text + run, n - run);
    writeSpaceReferences(text + n, all + size, out);
}

void XmlWriter::writeEndTag(const TreeNode* node, StringBuffer& out)
{
    out.appendBytes("</", 2);
    writeTag(node, out);
    out.appendBytes(">\n", 2);
}
