// The node object under input a careless or hostile caller gives it: texts with
// NULs, markup in attribute names, wide charsets, links, FIFOs, huge attribute counts.
#include "ComClient.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file tests work in dir_, the folder of this fixture. Several of them count its entries to
// prove that nothing stray was left, so a test that adds a helper file there must change its count
// as well.
class HostileInput : public TempFolderTest {
protected:
    HostileInput() : TempFolderTest("norvane_hostile_") {}
};

TEST_F(HostileInput, TextWithANulDoesNotLoad)
{
    // Every unit of the BSTR counts: a NUL inside is no XML, wherever it stands.
    const std::u16string cases[] = {std::u16string(u"<a>x\0y</a>", 10), std::u16string(u"<a/>\0<b/>", 9),
                                    std::u16string(u"\0<a/>", 5)};
    // The texts are built with explicit lengths, because a string made from the bare literal would
    // end at the NUL. The first has 3 + 1 + 1 + 1 + 4 = 10 units, and cut short it would read
    // "<a>x".
    for (const std::u16string& text : cases) {
        Node node = loadNode("<Old/>");
        // Starting at 7 lets the test see that a failed load sets the result to 0 and does not
        // just leave it alone.
        LONG ok = 7;
        WideBstr xml(text);
        EXPECT_EQ(node->LoadXml(xml.b, &ok), E_FAIL);
        EXPECT_EQ(ok, 0);
        EXPECT_TRUE(takeError().present);
        EXPECT_EQ(xmlOf(node.get()), "<Old></Old>\n") << "the old tree stays";
    }
    // The same text without the NUL loads whole.
    Node node = newNode();
    LONG ok = 0;
    WideBstr whole(u"<a>xy</a>");
    EXPECT_EQ(node->LoadXml(whole.b, &ok), S_OK);
    EXPECT_EQ(contentOf(node.get()), "xy");
}

TEST_F(HostileInput, ContentWithANulIsReadWhole)
{
    // Decrypted content may hold any byte; reading it stops at none of them.
    // (Inflated content must be text the document can hold: a NUL is refused.)
    Node node = newNode();
    VARIANT bytes;
    VariantInit(&bytes);
    // The content is passed as a byte array, whose length is kept apart from the bytes, so the NUL
    // in the middle is one of five and ends nothing.
    bytes.vt = VT_ARRAY | VT_UI1;
    bytes.parray = SafeArrayCreateVector(VT_UI1, 0, 5);
    std::memcpy(bytes.parray->pvData, "ab\0cd", 5);
    // The first flag marks the bytes for compression and the second for encryption with the
    // password. The same five bytes go through both ways in turn.
    ASSERT_EQ(node->SetBinaryContent(1, 0, nullptr, bytes), S_OK);
    EXPECT_EQ(node->DecompressNode(), E_FAIL);
    EXPECT_NE(takeError().description.find("U+0000"), std::string::npos);
    // The array is needed for this second call too, so it is cleared only afterwards.
    ASSERT_EQ(node->SetBinaryContent(0, 1, Bstr(u"pw"), bytes), S_OK);
    VariantClear(&bytes);
    ASSERT_EQ(node->DecryptNode(Bstr(u"pw")), S_OK);
    BSTR content = nullptr;
    ASSERT_EQ(node->get_Content(&content), S_OK);
    EXPECT_EQ(SysStringLen(content), 5u);
    // The string is built from pointer and length. From the pointer alone it would stop after "ab"
    // and the comparison would fail.
    EXPECT_EQ(std::u16string(content, SysStringLen(content)), std::u16string(u"ab\0cd", 5));
    SysFreeString(content);
}

TEST_F(HostileInput, AttributeNamesThatBreakTheMarkupAreRefused)
{
    struct Case {
        const char* name;
        bool accepted;
    };
    // The refused names hold blanks, quotes or markup characters, are empty, or begin with a
    // digit. Colon, hyphen, dot and underscore inside a name pass, and so do letters beyond ASCII,
    // given here as UTF-8 bytes.
    const Case cases[] = {
        {"k><evil", false}, {"", false}, {"   ", false}, {"a b", false}, {"a\tb", false}, {"a\nb", false},
        {"a=b", false}, {"a\"b", false}, {"a'b", false}, {"a/b", false}, {"a&b", false}, {"a<b", false},
        {"top", true}, {"x:y", true}, {"a-b.c_d", true}, {"\xC3\xA9t\xC3\xA9", true}, {"1", false},
    };
    for (const Case& c : cases) {
        // Both ways of adding an attribute are tried, each on a fresh node, so that one result
        // cannot colour the next.
        for (bool update : {false, true}) {
            Node node = loadNode("<a/>");
            HRESULT hr = update ? node->UpdateAttribute(Bstr(c.name), Bstr("v"))
                                : node->AddAttribute(Bstr(c.name), Bstr("v"));
            const std::string what = std::string(update ? "UpdateAttribute " : "AddAttribute ") + "[" + c.name + "]";
            if (c.accepted) {
                EXPECT_EQ(hr, S_OK) << what;
                LONG count = 0;
                node->get_NumAttributes(&count);
                // A count of 1 shows that the name went in as one attribute and was not split into
                // several.
                EXPECT_EQ(count, 1) << what;
                continue;
            }
            EXPECT_EQ(hr, E_FAIL) << what;
            ErrorRecord error = takeError();
            EXPECT_NE(error.description.find("Invalid attribute name"), std::string::npos) << what;
            // A refusal must leave the element as it was, with no half-added attribute.
            EXPECT_EQ(xmlOf(node.get()), "<a></a>\n") << what;
        }
    }
    // AddAttribute trims the name first; UpdateAttribute takes it as it is.
    Node node = newNode();
    // " top " is stored as "top" here, while the same text fails in UpdateAttribute because a
    // blank is not allowed in a name.
    EXPECT_EQ(node->AddAttribute(Bstr(" top "), Bstr("1")), S_OK);
    EXPECT_EQ(node->UpdateAttribute(Bstr(" top "), Bstr("1")), E_FAIL);
    EXPECT_EQ(attr(node.get(), "top"), "1");
}

TEST_F(HostileInput, StoredNamesOutsideTheRuleStillLoadAndSave)
{
    // Names the parser reads are kept as they are, so stored files round-trip.
    Node node = loadNode("<a b&c=\"1\" d:e=\"2\" />");
    // AddAttribute would refuse b&c, but a name that came from a file goes back out unchanged.
    // Applying the name rule on load or save would alter or lose stored data.
    EXPECT_EQ(xmlOf(node.get()), "<a b&c=\"1\" d:e=\"2\"></a>\n");
}

TEST_F(HostileInput, WideCharsetConversionsAreRefusedAndLeaveTheTree)
{
    struct Case {
        const char* document;
        const char* target;
        bool wide = true; // false: a name not known at all, refused as well
    };
    // The first three go from utf-8 to a wide charset, the last two start from a document that
    // declares utf-16. Neither direction is converted.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a t=\"\xC3\xA9\">\xC3\xA9</a>", "utf-16"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a t=\"\xC3\xA9\">\xC3\xA9</a>", "UTF-16BE"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a t=\"\xC3\xA9\">\xC3\xA9</a>", "utf-32", false},
        {"<?xml version=\"1.0\" encoding=\"utf-16\"?><a t=\"x\">abc</a>", "utf-8"},
        {"<?xml version=\"1.0\" encoding=\"utf-16\"?><a t=\"x\">abc</a>", "iso-8859-1"},
    };
    for (const Case& c : cases) {
        Node node = loadNode(c.document);
        // The text is taken before the attempt so that the tree can be compared whole, declaration
        // included, after the refusal.
        const std::string before = xmlOf(node.get());
        LONG ok = 7;
        EXPECT_EQ(node->ConvertToEncoding(Bstr(c.target), &ok), E_FAIL) << c.target;
        EXPECT_EQ(ok, 0);
        const std::string why = takeError().description;
        // For a name that is not known at all only the failure counts, since its message need not
        // speak of wide charsets.
        if (c.wide) {
            EXPECT_NE(why.find("UTF-16 or UTF-32"), std::string::npos) << c.target << why;
        }
        EXPECT_EQ(xmlOf(node.get()), before) << c.target;
    }
}

TEST_F(HostileInput, SaveThroughALinkReplacesTheTarget)
{
    fs::create_directories(dir_ / "real");
    const fs::path target = dir_ / "real" / "doc.xml";
    std::ofstream(target) << "<old/>";
    // The mode is set by hand to 0640 so that the check after the save can tell kept permissions
    // from default ones.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path relative = dir_ / "relative.xml";
    // The text of a relative link is resolved from the folder of the link, not from the working
    // directory. A save that got this wrong would miss the target.
    fs::create_symlink("real/doc.xml", relative);
    const fs::path chained = dir_ / "chained.xml";
    // This link leads to the first link, so the save has to follow two steps before it reaches the
    // document.
    fs::create_symlink(relative, chained);
    const fs::path dangling = dir_ / "dangling.xml";
    // The target does not exist yet. Saving must create it in the folder the link points to and
    // keep the link.
    fs::create_symlink(dir_ / "real" / "new.xml", dangling);

    Node node = loadNode("<new>1</new>");
    for (const fs::path& link : {relative, chained}) {
        ASSERT_EQ(node->SaveXml(Bstr(link.string())), S_OK) << link;
        EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(readFile(target), "<new>1</new>\n") << link;
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // The old text is put back so that the second round cannot pass on what the first one
        // wrote. Truncating an existing file leaves its mode alone.
        std::ofstream(target) << "<old/>";
    }
    ASSERT_EQ(node->SaveXml(Bstr(dangling.string())), S_OK);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(readFile(dir_ / "real" / "new.xml"), "<new>1</new>\n");
    // Nothing is left beside the targets.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 2);

    const fs::path loop = dir_ / "loop.xml";
    // A link to itself never resolves, so the save has to fail and must not replace the link with
    // a file.
    fs::create_symlink(loop, loop);
    EXPECT_EQ(node->SaveXml(Bstr(loop.string())), E_FAIL);
    EXPECT_TRUE(fs::is_symlink(loop));
}

TEST_F(HostileInput, OnlyRegularFilesAreLoaded)
{
    const fs::path fifo = dir_ / "pipe.xml";
    // Opening a FIFO to read normally blocks until a writer comes, and none does here. /dev/zero
    // is the opposite case, input that never ends.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string others[] = {fifo.string(), dir_.string(), "/dev/zero"};
    for (const std::string& path : others) {
        // Each path is tried with the validating parser off and on, as both have to refuse it.
        for (LONG validating : {0, 1}) {
            Node node = loadNode("<Old/>");
            node->put_ValidatingParser(validating);
            LONG ok = 7;
            const auto start = std::chrono::steady_clock::now();
            // LoadXmlFile reports a file it cannot take through ok and the log, while the call
            // itself returns S_OK.
            EXPECT_EQ(node->LoadXmlFile(Bstr(path), &ok), S_OK) << path;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << path;
            EXPECT_EQ(ok, 0) << path;
            EXPECT_EQ(tagOf(node.get()), "Old");
            EXPECT_NE(logText(node.get()).find("Not a regular file"), std::string::npos) << path << validating;
        }
    }
}

TEST_F(HostileInput, OnlyRegularFilesAreSavedOver)
{
    const fs::path fifo = dir_ / "pipe.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<fs::path> others = {fifo, dir_ / "folder"};
    fs::create_directory(others.back());
    // A device node of its own (as /dev/null), where the system lets us make one.
    const fs::path device = dir_ / "null";
    // Making a device node usually needs special rights. Where it fails the case is left out and
    // the test goes on with the FIFO and the folder.
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        others.push_back(device);
    for (const fs::path& path : others) {
        Node node = loadNode("<New/>");
        EXPECT_EQ(node->SaveXml(Bstr(path.string())), E_FAIL) << path;
        EXPECT_NE(logText(node.get()).find("Not a regular file"), std::string::npos) << path;
        // The log is written under the same rule as the document, so it may not replace a special
        // file either.
        EXPECT_EQ(node->SaveXmlLog(Bstr(path.string())), E_FAIL) << path;
        EXPECT_FALSE(fs::is_regular_file(path)) << path;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    const fs::path link = dir_ / "link.xml";
    // A link must not be a way round the rule: the save looks at the FIFO behind it and refuses.
    // The link also accounts for the extra 1 in the count below.
    fs::create_symlink(fifo, link);
    EXPECT_EQ(loadNode("<New/>")->SaveXml(Bstr(link.string())), E_FAIL);
    EXPECT_TRUE(fs::is_fifo(fifo));
    // Only the targets are there: nothing was left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), long(others.size()) + 1);
}

// A NUL in a file name would cut it: "victim.xml\0.bak" would write victim.xml.
TEST_F(HostileInput, AFileNameWithANulIsRefused)
{
    const fs::path victim = dir_ / "victim.xml";
    std::ofstream(victim) << "<victim/>";
    // The five units after the path are the NUL and ".bak". The length is given because the
    // literal alone would add nothing.
    const std::u16string cut = std::u16string(u"") + std::u16string(victim.u16string()) + std::u16string(u"\0.bak", 5);
    WideBstr name(cut);
    Node node = loadNode("<New/>");
    EXPECT_EQ(node->SaveXml(name.b), E_FAIL);
    EXPECT_NE(logText(node.get()).find("The file name holds a NUL character"), std::string::npos);
    EXPECT_EQ(node->SaveXmlLog(name.b), E_FAIL);
    LONG ok = 7;
    // A name with a NUL fails the call itself, unlike a missing or special file, which gives S_OK
    // with ok at 0.
    EXPECT_EQ(node->LoadXmlFile(name.b, &ok), E_FAIL);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(tagOf(node.get()), "New");
    EXPECT_EQ(readFile(victim), "<victim/>");
    // The untouched victim is the only entry, so no cut name, full name or temporary file was
    // written.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Why a save failed comes with the system's error number through the component,
// not as log text to be read back.
TEST_F(HostileInput, AFailedSaveGivesTheSystemsErrorNumber)
{
    Node node = loadNode("<New/>");
    // This is a raw pointer with a reference from QueryInterface, given back by the Release at the
    // end.
    INorvaneXmlFileStatus* status = nullptr;
    ASSERT_EQ(node->QueryInterface(IID_INorvaneXmlFileStatus, reinterpret_cast<void**>(&status)), S_OK);
    // Starting at -1 makes the 0 after a good save a value that was really written.
    LONG error = -1;
    BSTR text = nullptr;
    ASSERT_EQ(node->SaveXml(Bstr((dir_ / "ok.xml").string())), S_OK);
    ASSERT_EQ(status->GetLastFileError(&error, &text), S_OK);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(SysStringLen(text), 0u);
    SysFreeString(text);

    ::setenv("STRATIK_FAIL_FILE_STEP", "fsync:ENOSPC", 1);
    // The variable makes the fsync step of the save fail with ENOSPC. It is unset right after the
    // call, before any check, so that later saves run normally.
    EXPECT_EQ(node->SaveXml(Bstr((dir_ / "ok.xml").string())), E_FAIL);
    ::unsetenv("STRATIK_FAIL_FILE_STEP");
    ASSERT_EQ(status->GetLastFileError(&error, &text), S_OK);
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"No space left on device while syncing the file to disk");
    SysFreeString(text);

    // A failure from the file system itself this time: the parent folder is missing, and ENOENT
    // takes the place of the earlier ENOSPC.
    EXPECT_EQ(node->SaveXml(Bstr((dir_ / "missing" / "x.xml").string())), E_FAIL);
    // The text pointer may be null when only the number is wanted.
    ASSERT_EQ(status->GetLastFileError(&error, nullptr), S_OK);
    EXPECT_EQ(error, ENOENT);
    status->Release();
}

// A tree read from a damaged file may hold a DOCTYPE the parser moved; the text
// composed from it is read back before it replaces anything.
TEST_F(HostileInput, ATextThatWouldNotReadBackIsNotWritten)
{
    const fs::path target = dir_ / "doc.xml";
    std::ofstream(target) << "<Document/>";
    Node node = newNode();
    LONG ok = 0;
    // The parser accepts this damaged text with S_OK, so the refusal under test has to come from
    // the save.
    ASSERT_EQ(node->LoadXml(Bstr("<Document><a></b<!DOCTYPE d [<!ENTult\"></a></Document>"), &ok), S_OK);
    EXPECT_EQ(node->SaveXml(Bstr(target.string())), E_FAIL);
    EXPECT_NE(logText(node.get()).find("The XML to be written would not read back whole: a declaration at line 1 is "
                                       "not closed"),
              std::string::npos)
        << logText(node.get());
    // The check runs before the target is replaced, so the old document survives the failed save.
    EXPECT_EQ(readFile(target), "<Document/>");
}

TEST_F(HostileInput, ManyAttributesOnOneElement)
{
    constexpr int count = 200000;
    std::string xml = "<a";
    for (int i = 0; i < count; ++i) xml += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    xml += "/>";
    Node node = loadNode(xml);
    LONG n = 0;
    node->get_NumAttributes(&n);
    ASSERT_EQ(n, count);
    // The first two, one in the middle and the last index are read, to show that position and
    // order hold over the whole range.
    for (LONG i : {0L, 1L, 99999L, 199999L}) {
        BSTR name = nullptr, value = nullptr;
        ASSERT_EQ(node->GetAttributeName(i, &name), S_OK);
        ASSERT_EQ(node->GetAttributeValue(i, &value), S_OK);
        EXPECT_EQ(take(name), "n" + std::to_string(i));
        EXPECT_EQ(take(value), std::to_string(i));
    }
    // Added one by one through the interface as well, and removed again.
    Node added = newNode();
    // The names repeat after 1000, so each of n0 to n999 is added 200 times. AddAttribute keeps
    // duplicates and does not overwrite.
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(added->AddAttribute(Bstr("n" + std::to_string(i % 1000)), Bstr(std::to_string(i))), S_OK);
    ASSERT_EQ(added->RemoveAttribute(Bstr("n7")), S_OK);
    added->get_NumAttributes(&n);
    // RemoveAttribute takes out every attribute of that name: 200000 - 200 = 199800 are left.
    EXPECT_EQ(n, count - count / 1000);
    // Of the 200 attributes called n8 the lookup gives the first, with the value 8 and not 1008.
    EXPECT_EQ(attr(added.get(), "n8"), "8");
    BSTR value = nullptr;
    // Index 7 belonged to the first n7. With that gone the later ones moved down, so n8 now stands
    // there.
    ASSERT_EQ(added->GetAttributeValue(7, &value), S_OK);
    EXPECT_EQ(take(value), "8");
}

} // namespace
