// Loading from text and files, GetXml and the atomic SaveXml, through the own parser.
#include "ComClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const std::string kFixture = std::string(STRATIK_FIXTURES) + "/xml/server/document.xml";

// Each save goes to dir_, the folder of this fixture, and two tests count its entries to catch
// temporary files left behind.
class LoadSave : public TempFolderTest {
protected:
    LoadSave() : TempFolderTest("norvane_save_") {}
};

} // namespace

TEST_F(LoadSave, LoadXmlFileReadsTheDocumentWithItsDeclaration)
{
    Node node = newNode();
    LONG ok = 0;
    ASSERT_EQ(node->LoadXmlFile(Bstr("  " + kFixture + " \t"), &ok), S_OK) << "the name is trimmed";
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(tagOf(node.get()), "Document");
    Node layer = child(child(node.get(), 0).get(), 0);
    // The entity in the file is decoded in the content and escaped again when the tree is written
    // out below.
    EXPECT_EQ(contentOf(layer.get()), "Sandy CLAY & gravel");
    EXPECT_EQ(attr(layer.get(), "bottom"), "1.5");
    // The log names the file without the blanks and the tab, so it is the trimmed name that was
    // opened.
    EXPECT_EQ(logText(node.get()), "Loaded XML File\r\nfilename: " + kFixture + "\r\n");
    EXPECT_EQ(xmlOf(node.get()),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<Document version=\"2.9.0\"><Dataset Label=\"B-1\" Template=\"Standard\">"
              "<Layer top=\"0\" bottom=\"1.5\">Sandy CLAY &amp; gravel</Layer>\n</Dataset>\n</Document>\n");
    // The text of an inner element has no XML declaration; that belongs to the text of the whole
    // document.
    EXPECT_EQ(xmlOf(layer.get()), "<Layer top=\"0\" bottom=\"1.5\">Sandy CLAY &amp; gravel</Layer>\n");
}

TEST_F(LoadSave, MissingFileKeepsTheOldTree)
{
    Node node = loadNode("<Old><Kept/></Old>");
    LONG ok = 7;
    const std::string missing = (dir_ / "missing.xml").string();
    // A missing file is no failed call: S_OK comes back and ok tells that nothing was loaded.
    ASSERT_EQ(node->LoadXmlFile(Bstr(missing), &ok), S_OK);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(tagOf(node.get()), "Old");
    const std::string log = logText(node.get());
    EXPECT_NE(log.find("Norvane parser failed to parse file\r\nfilename: " + missing + "\r\n"), std::string::npos) << log;
}

TEST_F(LoadSave, UnparsableTextFailsAndKeepsTheOldTree)
{
    Node node = loadNode("<Old/>");
    // An empty text, a text without any element and one of blanks only all lack a root, and each
    // must fail like the others.
    for (const char16_t* text : {u"", u"no element here", u"   "}) {
        LONG ok = 7;
        EXPECT_EQ(node->LoadXml(Bstr(text), &ok), E_FAIL);
        EXPECT_EQ(ok, 0);
        ErrorRecord error = takeError();
        EXPECT_TRUE(error.present);
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(error.description.rfind("(LoadXml)\n", 0), 0u) << error.description;
        EXPECT_EQ(tagOf(node.get()), "Old");
    }
}

TEST_F(LoadSave, ObjectsOnTheOldTreeKeepIt)
{
    Node node = loadNode("<Old><Child>c</Child></Old>");
    // This object points into the tree that the next load replaces. It must keep its content and
    // its tree id, which means that a load builds a new tree and does not refill the old one.
    Node oldChild = child(node.get(), 0);
    long oldId = treeId(node.get());
    LONG ok = 0;
    ASSERT_EQ(node->LoadXmlFile(Bstr(kFixture), &ok), S_OK);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(tagOf(node.get()), "Document");
    EXPECT_NE(treeId(node.get()), oldId);
    EXPECT_EQ(contentOf(oldChild.get()), "c");
    EXPECT_EQ(treeId(oldChild.get()), oldId);
}

TEST_F(LoadSave, AutoFixDropsControlCharacters)
{
    Node node = newNode();
    node->put_AutoFix(1);
    LONG ok = 0;
    // The \x01 and the form feed are dropped while the tab, which XML allows, stays. The hex
    // escape ends at the y because that is no hex digit; a letter from a to f there would change
    // the character.
    ASSERT_EQ(node->LoadXml(Bstr(std::string("<a>x\x01y\fz\tw</a>")), &ok), S_OK);
    EXPECT_EQ(contentOf(node.get()), "xyz\tw");
}

TEST_F(LoadSave, SaveXmlWritesTheSubtreeAndReplacesTheFile)
{
    Node node = newNode();
    LONG ok = 0;
    ASSERT_EQ(node->LoadXmlFile(Bstr(kFixture), &ok), S_OK);
    const fs::path target = dir_ / "out.stk";
    { std::ofstream(target) << "old contents that are longer than the new ones will be......................"; }
    // The old contents are there to show a file that was overwritten in place but not shortened,
    // since their tail would spoil the comparison below.
    ASSERT_EQ(node->SaveXml(Bstr(" " + target.string() + " ")), S_OK);
    EXPECT_EQ(readFile(target), xmlOf(node.get()));
    size_t files = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";

    // Saving from an inner node writes that element alone, without the declaration or its parents.
    Node layer = child(child(node.get(), 0).get(), 0);
    const fs::path part = dir_ / "layer.xml";
    ASSERT_EQ(layer->SaveXml(Bstr(part.string())), S_OK);
    EXPECT_EQ(readFile(part), "<Layer top=\"0\" bottom=\"1.5\">Sandy CLAY &amp; gravel</Layer>\n");

    // Loading the saved file and writing it again must give the same text, so a save loses nothing
    // that GetXml shows.
    Node back = newNode();
    ASSERT_EQ(back->LoadXmlFile(Bstr(target.string()), &ok), S_OK);
    EXPECT_EQ(xmlOf(back.get()), xmlOf(node.get()));
}

TEST_F(LoadSave, FailedSaveReportsAndLeavesTheOldFile)
{
    Node node = loadNode("<a/>");
    EXPECT_EQ(node->SaveXml(Bstr((dir_ / "no" / "such" / "folder.xml").string())), E_FAIL);
    ErrorRecord error = takeError();
    ASSERT_TRUE(error.present);
    EXPECT_EQ(error.description.rfind("(SaveXml)\nFailed to write file\n", 0), 0u) << error.description;
    EXPECT_EQ(error.source, "NorvaneXml.NorvaneXml");

    // A folder standing where the file should go: the rename fails, the folder stays.
    const fs::path blocked = dir_ / "blocked";
    // The folder is not empty, so even a rename that may replace an empty folder cannot take its
    // place.
    fs::create_directories(blocked / "inside");
    EXPECT_EQ(node->SaveXml(Bstr(blocked.string())), E_FAIL);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    size_t files = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator(dir_))
        ++files;
    // Only "blocked" is counted, as the loop does not go into folders. It also shows that the
    // first save did not create the missing folder "no".
    EXPECT_EQ(files, 1u) << "the temporary file is removed after a failed rename";
}
