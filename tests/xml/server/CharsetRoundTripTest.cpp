// Every charset the component names, through the interface: a document declaring
// it is loaded, a name, an attribute, a text and a CDATA section are set with
// characters inside and outside the charset, read back, saved, and the file is
// read by libxml2: the same characters everywhere, or the setter refuses a name
// the charset cannot hold, naming the character. The file then loads and saves as
// itself, and GetXml reads back through LoadXml.
#include "ComClient.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Charset {
    const char* name;
    const char* insideName; // name characters the charset holds
    const char* inside;     // characters of a text the charset holds
    const char* outside;    // characters it lacks ("" when it lacks none)
    const char* outsideName; // a name character it lacks ("" when none)
    const char* outsideCode; // that character as the refusal names it
};

std::ostream& operator<<(std::ostream& os, const Charset& c) { return os << c.name; }

const Charset kCharsets[] = {
    {"windows-1252", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC\xE2\x80\x9C", "\xCE\xA9\xE2\x89\xA4", "\xCE\xA9", "U+03A9"},
    {"ISO-8859-1", "\xC3\xA9\xC3\xBF", "\xC3\xA9\xC3\xBF\xC2\xB1", "\xE2\x82\xAC\xCE\xA9", "\xE2\x82\xAC", "U+20AC"},
    {"ISO-8859-2", "\xC4\x85\xC5\x81", "\xC4\x85\xC5\x81", "\xE2\x82\xAC\xCE\xA9", "\xCE\xA9", "U+03A9"},
    {"ISO-8859-5", "\xD0\x96\xD1\x8F", "\xD0\x96\xD1\x8F", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9", "U+00E9"},
    {"ISO-8859-7", "\xCE\xA9\xCE\xBB", "\xCE\xA9\xCE\xBB", "\xC3\xA9\xD0\x96", "\xD0\x96", "U+0416"},
    {"ISO-8859-15", "\xE2\x82\xAC\xC5\xA0", "\xE2\x82\xAC\xC5\xA0", "\xCE\xA9\xD0\x96", "\xCE\xA9", "U+03A9"},
    {"KOI8-R", "\xD0\x96\xD1\x8F", "\xD0\x96\xD1\x8F", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9", "U+00E9"},
    // "‐" is 81 5D: its second byte is ']'.
    {"Shift_JIS", "\xE8\xA1\xA8\xE3\x82\xBD", "\xE8\xA1\xA8\xE3\x82\xBD\xE2\x80\x90]>", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9", "U+00E9"},
    {"EUC-KR", "\xED\x95\x9C\xEA\xB8\x80", "\xED\x95\x9C\xEA\xB8\x80", "\xC3\xA9\xF0\x9D\x84\x9E", "\xC3\xA9", "U+00E9"},
    // "乚" is 81 5D, "Ā" 81 30 8B 38: a ']' and digits inside characters.
    {"GB18030", "\xE4\xB8\xAD\xC4\x80", "\xE4\xB8\xAD\xE4\xB9\x9A]>\xC4\x80\xF0\x9D\x84\x9E", "", "", ""},
    // Held and written as UTF-8, as their bytes cannot be read or written as they stand.
    {"ISO-2022-JP", "\xE8\xA1\xA8", "\xCE\x91\xE5\xBC\x8F", "\xC3\xA9", "", ""},
    {"UTF-16", "\xC3\xA9", "\xC3\xA9\xF0\x9D\x84\x9E", "", "", ""},
    {"UTF-32", "\xC3\xA9", "\xC3\xA9\xF0\x9D\x84\x9E", "", "", ""},
};

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

std::string text(xmlChar* s)
{
    std::string out = s ? reinterpret_cast<const char*>(s) : "<none>";
    xmlFree(s);
    return out;
}

// What libxml2 reads in a file: the root's name, the value of an attribute, the
// root's own text (its pieces joined, white space between elements left out),
// and its first child's name and text.
struct Reading {
    std::string root, attribute, content, child, childContent;
};

std::optional<Reading> readWithLibxml2(const fs::path& file, const std::string& attributeName, std::string* error)
{
    Doc doc(xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* e = xmlGetLastError();
        *error = e && e->message ? e->message : "not well-formed";
        return std::nullopt;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    Reading r;
    r.root = reinterpret_cast<const char*>(root->name);
    r.attribute = text(xmlGetProp(root, reinterpret_cast<const xmlChar*>(attributeName.c_str())));
    r.content.clear();
    for (const xmlNode* c = root->children; c; c = c->next) {
        const std::string piece = c->content ? reinterpret_cast<const char*>(c->content) : "";
        if ((c->type == XML_TEXT_NODE && piece.find_first_not_of(" \t\r\n") != std::string::npos) ||
            c->type == XML_CDATA_SECTION_NODE)
            r.content += piece;
        if (c->type == XML_ELEMENT_NODE && r.child.empty()) {
            r.child = reinterpret_cast<const char*>(c->name);
            r.childContent = text(xmlNodeGetContent(c));
        }
    }
    return r;
}

class CharsetRoundTrip : public TempFolderTest, public ::testing::WithParamInterface<Charset> {
protected:
    CharsetRoundTrip() : TempFolderTest("norvane_roundtrip_") {}

    // What the interface gives back of the document: the same names and texts.
    void expectReadsBack(INorvaneXml* node, const std::string& where)
    {
        SCOPED_TRACE(where);
        EXPECT_EQ(tagOf(node), tag_);
        EXPECT_EQ(attr(node, attributeName_), text_);
        EXPECT_EQ(contentOf(node), text_);
        Node first = child(node, 0);
        ASSERT_TRUE(first);
        EXPECT_EQ(tagOf(first.get()), childTag_);
        EXPECT_EQ(contentOf(first.get()), text_);
    }

    std::string tag_, attributeName_, childTag_, text_;
};

TEST_P(CharsetRoundTrip, TheSameCharactersEverywhere)
{
    const Charset& c = GetParam();
    tag_ = std::string("r") + c.insideName;
    attributeName_ = std::string("a") + c.insideName;
    childTag_ = std::string("c") + c.insideName;
    // A literal reference and markup characters must stay text too.
    text_ = std::string(c.inside) + " " + c.outside + " &#65; &amp;#66; <&>\" x";

    Node node = loadNode(std::string("<?xml version=\"1.0\" encoding=\"") + c.name + "\"?><old k=\"v\">t</old>");
    ASSERT_EQ(node->put_Tag(Bstr(tag_)), S_OK) << takeError().description;
    ASSERT_EQ(node->AddAttribute(Bstr(attributeName_), Bstr(text_)), S_OK) << takeError().description;
    ASSERT_EQ(node->put_Content(Bstr(text_)), S_OK);
    Node section;
    ASSERT_EQ(node->NewChild(Bstr(childTag_), Bstr(text_), section.out()), S_OK) << takeError().description;
    ASSERT_EQ(section->put_Cdata(1), S_OK);
    expectReadsBack(node.get(), "as set");

    // A name cannot hold a reference: one the charset lacks a character of is refused.
    if (*c.outsideName) {
        const std::string refused = std::string("n") + c.outsideName;
        const std::string before = xmlOf(node.get());
        Node other;
        const std::function<HRESULT()> setters[] = {
            [&] { return node->put_Tag(Bstr(refused)); },
            [&] { return node->AddAttribute(Bstr(refused), Bstr("v")); },
            [&] { return node->NewChild(Bstr(refused), Bstr("v"), other.out()); },
        };
        for (const auto& set : setters) {
            EXPECT_EQ(set(), E_FAIL);
            const std::string why = takeError().description;
            EXPECT_NE(why.find("charset cannot hold"), std::string::npos) << why;
            EXPECT_NE(why.find(c.outsideCode), std::string::npos) << why;
        }
        EXPECT_EQ(xmlOf(node.get()), before) << "nothing changed";
    }

    // Saved, libxml2 reads the same characters.
    const fs::path file = dir_ / "saved.xml";
    ASSERT_EQ(node->SaveXml(Bstr(file.string())), S_OK) << takeError().description;
    std::string error;
    const std::optional<Reading> read = readWithLibxml2(file, attributeName_, &error);
    ASSERT_TRUE(read) << error << "\n" << readFile(file);
    EXPECT_EQ(read->root, tag_);
    EXPECT_EQ(read->attribute, text_);
    EXPECT_EQ(read->content, text_);
    EXPECT_EQ(read->child, childTag_);
    EXPECT_EQ(read->childContent, text_);

    // Loaded from the file, it reads the same and saves as itself.
    Node again = newNode();
    LONG ok = 0;
    ASSERT_EQ(again->LoadXmlFile(Bstr(file.string()), &ok), S_OK);
    ASSERT_EQ(ok, 1) << logText(again.get());
    expectReadsBack(again.get(), "from the saved file");
    const fs::path second = dir_ / "again.xml";
    ASSERT_EQ(again->SaveXml(Bstr(second.string())), S_OK);
    EXPECT_EQ(readFile(second), readFile(file));

    // GetXml gives the characters, which LoadXml reads as they were.
    Node fromText = loadNode(xmlOf(node.get()));
    expectReadsBack(fromText.get(), "through GetXml and LoadXml");
}

INSTANTIATE_TEST_SUITE_P(Charsets, CharsetRoundTrip, ::testing::ValuesIn(kCharsets),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

class CharsetFilesByCharacters : public TempFolderTest {
protected:
    CharsetFilesByCharacters() : TempFolderTest("norvane_by_characters_") {}

    Node loaded(const std::string& bytes)
    {
        const fs::path file = dir_ / "in.xml";
        std::ofstream(file, std::ios::binary) << bytes;
        Node node = newNode();
        LONG ok = 0;
        EXPECT_EQ(node->LoadXmlFile(Bstr(file.string()), &ok), S_OK);
        EXPECT_EQ(ok, 1) << logText(node.get());
        return node;
    }
};

TEST_F(CharsetFilesByCharacters, BytesOfMarkupInsideCharactersAreNoMarkup)
{
    struct Case {
        const char* what;
        std::string file;
        const char* attribute; // UTF-8
        const char* content;
    };
    const Case cases[] = {
        // "Α式": ESC $ B & ! < 0 ESC ( B, an '&' and a '<' among the bytes.
        {"ISO-2022-JP", "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><r a=\"\x1B$B&!<0\x1B(B\">\x1B$B&!<0\x1B(B</r>",
         "\xCE\x91\xE5\xBC\x8F", "\xCE\x91\xE5\xBC\x8F"},
        // "‐]>" is 81 5D 5D 3E: the section does not end inside it.
        {"Shift_JIS CDATA", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r a=\"\x81\x5D\"><![CDATA[\x81\x5D]>]]></r>",
         "\xE2\x80\x90", "\xE2\x80\x90]>"},
        {"GB18030 CDATA", "<?xml version=\"1.0\" encoding=\"GB18030\"?><r a=\"\x81\x30\x8B\x38\"><![CDATA[\x81\x5D]>]]></r>",
         "\xC4\x80", "\xE4\xB9\x9A]>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node node = loaded(c.file);
        EXPECT_EQ(attr(node.get(), "a"), c.attribute);
        EXPECT_EQ(contentOf(node.get()), c.content);
        const fs::path out = dir_ / "out.xml";
        ASSERT_EQ(node->SaveXml(Bstr(out.string())), S_OK);
        std::string error;
        const std::optional<Reading> read = readWithLibxml2(out, "a", &error);
        ASSERT_TRUE(read) << error << "\n" << readFile(out);
        EXPECT_EQ(read->attribute, c.attribute);
        EXPECT_EQ(read->content, c.content);
    }
    // Bytes that are no characters of the charset refuse the file, naming it.
    const fs::path bad = dir_ / "bad.xml";
    std::ofstream(bad, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x81</r>";
    Node node = newNode();
    LONG ok = 1;
    ASSERT_EQ(node->LoadXmlFile(Bstr(bad.string()), &ok), S_OK);
    EXPECT_EQ(ok, 0);
    const std::string log = logText(node.get());
    EXPECT_NE(log.find("no characters of the charset it declares"), std::string::npos) << log;
    EXPECT_NE(log.find("Shift_JIS"), std::string::npos) << log;
}

TEST_F(CharsetFilesByCharacters, EncodingPutMovesEveryTextIntoTheCharset)
{
    Node node = loadNode("<r\xC3\xA9 a=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xA9\xCE\xA9 &amp;#65;<c/></r\xC3\xA9>");
    const fs::path out = dir_ / "out.xml";
    auto saved = [&] {
        EXPECT_EQ(node->SaveXml(Bstr(out.string())), S_OK);
        return readFile(out);
    };
    // Put through a child, for the whole tree.
    ASSERT_EQ(child(node.get(), 0)->put_Encoding(Bstr("windows-1252")), S_OK);
    EXPECT_EQ(saved(), "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n"
                       "<r\xE9 a=\"\xE9\x80\">\xE9&#937; &amp;#65;<c></c>\n</r\xE9>\n");
    EXPECT_EQ(contentOf(node.get()), "\xC3\xA9\xCE\xA9 &#65;");
    // A charset lacking a character of a name is refused, and nothing changes.
    const std::string before = xmlOf(node.get());
    EXPECT_EQ(node->put_Encoding(Bstr("ISO-8859-5")), E_FAIL);
    const std::string why = takeError().description;
    EXPECT_NE(why.find("U+00E9"), std::string::npos) << why;
    EXPECT_EQ(xmlOf(node.get()), before);
    // Back to UTF-8: the references are characters again.
    ASSERT_EQ(node->put_Encoding(Bstr("UTF-8")), S_OK);
    EXPECT_EQ(saved(), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                       "<r\xC3\xA9 a=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xA9\xCE\xA9 &amp;#65;<c></c>\n</r\xC3\xA9>\n");
}

} // namespace
