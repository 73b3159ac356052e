#include "core/StringBuffer.h"
#include "core/TreeNode.h"
#include "core/XmlWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace {

std::string write(const TreeNode* n)
{
    StringBuffer out;
    TreeNode::serialize(n, out);
    return std::string(out.getString(), out.getSize());
}

std::string contentWritten(const std::string& content)
{
    TreeNode n("c", nullptr);
    n.setContent(content.c_str());
    std::string all = write(&n);
    return all.substr(3, all.size() - 3 - 5);
}

} // namespace

TEST(XmlWriter, DeclarationEscapesAndLines)
{
    TreeNode root("r", "1<2 'q'");
    root.setEncoding("utf-8");
    root.addAttribute("a", "x&y \"z\" 'w' <>");
    EXPECT_EQ(write(&root), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                            "<r a=\"x&amp;y &quot;z&quot; 'w' &lt;&gt;\">1&lt;2 'q'</r>\n");
}

TEST(XmlWriter, NeverTheEmptyElementForm)
{
    TreeNode a("a", nullptr);
    a.appendChild(new TreeNode("b", nullptr));
    auto* c = new TreeNode("c", "t");
    c->addAttribute("k", "v");
    a.appendChild(c);
    a.appendChild(new TreeNode(nullptr, nullptr));
    EXPECT_EQ(write(&a), "<a><b></b>\n<c k=\"v\">t</c>\n<nothing></nothing>\n</a>\n");
}

TEST(XmlWriter, ChildWritesNoDeclarationOrProlog)
{
    TreeNode root("r", nullptr);
    root.setEncoding("utf-8");
    root.setProlog("<!DOCTYPE r>");
    auto* child = new TreeNode("c", nullptr);
    root.appendChild(child);
    EXPECT_EQ(write(child), "<c></c>\n");
    EXPECT_EQ(write(&root), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<!DOCTYPE r>\n<r><c></c>\n</r>\n");
}

TEST(XmlWriter, CdataSplitsItsTerminator)
{
    TreeNode n("n", "a]]>b<&");
    n.cdata = true;
    EXPECT_EQ(write(&n), "<n><![CDATA[a]]]]><![CDATA[>b<&]]></n>\n");
}

TEST(XmlWriter, LongContentBreaksAfterColumn80)
{
    // No space or line feed: one line, however long.
    EXPECT_EQ(contentWritten(std::string(200, 'x')), std::string(200, 'x'));
    // A space at index 80 is examined with the counter at 80: no break there.
    std::string text = std::string(80, 'a') + " " + std::string(10, 'b') + " c";
    EXPECT_EQ(contentWritten(text), std::string(80, 'a') + " " + std::string(10, 'b') + " \nc");
    // The first space at index 81 or later breaks; the next line counts from 1.
    std::string words;
    for (int i = 0; i < 60; ++i) words += "wxyz ";
    std::string expected;
    std::string written = contentWritten(words);
    // Lines after the first break at the first space examined with the counter above 80.
    size_t first = written.find('\n');
    EXPECT_EQ(first, 85u); // space at index 84 ("wxyz " * 17), then the line feed
    size_t second = written.find('\n', first + 1);
    EXPECT_EQ(second - first - 1, 85u);
    // The content ends at a break: the trailing run of spaces is dropped.
    EXPECT_EQ(contentWritten(std::string(85, 'a') + "     "), std::string(85, 'a') + " \n");
    // A line feed examined above 80 is written as it is, with the blanks after it dropped.
    EXPECT_EQ(contentWritten(std::string(82, 'a') + "\n  \n b"), std::string(82, 'a') + "\nb");
    // Escapes count as one byte.
    EXPECT_EQ(contentWritten(std::string(81, '&') + " z"), [] {
        std::string s;
        for (int i = 0; i < 81; ++i) s += "&amp;";
        return s + " \nz";
    }());
}

// Elements with generated attributes (fixed seed: none to many, empty to long
// values, often full of & < > and quotes), written one after another into one
// buffer, write each attribute in order as ' name="value"' with exactly those
// four escaped.
TEST(XmlWriter, GeneratedAttributesAreWrittenInOrderAndEscaped)
{
    std::mt19937 random(4812);
    const std::string alphabet = "&<>\"'ab 1.\n\xC3\xA9;";
    TreeNode root("r", nullptr);
    std::string expected = "<r>";
    for (int element = 0; element < 300; ++element) {
        auto* node = new TreeNode("e", nullptr);
        root.appendChild(node);
        expected += "<e";
        const int count = static_cast<int>(random() % (element % 10 == 0 ? 200 : 12));
        for (int i = 0; i < count; ++i) {
            const std::string name = "a" + std::to_string(i);
            std::string value;
            const int length = static_cast<int>(random() % (i % 7 == 0 ? 3000 : 20));
            for (int k = 0; k < length; ++k) value += alphabet[random() % alphabet.size()];
            node->addAttribute(name.c_str(), value.c_str());
            expected += " " + name + "=\"";
            for (const char c : value) {
                switch (c) {
                case '&': expected += "&amp;"; break;
                case '<': expected += "&lt;"; break;
                case '>': expected += "&gt;"; break;
                case '"': expected += "&quot;"; break;
                default: expected += c;
                }
            }
            expected += '"';
        }
        expected += "></e>\n";
    }
    expected += "</r>\n";
    EXPECT_EQ(write(&root), expected);
}

// A save's text is sized once from the tree: over generated trees (nesting,
// attributes, short and long contents broken at column 80, CDATA, a few escapes)
// the size the tree gives holds the whole text, and wastes no more than the
// sixteenth kept for escapes and line breaks.
TEST(XmlWriter, SizesItsTextOnceFromTheTree)
{
    std::mt19937 random(7601);
    const std::string words[] = {"silty", "sand", "brown", "moist", "clay", "dense", "gravel"};
    const std::string escaped[] = {"3\"", "a&b", "x<y"};  // one word in forty, as in a log's texts
    const auto text = [&](int n) {
        std::string t;
        for (int i = 0; i < n; ++i)
            t += (i ? " " : "") + (random() % 40 ? words[random() % std::size(words)] : escaped[random() % 3]);
        return t;
    };
    for (int round = 0; round < 40; ++round) {
        TreeNode root("Document", nullptr);
        root.addAttribute("Title", "Stratik");
        std::vector<TreeNode*> parents{&root};
        const int nodes = static_cast<int>(random() % 400);
        for (int i = 0; i < nodes; ++i) {
            auto* node = new TreeNode(random() % 2 ? "Data" : "Dataset", nullptr);
            parents[random() % parents.size()]->appendChild(node);
            parents.push_back(node);
            for (int a = static_cast<int>(random() % 8); a > 0; --a)
                node->addAttribute(("A" + std::to_string(a)).c_str(), text(static_cast<int>(random() % 6)).c_str());
            if (random() % 3 == 0) node->setContent(text(static_cast<int>(random() % (random() % 10 ? 8 : 200))).c_str());
            if (random() % 20 == 0) node->cdata = true;
        }
        const std::string written = write(&root);
        const long long size = XmlWriter::sizeOf(&root);
        EXPECT_GE(size, static_cast<long long>(written.size())) << written;
        EXPECT_LE(size, static_cast<long long>(written.size()) * 17 / 16 + 128) << written;
    }
}
