// Setter sequences generated with fixed seeds on documents declaring charsets of
// every kind the component holds (none, UTF-8, single-byte, multi-byte read by
// characters, stateful and 16-bit, held as UTF-8) and entities of every kind
// (plain, through parameter entities, reaching markup, '<' or a loop): every
// text a setter takes reads back through its getter, a name the charset cannot
// hold is refused naming the character, moving texts between charsets keeps
// them, DecompressNode of any bytes keeps the document writable, what SaveXml
// writes is well-formed to libxml2 and loads and saves as itself, and where the
// document declares no entities libxml2 reads in the file the names and texts
// the getters give.
#include "CanonicalMeaning.h"
#include "ComClient.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The length of this table and the order of its entries feed the random draws. Adding or moving an
// entry changes the sequences that the fixed seeds give, and with them the counts checked at the
// end of the test. An empty entry leaves the XML declaration out of the main document.
const char* const kCharsets[] = {"", "UTF-8", "windows-1252", "ISO-8859-5", "Shift_JIS", "GB18030",
                                 "EUC-KR", "ISO-2022-JP", "UTF-16"};
// In the third entry the parameter entity p expands to the declarations of e and m, so they exist
// only after %p; is read. In the last, e leads on to m, l2 wraps the character that l stands for,
// a and b name each other, and u opens a tag it does not close.
const char* const kDoctypes[] = {
    "",
    "<!DOCTYPE r [<!ENTITY e \"v\">]>",
    "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY e 'v'><!ENTITY m '<b>x</b>'>\">%p;]>",
    "<!DOCTYPE r [<!ENTITY l \"&#60;\"><!ENTITY l2 \"[&l;]\"><!ENTITY e \"&m;!\"><!ENTITY m \"w\">"
    "<!ENTITY a \"&b;\"><!ENTITY b \"&a;\"><!ENTITY u \"<b>\">]>",
};

// The names, attributes, contents and CDATA flags of a subtree, one node a line.
std::string reading(INorvaneXml* node, bool withoutSpace = false)
{
    // strchr also finds the terminator of its string, so a null character is dropped together with
    // the white space.
    auto text = [&](std::string s) {
        if (withoutSpace)
            s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return std::strchr(" \t\r\n", c) != nullptr; }),
                    s.end());
        return s;
    };
    // A node's line gives the tag, the attributes by index and the content, and its children's
    // lines follow. For <r k="v"><s>t</s></r> that is "<r k=[v]>[]" and then "<s>[t]". Depth is
    // not written, only document order.
    std::string out = "<" + tagOf(node);
    LONG attributes = 0;
    node->get_NumAttributes(&attributes);
    for (LONG i = 0; i < attributes; ++i) {
        BSTR name = nullptr, value = nullptr;
        node->GetAttributeName(i, &name);
        node->GetAttributeValue(i, &value);
        out += " " + take(name) + "=[" + text(take(value)) + "]";
    }
    out += ">[" + text(contentOf(node)) + "]\n";
    LONG children = 0;
    node->get_NumChildren(&children);
    // The holder that child returns lives until the whole expression ends, so the pointer stays
    // valid through the recursion.
    for (LONG i = 0; i < children; ++i) out += reading(child(node, i).get(), withoutSpace);
    return out;
}

// Lets unique_ptr free a document through libxml2, also when a check leaves the loop early. It is
// not called for a null document.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The same reading of an element as libxml2 has it, white space left out: a
// written content may gain line breaks, and its ends are a reader's to trim.
std::string libxml2Reading(const xmlNode* e)
{
    // Must drop the same characters as the helper in reading, because the two results are compared
    // as strings.
    auto strip = [](std::string s) {
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return std::strchr(" \t\r\n", c) != nullptr; }),
                s.end());
        return s;
    };
    // libxml2 keeps names and texts in UTF-8 whatever the file's charset, so they compare directly
    // with the getters. The name leaves out a namespace prefix, which makes no difference here: no
    // generated name has a colon.
    std::string out = "<" + std::string(reinterpret_cast<const char*>(e->name));
    for (const xmlAttr* a = e->properties; a; a = a->next) {
        // The last argument asks for entity references to be replaced by their text. The string is
        // allocated for the caller, and an empty value may come back as null, hence the test
        // before it is used.
        xmlChar* value = xmlNodeListGetString(e->doc, a->children, 1);
        out += " " + std::string(reinterpret_cast<const char*>(a->name)) + "=[" +
               strip(value ? reinterpret_cast<const char*>(value) : "") + "]";
        xmlFree(value);
    }
    // Text before, between and after child elements is joined into one content, as the getter
    // gives it. The children need a second pass, because the node's own line has to stand before
    // theirs.
    std::string content;
    for (const xmlNode* c = e->children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            content += reinterpret_cast<const char*>(c->content);
    out += ">[" + strip(content) + "]\n";
    for (const xmlNode* c = e->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) out += libxml2Reading(c);
    return out;
}

// Source of all random choices. Each draw moves the one engine on, so an added or dropped call
// changes everything after it. The engine is fixed by the standard but the distributions are not,
// so a seed repeats its sequence only with the same standard library.
class Fuzzer {
public:
    explicit Fuzzer(unsigned seed) : random_(seed) {}

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    // Gives 0 to n - 1, so upTo(5) is 0 to 4. n must be at least 1: for 0 the subtraction would
    // wrap to the largest size_t.
    size_t upTo(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    template <class T, size_t N>
    T pick(const T (&from)[N]) { return from[upTo(N)]; }

    std::string name()
    {
        // Each piece can begin a name, so two joined are still one name: "x-y" and "c.d" give
        // "x-yc.d". The pieces outside ASCII are what some charsets lack, and they bring about the
        // refusals counted at the end.
        static const char* const names[] = {"r", "a", "x-y", "_n", "\xC3\xA9", "\xCE\xA9", "\xD0\x96", "\xE8\xA1\xA8",
                                            "\xE2\x82\xAC", "c.d"};
        std::string out = pick(names);
        if (chance(0.5)) out += pick(names);
        return out;
    }

    // Text made of the pieces that need care: markup characters, references of
    // every kind, a section's end, characters few charsets hold, white space.
    std::string text(bool controls = false)
    {
        static const char* const pieces[] = {
            "word", "two words", " ", "\t", "\r\n", "&", "<", ">", "\"", "'", "]]>", "&#65;", "&#x3A9;", "&amp;#66;",
            "&amp;amp;#67;", "&e;", "&amp;e;", "&m;", "&l2;", "&a;", "&u;", "&z;", "\xC3\xA9", "\xE2\x82\xAC",
            "\xCE\xA9", "\xD0\x96", "\xE8\xA1\xA8", "\xE2\x80\x90]>", "\xE4\xB9\x9A", "\xF0\x9D\x84\x9E", "%1!s!",
            "a long run of words that goes on past the column where the writer breaks a line of a content"};
        std::string out;
        // None to four pieces, so about one text in five is empty. Joined without a separator,
        // neighbours can also form sequences that no single piece has.
        for (size_t n = upTo(5); n > 0; --n) out += pick(pieces);
        if (controls && chance(0.2)) {
            // Between two characters: not among a character's bytes.
            size_t at = upTo(out.size() + 1);
            while (at < out.size() && (static_cast<unsigned char>(out[at]) & 0xC0) == 0x80) ++at;
            // Inserting at 1 in "\xC3\xA9" would split the character. The byte there, 0xA9, masks
            // to 0x80, so the position moves on to 2, the end of the string, where the insertion
            // is an append.
            out.insert(at, "\x01");
        }
        return out;
    }

    // Makes one to eight parts that need not be valid in any charset: whole texts, control bytes
    // from 0 to 31, single bytes from 0x80 to 0xFF and numeric references. A null byte may be
    // among them, so the result has to be handled by its length.
    std::string bytes()
    {
        std::string out;
        for (size_t n = 1 + upTo(8); n > 0; --n) {
            switch (upTo(4)) {
            case 0: out += text(); break;
            case 1: out += static_cast<char>(upTo(32)); break;
            case 2: out += static_cast<char>(0x80 + upTo(128)); break;
            // 0 to 69999 takes in zero, control characters, the surrogates from 55296 to 57343 and
            // some characters past 65535, so both allowed and forbidden references turn up.
            default: out += "&#" + std::to_string(upTo(70000)) + ";"; break;
            }
        }
        return out;
    }

private:
    std::mt19937 random_;
};

// A VARIANT holding a one-dimensional byte array (owned).
struct ByteVariant {
    VARIANT v;
    explicit ByteVariant(const std::string& bytes)
    {
        VariantInit(&v);
        v.vt = VT_ARRAY | VT_UI1;
        v.parray = SafeArrayCreateVector(VT_UI1, 0, ULONG(bytes.size()));
        // An empty string makes an array of no elements, and the copy is left out for it.
        if (!bytes.empty()) std::memcpy(v.parray->pvData, bytes.data(), bytes.size());
    }
    // Clearing the VARIANT frees the array too. SetBinaryContent is handed v by value, which still
    // points to this array, so the object has to outlive the call.
    ~ByteVariant() { VariantClear(&v); }
};

// A text as a failure shows it: control characters (a CR would overwrite the
// line) as escapes.
std::string shown(const std::string& text)
{
    std::string out;
    // Unsigned, so that bytes from 0x80 up compare as greater than 0x20 and UTF-8 passes through
    // unchanged; as negative values they would be escaped.
    for (unsigned char c : text) {
        if (c == '\n' || c >= 0x20 || c == '\t') {
            out += static_cast<char>(c);
        } else {
            // An escape such as \x01 takes four characters and the terminator, so eight bytes are
            // enough.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        }
    }
    return out;
}

class SetterFuzz : public TempFolderTest {
protected:
    SetterFuzz() : TempFolderTest("norvane_setter_fuzz_") {}
};

// Every node of a subtree, in document order.
void collect(INorvaneXml* node, std::vector<Node>& out)
{
    // The pointer is borrowed from the caller, so a reference is added for the Node that takes it.
    // The vector thus keeps all nodes of the subtree alive, whatever a later call does to the
    // tree.
    node->AddRef();
    out.emplace_back(node);
    LONG children = 0;
    node->get_NumChildren(&children);
    for (LONG i = 0; i < children; ++i) collect(child(node, i).get(), out);
}

} // namespace

// Up to three times 25 sequences of 12 steps. A step picks a node and an operation, and compares
// what the getters give with what was set or with a reading taken before. After the steps the
// document is saved, loaded twice and, if it has no doctype, read by libxml2.
TEST_F(SetterFuzz, SettersKeepEveryDocumentWritableAndItsTextsAsSet)
{
    int failures = 0;
    int checkedWithLibxml2 = 0;
    int refusedNames = 0;
    for (unsigned seed : {11u, 12u, 13u}) {
        Fuzzer f(seed);
        // The limit is looked at between sequences, so a broken component gives a short report,
        // though one sequence may still take the number past ten.
        for (int sequence = 0; sequence < 25 && failures < 10; ++sequence) {
            const std::string charset = f.pick(kCharsets);
            const std::string doctype = f.pick(kDoctypes);
            std::string trace = "seed " + std::to_string(seed) + ", sequence " + std::to_string(sequence) +
                                ", charset [" + charset + "], " + doctype + "\n";
            // The trace is captured by reference and each step is added before its call, so a
            // report ends with the step that failed. The sequence goes on after it.
            auto fail = [&](const std::string& why) {
                ++failures;
                ADD_FAILURE() << shown(trace) << "-- " << shown(why);
            };
            const std::string declaration =
                charset.empty() ? "" : "<?xml version=\"1.0\" encoding=\"" + charset + "\"?>";
            Node root = loadNode(declaration + doctype + "<r k=\"v\"><s>t</s></r>");
            std::string otherCharset = f.pick(kCharsets);
            Node other = loadNode("<?xml version=\"1.0\" encoding=\"" + otherCharset + "\"?><o><p q=\"w\">x</p></o>");
            for (int step = 0; step < 12; ++step) {
                // Collected anew for each step, since the step before may have added or removed
                // nodes. The vector also keeps the picked raw pointer valid until the step ends.
                std::vector<Node> nodes;
                collect(root.get(), nodes);
                INorvaneXml* node = nodes[f.upTo(nodes.size())].get();
                trace += tagOf(node) + ": ";
                // The state that an operation must keep if it is refused, or if it should not
                // change any text.
                const std::string before = reading(root.get());
                // Returns true when the call was refused, which ends the case. Refusal is right
                // only for a name: a character that the charset lacks can stand in a content as a
                // numeric reference, but a name has no such form. The message must say so and the
                // tree must be as before.
                auto refusedForItsName = [&](HRESULT hr, const std::string& what) {
                    if (hr == S_OK) return false;
                    const std::string why = takeError().description;
                    if (why.find("charset cannot hold") == std::string::npos || why.find("U+") == std::string::npos)
                        fail(what + " refused without naming a character the charset lacks: " + why);
                    else if (reading(root.get()) != before)
                        fail(what + " refused, but the tree changed");
                    ++refusedNames;
                    return true;
                };
                switch (f.upTo(12)) {
                case 0: {
                    const std::string t = f.text(true);
                    trace += "put_Content [" + t + "]\n";
                    if (node->put_Content(Bstr(t)) != S_OK) fail("put_Content refused: " + takeError().description);
                    // XML 1.0 has no way to write this control character, so the setter is
                    // expected to drop it and keep the rest.
                    std::string expected = t;
                    expected.erase(std::remove(expected.begin(), expected.end(), '\x01'), expected.end());
                    if (contentOf(node) != expected) fail("content reads [" + contentOf(node) + "]");
                    break;
                }
                case 1: {
                    const std::string t = f.text();
                    // Worked out before the call, as the getter gives the longer content
                    // afterwards.
                    const std::string expected = contentOf(node) + t;
                    trace += "AppendToContent [" + t + "]\n";
                    if (node->AppendToContent(Bstr(t)) != S_OK) fail("AppendToContent refused");
                    if (contentOf(node) != expected) fail("content reads [" + contentOf(node) + "]");
                    break;
                }
                case 2: {
                    const std::string n = f.name(), t = f.text();
                    trace += "AddAttribute " + n + " [" + t + "]\n";
                    if (refusedForItsName(node->AddAttribute(Bstr(n), Bstr(t)), "AddAttribute")) break;
                    LONG count = 0;
                    node->get_NumAttributes(&count);
                    BSTR value = nullptr;
                    // Read by the last index and not by name: the node may already have an
                    // attribute of that name, and a lookup could find the older one.
                    node->GetAttributeValue(count - 1, &value);
                    if (take(value) != t) fail("the attribute reads otherwise");
                    break;
                }
                case 3: {
                    const std::string n = f.name(), t = f.text();
                    trace += "UpdateAttribute " + n + " [" + t + "]\n";
                    if (refusedForItsName(node->UpdateAttribute(Bstr(n), Bstr(t)), "UpdateAttribute")) break;
                    // Looked up by name, because the update may have changed an attribute anywhere
                    // in the list.
                    if (attr(node, n) != t) fail("the attribute reads [" + attr(node, n) + "]");
                    break;
                }
                case 4: {
                    const std::string n = f.name();
                    trace += "put_Tag " + n + "\n";
                    if (refusedForItsName(node->put_Tag(Bstr(n)), "put_Tag")) break;
                    if (tagOf(node) != n) fail("the tag reads " + tagOf(node));
                    break;
                }
                case 5: {
                    const std::string n = f.name(), t = f.text();
                    trace += "NewChild " + n + " [" + t + "]\n";
                    Node made;
                    if (refusedForItsName(node->NewChild(Bstr(n), Bstr(t), made.out()), "NewChild")) break;
                    if (tagOf(made.get()) != n || contentOf(made.get()) != t) fail("the new child reads otherwise");
                    // Half of the new children are set to be written as CDATA, so later steps and
                    // the save meet such sections with texts like "]]>" in them.
                    if (f.chance(0.5)) made->put_Cdata(1);
                    break;
                }
                case 6: {
                    trace += "CompressNode, DecompressNode\n";
                    if (node->CompressNode() != S_OK || node->DecompressNode() != S_OK)
                        fail("compression refused: " + takeError().description);
                    // Compared with white space included: the content is packed and unpacked as it
                    // stands, not written as XML and read again.
                    if (reading(root.get()) != before) fail("compression changed the tree");
                    break;
                }
                case 7: {
                    const std::string b = f.bytes();
                    trace += "SetBinaryContent zipped [" + b + "], DecompressNode\n";
                    ByteVariant bytes(b);
                    node->SetBinaryContent(1, 0, nullptr, bytes.v);
                    // Either outcome is accepted for arbitrary bytes, and a refusal's error is
                    // taken so that a later check does not find it. What counts is that the
                    // document can still be saved and read after the steps.
                    if (node->DecompressNode() != S_OK) takeError(); // refused: the bytes stay coded
                    break;
                }
                case 8: {
                    trace += "CompressSubtree, DecompressSubtree\n";
                    LONG cdata = 0;
                    // The flag is read here and put back after the round trip, so later steps go
                    // on with the same flag whatever the round trip did to it.
                    node->get_Cdata(&cdata);
                    // Written and read again: a long content gains line breaks.
                    const std::string subtree = reading(node, true);
                    if (node->CompressSubtree() != S_OK || node->DecompressSubtree() != S_OK)
                        fail("subtree compression refused: " + takeError().description);
                    node->put_Cdata(cdata);
                    if (reading(node, true) != subtree) fail("subtree compression changed it:\n" + reading(node));
                    break;
                }
                case 9: {
                    const std::string to = f.pick(kCharsets);
                    trace += "put_Encoding [" + to + "]\n";
                    // No charset was drawn, so the step changes nothing.
                    if (to.empty()) break;
                    // A refusal is allowed if it names the character that stands in the way, and
                    // it counts with the refused names. Refused or not, the texts must read as
                    // before.
                    if (node->put_Encoding(Bstr(to)) != S_OK) {
                        const std::string why = takeError().description;
                        if (why.find("U+") == std::string::npos) fail("put_Encoding refused without a character: " + why);
                        else ++refusedNames;
                    }
                    if (reading(root.get()) != before) fail("put_Encoding changed the texts:\n" + reading(root.get()));
                    break;
                }
                case 10: {
                    std::vector<Node> theirs;
                    collect(other.get(), theirs);
                    // Either the other document's root or its child, in a charset that may differ
                    // from the target's, so names and texts may have to be converted on the way.
                    // The vector keeps the moved node alive when other is replaced below.
                    INorvaneXml* moved = theirs[f.upTo(theirs.size())].get();
                    const std::string movedReading = reading(moved);
                    trace += "AddChildTree " + tagOf(moved) + " from [" + otherCharset + "]\n";
                    if (refusedForItsName(node->AddChildTree(moved), "AddChildTree")) break;
                    if (reading(moved) != movedReading) fail("the moved subtree reads otherwise");
                    otherCharset = f.pick(kCharsets);
                    // The old source has given a node away, so the next move starts from a new
                    // document, now with a character outside ASCII. After a refusal the old one
                    // stays in use.
                    other = loadNode("<?xml version=\"1.0\" encoding=\"" + otherCharset + "\"?><o><p q=\"w\">x\xC3\xA9</p></o>");
                    break;
                }
                default: {
                    // The root is the document that gets saved, so it stays. Comparing pointers is
                    // enough, since collect puts root's own pointer first in the list.
                    if (node == root.get()) break;
                    const std::string subtree = reading(node);
                    trace += "RemoveFromTree " + tagOf(node) + "\n";
                    node->RemoveFromTree();
                    // The subtree lives on outside the document through the references in nodes,
                    // and has to keep its names and texts there.
                    if (reading(node) != subtree) fail("the removed subtree reads otherwise");
                    break;
                }
                }
            }
            // Saved, the file is well-formed and reads as it was set; loaded and
            // saved, it then saves as itself (a content set with white space at its
            // ends is written so, and read without it).
            const fs::path file = dir_ / "saved.xml";
            // The later checks need the file, so a failed save ends the sequence here.
            if (root->SaveXml(Bstr(file.string())) != S_OK) {
                fail("SaveXml refused: " + takeError().description);
                continue;
            }
            const std::string written = readFile(file);
            std::string error;
            if (!wellFormed(written, &error)) {
                fail("libxml2 refuses what was written: " + error + "\n" + written);
                continue;
            }
            Node again = newNode();
            LONG ok = 0;
            const fs::path second = dir_ / "again.xml", third = dir_ / "third.xml";
            again->LoadXmlFile(Bstr(file.string()), &ok);
            // Loading reports its result through ok and not through the HRESULT.
            if (!ok || again->SaveXml(Bstr(second.string())) != S_OK) {
                fail("what was written does not load again: " + logText(again.get()));
                continue;
            }
            Node once = newNode();
            once->LoadXmlFile(Bstr(second.string()), &ok);
            if (!ok || once->SaveXml(Bstr(third.string())) != S_OK || readFile(third) != readFile(second))
                fail("not a fixed point:\n" + readFile(second) + "\n-- then --\n" + readFile(third));
            if (reading(again.get(), true) != reading(root.get(), true))
                fail("reads otherwise after loading:\n" + reading(again.get(), true) + "-- was --\n" +
                     reading(root.get(), true));
            // Entities are not substituted in this parse, so a declared one in a content would be
            // a reference node, which libxml2Reading passes over.
            if (!doctype.empty()) continue;
            // The charset argument is null, so libxml2 goes by what the file itself declares. The
            // options keep it off the network and stop it from printing.
            std::unique_ptr<xmlDoc, DocFree> doc(
                xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
            ++checkedWithLibxml2;
            if (!doc || libxml2Reading(xmlDocGetRootElement(doc.get())) != reading(root.get(), true))
                fail("libxml2 reads otherwise:\n" +
                     (doc ? libxml2Reading(xmlDocGetRootElement(doc.get())) : std::string("(nothing)")) +
                     "-- the getters --\n" + reading(root.get(), true));
        }
    }
    // The generator must reach what it is for.
    EXPECT_GT(checkedWithLibxml2, 12);
    // One doctype in four is empty, so of 75 sequences about 19 should reach libxml2, well over
    // the 12 asked for. If a change to the tables or the draws brings either count below its
    // limit, the test no longer covers those cases, even with no other failure.
    EXPECT_GT(refusedNames, 10);
}
