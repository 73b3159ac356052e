// The current node's own data, the declaration, the settings and the log.
#include "ComClient.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks what a node keeps of the values given to it and how it gives them back: tag, content,
// attributes, the declaration of its tree, the settings and the error log. Tag, content and
// attributes belong to the node and are seen through every object on it, while the declaration
// belongs to the root and can be reached from inner nodes. Settings belong to the single object.
// The tag cases pair a given name with the stored one and run as a parameterized test.
struct FilterCase {
    std::string given;
    std::string stored;
};

class TagFilter : public ::testing::TestWithParam<FilterCase> {};

} // namespace

TEST_P(TagFilter, StoresTheFilteredTag)
{
    Node node = newNode();
    ASSERT_EQ(node->put_Tag(Bstr(GetParam().given)), S_OK);
    EXPECT_EQ(tagOf(node.get()), GetParam().stored);
}

// The outer blanks are trimmed before inner spaces become "_"; the other way round, the third case
// would begin with an underscore. Line ends inside a name are dropped, not replaced.
INSTANTIATE_TEST_SUITE_P(Cases, TagFilter,
                         ::testing::Values(FilterCase{"<a/>", "a"}, FilterCase{"a b", "a_b"},
                                           FilterCase{" \t a b \r\n", "a_b"}, FilterCase{"a\nb\rc", "abc"},
                                           FilterCase{"x>y<z/", "xyz"}, FilterCase{"Bohrung Ü", "Bohrung_Ü"}));

TEST(Content, PutDropsControlCharactersButTabAndLineEnds)
{
    Node node = newNode();
    // The form feed and the \x01 go; the tab, the line feed and the carriage return stay.
    ASSERT_EQ(node->put_Content(Bstr(std::string("a\fb\tc\nd\re\x01 é"))), S_OK);
    EXPECT_EQ(contentOf(node.get()), "ab\tc\nd\re é");
    ASSERT_EQ(node->AppendToContent(Bstr(u" more")), S_OK);
    // Had the refused call appended anything, a second " more" would show in the content below.
    EXPECT_EQ(node->AppendToContent(Bstr(u" more\f")), E_FAIL) << "appending filters nothing: it refuses";
    EXPECT_EQ(contentOf(node.get()), "ab\tc\nd\re é more");
    // Null means nothing to append and is no failure.
    ASSERT_EQ(node->AppendToContent(nullptr), S_OK);
    EXPECT_EQ(contentOf(node.get()), "ab\tc\nd\re é more");
}

TEST(Content, NeverSetTagAndContentReadEmpty)
{
    // The lenient parser reads "<>" as an element without a name.
    Node node = loadNode("<a><></a>");
    Node c = child(node.get(), 0);
    ASSERT_TRUE(c);
    BSTR b = nullptr;
    ASSERT_EQ(c->get_Tag(&b), S_OK);
    ASSERT_NE(b, nullptr) << "an empty BSTR, never a null one";
    EXPECT_EQ(take(b), "");
    ASSERT_EQ(c->get_Content(&b), S_OK);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(take(b), "");
}

TEST(Content, CdataFlag)
{
    Node node = newNode();
    node->put_Content(Bstr(u"a<b"));
    // Starts at 9 so that the 0 below must come from the getter.
    LONG flag = 9;
    node->get_Cdata(&flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(xmlOf(node.get()), "<unnamed>a&lt;b</unnamed>\n");
    // Any nonzero value turns the flag on, and it reads back as 1, not 5.
    ASSERT_EQ(node->put_Cdata(5), S_OK);
    node->get_Cdata(&flag);
    EXPECT_EQ(flag, 1);
    // Inside the CDATA section the "<" is written as it is, whereas it was escaped before.
    EXPECT_EQ(xmlOf(node.get()), "<unnamed><![CDATA[a<b]]></unnamed>\n");
}

TEST(Attributes, DuplicatesUpdateAndRemove)
{
    Node node = newNode();
    ASSERT_EQ(node->AddAttribute(Bstr(u" k "), Bstr(u" one ")), S_OK);
    // Adding does not look for an existing name: both "k" entries stay, which with "z" makes 3.
    ASSERT_EQ(node->AddAttribute(Bstr(u"k"), Bstr(u"two")), S_OK);
    ASSERT_EQ(node->AddAttribute(Bstr(u"z"), Bstr(u"")), S_OK);
    LONG n = 0;
    node->get_NumAttributes(&n);
    EXPECT_EQ(n, 3);
    // With two entries of the same name, the lookup by name gives the first one.
    EXPECT_EQ(attr(node.get(), " k "), " one ") << "names are trimmed, values kept";

    BSTR b = nullptr;
    ASSERT_EQ(node->GetAttributeName(1, &b), S_OK);
    EXPECT_EQ(take(b), "k");
    ASSERT_EQ(node->GetAttributeValue(1, &b), S_OK);
    EXPECT_EQ(take(b), "two");

    LONG has = 0;
    ASSERT_EQ(node->HasAttrWithValue(Bstr(u"k"), Bstr(u"two"), &has), S_OK);
    EXPECT_EQ(has, 1);
    // The value is compared as a whole, so a mere beginning of it does not match.
    ASSERT_EQ(node->HasAttrWithValue(Bstr(u"k"), Bstr(u"tw"), &has), S_OK);
    EXPECT_EQ(has, 0);
    ASSERT_EQ(node->HasAttrWithValue(Bstr(u"z"), nullptr, &has), S_OK);
    EXPECT_EQ(has, 1) << "a null value is the empty text";

    // Removes every "k" and appends a single new one: the entries k, k, z become z, k, so the
    // count falls from 3 to 2.
    ASSERT_EQ(node->UpdateAttribute(Bstr(u"k"), Bstr(u"three")), S_OK);
    node->get_NumAttributes(&n);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(node->GetAttributeName(1, &b), S_OK);
    EXPECT_EQ(take(b), "k") << "the updated attribute moves to the end";
    EXPECT_EQ(attr(node.get(), "k"), "three");

    ASSERT_EQ(node->RemoveAttribute(Bstr(u" k")), S_OK);
    // Removing a name that is not there succeeds and changes nothing.
    ASSERT_EQ(node->RemoveAttribute(Bstr(u"missing")), S_OK);
    node->get_NumAttributes(&n);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(node->RemoveAllAttributes(), S_OK);
    node->get_NumAttributes(&n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(attr(node.get(), "missing"), "");
}

TEST(Attributes, IndexOutOfRange)
{
    Node node = newNode();
    node->AddAttribute(Bstr(u"a"), Bstr(u"1"));
    // A pointer that is not null, so the check below proves that the failing call cleared it. It
    // must never be read or freed.
    BSTR b = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(node->GetAttributeName(5, &b), E_FAIL);
    EXPECT_EQ(b, nullptr);
    ErrorRecord error = takeError();
    EXPECT_EQ(error.description, "(GetAttributeName)\nNo attribute at this index\nindex: 5");
    // Out of range, the value getter gives S_OK and an empty text where the name getter fails, and
    // a negative index is treated alike.
    ASSERT_EQ(node->GetAttributeValue(5, &b), S_OK);
    EXPECT_EQ(take(b), "");
    ASSERT_EQ(node->GetAttributeValue(-1, &b), S_OK);
    EXPECT_EQ(take(b), "");
}

TEST(Arguments, NullRequiredArgumentsFailWithTheirContext)
{
    Node node = newNode();
    BSTR b = nullptr;
    LONG n = 0;
    // The calls run while the array is being filled. A braced list is evaluated from first to
    // last, so ExtractChildByName is the last to set the error info.
    struct Case {
        const char* context;
        HRESULT hr;
    } cases[] = {
        {"AddAttribute", node->AddAttribute(nullptr, Bstr(u"v"))},
        {"AddAttribute", node->AddAttribute(Bstr(u"n"), nullptr)},
        {"RemoveAttribute", node->RemoveAttribute(nullptr)},
        {"GetAttrValue", node->GetAttrValue(Bstr(u"n"), nullptr)},
        {"GetAttrValue", node->GetAttrValue(nullptr, &b)},
        {"HasAttrWithValue", node->HasAttrWithValue(nullptr, Bstr(u"v"), &n)},
        {"GetAttributeName", node->GetAttributeName(0, nullptr)},
        {"GetChild", node->GetChild(0, nullptr)},
        {"LoadXml", node->LoadXml(nullptr, &n)},
        {"LoadXmlFile", node->LoadXmlFile(Bstr(u"x"), nullptr)},
        {"SaveXml", node->SaveXml(nullptr)},
        {"GetXml", node->GetXml(nullptr)},
        {"SwapTree", node->SwapTree(nullptr)},
        {"AddChildTree", node->AddChildTree(nullptr)},
        {"GetNthChildWithTag", node->GetNthChildWithTag(nullptr, 0, nullptr)},
        {"FindOrAddNewChild", node->FindOrAddNewChild(nullptr, nullptr)},
        {"ExtractChildByName", node->ExtractChildByName(nullptr, nullptr, nullptr, nullptr)},
    };
    (void)b;
    // Each failure set its own error info; only the last is still in the slot.
    ErrorRecord last = takeError();
    EXPECT_EQ(last.description, "(ExtractChildByName)\nParameter is NULL");
    for (const Case& c : cases)
        EXPECT_EQ(c.hr, E_FAIL) << c.context;
    const std::string log = logText(node.get());
    size_t count = 0;
    for (size_t at = log.find("Parameter is NULL"); at != std::string::npos; at = log.find("Parameter is NULL", at + 1))
        ++count;
    // One log entry for each case: a call given several null arguments, as ExtractChildByName is
    // with four, still reports just once.
    EXPECT_EQ(count, std::size(cases));
}

TEST(Declaration, EncodingOnAnInnerNodeGoesToTheRoot)
{
    Node root = loadNode("<Document><Dataset/></Document>");
    Node inner = child(root.get(), 0);
    ASSERT_EQ(inner->put_Encoding(Bstr(u" utf-8 ")), S_OK);
    // 39 is the length of the expected declaration, so the comparison stops right before the line
    // end.
    EXPECT_EQ(xmlOf(root.get()).substr(0, 39), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>");
    BSTR b = nullptr;
    root->get_Encoding(&b);
    EXPECT_EQ(take(b), "utf-8");
    EXPECT_EQ(xmlOf(inner.get()), "<Dataset></Dataset>\n") << "a child has no declaration";

    // The space and the slash are dropped, which leaves "yes".
    ASSERT_EQ(root->put_Standalone(Bstr(u"y e/s")), S_OK);
    ASSERT_EQ(root->put_Encoding(Bstr(u"ISO-8859-1")), S_OK);
    std::string xml = xmlOf(root.get());
    // Setting the encoding again moves it to the end, as UpdateAttribute does with an attribute,
    // so it now stands behind standalone.
    EXPECT_EQ(xml.substr(0, xml.find('\n')), "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"ISO-8859-1\" ?>");
    inner->get_Standalone(&b);
    EXPECT_EQ(take(b), "yes");
}

TEST(Declaration, EmptyWithoutDeclaration)
{
    Node node = newNode();
    BSTR b = nullptr;
    ASSERT_EQ(node->get_Encoding(&b), S_OK);
    EXPECT_EQ(take(b), "");
    ASSERT_EQ(node->get_Standalone(&b), S_OK);
    EXPECT_EQ(take(b), "");
}

TEST(Settings, HttpParamNameAndFlags)
{
    Node node = newNode();
    BSTR b = nullptr;
    node->get_HttpParamName(&b);
    EXPECT_EQ(take(b), "xml");
    node->put_HttpParamName(Bstr(u" payload "));
    node->get_HttpParamName(&b);
    // Unlike the encoding, this name keeps its outer blanks.
    EXPECT_EQ(take(b), " payload ");
    LONG flag = 9;
    node->get_ValidatingParser(&flag);
    EXPECT_EQ(flag, 0);
    // A negative number counts as on, too, and reads back as 1.
    node->put_AutoFix(-3);
    node->get_AutoFix(&flag);
    EXPECT_EQ(flag, 1);
    // Returned objects start with their own default settings.
    Node c;
    node->NewChild(Bstr(u"c"), nullptr, c.out());
    c->get_AutoFix(&flag);
    EXPECT_EQ(flag, 0);
}

TEST(TreeIds, SharedOnATreeAndNewForEveryFreshTree)
{
    Node a = newNode();
    Node b = newNode();
    EXPECT_NE(treeId(a.get()), treeId(b.get()));
    Node c;
    a->NewChild(Bstr(u"c"), nullptr, c.out());
    EXPECT_EQ(treeId(a.get()), treeId(c.get()));
    // An attribute added through one object is read through the other.
    c->AddAttribute(Bstr(u"k"), Bstr(u"v"));
    Node again = child(a.get(), 0);
    EXPECT_EQ(attr(again.get(), "k"), "v");

    // Clear does not empty the shared tree but gives this object a new one, with a new id and the
    // default tag. Other objects on the old tree lose nothing.
    long before = treeId(a.get());
    ASSERT_EQ(a->Clear(), S_OK);
    EXPECT_NE(treeId(a.get()), before);
    EXPECT_EQ(tagOf(a.get()), "unnamed");
    EXPECT_EQ(treeId(c.get()), before) << "the old tree lives on in c";
}

TEST(Log, SuccessLeavesNoTraceAndClearEmpties)
{
    Node node = newNode();
    node->AddAttribute(Bstr(u"a"), Bstr(u"b"));
    Node c;
    LONG ok = 0;
    node->LoadXml(Bstr(u"<a/>"), &ok);
    EXPECT_EQ(logText(node.get()), "");
    node->GetChild(2, c.out());
    // The text form leaves out the method's name, which the error description carries in brackets;
    // the xml form has it as an element.
    EXPECT_EQ(logText(node.get()), "No child at this index\r\nindex: 2\r\n");
    BSTR b = nullptr;
    node->get_ErrorLogXml(&b);
    EXPECT_NE(take(b).find("<GetChild>"), std::string::npos);
    node->get_ErrorLogHtml(&b);
    EXPECT_EQ(take(b), "No child at this index<br>index: 2<br>");
    ASSERT_EQ(node->ErrorLogClear(), S_OK);
    EXPECT_EQ(logText(node.get()), "");
}

TEST(Log, SaveXmlLogWritesTheFileAndReportsAFailedWrite)
{
    Node node = newNode();
    Node c;
    // Fails on purpose, so that there is an entry to save.
    node->GetChild(0, c.out());
    auto path = std::filesystem::temp_directory_path() / ("norvane_log_" + std::to_string(::getpid()) + ".xml");
    // The path is given with a blank at each end, and the file is then read at the trimmed path.
    ASSERT_EQ(node->SaveXmlLog(Bstr(" " + path.string() + " ")), S_OK);
    std::string text = readFile(path);
    // Searching backwards from position 0 can match only at the start, so this tests how the file
    // begins.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"  encoding=\"utf-8\" standalone=\"yes\" ?>", 0), 0u);
    EXPECT_NE(text.find("No child at this index"), std::string::npos);
    std::filesystem::remove(path);

    // The folder does not exist, so the file cannot be opened for writing.
    EXPECT_EQ(node->SaveXmlLog(Bstr(u"/no/such/folder/log.xml")), E_FAIL);
    EXPECT_EQ(takeError().description.rfind("(SaveXmlLog)\nFailed to write file", 0), 0u);
}
