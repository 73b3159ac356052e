/*
 * Feeds literal texts, files and generated start tags to the parser and checks the tree, the log
 * or the progress reports that come out. Many expectations take one path, parse, write back and
 * compare, so they show the writer's habits as well as the parser's. Attribute lists of random
 * shape are compared instead with a second, plain reading of the same rules, kept here as a model.
 * Trees are owned by smart pointers, and a log used for several parses is cleared in between
 * because it accumulates.
 */
#include "core/FireComEvent.h"
#include "core/Logger.h"
#include "core/ProgressMonitor.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Tree = std::unique_ptr<TreeNode>;

Tree parse(const std::string& text, LogBase* log = nullptr, ProgressMonitor* monitor = nullptr)
{
    // The length is passed along, so a NUL byte in the text reaches the parser. The monitor goes
    // before the log here, the reverse of this helper's own order.
    return Tree(TreeNode::parseBytes(text.data(), static_cast<int>(text.size()), monitor, log));
}

std::string write(const TreeNode* n)
{
    StringBuffer out;
    TreeNode::serialize(n, out);
    return std::string(out.getString(), out.getSize());
}

std::string attr(const TreeNode* n, const char* name)
{
    StringBuffer out;
    return n->getAttrValue(name, out) ? out.getString() : "<none>";
}

std::string logText(Logger& log)
{
    StringBuffer out;
    log.renderText(out);
    return out.getString();
}

std::string fixture(const char* name)
{
    return std::string(STRATIK_FIXTURES) + "/xml/" + name;
}

} // namespace

struct RoundTrip {
    const char* input;
    const char* output;
};

class ParseAndWrite : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ParseAndWrite, Bytes)
{
    Tree t = parse(GetParam().input);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(write(t.get()), GetParam().output);
}

// The output is the writer's normal form rather than a copy of the input: an empty element gets an
// end tag, a line feed follows each element, and an element's text goes before its children
// wherever it stood, so "three", found after b, is written ahead of it. An unquoted value runs on
// over spaces, hence a=x y is one attribute. CDATA content that holds "]]>" is split over two
// sections, as that sequence would end the first one too early.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAndWrite,
    ::testing::Values(
        RoundTrip{"<?xml version=\"1.0\" encoding=\"utf-8\"?><r a=\"x&amp;y\">1&lt;2</r>",
                  "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<r a=\"x&amp;y\">1&lt;2</r>\n"},
        RoundTrip{"<a><b/><c k='v'>t</c></a>", "<a><b></b>\n<c k=\"v\">t</c>\n</a>\n"},
        // Text runs trimmed and joined with one space; only white space after a child adds nothing.
        RoundTrip{"<a>  one\n two  <b/>  three </a>", "<a>one\n two three<b></b>\n</a>\n"},
        RoundTrip{"<a>x<b/>   </a>", "<a>x<b></b>\n</a>\n"},
        // The five entities and character references decoded in one pass.
        RoundTrip{"<a>&amp;lt; &quot;&apos;&#65;&lt;</a>", "<a>&amp;lt; &quot;'A&lt;</a>\n"},
        // End tags close the innermost element whatever their name.
        RoundTrip{"<a><b>t</x></y>", "<a><b>t</b>\n</a>\n"},
        RoundTrip{"</stray><a/>", "<a></a>\n"},
        // Comments dropped, DOCTYPE and processing instructions before the root kept
        // in the prolog, those inside it dropped.
        RoundTrip{"<!DOCTYPE r [<!ENTITY e 'v'>]><?pi x?><r><!-- c --><?in y?>t</r>",
                  "<!DOCTYPE r [<!ENTITY e 'v'>]>\n<?pi x?>\n\n<r>t</r>\n"},
        RoundTrip{"<?xml?><r/>", "<?xml?>\n\n<r></r>\n"},
        RoundTrip{"<r><!-->t</r>", "<r>t</r>\n"},
        // Attribute quoting rules.
        RoundTrip{"<r a=x y>t</r>", "<r a=\"x y\">t</r>\n"},
        RoundTrip{"<r b=\"1>2\">t</r>", "<r b=\"1&gt;2\">t</r>\n"},
        RoundTrip{"<r a='it\"s' b c=\"q\"d/>", "<r a=\"it&quot;s\" b=\"\" c=\"q\" d=\"\"></r>\n"},
        RoundTrip{"<r x\"y<=\"1\"/>", "<r xy=\"1\"></r>\n"},
        // CDATA: sections and the text beside them reach the content in order.
        RoundTrip{"<r><![CDATA[<raw>&]]>kept</r>", "<r><![CDATA[<raw>&kept]]></r>\n"},
        RoundTrip{"<r>text <![CDATA[&]]>&amp; after </r>", "<r><![CDATA[text && after]]></r>\n"},
        RoundTrip{"<r><![CDATA[a]]]]><![CDATA[>b]]></r>", "<r><![CDATA[a]]]]><![CDATA[>b]]></r>\n"},
        RoundTrip{"<r><![CDATA[one]]>\n  <![CDATA[two]]></r>", "<r><![CDATA[one\n  two]]></r>\n"},
        // Two top-level elements: the first is the document, with the declaration.
        RoundTrip{"<?xml version=\"1.0\"?><a/><b>2</b>", "<?xml version=\"1.0\" ?>\n<a></a>\n"},
        // Elements left open stay in the tree.
        RoundTrip{"<a><b><c>t</c>", "<a><b><c>t</c>\n</b>\n</a>\n"},
        RoundTrip{"<solo/>", "<solo></solo>\n"},
        RoundTrip{"<a<b>x</a>", "<ab>x</ab>\n"}));

TEST(XmlParser, DeclarationAttributes)
{
    Tree t = parse("<?xml version='1.0' encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<r/>");
    ASSERT_NE(t, nullptr);
    // The tree returned is the root element r; the declaration hangs off it as a separate node
    // with its attributes in document order, counted from 0, which makes encoding number 1.
    ASSERT_NE(t->getDeclaration(), nullptr);
    EXPECT_STREQ(t->getDeclaration()->getTag(), "xml");
    EXPECT_EQ(t->getDeclaration()->numAttributes(), 3);
    StringBuffer out;
    t->getDeclaration()->getAttributeName(1, out);
    EXPECT_STREQ(out.getString(), "encoding");
    EXPECT_EQ(attr(t->getDeclaration(), "encoding"), "ISO-8859-1");
    EXPECT_EQ(attr(t->getDeclaration(), "standalone"), "yes");
}

TEST(XmlParser, NothingToReadGivesNull)
{
    for (const char* text : {"", "   ", "just text", "<!-- only -->", "<?pi?>"}) EXPECT_EQ(parse(text), nullptr) << text;
}

TEST(XmlParser, LoggedErrors)
{
    Logger log;
    // The open comment swallows the rest of the text, so x never becomes a child, while r, though
    // unclosed, is kept.
    Tree t = parse("<r><!-- never closed <x/>", &log);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->numChildren(), 0);
    EXPECT_EQ(logText(log), "Unclosed comment\r\n");

    log.clearLog();
    t = parse("<!DOCTYPE r [ <!ELEMENT r ANY>", &log);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(logText(log), "Failed to parse DTD\r\nThe text holds no element\r\n");

    log.clearLog();
    // The next '<' cuts the end tag of c short. The error is logged with the tag's name, c still
    // counts as closed, and d is read as its sibling.
    t = parse("<r><c>t</c <d/></r>", &log);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(logText(log), "Error in closing tag\r\nerror_tag: c\r\n");
    EXPECT_EQ(write(t.get()), "<r><c>t</c>\n<d></d>\n</r>\n");
}

TEST(XmlParser, NulByteIsAnError)
{
    Logger log;
    // The length 10 has to be given, as the constructor would otherwise stop at the NUL. The four
    // bytes before it take positions 0 to 3, which gives the position 4 in the log.
    std::string text("<r>a\0b</r>", 10);
    EXPECT_EQ(parse(text, &log), nullptr);
    EXPECT_EQ(logText(log), "The XML text holds a NUL byte\r\nposition: 4\r\n");
}

struct Percents : FireComEvent {
    void fireEvent(int, int, int percent, const char*) override { seen.push_back(percent); }
    std::vector<int> seen;
};

TEST(XmlParser, ProgressRisesToOneHundred)
{
    std::string text = "<r>";
    for (int i = 0; i < 500; ++i) text += "<row a=\"" + std::to_string(i) + "\"></row>\n";
    text += "</r>";
    Percents p;
    ProgressMonitor monitor(103, 0, &p, 100);
    Tree t = parse(text, nullptr, &monitor);
    ASSERT_NE(t, nullptr);
    ASSERT_FALSE(p.seen.empty());
    for (size_t i = 1; i < p.seen.size(); ++i) EXPECT_GT(p.seen[i], p.seen[i - 1]);
    EXPECT_EQ(p.seen.back(), 100);
    EXPECT_GT(p.seen.size(), 50u);

    Percents none;
    ProgressMonitor idle(103, 0, &none, 100);
    EXPECT_EQ(parse("", nullptr, &idle), nullptr);
    EXPECT_TRUE(none.seen.empty());
}

TEST(XmlParser, ParseFileWithAutoFix)
{
    // The process id keeps test processes running side by side from sharing the file.
    std::string path = ::testing::TempDir() + "parse_" + std::to_string(::getpid()) + ".xml";
    FILE* f = std::fopen(path.c_str(), "wb");
    // The literal is split because b is a hex digit and would be read as part of \x00. The bytes
    // are counted by hand, 4 + 1 + 1 + 5 = 11, since a NUL is among them.
    std::fwrite("<r>a\x01\x00" "b</r>", 1, 11, f);
    std::fclose(f);
    Logger log;
    Tree broken(TreeNode::parseFile(path.c_str(), &log, false, nullptr));
    EXPECT_EQ(broken, nullptr);
    // Same file, with only the flag changed: the bytes 01 and 00 are dropped and the letters
    // around them join to "ab".
    Tree fixed(TreeNode::parseFile(path.c_str(), &log, true, nullptr));
    ASSERT_NE(fixed, nullptr);
    EXPECT_STREQ(fixed->getContent(), "ab");
    std::remove(path.c_str());

    log.clearLog();
    EXPECT_EQ(TreeNode::parseFile(path.c_str(), &log, false, nullptr), nullptr);
    std::string logged = logText(log);
    EXPECT_TRUE(logged.ends_with("Failed to open file\r\nFailed to initialize parse engine.\r\n")) << logged;
}

TEST(XmlParser, FixtureDocumentRoundTrips)
{
    Tree t(TreeNode::parseFile(fixture("boring_log.xml").c_str(), nullptr, false, nullptr));
    ASSERT_NE(t, nullptr);
    std::string once = write(t.get());
    // The first output is the yardstick, not the file, because writing normalizes the text; a
    // second trip then has to change nothing.
    Tree again = parse(once);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(write(again.get()), once);
    EXPECT_EQ(t->countChildrenWithTag("Dataset"), 2);
    TreeNode* layer = t->searchTagAndAttribute(nullptr, "Layer", "description", "*clay*");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(attr(layer, "depth"), "2.5");
}

TEST(XmlParser, ParseTextLeavesItsBufferAlone)
{
    StringBuffer text("<r a=\"x&amp;y\">t &lt; u</r>");
    Tree t(TreeNode::parseText(text, nullptr));
    ASSERT_NE(t, nullptr);
    // Entities are decoded in the tree and not in the caller's buffer, which still holds its coded
    // form after the parse.
    EXPECT_STREQ(text.getString(), "<r a=\"x&amp;y\">t &lt; u</r>");
    EXPECT_EQ(attr(t.get(), "a"), "x&y");
    EXPECT_STREQ(t->getContent(), "t < u");

    StringBuffer withNul("<r>");
    // Added by count, one NUL and the four bytes of the end tag, because a C string would end at
    // the NUL.
    withNul.appendBytes("\0</r>", 5);
    EXPECT_EQ(TreeNode::parseText(withNul, nullptr), nullptr);
}

// Names and values are scanned in blocks of 16 bytes: every length around a block
// edge, with the end of the name or value anywhere in a block and near the text's end.
TEST(XmlParser, AttributesOfEveryLengthAroundBlockEdges)
{
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        const std::string name = "n" + std::string(n, 'a');
        const std::string plain(n, 'v');
        // The entity sits in the middle, so it crosses an edge too: with n = 31 it starts at
        // offset 15 of the value and ends at 19.
        const std::string coded = std::string(n / 2, 'v') + "&amp;" + std::string(n - n / 2, 'w');
        const std::string decoded = std::string(n / 2, 'v') + "&" + std::string(n - n / 2, 'w');
        // The third attribute has quotes and a '<' inside its name. They are dropped and the rest
        // is joined, so for n = 2 the name is jnaak.
        Tree t = parse("<r " + name + "=\"" + plain + "\" " + name + "x='" + coded + "' j\"" + name + "<'k=\"1\">t</r>");
        ASSERT_TRUE(t);
        EXPECT_EQ(attr(t.get(), name.c_str()), plain);
        EXPECT_EQ(attr(t.get(), (name + "x").c_str()), decoded);
        EXPECT_EQ(attr(t.get(), ("j" + name + "k").c_str()), "1");
        EXPECT_STREQ(t->getContent(), "t");

        // A quoted value may hold '>'; the text's end ends an unclosed one.
        t = parse("<r a=\"" + plain + ">b\"/>");
        ASSERT_TRUE(t);
        EXPECT_EQ(attr(t.get(), "a"), plain + ">b");
        t = parse("<r a=\"" + coded);
        ASSERT_TRUE(t);
        EXPECT_EQ(attr(t.get(), "a"), decoded);
        t = parse("<r " + name);
        ASSERT_TRUE(t);
        EXPECT_EQ(attr(t.get(), name.c_str()), "");
    }
}

namespace {

// The attribute rules, written plainly: what a start tag's attribute list holds
// when it runs from `p` to the end of the text.
std::vector<std::pair<std::string, std::string>> modelAttributes(const std::string& text, size_t p)
{
    // Reads past the end as NUL, so the loops below need no bounds checks; the text itself must
    // hold no NUL.
    auto at = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto decode = [](const std::string& v) { // the five predefined entities, in one pass
        const std::pair<std::string, char> entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'},
                                                        {"&quot;", '"'}, {"&apos;", '\''}};
        std::string out;
        // Output is never read again: "&amp;lt;" becomes "&lt;" and stays so. A '&' that starts no
        // entity is copied.
        for (size_t i = 0; i < v.size();) {
            bool found = false;
            for (const auto& [coded, plain] : entities)
                if (v.compare(i, coded.size(), coded) == 0) {
                    out += plain;
                    i += coded.size();
                    found = true;
                    break;
                }
            if (!found) out += v[i++];
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> out;
    while (space(at(p))) ++p;
    if (at(p) == '/') ++p;
    while (space(at(p))) ++p;
    // Each turn moves p on: a character that is no space is taken as part of a name, as an equals
    // sign or as a slash, so the loop ends.
    while (at(p) != '>' && at(p) != '\0') {
        std::string name, value;
        // Quotes and '<' are skipped without ending the name: n"q is read as nq.
        for (; at(p) && !space(at(p)) && at(p) != '=' && at(p) != '/' && at(p) != '>'; ++p)
            if (at(p) != '"' && at(p) != '\'' && at(p) != '<') name += at(p);
        while (space(at(p))) ++p;
        if (at(p) == '=') {
            ++p;
            while (space(at(p))) ++p;
            const char q = at(p);
            if (q == '"' || q == '\'') {
                ++p;
                size_t end = text.find(q, p);
                if (end == std::string::npos) end = text.size();
                value = text.substr(p, end - p);
                p = end;
            } else {
                // Spaces and slashes belong to an unquoted value: a=1/> gives "1/".
                for (; at(p) && at(p) != '"' && at(p) != '\'' && at(p) != '>'; ++p) value += at(p);
            }
            if (at(p) == '"' || at(p) == '\'') ++p;
        }
        // A value with no name is dropped; a repeated name is kept each time, in order.
        if (!name.empty()) out.emplace_back(name, decode(value));
        while (space(at(p))) ++p;
        if (at(p) == '/') {
            ++p;
            while (space(at(p))) ++p;
        }
    }
    return out;
}

} // namespace

// Start tags made of random pieces, most of them the usual name="value", some of
// every odd shape, read as the rules say wherever they fall in a text long
// enough for the parser's quick path and near its end.
TEST(XmlParser, GeneratedStartTagsReadAsTheRulesSay)
{
    const std::vector<std::string> names = {"a", "top", "description", "x-1", "n\"q", "n'q", "n<q", "very_long_attribute_name_1",
                                            "\xC3\xA9t\xC3\xA9"};
    // Some values end their own quotes early: it's in single quotes gives "it", and the s after it
    // begins the next name.
    const std::vector<std::string> values = {"", "1", "3.4", "Silty CLAY (CL), stiff, brown, moist, with some sand",
                                             "a&amp;b", "&lt;x&gt;", "it's", "say \"hi\"", "1>2", "&",
                                             std::string(40, 'v') + "&amp;", "\xE2\x82\xAC"};
    const std::vector<std::string> gaps = {" ", "  ", "\n", "\t ", "", " / ", "/"};
    std::mt19937 random(48);
    for (int round = 0; round < 3000; ++round) {
        std::string tag;
        const int count = round % 100 == 0 ? 150 : static_cast<int>(random() % 8); // now and then a tag of kilobytes
        for (int i = 0; i < count; ++i) {
            const std::string& name = names[random() % names.size()];
            const std::string& value = values[random() % values.size()];
            switch (random() % 10) {
            case 0: tag += name + " = '" + value + "'"; break;
            case 1: tag += name + "=" + value; break;
            case 2: tag += name; break;
            case 3: tag += name + "='" + value + "'"; break;
            default: tag += name + "=\"" + value + "\""; break;
            }
            tag += i + 1 < count ? gaps[random() % gaps.size()] : "";
        }
        // Without an end of its own the tag can run on into the wrapper's end tag, whose
        // characters then count as attributes or as the rest of a value; the model reads the same
        // text.
        const std::string end = random() % 4 == 0 ? "" : random() % 2 ? "/>" : ">t</r>";
        const std::string padding(random() % 3 == 0 ? 0 : 80, ' ');
        // Inside a wrapper, which keeps r when a '/' among the attributes closes it.
        const std::string text = "<w><r " + tag + end + "</w>" + padding;
        SCOPED_TRACE(text);
        Tree t = parse(text);
        ASSERT_TRUE(t);
        const TreeNode* r = t->getChild(0);
        ASSERT_TRUE(r);
        ASSERT_STREQ(r->getTag(), "r");
        // Offset 5 is the space after r: the wrapper's start tag takes 0 to 2, '<' and r take 3
        // and 4.
        const auto expected = modelAttributes(text, 5);
        ASSERT_EQ(r->numAttributes(), static_cast<int>(expected.size()));
        for (int i = 0; i < r->numAttributes(); ++i) {
            StringBuffer name, value;
            r->getAttributeName(i, name);
            r->getAttributeValue(i, value);
            EXPECT_EQ(std::string(name.getString(), name.getSize()), expected[i].first) << i;
            EXPECT_EQ(std::string(value.getString(), value.getSize()), expected[i].second) << i;
        }
    }
}

// The parser numbers its elements as building them one by one would.
TEST(XmlParser, ParsedElementsTakeTheNextIds)
{
    TreeNode before("b", nullptr);
    Tree t = parse("<?xml version=\"1.0\"?><a x=\"1\"><b/><c>text</c><d y='2'/></a>");
    ASSERT_TRUE(t);
    // With a at k, its children b, c and d take k+1 to k+3 and this node gets k+4. Building
    // another node between the parse and this line would break the check.
    TreeNode after("z", nullptr);
    const int last = t->getChild(2)->getId();
    EXPECT_EQ(after.getId(), last + 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t->getChild(i)->getId(), t->getId() + 1 + i);
    EXPECT_GT(t->getId(), before.getId());
}
