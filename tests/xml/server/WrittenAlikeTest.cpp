// What the node object writes, libxml2 reads as the component read it: the
// documents of each table load, save as given, load and save again as the same
// bytes, are well-formed and keep the meaning libxml2 reads from the input. And
// what no reader could take is refused, with the reason in the log.
#include "CanonicalMeaning.h"
#include "ComClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// A row travels through expectWrittenAlike: input goes to LoadXml, saved selects the branch (null
// means a refusal is expected), and readerInput replaces input where libxml2 needs other bytes.
// The last two fields have defaults, so a row may stop after saved, but one that gives readerInput
// must fill reason first, hence the empty strings in the charset table. An empty reason matches
// any error text, because find("") returns 0; such a row checks the refusal and the kept tree, not
// the wording.
struct Document {
    const char* what;
    const char* input;       // UTF-8, given to LoadXml
    const char* saved;       // the bytes SaveXml writes; null: LoadXml refuses the text
    const char* reason = ""; // for a refusal: what its log entry says
    // The input as a file in the charset it declares, for libxml2; null: the
    // input's own bytes.
    const char* readerInput = nullptr;
};

// The input as UTF-16LE with a byte order mark: a text declaring UTF-16 as a file holds it.
std::string utf16File(const std::string& utf8)
{
    Bstr wide(utf8);
    std::string bytes = "\xFF\xFE";
    // SysStringLen counts UTF-16 units and leaves out the terminator. A character beyond the BMP
    // is two units, and splitting each unit on its own gives the right surrogate order in the
    // file.
    for (UINT i = 0; i < SysStringLen(wide); ++i) {
        // Low byte first, to agree with the FF FE mark: U+00E9 becomes E9 00.
        bytes += static_cast<char>(static_cast<BSTR>(wide)[i] & 0xFF);
        bytes += static_cast<char>(static_cast<BSTR>(wide)[i] >> 8);
    }
    return bytes;
}

// The helpers share the folder dir_ and fixed file names (in.xml, out.xml, again.xml, read.xml),
// so each row overwrites the files of the row before. A test that needs a file to last must give
// it another name.
class WrittenAlike : public TempFolderTest {
protected:
    WrittenAlike() : TempFolderTest("norvane_alike_") {}

    std::string file(const std::string& name, const std::string& bytes)
    {
        const fs::path path = dir_ / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a parser opens the path. Binary mode keeps CR LF and bytes above 7F as
        // they are.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Goes through SaveXml and the disk because the result is bytes in the document's own charset:
    // é under windows-1252 comes back as the single byte E9, not as UTF-8.
    std::string saved(INorvaneXml* node, const std::string& name)
    {
        const fs::path path = dir_ / name;
        EXPECT_EQ(node->SaveXml(Bstr(path.string())), S_OK);
        return readFile(path);
    }

    // Runs one row: load over an old tree, then either check the refusal or save, reload, save
    // again and let libxml2 compare input and output. The ASSERT macros return from this helper
    // alone, so the caller's loop goes on to its next row after a failure.
    void expectWrittenAlike(const Document& d, const std::string& readerInput)
    {
        SCOPED_TRACE(d.what);
        Node node = loadNode("<Old/>");
        // Starts at a value that means neither success nor failure, so the check for 0 below
        // proves that LoadXml set it when it refused.
        LONG ok = 7;
        const HRESULT hr = node->LoadXml(Bstr(std::string(d.input)), &ok);
        if (!d.saved) {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(ok, 0);
            const ErrorRecord error = takeError();
            EXPECT_NE(error.description.find(d.reason), std::string::npos) << error.description;
            // An empty element is written with both tags and a line feed, so the untouched <Old/>
            // has this form.
            EXPECT_EQ(xmlOf(node.get()), "<Old></Old>\n") << "the old tree stays";
            return;
        }
        ASSERT_EQ(hr, S_OK) << takeError().description;
        const std::string out = saved(node.get(), "out.xml");
        EXPECT_EQ(out, d.saved);
        // A fixed point: what was written loads and saves as itself.
        Node again = newNode();
        // Reloaded by path, not as a string: out may hold bytes such as 80 or E9 that are not
        // UTF-8, and the file load has to work out the charset from the written declaration.
        ASSERT_EQ(again->LoadXmlFile(Bstr((dir_ / "out.xml").string()), &ok), S_OK);
        // LoadXmlFile returns S_OK even for a file it refuses, unlike LoadXml, which returns
        // E_FAIL. The flag has to be checked as well.
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(saved(again.get(), "again.xml"), out);
        // libxml2 takes it, and reads in it what it reads in the input.
        std::string error;
        EXPECT_TRUE(wellFormed(out, &error)) << error;
        // The reader gets readerInput, since d.input is UTF-8 whatever it declares. Both files lie
        // in the same folder, so a relative system identifier such as x.xml resolves to the same
        // place for input and output.
        const std::optional<Meanings> before = meaningsOf(file("in.xml", readerInput));
        const std::optional<Meanings> after = meaningsOf(file("read.xml", out));
        ASSERT_TRUE(before) << "libxml2 refuses the input";
        ASSERT_TRUE(after) << "libxml2 refuses what was written";
        std::string difference;
        // Any likeness level except Changed passes. The exact bytes were already compared with
        // d.saved; this asks whether the expected text itself keeps the meaning.
        EXPECT_NE(compareMeanings(*before, *after, &difference), Likeness::Changed) << difference;
    }
    void expectWrittenAlike(const Document& d)
    {
        // Without a readerInput the input's own bytes serve as the file, which is right when they
        // are valid in the charset the input declares.
        expectWrittenAlike(d, d.readerInput ? d.readerInput : d.input);
    }
};

TEST_F(WrittenAlike, HandMadeDocuments)
{
    // In the first row 65 is A, hex 42 is B, 10 is a line feed and hex E9 is é, written as C3 A9
    // in UTF-8. Under windows-1252 the same é is the byte E9 and 8364 (U+20AC) is the byte 80.
    // ISO-8859-1 has no such character, so hex 20AC comes back as the decimal &#8364;, while the
    // escaped text &amp;#8364; beside it must stay escaped to remain different from it.
    const Document documents[] = {
        {"character references in content and values", "<r a=\"&#65;&#x20;&#9;&apos;\">&#65;&#x42;&#10;C&apos;&#xe9;</r>",
         "<r a=\"A \t'\">AB\nC'\xC3\xA9</r>\n"},
        {"one pass: an escaped ampersand before '#' stays text", "<r a=\"&amp;#65;\">&amp;#65; &amp;lt;</r>",
         "<r a=\"&amp;#65;\">&amp;#65; &amp;lt;</r>\n"},
        {"a reference in the declared single-byte charset",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"&#233;\">&#8364;</r>",
         "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<r a=\"\xE9\">\x80</r>\n"},
        {"a reference to a character the declared charset lacks stays one",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r a=\"&#x20AC;\">&#8364;&amp;#8364;</r>",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n<r a=\"&#8364;\">&#8364;&amp;#8364;</r>\n"},
        {"a reference to NUL", "<r>&#0;</r>", nullptr},
        {"a reference to a surrogate", "<r a=\"&#xD800;\"/>", nullptr},
        {"a reference beyond Unicode", "<r>&#x110000;</r>", nullptr},
        {"quoted values holding '>'", "<r a=\"1>2\" b='x>y'>t</r>", "<r a=\"1&gt;2\" b=\"x&gt;y\">t</r>\n"},
        {"text before and after a CDATA section", "<r>a &amp; <![CDATA[<b>]]> c</r>", "<r><![CDATA[a & <b> c]]></r>\n"},
        {"white space between two CDATA sections", "<r><![CDATA[x]]> <![CDATA[y]]></r>", "<r><![CDATA[x y]]></r>\n"},
        {"a DOCTYPE with '>' in literals and comments",
         "<!DOCTYPE r [<!ENTITY g \">\"><!-- a > b --><!ATTLIST r a CDATA 'x>y'>]><r>t</r>",
         "<!DOCTYPE r [<!ENTITY g \">\"><!-- a > b --><!ATTLIST r a CDATA 'x>y'>]>\n\n<r>t</r>\n"},
        {"declared entities written back as references",
         "<!DOCTYPE r [<!ENTITY e \"v\">]><r a=\"&e;\">x &e; &lt;</r>",
         "<!DOCTYPE r [<!ENTITY e \"v\">]>\n\n<r a=\"&e;\">x &e; &lt;</r>\n"},
        {"processing instructions inside and after the root", "<?a x?><r><?b y?>t</r><?c z?>",
         "<?a x?>\n\n<r>t</r>\n"},
    };
    // Two rows declare a single-byte charset yet need no readerInput: the inputs are pure ASCII,
    // with other characters given as references, so their bytes mean the same in either charset.
    for (const Document& d : documents) expectWrittenAlike(d);
}

// A text holding &e; can be written as a reference or as &amp;e;. The rows pin down the choice: it
// stays a reference when it was one in the input and the DOCTYPE really declares a general entity
// by that name which is allowed at that place. An attribute value is stricter than content,
// because XML forbids a '<' reached through an entity and any external entity there.
TEST_F(WrittenAlike, OnlyRealGeneralEntityDeclarationsKeepReferences)
{
    // In the CDATA row a reference cannot live inside a section, so the section closes before &e;
    // and a new one opens after it; the escaped &amp;e; then becomes the plain characters &e;
    // inside the second section. In the row with nested parameter entities, &#37; gives '%' and
    // &#34; gives '"' when d is declared, so expanding %d; declares e and f, and the %f; at its
    // end declares g as "w". Both &e; and &g; are therefore known.
    const Document documents[] = {
        {"a declaration in a comment", "<!DOCTYPE r [<!-- <!ENTITY e \"v\"> -->]><r a=\"&amp;e;\">&amp;e;</r>",
         "<!DOCTYPE r [<!-- <!ENTITY e \"v\"> -->]>\n\n<r a=\"&amp;e;\">&amp;e;</r>\n"},
        {"a declaration in a processing instruction", "<!DOCTYPE r [<?pi <!ENTITY e \"v\">?>]><r>&amp;e;</r>",
         "<!DOCTYPE r [<?pi <!ENTITY e \"v\">?>]>\n\n<r>&amp;e;</r>\n"},
        {"a declaration in a literal", "<!DOCTYPE r [<!ENTITY x \"<!ENTITY e 'v'>\">]><r>&amp;e;</r>",
         "<!DOCTYPE r [<!ENTITY x \"<!ENTITY e 'v'>\">]>\n\n<r>&amp;e;</r>\n"},
        {"an unparsed entity",
         "<!DOCTYPE r [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u.bin\" NDATA n>]><r a=\"&amp;u;\">&amp;u;</r>",
         "<!DOCTYPE r [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u.bin\" NDATA n>]>\n\n<r a=\"&amp;u;\">&amp;u;</r>\n"},
        {"a parameter entity", "<!DOCTYPE r [<!ENTITY % p \"x\">]><r>&amp;p;</r>",
         "<!DOCTYPE r [<!ENTITY % p \"x\">]>\n\n<r>&amp;p;</r>\n"},
        {"an escaped reference to a real entity stays escaped",
         "<!DOCTYPE r [<!ENTITY e \"v\">]><r a=\"&amp;e; &e;\">&amp;e; &e; &#38;e; &amp;amp;e; &amp;x;</r>",
         "<!DOCTYPE r [<!ENTITY e \"v\">]>\n\n<r a=\"&amp;e; &e;\">&amp;e; &e; &amp;e; &amp;amp;e; &amp;x;</r>\n"},
        {"a real declaration after a commented one",
         "<!DOCTYPE r [<!-- <!ENTITY c 'x'> --><!ENTITY e 'v'>]><r>&e; &amp;c;</r>",
         "<!DOCTYPE r [<!-- <!ENTITY c 'x'> --><!ENTITY e 'v'>]>\n\n<r>&e; &amp;c;</r>\n"},
        {"an external entity: kept in content, not in an attribute value",
         "<!DOCTYPE r [<!ENTITY x SYSTEM \"x.xml\">]><r a=\"&amp;x;\">&amp;x;</r>",
         "<!DOCTYPE r [<!ENTITY x SYSTEM \"x.xml\">]>\n\n<r a=\"&amp;x;\">&amp;x;</r>\n"},
        {"references beside CDATA sections",
         "<!DOCTYPE r [<!ENTITY e \"v\">]><r><![CDATA[&e; &amp;e;]]> &e; &amp;e;</r>",
         "<!DOCTYPE r [<!ENTITY e \"v\">]>\n\n<r><![CDATA[&e; &amp;e; ]]>&e;<![CDATA[ &e;]]></r>\n"},
        {"the first declaration of a name holds, and predefined names stay predefined",
         "<!DOCTYPE r [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n><!ENTITY u \"v\">"
         "<!ENTITY amp \"&#38;#38;\">]><r>&amp;u; &amp;amp;</r>",
         "<!DOCTYPE r [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n><!ENTITY u \"v\">"
         "<!ENTITY amp \"&#38;#38;\">]>\n\n<r>&amp;u; &amp;amp;</r>\n"},
        {"an entity whose text holds a '<' by reference: kept in content, not in an attribute value",
         "<!DOCTYPE r [<!ENTITY l \"&#60;b/>\">]><r a=\"&amp;l;\">&l;</r>",
         "<!DOCTYPE r [<!ENTITY l \"&#60;b/>\">]>\n\n<r a=\"&amp;l;\">&l;</r>\n"},
        {"a declaration a parameter entity brings in",
         "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY e 'v'>\">%p;]><r a=\"&e;\">&e; &amp;e;</r>",
         "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY e 'v'>\">%p;]>\n\n<r a=\"&e;\">&e; &amp;e;</r>\n"},
        {"parameter entities that declare and refer to each other",
         "<!DOCTYPE r [<!ENTITY % d \"<!ENTITY e 'v'><!ENTITY &#37; f '<!ENTITY g &#34;w&#34;>'> &#37;f;\">%d;]>"
         "<r a=\"&g;\">&e;&g;</r>",
         "<!DOCTYPE r [<!ENTITY % d \"<!ENTITY e 'v'><!ENTITY &#37; f '<!ENTITY g &#34;w&#34;>'> &#37;f;\">%d;]>\n\n"
         "<r a=\"&g;\">&e;&g;</r>\n"},
        {"a parameter entity's first declaration holds, and one in a comment is none",
         "<!DOCTYPE r [<!-- <!ENTITY % p 'x'> --><!ENTITY % p \"<!ENTITY e 'v'>\"><!ENTITY % p 'y'>%p;]><r>&e;</r>",
         "<!DOCTYPE r [<!-- <!ENTITY % p 'x'> --><!ENTITY % p \"<!ENTITY e 'v'>\"><!ENTITY % p 'y'>%p;]>\n\n"
         "<r>&e;</r>\n"},
        {"an entity holding markup: kept in content, not in an attribute value",
         "<!DOCTYPE r [<!ENTITY m \"<b>t</b>\">]><r a=\"&amp;m;\">&m;</r>",
         "<!DOCTYPE r [<!ENTITY m \"<b>t</b>\">]>\n\n<r a=\"&amp;m;\">&m;</r>\n"},
    };
    for (const Document& d : documents) expectWrittenAlike(d);
}

// The text arrives already decoded, so its declaration cannot describe the bytes it came in; it
// decides which bytes SaveXml writes. A character that the charset lacks can become a reference in
// content or in a value, but a name has no such escape, so the € in a tag name makes the load
// fail.
TEST_F(WrittenAlike, LoadXmlHoldsATextInTheCharsetItDeclares)
{
    // U+20AC is E2 82 AC in the UTF-8 input and 80 in windows-1252, so these rows carry a second
    // form of the input for libxml2. The UTF-8 row needs none. In the row with the comment, the
    // comment is absent from the saved text, and readerInput leaves it out too.
    const Document documents[] = {
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\xE2\x82\xAC&#8364;\">\xE2\x82\xAC&#8364;</r>",
         "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<r a=\"\x80\x80\">\x80\x80</r>\n", "",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\x80&#8364;\">\x80&#8364;</r>"},
        {"iso-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xC3\xA9&#233;</r>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<r>\xE9\xE9</r>\n", "",
         "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xE9&#233;</r>"},
        {"a byte order mark before the declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\xC3\xA9</r>",
         "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<r>\xE9</r>\n", "",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\xE9</r>"},
        {"a character the declared charset lacks, held as its reference",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r a=\"\xE2\x82\xAC\"><!-- \xE2\x82\xAC -->\xE2\x82\xAC&#233;</r>",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n<r a=\"&#8364;\">&#8364;\xE9</r>\n", "",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r a=\"&#8364;\">&#8364;\xE9</r>"},
        {"a name the declared charset lacks a character of",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r\xE2\x82\xAC/>", nullptr,
         "the charset it declares cannot hold"},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE2\x82\xAC&#8364;</r>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<r>\xE2\x82\xAC\xE2\x82\xAC</r>\n"},
    };
    for (const Document& d : documents) expectWrittenAlike(d);
}

TEST_F(WrittenAlike, LoadXmlReadsReferencesUnderAUtf16OrUtf32Declaration)
{
    // A BSTR is UTF-16, and tools write that declaration (or UTF-32's) into
    // strings. The tree holds UTF-8, which is what the written declaration says.
    const Document documents[] = {
        {"a reference", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"&#233;\">&#233;</r>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<r a=\"\xC3\xA9\">\xC3\xA9</r>\n"},
        {"a reference and a character", "<?xml version='1.0' encoding='utf-16le'?><r>\xC3\xA9&#x1F600;</r>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<r>\xC3\xA9\xF0\x9F\x98\x80</r>\n"},
    };
    // The two-argument form is needed here: libxml2 must see real UTF-16 bytes under a UTF-16
    // declaration, while LoadXml gets the same text as a string.
    for (const Document& d : documents) expectWrittenAlike(d, utf16File(d.input));
    const Document wider[] = {
        {"UTF-32", "<?xml version=\"1.0\" encoding=\"UTF-32\"?><r a=\"&#233;\">\xC3\xA9&#233;</r>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<r a=\"\xC3\xA9\">\xC3\xA9\xC3\xA9</r>\n"},
        {"UTF-32LE", "<?xml version='1.0' encoding='UTF-32LE'?><r>&#x1F600;\xC3\xA9</r>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<r>\xF0\x9F\x98\x80\xC3\xA9</r>\n"},
        {"UCS-4", "<?xml version='1.0' encoding='UCS-4'?><r>&#233;</r>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<r>\xC3\xA9</r>\n"},
    };
    for (const Document& d : wider) {
        // The meaning libxml2 reads in the same text declared as UTF-8.
        std::string asUtf8 = d.input;
        // The name in d.what doubles as the search key, so in this table it must be spelled
        // exactly as in the declaration. A mismatch makes find return npos and replace throw
        // std::out_of_range. The first match is the declaration itself, as it comes first in the
        // text.
        asUtf8.replace(asUtf8.find(d.what), std::strlen(d.what), "UTF-8");
        expectWrittenAlike(d, asUtf8);
    }
    // The declaration keeps what the text said.
    Node node = loadNode("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>&#233;</r>");
    BSTR encoding = nullptr;
    node->get_Encoding(&encoding);
    // The reported name and the written one differ: the rows above save this declaration as UTF-8,
    // yet get_Encoding still answers UTF-16. Code that wants the charset of the saved bytes cannot
    // rely on this property alone.
    EXPECT_EQ(take(encoding), "UTF-16");
}

// An element's text is written in one piece ahead of its children, so text around a child moves.
// The move has to settle in the first round and must not count as a changed meaning.
TEST_F(WrittenAlike, CdataBesideChildrenIsAFixedPoint)
{
    // In the third row x and y stand on two sides of <c/>; they are joined with one space into "x
    // y", in a single section, and the children follow. The line feed written after each child is
    // white space alone and is dropped at the next load, as the second row shows. Otherwise the
    // text would grow with every save.
    const Document documents[] = {
        {"children after a section", "<r><![CDATA[abc]]><c/><d/></r>", "<r><![CDATA[abc]]><c></c>\n<d></d>\n</r>\n"},
        {"white space after the children", "<r><![CDATA[a b]]>\n  <c/>\n  <d/>\n</r>",
         "<r><![CDATA[a b]]><c></c>\n<d></d>\n</r>\n"},
        {"text after a child", "<r><![CDATA[x]]><c/>y<d/></r>", "<r><![CDATA[x y]]><c></c>\n<d></d>\n</r>\n"},
        {"plain text and children", "<r>a<c/> <d/>b</r>", "<r>a b<c></c>\n<d></d>\n</r>\n"},
    };
    for (const Document& d : documents) expectWrittenAlike(d);
}

// Literal white space at the ends of a text is trimmed on loading, while white space given by
// reference is kept. At the ends it must therefore be written as a reference again, or the second
// load would lose it.
TEST_F(WrittenAlike, WhiteSpaceFromReferencesSurvivesTheSecondRound)
{
    // In the first row the literal CR LF at both ends goes and the tab from &#09; stays, written
    // as &#9;. Inside a text nothing is trimmed, so in the last row the line feed and tab are
    // written as plain characters.
    const Document documents[] = {
        {"a tab and line ends", "<r>\r\n&#09;Parameter: %1!s!.\r\n</r>", "<r>&#9;Parameter: %1!s!.</r>\n"},
        {"a line feed alone", "<a>&#10;</a>", "<a>&#10;</a>\n"},
        {"references at both ends", "<a>&#32;&#13;&#10;x y&#x20;&#9;</a>", "<a>&#32;&#13;&#10;x y&#32;&#9;</a>\n"},
        {"white space inside stays as it is", "<a>x&#10;&#9;y</a>", "<a>x\n\ty</a>\n"},
    };
    for (const Document& d : documents) expectWrittenAlike(d);
    // Moved with its node's data, it stays so.
    Node moved = loadNode("<r><a>&#9;x</a><b/></r>");
    // What records that the tab came from a reference has to move with the text. Left behind, the
    // tab would be written raw and trimmed by the next reader.
    ASSERT_EQ(child(moved.get(), 0)->SwapNode(child(moved.get(), 1).get()), S_OK);
    EXPECT_EQ(xmlOf(moved.get()), "<r><b></b>\n<a>&#9;x</a>\n</r>\n");
    // A text set whole through the interface is written as it is, as it always
    // was: a reader trims it, which stored files rely on (pick lists between line breaks).
    Node node = loadNode("<a>&#9;x</a>");
    // The node starts with a tab that came from a reference, so this also shows that the setter
    // discards that record: the new line breaks are written raw, not as &#13;&#10;.
    ASSERT_EQ(node->put_Content(Bstr(u"\r\ntwo\r\n")), S_OK);
    EXPECT_EQ(xmlOf(node.get()), "<a>\r\ntwo\r\n</a>\n");
}

TEST_F(WrittenAlike, SettersRefuseWhatNoReaderTakes)
{
    // One call on a fresh node, held in a std::function so that the capturing helpers below and
    // the plain lambdas fit in one table. The accepted rows leave reason empty, as nothing reads
    // it there.
    struct Setter {
        const char* what;
        std::function<HRESULT(INorvaneXml*)> call;
        const char* reason;
    };
    // The lambda copies the view, not the characters, so these helpers must be given string
    // literals, which outlive the table. The WideBstr temporary lives until the call in the return
    // statement has finished.
    auto tag = [](std::u16string_view t) { return [t](INorvaneXml* n) { return n->put_Tag(WideBstr(t).b); }; };
    // NewChild and FindOrAddNewChild are tried with names of their own, since each is a separate
    // way for a tag to enter the tree.
    auto child = [](std::u16string_view t) {
        return [t](INorvaneXml* n) {
            Node c;
            return n->NewChild(WideBstr(t).b, nullptr, c.out());
        };
    };
    auto found = [](std::u16string_view t) {
        return [t](INorvaneXml* n) {
            Node c;
            return n->FindOrAddNewChild(WideBstr(t).b, c.out());
        };
    };
    auto attribute = [](std::u16string_view name, std::u16string_view value) {
        return [name, value](INorvaneXml* n) { return n->AddAttribute(WideBstr(name).b, WideBstr(value).b); };
    };
    // With the name k this replaces the value v that the loaded node already has, so a refusal
    // must also leave that old value in place.
    auto update = [](std::u16string_view name, std::u16string_view value) {
        return [name, value](INorvaneXml* n) { return n->UpdateAttribute(WideBstr(name).b, WideBstr(value).b); };
    };
    // In the control character row the literal is split after \x01 because a hex escape takes
    // every hex digit that follows: "\x01b" would be the one character U+001B. The row with half a
    // surrogate pair ends its literal straight after D800, leaving the unit without its partner.
    const Setter refused[] = {
        {"tag 1abc", tag(u"1abc"), "Invalid tag name"},
        {"tag -x", child(u"-x"), "Invalid tag name"},
        {"tag x;y", found(u"x;y"), "Invalid tag name"},
        {"tag with a control character", tag(u"a\x01" u"b"), "Invalid tag name"},
        {"tag with a no-break space", child(u"a\u00A0b"), "Invalid tag name"},
        {"tag of an ideographic space", child(u"a\u3000"), "Invalid tag name"},
        {"tag with half a surrogate pair", child(u"a\xD800"), "U+D800"},
        {"attribute name 1a", attribute(u"1a", u"v"), "Invalid attribute name"},
        {"attribute name a;b", update(u"a;b", u"v"), "Invalid attribute name"},
        {"attribute name ?a", attribute(u"?a", u"v"), "Invalid attribute name"},
        {"appended control character", [](INorvaneXml* n) { return n->AppendToContent(WideBstr(u"a\x02").b); },
         "U+0002"},
        {"attribute value with U+0001", attribute(u"k", u"x\x01"), "U+0001"},
        {"attribute value with a form feed", update(u"k", u"\f"), "U+000C"},
        {"content with U+FFFE", [](INorvaneXml* n) { return n->put_Content(WideBstr(u"a\uFFFE").b); }, "U+FFFE"},
        {"child content with U+FFFF",
         [](INorvaneXml* n) {
             // The tag c is valid here, so the refusal comes from the content alone, and the
             // comparison with before shows that no child was added despite the good name.
             Node c;
             return n->NewChild(WideBstr(u"c").b, WideBstr(u"\uFFFF").b, c.out());
         },
         "U+FFFF"},
        {"encoding a\"b", [](INorvaneXml* n) { return n->put_Encoding(WideBstr(u"a\"b").b); }, "Invalid encoding name"},
        {"encoding 8bit", [](INorvaneXml* n) { return n->put_Encoding(WideBstr(u"8bit").b); }, "Invalid encoding name"},
        {"empty encoding", [](INorvaneXml* n) { return n->put_Encoding(WideBstr(u"").b); }, "Invalid encoding name"},
        {"standalone maybe", [](INorvaneXml* n) { return n->put_Standalone(WideBstr(u"maybe").b); }, "yes or no"},
        {"encoding utf-9", [](INorvaneXml* n) { return n->put_Encoding(WideBstr(u"utf-9").b); },
         "no charset the component knows"},
        {"encoding x", [](INorvaneXml* n) { return n->put_Encoding(WideBstr(u"x").b); },
         "no charset the component knows"},
        {"encoding x>a", [](INorvaneXml* n) { return n->put_Encoding(WideBstr(u"x>a").b); }, "Invalid encoding name"},
        {"encoding utf-8 with a space inside", [](INorvaneXml* n) { return n->put_Encoding(WideBstr(u"utf -8").b); },
         "Invalid encoding name"},
        {"encoding without a converter", [](INorvaneXml* n) { return n->put_Encoding(WideBstr(u"x-mac-japanese").b); },
         "cannot convert"},
    };
    for (const Setter& s : refused) {
        SCOPED_TRACE(s.what);
        Node node = loadNode("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a k=\"v\">old</a>");
        // Taken from the node, not from the input literal, because the writer has its own form for
        // the declaration and the line breaks.
        const std::string before = xmlOf(node.get());
        // The error is taken on every pass, so its text belongs to this call and not to an earlier
        // row.
        EXPECT_EQ(s.call(node.get()), E_FAIL);
        const ErrorRecord error = takeError();
        EXPECT_NE(error.description.find(s.reason), std::string::npos) << error.description;
        EXPECT_EQ(xmlOf(node.get()), before) << "the old value stays";
    }
    // What they take, every reader takes.
    const Setter accepted[] = {
        {"tag é", tag(u"\u00E9t\u00E9"), ""},
        {"tag with a middle dot and a combining mark", child(u"a\u00B7b\u0301"), ""},
        {"tag _1", found(u"_1"), ""},
        {"tag beyond the BMP", child(u"\U00010000x"), ""},
        {"tag x:y", child(u"x:y"), ""},
        {"attribute value with tab, CR and LF", attribute(u"t", u"a\tb\r\nc"), ""},
        {"attribute value beyond the BMP", update(u"k", u"\U0001F600"), ""},
        {"content with breaks", [](INorvaneXml* n) { return n->put_Content(WideBstr(u"a\r\n\tb").b); }, ""},
        {"content with a form feed, dropped",
         [](INorvaneXml* n) { return n->put_Content(WideBstr(u"a\fb").b); }, ""},
        {"appended text", [](INorvaneXml* n) { return n->AppendToContent(WideBstr(u" \u00E9 <&>").b); }, ""},
        {"encoding", [](INorvaneXml* n) { return n->put_Encoding(WideBstr(u" ISO-8859-15 ").b); }, ""},
        {"standalone", [](INorvaneXml* n) { return n->put_Standalone(WideBstr(u"no").b); }, ""},
    };
    // These rows check the result and that the output is well-formed, not the exact value. Two of
    // them mark a boundary: a form feed is dropped from content but refused in an attribute value,
    // and spaces around an encoding name are accepted while one inside it is refused.
    for (const Setter& s : accepted) {
        SCOPED_TRACE(s.what);
        Node node = loadNode("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a k=\"v\">old</a>");
        EXPECT_EQ(s.call(node.get()), S_OK) << takeError().description;
        std::string error;
        EXPECT_TRUE(wellFormed(xmlOf(node.get()), &error)) << error << "\n" << xmlOf(node.get());
    }
}

TEST_F(WrittenAlike, DropsAndRefusalsAreLogged)
{
    // Processing instructions inside or after the root: dropped, each named in the log.
    Node node = newNode();
    LONG ok = 0;
    ASSERT_EQ(node->LoadXml(Bstr("<?a x?><r><?b y?>t</r><?c z?>"), &ok), S_OK);
    EXPECT_EQ(xmlOf(node.get()), "<?a x?>\n\n<r>t</r>\n");
    const std::string log = logText(node.get());
    EXPECT_NE(log.find("<?b y?>"), std::string::npos) << log;
    EXPECT_NE(log.find("<?c z?>"), std::string::npos) << log;
    EXPECT_EQ(log.find("<?a x?>"), std::string::npos) << "kept, so not logged: " << log;
    // Many: the first few by name, then their number.
    std::string many = "<r>";
    // The numbers run from 0 to 39, which makes each instruction recognisable in the log: 0 to 4
    // are named, 5 is the first that is not, and the total reads 40.
    for (int i = 0; i < 40; ++i) many += "<?p " + std::to_string(i) + "?>";
    const std::string file = (dir_ / "many.xml").string();
    std::ofstream(file, std::ios::binary) << many << "</r>";
    ASSERT_EQ(node->LoadXmlFile(Bstr(file), &ok), S_OK);
    ASSERT_EQ(ok, 1);
    const std::string manyLog = logText(node.get());
    EXPECT_NE(manyLog.find("<?p 4?>"), std::string::npos) << manyLog;
    EXPECT_EQ(manyLog.find("<?p 5?>"), std::string::npos) << manyLog;
    EXPECT_NE(manyLog.find("count: 40"), std::string::npos) << manyLog;

    // UTF-16 and UTF-32 files, either byte order, with a byte order mark or without.
    struct WideFile {
        const char* what;
        std::string bytes;
        const char* charset;
    };
    const std::string le = utf16File("<r>\xC3\xA9</r>");
    std::string be = le;
    // Swapping each pair of bytes turns the whole file into big-endian, its mark included: FF FE
    // becomes FE FF. The length is even, two bytes for the mark and two per unit, so no byte is
    // left over.
    for (size_t i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
    // Dropping the first two bytes removes the mark, so those files begin 3C 00 or 00 3C. The
    // UTF-32LE row gives its length, 4 characters of 4 bytes each, because the string would
    // otherwise end at the first NUL.
    const WideFile wide[] = {
        {"UTF-16LE with a byte order mark", le, "UTF-16LE"},
        {"UTF-16BE with a byte order mark", be, "UTF-16BE"},
        {"UTF-16LE without", le.substr(2), "UTF-16LE"},
        {"UTF-16BE without", be.substr(2), "UTF-16BE"},
        {"UTF-32LE", std::string("<\0\0\0r\0\0\0/\0\0\0>\0\0\0", 16), "UTF-32LE"},
    };
    for (const WideFile& w : wide) {
        SCOPED_TRACE(w.what);
        const std::string path = (dir_ / "wide.xml").string();
        std::ofstream(path, std::ios::binary) << w.bytes;
        // The node and its log are shared by all rows. Without this, the UTF-16LE named by the
        // first row would satisfy the check of the third.
        node->ErrorLogClear();
        ASSERT_EQ(node->LoadXmlFile(Bstr(path), &ok), S_OK);
        EXPECT_EQ(ok, 0);
        const std::string text = logText(node.get());
        EXPECT_NE(text.find("UTF-16 or UTF-32, which the component does not read"), std::string::npos) << text;
        EXPECT_NE(text.find(w.charset), std::string::npos) << text;
        // A wide file is full of NUL bytes, but the log must name the charset and not complain of
        // NUL, which is the reason given for a text such as a\0b below.
        EXPECT_EQ(text.find("NUL"), std::string::npos) << text;
    }

    // Every refusal of LoadXml says why, in the log and in the error info.
    struct Refusal {
        // A counted string, not a pointer, so that one row can hold a NUL: <r>a\0b</r> is 10
        // units, and the length passed there keeps what follows the NUL.
        std::u16string text;
        const char* reason;
    };
    const Refusal refusals[] = {
        {u"", "The text holds no element"},
        {u"just text", "The text holds no element"},
        {u"<!-- only -->", "The text holds no element"},
        {u"<r>&#0;</r>", "A character reference names a character the document cannot hold"},
        {std::u16string(u"<r>a\0b</r>", 10), "NUL"},
        {u"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r\u20AC>x</r>", "the charset it declares cannot hold"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.reason);
        // Three rows share the same reason, so an entry left from the row before would hide a
        // refusal that logged nothing.
        node->ErrorLogClear();
        EXPECT_EQ(node->LoadXml(WideBstr(r.text).b, &ok), E_FAIL);
        EXPECT_NE(takeError().description.find(r.reason), std::string::npos);
        EXPECT_NE(logText(node.get()).find(r.reason), std::string::npos) << logText(node.get());
    }
}

TEST_F(WrittenAlike, TheFirstRootIsTheDocumentAndWhatFollowsIsLogged)
{
    struct Case {
        const char* what;
        const char* input;
        const char* written;
        const char* logged; // the entry, then what it shows of the dropped part
        const char* shown;
    };
    const Case cases[] = {
        {"a second root element", "<r>keep me</r><r>second</r>", "<r>keep me</r>\n",
         "Markup after the root element was dropped", "<r>second"},
        {"a root opened after the root and never closed", "<r>x</r><s>y", "<r>x</r>\n",
         "Markup after the root element was dropped", "<s>y"},
        {"text after the root", "<r>x</r> tail \n", "<r>x</r>\n", "Text outside the root element was dropped", "tail"},
        {"a DOCTYPE after the root", "<r>x</r><!DOCTYPE r [<!ENTITY e 'v'>]>", "<r>x</r>\n",
         "Markup after the root element was dropped", "<!DOCTYPE r"},
        {"a declaration inside the root",
         "<r><?xml version=\"1.0\" encoding=\"windows-1252\"?>\xC3\xA9</r>", "<r>\xC3\xA9</r>\n",
         "An XML declaration after the start of the document was dropped", "<?xml version"},
        {"a second declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\" encoding=\"iso-8859-5\"?><r/>",
         "<?xml version=\"1.0\" ?>\n<r></r>\n", "An XML declaration after the start of the document was dropped",
         "iso-8859-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = file("in.xml", c.input);
        // Both ways in must agree. The file holds the UTF-8 bytes of the same text, so in the row
        // with a declaration inside the root, believing that declaration would turn C3 A9 into two
        // windows-1252 characters instead of é.
        for (bool fromFile : {false, true}) {
            Node node = newNode();
            LONG ok = 0;
            ASSERT_EQ(fromFile ? node->LoadXmlFile(Bstr(path), &ok) : node->LoadXml(Bstr(std::string(c.input)), &ok),
                      S_OK);
            ASSERT_EQ(ok, 1);
            EXPECT_EQ(xmlOf(node.get()), c.written) << fromFile;
            const std::string log = logText(node.get());
            EXPECT_NE(log.find(c.logged), std::string::npos) << fromFile << "\n" << log;
            EXPECT_NE(log.find(c.shown), std::string::npos) << fromFile << "\n" << log;
            BSTR encoding = nullptr;
            node->get_Encoding(&encoding);
            EXPECT_EQ(take(encoding).find("windows"), std::string::npos) << "a misplaced declaration declares nothing";
        }
    }
}

// Deciding whether a reference may stay means following it to the end of its chain. Here n,
// declared through %p;, reaches l2, then l, then '<', so it is escaped even in content; w reaches
// v and plain text, so it is kept in both places. The pair a and b needs the walk to stop at a
// loop.
TEST_F(WrittenAlike, AKeptReferenceIsCheckedThroughEveryEntityItReaches)
{
    // l's text is '<'; l2 reaches it; m opens an element it never closes; a and b
    // refer to each other; x to an entity never declared; ok holds balanced markup.
    const std::string doctype =
        "<!DOCTYPE r [<!ENTITY l \"&#60;\"><!ENTITY l2 \"[&l;]\"><!ENTITY v \"text\"><!ENTITY w \"&v;!\">"
        "<!ENTITY m \"<b>\"><!ENTITY ok \"<i>&v;</i>\"><!ENTITY a \"&b;\"><!ENTITY b \"&a;\">"
        "<!ENTITY x \"&undeclared;\"><!ENTITY % p \"<!ENTITY n '&l2;'>\">%p;]>";
    // The text is both what the setter receives and what must be read back at the end; attribute
    // selects UpdateAttribute or put_Content and the stricter rule for values. Thus &ok; is
    // escaped in an attribute because of its '<' but kept in content, where its markup is
    // balanced.
    struct Case {
        const char* text;
        bool attribute;
        const char* written;
    };
    const Case cases[] = {
        {"&v;", true, "&v;"},          {"&w;", true, "&w;"},           {"&l2;", true, "&amp;l2;"},
        {"&l;", true, "&amp;l;"},      {"&ok;", true, "&amp;ok;"},     {"&a;", true, "&amp;a;"},
        {"&x;", true, "&amp;x;"},      {"&n;", true, "&amp;n;"},       {"&w;", false, "&w;"},
        {"&ok;", false, "&ok;"},       {"&l2;", false, "&amp;l2;"},    {"&m;", false, "&amp;m;"},
        {"&a;", false, "&amp;a;"},     {"&x;", false, "&amp;x;"},      {"&n;", false, "&amp;n;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.attribute ? " in an attribute" : " in content"));
        Node node = loadNode(doctype + "<r/>");
        // The setters take characters, not markup, so nothing here says whether &v; is meant as a
        // reference. The choice shows when the tree is written.
        ASSERT_EQ(c.attribute ? node->UpdateAttribute(Bstr("k"), Bstr(std::string(c.text)))
                              : node->put_Content(Bstr(std::string(c.text))),
                  S_OK);
        const std::string xml = xmlOf(node.get());
        const std::string expected = c.attribute ? std::string("<r k=\"") + c.written + "\"></r>"
                                                 : std::string("<r>") + c.written + "</r>";
        // A search and not a full comparison, since the DOCTYPE is written ahead of the element.
        EXPECT_NE(xml.find(expected), std::string::npos) << xml;
        std::string error;
        EXPECT_TRUE(wellFormed(xml, &error)) << error << "\n" << xml;
        // Kept or not, it reads back as the text that was set.
        Node again = loadNode(xml);
        // A kept &v; reads back as those three characters, not as "text": the component leaves
        // entity references unexpanded. An escaped &amp;l2; also reads back as &l2;, so the caller
        // sees the same text whichever form was written.
        EXPECT_EQ(c.attribute ? attr(again.get(), "k") : contentOf(again.get()), c.text);
    }
}

} // namespace
