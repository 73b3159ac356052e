/*
 * Checks tree searches and whole-document encoding changes on small texts parsed from literals.
 * Searches run until they are exhausted, each match being handed back as the starting point of the
 * next call, so the collected names show both what matched and in which order. The encoding tests
 * pass in a converter that records what it is asked, then compare the serialized bytes, or the log
 * when a charset name is refused.
 */
#include "core/LogBase.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "core/TextConverter.h"
#include "core/TreeNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tree = std::unique_ptr<TreeNode>;

Tree parse(const std::string& text)
{
    return Tree(TreeNode::parseBytes(text.data(), static_cast<int>(text.size()), nullptr));
}

std::string write(const TreeNode* n)
{
    StringBuffer out;
    TreeNode::serialize(n, out);
    return out.getString();
}

// Ids of every match, one search after the other.
template <class Search>
std::vector<std::string> allMatches(Search search)
{
    std::vector<std::string> names;
    const TreeNode* after = nullptr;
    // Null starts a search from the top and null ends it, so a search that returned its own
    // `after` again would never finish.
    while (TreeNode* n = search(after)) {
        StringBuffer out;
        n->getAttrValue("n", out);
        names.push_back(out.getString());
        after = n;
    }
    return names;
}

// A converter that knows three charset names and records them; its conversion
// upper-cases ASCII, which the tree does not ask for: it moves its texts itself.
struct UpperCaser : TextConverter {
    // The name is stored before it is judged, so a refused one is recorded too.
    bool setFromCharset(const char* name, LogBase*) override
    {
        from = name;
        return known(name);
    }
    bool setToCharset(const char* name, LogBase*) override
    {
        to = name;
        return known(name);
    }
    bool convert(StringBuffer& text, LogBase*) override
    {
        for (int i = 0; i < text.getSize(); ++i)
            if (text.data()[i] >= 'a' && text.data()[i] <= 'z') text.data()[i] -= 32;
        ++calls;
        return true;
    }
    static bool known(const std::string& name) { return name == "us-ascii" || name == "utf-8" || name == "windows-1252"; }
    std::string from, to;
    int calls = 0;
};

// Four levels, with b the one `u` and the one element with text; the other seven are `t`.
const char* levels = "<t n='root'>"
                     "<t n='a'><t n='a1'><t n='a1x'/></t><t n='a2'/></t>"
                     "<u n='b'>match</u>"
                     "<t n='c'><t n='c1'/></t>"
                     "</t>";

} // namespace

TEST(TreeSearch, BreadthFirstOrderWithAfter)
{
    Tree t = parse(levels);
    // Level by level: root, then a and c (b is a `u`), then a1, a2 and c1, and a1x last. Going
    // depth first would put a1x straight after a1.
    EXPECT_EQ(allMatches([&](const TreeNode* after) { return t->searchTag(after, "t"); }),
              (std::vector<std::string>{"root", "a", "c", "a1", "a2", "c1", "a1x"}));
    TreeNode* a = t->getChild(0);
    EXPECT_EQ(allMatches([&](const TreeNode* after) { return a->searchTag(after, "t"); }),
              (std::vector<std::string>{"a", "a1", "a2", "a1x"}));
    // A node outside the subtree as `after`: nothing is tested.
    EXPECT_EQ(a->searchTag(t->getChild(2), "t"), nullptr);
    EXPECT_EQ(t->searchTag(nullptr, nullptr), nullptr);
}

TEST(TreeSearch, ContentAndAttributeTests)
{
    Tree t = parse(levels);
    EXPECT_EQ(allMatches([&](const TreeNode* after) { return t->searchContent(after, "m*h"); }),
              (std::vector<std::string>{"b"}));
    // "*" also matches empty and absent contents.
    EXPECT_EQ(allMatches([&](const TreeNode* after) { return t->searchTagAndContent(after, "t", "*"); }).size(), 7u);
    EXPECT_EQ(t->searchTagAndContent(nullptr, nullptr, "*"), nullptr);
    // The question mark is no wildcard: if it stood for one character, a1, a1x and c1 would match.
    EXPECT_EQ(allMatches([&](const TreeNode* after) { return t->searchTagAndAttribute(after, "t", "n", "?1*"); }),
              (std::vector<std::string>{}));
    // The pattern has to cover the whole value, which is why a1x is not found.
    EXPECT_EQ(allMatches([&](const TreeNode* after) { return t->searchTagAndAttribute(after, "t", "n", "*1"); }),
              (std::vector<std::string>{"a1", "c1"}));
}

TEST(TreeSearch, ConvertWholeTreeFromADeepNode)
{
    Tree t = parse("<r a='\xC3\xA9'><c k='v' k2='\xE2\x82\xAC'>caf\xC3\xA9<d/></c></r>");
    TreeNode* d = t->getChild(0)->getChild(0);
    UpperCaser converter;
    Logger log;
    ASSERT_TRUE(d->convertToEncoding("windows-1252", converter, &log));
    // Without a declaration in the text the source is given as us-ascii, even though the texts
    // hold UTF-8 sequences.
    EXPECT_EQ(converter.from, "us-ascii");
    EXPECT_EQ(converter.to, "windows-1252");
    EXPECT_EQ(converter.calls, 0);
    // The attributes above d change as well: C3 A9 becomes the single byte E9, E2 82 AC becomes
    // 80, and a declaration appears in front.
    EXPECT_EQ(write(t.get()), "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n"
                              "<r a=\"\xE9\"><c k=\"v\" k2=\"\x80\">caf\xE9<d></d>\n</c>\n</r>\n");
    // And back, from a node again: every text in UTF-8 once more.
    ASSERT_TRUE(t->getChild(0)->convertToEncoding("utf-8", converter, &log));
    EXPECT_EQ(write(t.get()), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                              "<r a=\"\xC3\xA9\"><c k=\"v\" k2=\"\xE2\x82\xAC\">caf\xC3\xA9<d></d>\n</c>\n</r>\n");
}

TEST(TreeSearch, UnknownCharsetLeavesTheTreeAlone)
{
    Tree t = parse("<?xml version=\"1.0\" encoding=\"klingon\"?><r>text</r>");
    UpperCaser converter;
    Logger log;
    EXPECT_FALSE(t->convertToEncoding("utf-8", converter, &log));
    EXPECT_FALSE(t->convertToEncoding("nonsense", converter, &log));
    EXPECT_EQ(converter.calls, 0);
    StringBuffer out;
    log.renderText(out);
    // The log gathers both calls. The first fails on klingon alone; the second reports klingon and
    // then nonsense, so a bad source does not keep the target from being checked.
    EXPECT_STREQ(out.getString(), "Invalid FROM Charset (11)\r\nInvalid FROM Charset (11)\r\nInvalid TO Charset (3)\r\n");
    EXPECT_STREQ(t->getContent(), "text");
}
