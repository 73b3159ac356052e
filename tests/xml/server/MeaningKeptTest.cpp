// The setters refuse what the writer could not write back as it was given, and a
// root moved under a node leaves its declaration behind. (Documents that keep their
// meaning: WrittenAlikeTest.cpp; every XML file under /usr/share: UsrShareCorpusTest.cpp.)
#include "ComClient.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks that a value which would not read back as it was given is refused with E_FAIL and an
// error text, and that the refusal leaves the node as it was. The tests load a small document,
// call the setters, take the error record and then compare the xml the node writes. The last test
// moves a loaded root under another node and out again, and follows what becomes of its
// declaration and prolog.
class MeaningKept : public TempFolderTest {
protected:
    MeaningKept() : TempFolderTest("norvane_meaning_") {}
};

// The length has to be given: built from the pointer alone, the string would end at the NUL and
// hold just "a".
const std::u16string kWithNul(u"a\0b", 3);

} // namespace

TEST_F(MeaningKept, TagSettersRefuseNamesThatWouldNotReadBack)
{
    // Each name, once stored, would read back as other markup or another name.
    const char* refused[] = {"", "   ", "?x", "!x", "a=b", "a\"b", "a'b", "a&b", "a\tb"};
    // The three spaces trim down to an empty name. An inner tab is refused, while an inner space
    // would become "_".
    for (const char* name : refused) {
        SCOPED_TRACE(std::string("[") + name + "]");
        Node node = loadNode("<a><b/></a>");
        EXPECT_EQ(node->put_Tag(Bstr(std::string(name))), E_FAIL);
        EXPECT_NE(takeError().description.find("Invalid tag name"), std::string::npos);
        Node c;
        EXPECT_EQ(node->NewChild(Bstr(std::string(name)), Bstr("t"), c.out()), E_FAIL);
        // A refused NewChild hands out no object, so a caller cannot go on with a half-made child.
        EXPECT_FALSE(c);
        EXPECT_NE(takeError().description.find("Invalid tag name"), std::string::npos);
        EXPECT_EQ(xmlOf(node.get()), "<a><b></b>\n</a>\n") << "nothing changed";
    }
    // NewChild turns spaces into "_"; FindOrAddNewChild keeps them, and so refuses.
    for (const char* name : {"k><evil", "p q", "a/b", "x<y"}) {
        SCOPED_TRACE(name);
        Node node = loadNode("<a/>");
        Node c;
        // Only "p q" succeeds, stored as "p_q". The other three fail because NewChild, unlike
        // put_Tag, does not strip "<", ">" and "/".
        EXPECT_EQ(node->NewChild(Bstr(std::string(name)), Bstr("t"), c.out()), std::string(name) == "p q" ? S_OK : E_FAIL);
        // Takes NewChild's error away, so that the check below judges the one set by
        // FindOrAddNewChild.
        takeError();
        Node found;
        EXPECT_EQ(node->FindOrAddNewChild(Bstr(std::string(name)), found.out()), E_FAIL);
        EXPECT_NE(takeError().description.find("Invalid tag name"), std::string::npos);
    }
    // put_Tag filters before it checks: "<", ">" and "/" are removed, spaces become "_".
    Node node = loadNode("<a/>");
    EXPECT_EQ(node->put_Tag(Bstr("k><evil")), S_OK);
    EXPECT_EQ(node->put_Tag(Bstr("?x")), E_FAIL);
    // "k><evil" lost its two brackets and became "kevil"; the refused "?x" after it did not
    // replace that.
    EXPECT_EQ(tagOf(node.get()), "kevil");
    for (const char* name : {"x:y", "a-b.c_d", "\xC3\xA9t\xC3\xA9"}) {
        Node c;
        EXPECT_EQ(node->NewChild(Bstr(std::string(name)), nullptr, c.out()), S_OK) << name;
    }
    // What was accepted reads back as it was written.
    Node again = loadNode(xmlOf(node.get()));
    EXPECT_EQ(xmlOf(again.get()), "<kevil><x:y></x:y>\n<a-b.c_d></a-b.c_d>\n<\xC3\xA9t\xC3\xA9></\xC3\xA9t\xC3\xA9>\n</kevil>\n");
}

TEST_F(MeaningKept, SettersRefuseATextWithANulAndKeepTheOldValue)
{
    // A BSTR carries its own length, so a NUL can sit inside it and reach the setters.
    const WideBstr nul(kWithNul);
    // Declaration, attribute and content are all present, so a setter that changed one of them
    // before failing would show in the xml compared below.
    Node node = loadNode("<?xml version=\"1.0\" encoding=\"utf-8\"?><a k=\"v\">old</a>");
    const std::string before = xmlOf(node.get());
    struct Setter {
        const char* what;
        std::function<HRESULT()> call;
    };
    Node c;
    VARIANT bytes;
    VariantInit(&bytes);
    // The calls are wrapped in lambdas so that each runs inside the loop, right before its own
    // error and xml are checked.
    const Setter setters[] = {
        {"put_Tag", [&] { return node->put_Tag(nul.b); }},
        {"put_Content", [&] { return node->put_Content(nul.b); }},
        {"AppendToContent", [&] { return node->AppendToContent(nul.b); }},
        {"AddAttribute value", [&] { return node->AddAttribute(Bstr("n"), nul.b); }},
        {"AddAttribute name", [&] { return node->AddAttribute(nul.b, Bstr("v")); }},
        {"UpdateAttribute value", [&] { return node->UpdateAttribute(Bstr("k"), nul.b); }},
        {"NewChild tag", [&] { return node->NewChild(nul.b, Bstr("t"), c.out()); }},
        {"NewChild content", [&] { return node->NewChild(Bstr("t"), nul.b, c.out()); }},
        {"FindOrAddNewChild", [&] { return node->FindOrAddNewChild(nul.b, c.out()); }},
        {"put_Encoding", [&] { return node->put_Encoding(nul.b); }},
        {"put_Standalone", [&] { return node->put_Standalone(nul.b); }},
        {"EncryptNode", [&] { return node->EncryptNode(nul.b); }},
        {"DecryptNode", [&] { return node->DecryptNode(nul.b); }},
        {"SetBinaryContent password", [&] { return node->SetBinaryContent(0, 1, nul.b, bytes); }},
        {"QEncodeContent charset", [&] { return node->QEncodeContent(nul.b, bytes); }},
    };
    for (const Setter& s : setters) {
        EXPECT_EQ(s.call(), E_FAIL) << s.what;
        // The text must name the NUL, so the two calls given an empty variant cannot pass by
        // failing over their data.
        EXPECT_NE(takeError().description.find("NUL"), std::string::npos) << s.what;
        EXPECT_EQ(xmlOf(node.get()), before) << s.what;
    }
    // Tested apart from the table because this name is a setting and does not appear in the xml;
    // the getter must still give the default.
    EXPECT_EQ(node->put_HttpParamName(nul.b), E_FAIL);
    BSTR name = nullptr;
    node->get_HttpParamName(&name);
    EXPECT_EQ(take(name), "xml");
}

TEST_F(MeaningKept, AFormerRootMovedUnderANodeDropsItsDeclarationAndProlog)
{
    Node moved = loadNode("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><!DOCTYPE a><?pi x?><a>x</a>");
    Node host = loadNode("<?xml version=\"1.0\" encoding=\"utf-8\"?><b/>");
    ASSERT_EQ(host->AddChildTree(moved.get()), S_OK);
    // Doctype and processing instruction go together with the declaration; only the element itself
    // moves.
    EXPECT_EQ(xmlOf(moved.get()), "<a>x</a>\n");
    EXPECT_EQ(xmlOf(host.get()), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<b><a>x</a>\n</b>\n");
    BSTR encoding = nullptr;
    moved->get_Encoding(&encoding);
    // The inner node answers with the host's encoding, not with the iso-8859-1 it was loaded with.
    EXPECT_EQ(take(encoding), "utf-8") << "the tree's one declaration";
    // Moved out again, it is a root as a new one is: no declaration, no prolog.
    ASSERT_EQ(moved->RemoveFromTree(), S_OK);
    moved->get_Encoding(&encoding);
    EXPECT_EQ(take(encoding), "");
    EXPECT_EQ(xmlOf(moved.get()), "<a>x</a>\n");
}
