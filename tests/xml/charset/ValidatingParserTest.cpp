// The validating parse path: libxml2's verdict on a text, and the tree built from its document element.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "charset/ValidatingParser.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

namespace {

// Owns the tree, so a test that stops early on a failed ASSERT still frees it.
struct Parsed {
  std::unique_ptr<TreeNode> root;
  std::string error;
};

// The raw pointer from buildTree goes straight into the unique_ptr, since the caller has to delete
// the tree. Both the text and the error are passed with explicit lengths, so a NUL inside either
// does not cut it short.
Parsed parse(const std::string& text) {
  StringBuffer error;
  TreeNode* root = ValidatingParser::buildTree(text.data(), static_cast<int>(text.size()), error);
  return Parsed{std::unique_ptr<TreeNode>(root), std::string(error.getString(), error.getSize())};
}

std::string attributeName(const TreeNode& node, int i) {
  StringBuffer out;
  node.getAttributeName(i, out);
  return out.getString();
}

std::string attributeValue(const TreeNode& node, int i) {
  StringBuffer out;
  node.getAttributeValue(i, out);
  return out.getString();
}

// Each run of text is trimmed by itself before it is added to the element's single content: " x "
// gives "x", " y " gives "y", and together they read "xy". The position of the child between the
// two runs is not kept in the content.
TEST(ValidatingParser, TextPiecesAreTrimmedAndJoined) {
  Parsed p = parse("<a> x <b/> y </a>");
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_STREQ(p.root->getTag(), "a");
  EXPECT_STREQ(p.root->getContent(), "xy");
  ASSERT_EQ(p.root->numChildren(), 1);
  EXPECT_STREQ(p.root->getChild(0)->getTag(), "b");
  EXPECT_FALSE(p.root->getChild(0)->hasContent());
  EXPECT_TRUE(p.error.empty());
}

// The spaces around z survive, unlike those of ordinary text. The node's cdata flag stays false,
// so nothing on the node tells that the content came from a CDATA section.
TEST(ValidatingParser, CdataIsKeptUntrimmedAsPlainContent) {
  Parsed p = parse("<a><![CDATA[ z ]]></a>");
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_STREQ(p.root->getContent(), " z ");
  EXPECT_FALSE(p.root->cdata);
}

// References are resolved in the value, so "&amp;&lt;" arrives as "&<". The empty attribute e
// still counts, which is why three attributes are expected rather than two.
TEST(ValidatingParser, AttributeValuesAreTrimmedInDocumentOrder) {
  Parsed p = parse("<a k=\" v \" j='&amp;&lt;' e=\"\"/>");
  ASSERT_TRUE(p.root) << p.error;
  ASSERT_EQ(p.root->numAttributes(), 3);
  EXPECT_EQ(attributeName(*p.root, 0), "k");
  EXPECT_EQ(attributeValue(*p.root, 0), "v");
  EXPECT_EQ(attributeName(*p.root, 1), "j");
  EXPECT_EQ(attributeValue(*p.root, 1), "&<");
  EXPECT_EQ(attributeName(*p.root, 2), "e");
  EXPECT_EQ(attributeValue(*p.root, 2), "");
}

// Only what lies inside the document element reaches the tree, so the leading comment and the
// trailing instruction are absent and three children remain. A comment gets the fixed tag
// "#comment", while an instruction uses its target as tag and the rest as content: "step go on"
// splits into "step" and "go on".
TEST(ValidatingParser, CommentsAndProcessingInstructionsBecomeChildren) {
  Parsed p = parse("<!--outside--><a><!--n--><?step go on?><b>t</b></a><?after x?>");
  ASSERT_TRUE(p.root) << p.error;
  ASSERT_EQ(p.root->numChildren(), 3);
  EXPECT_STREQ(p.root->getChild(0)->getTag(), "#comment");
  EXPECT_STREQ(p.root->getChild(0)->getContent(), "n");
  EXPECT_STREQ(p.root->getChild(1)->getTag(), "step");
  EXPECT_STREQ(p.root->getChild(1)->getContent(), "go on");
  EXPECT_STREQ(p.root->getChild(2)->getTag(), "b");
  EXPECT_STREQ(p.root->getChild(2)->getContent(), "t");
}

// The version, encoding and standalone settings must not turn up as attributes of r, and the
// declaration and prolog accessors have nothing to report on a tree built this way.
TEST(ValidatingParser, DeclarationIsNotPartOfTheTree) {
  Parsed p = parse("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<r/>");
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_EQ(p.root->getDeclaration(), nullptr);
  EXPECT_EQ(p.root->numAttributes(), 0);
  EXPECT_STREQ(p.root->getProlog(), "");
}

// Namespace declarations are stored as ordinary attributes under their written names, so the count
// is three: xmlns:p, xmlns and p:k. Tags keep the prefix as written instead of being resolved to
// the namespace, and c stays bare although a default namespace applies to it.
TEST(ValidatingParser, NamespacesKeepTheirPrefixes) {
  Parsed p = parse("<p:a xmlns:p=\"urn:x\" xmlns=\"urn:d\" p:k=\"1\"><p:b/><c/></p:a>");
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_STREQ(p.root->getTag(), "p:a");
  ASSERT_EQ(p.root->numAttributes(), 3);
  EXPECT_EQ(attributeName(*p.root, 0), "xmlns:p");
  EXPECT_EQ(attributeValue(*p.root, 0), "urn:x");
  EXPECT_EQ(attributeName(*p.root, 1), "xmlns");
  EXPECT_EQ(attributeName(*p.root, 2), "p:k");
  EXPECT_STREQ(p.root->getChild(0)->getTag(), "p:b");
  EXPECT_STREQ(p.root->getChild(1)->getTag(), "c");
}

TEST(ValidatingParser, TextIsReadAsTheSystemCodePageWhateverItDeclares) {
  // UTF-8 bytes under a Shift_JIS declaration are read as UTF-8 ...
  Parsed p = parse("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>caf\xC3\xA9</a>");
  // Had the declaration been obeyed, the bytes C3 A9 would have been read as Shift_JIS and the
  // content would differ.
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_STREQ(p.root->getContent(), "caf\xC3\xA9");
  // ... and bytes that are not UTF-8 as Windows-1252, so nothing is lost.
  p = parse("<a k=\"\x80\">caf\xE9</a>");
  // A lone E9 followed by "<" is not valid UTF-8, so the text falls back to Windows-1252. There
  // 0x80 is the euro sign, which becomes E2 82 AC, and E9 becomes C3 A9.
  ASSERT_TRUE(p.root) << p.error;
  EXPECT_STREQ(p.root->getContent(), "caf\xC3\xA9");
  EXPECT_EQ(attributeValue(*p.root, 0), "\xE2\x82\xAC");
}

// The same internal subset serves a document that fits it and one that does not, so the different
// outcomes come from validation and not from the syntax.
TEST(ValidatingParser, DocumentTypeIsValidated) {
  const std::string dtd =
      "<!DOCTYPE a [<!ELEMENT a (b*)><!ELEMENT b (#PCDATA)><!ATTLIST b unit CDATA \"m\">"
      "<!ENTITY depth \"12.5\">]>";
  Parsed valid = parse(dtd + "<a><b>&depth;</b></a>");
  ASSERT_TRUE(valid.root) << valid.error;
  // The entity is replaced by its text, so b holds "12.5" as plain content with no separate node
  // for the reference.
  TreeNode* b = valid.root->getChild(0);
  EXPECT_STREQ(b->getContent(), "12.5");
  ASSERT_EQ(b->numAttributes(), 1);  // the default from the document type
  EXPECT_EQ(attributeName(*b, 0), "unit");
  EXPECT_EQ(attributeValue(*b, 0), "m");

  // This text is well formed, but c is not declared and a may hold only b elements, so validation
  // alone turns it down.
  Parsed invalid = parse(dtd + "<a><c/></a>");
  EXPECT_FALSE(invalid.root);
  EXPECT_NE(invalid.error.find("c"), std::string::npos) << invalid.error;
  EXPECT_NE(invalid.error.back(), '\n');
}

// The text is a std::string rather than a char pointer because one case carries a NUL byte in the
// middle.
struct RefusedCase {
  const char* name;
  std::string text;
  const char* reasonPart;  // a piece of libxml2's reason
};

// GoogleTest prints a parameter through this operator, so a failing case shows its short name
// instead of its whole text.
std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, GivesNoTreeAndTheReasonOnly) {
  StringBuffer error("");
  TreeNode* root = ValidatingParser::buildTree(GetParam().text.data(), static_cast<int>(GetParam().text.size()),
                                               error);
  EXPECT_EQ(root, nullptr);
  // The check above does not stop the test, so a tree returned by mistake is still freed here;
  // deleting a null pointer does nothing.
  delete root;
  const std::string reason = error.getString();
  EXPECT_NE(reason.find(GetParam().reasonPart), std::string::npos) << reason;
  // The reason has to be a single line, with neither a line break at its end nor several messages
  // joined by breaks.
  EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
  // "root:" begins the usual first line of /etc/passwd, the file that the external_entity case
  // names, so finding it would mean the file had been read.
  EXPECT_EQ(reason.find("root:"), std::string::npos) << "external file content leaked: " << reason;
}

// The nul case passes its length, 3 + 1 + 4 = 8, because a string built from the bare literal
// would end at the NUL. In entity_expansion each level repeats the one below ten times, so a8
// stands for 10^8 copies of a0, and the parser must give up before expanding them. Its reason is
// matched by "ntit" so that both "Entity" and "entity" fit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Refused,
    ::testing::Values(
        RefusedCase{"mismatch", "<a><b></a>", "mismatch"}, RefusedCase{"empty", "", "empty"},
        RefusedCase{"nul", std::string("<a>\0</a>", 8), "Premature end"},
        RefusedCase{"undeclared_entity", "<a>&nbsp;</a>", "nbsp"},
        RefusedCase{"two_roots", "<a/><b/>", "Extra content"},
        // Nothing outside the text is read: not files, not the network.
        RefusedCase{"external_entity",
                    "<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>", "x"},
        RefusedCase{"external_dtd", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a/>", "a.dtd"},
        RefusedCase{"entity_expansion",
                    "<!DOCTYPE a [<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">"
                    "<!ENTITY a1 \"&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;\">"
                    "<!ENTITY a2 \"&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;\">"
                    "<!ENTITY a3 \"&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;\">"
                    "<!ENTITY a4 \"&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;\">"
                    "<!ENTITY a5 \"&a4;&a4;&a4;&a4;&a4;&a4;&a4;&a4;&a4;&a4;\">"
                    "<!ENTITY a6 \"&a5;&a5;&a5;&a5;&a5;&a5;&a5;&a5;&a5;&a5;\">"
                    "<!ENTITY a7 \"&a6;&a6;&a6;&a6;&a6;&a6;&a6;&a6;&a6;&a6;\">"
                    "<!ENTITY a8 \"&a7;&a7;&a7;&a7;&a7;&a7;&a7;&a7;&a7;&a7;\">]><a>&a8;</a>",
                    "ntit"}));

}  // namespace
