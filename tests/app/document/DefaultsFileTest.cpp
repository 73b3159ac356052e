/*
 * Reads pick lists from defaults.ini into the header combos and the elevation, hammer and bit type
 * lists, and writes them back. The lists are shared by the whole program, and defaultsRead tells
 * that the file has been read. A test that wants a fresh read must therefore put the file in
 * place, empty headerPickLists, clear defaultsRead and only then open a window.
 */
#include "DocumentFixture.h"

#include <QLabel>

using namespace stratik;

namespace {

QStringList entries(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

TEST_F(DocumentTest, MissingOrEmptyDefaultsFileGivesBuiltInTypeLists)
{
    // A null array stands for no file at all, while "" is empty but not null and writes a file of
    // zero bytes. Both must give the same lists.
    for (QByteArray content : {QByteArray(), QByteArray("")}) {
        if (!content.isNull())
            write("defaults.ini", content);
        headerPickLists = {};
        defaultsRead = false;
        auto window = newWindow();
        for (int i = 1; i <= 18; ++i)
            EXPECT_EQ(entries(window->inputvalue(i)), QStringList{"Add/Edit List"}) << i;
        EXPECT_EQ(elevationTypeList, QStringList({"MSL", "MLLW", "MHW"}));
        EXPECT_EQ(hammerTypeList, QStringList({"rope & cathead", "downhole", "auto trip"}));
        EXPECT_EQ(bitTypeList, QStringList({"soil bit", "tricone bit", "rock bit"}));
    }
}

TEST_F(DocumentTest, FullDefaultsFileFillsEveryList)
{
    QFile::copy(fixture("defaults.ini"), file("defaults.ini"));
    headerPickLists = {};
    defaultsRead = false;
    auto window = newWindow();
    EXPECT_EQ(entries(window->inputvalue(1)), QStringList({"Harbour Works", "Bridge & Approach", "Add/Edit List"}));
    // An empty line between two entries is an entry of its own and keeps its place.
    EXPECT_EQ(entries(window->inputvalue(6)), QStringList({"Hollow Stem Auger", "", "Mud Rotary", "Add/Edit List"}));
    EXPECT_EQ(entries(window->inputvalue(18)), QStringList({"Add/Edit List"}));
    EXPECT_EQ(elevationTypeList, QStringList({"MSL", "NAVD 88"}));
    // The hammer list ends up empty here and does not fall back to the three built-in types.
    EXPECT_EQ(hammerTypeList, QStringList());
    EXPECT_EQ(bitTypeList, QStringList({"soil bit", "tricone bit", "rock bit"}));
}

TEST_F(DocumentTest, DefaultsAreWrittenBackInTheirEncoding)
{
    doc_->setPickList(2, {"inner  spaces kept", "Fish & Chips"});
    hammerTypeList = {"rope & cathead", "auto"};
    doc_->setHeaderCaption(2, "Site:");
    doc_->savedefaults();
    const QByteArray xml = read("defaults.ini");
    EXPECT_TRUE(xml.startsWith("<Defaults>")) << xml.toStdString();
    // The ID is the caption as the user changed it, entries stand one to a line, inner blanks are
    // kept and "&" is escaped.
    EXPECT_TRUE(xml.contains("<ComboList ID=\"Site:\">\r\ninner  spaces kept\r\nFish &amp; Chips\r\n</ComboList>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<ComboList ID=\"Project:\">\r\n</ComboList>"));
    EXPECT_TRUE(xml.contains("<HammerTypes>\r\nrope &amp; cathead\r\nauto\r\n</HammerTypes>"));
    // All 18 header lists are written, the empty ones too.
    EXPECT_EQ(xml.count("<ComboList "), 18);
    EXPECT_LT(xml.indexOf("<ElevationTypes>"), xml.indexOf("<HammerTypes>"));
    EXPECT_LT(xml.indexOf("<HammerTypes>"), xml.indexOf("<BitTypes>"));

    // Forces a read from the file, which must undo the escaping and return the same entries.
    headerPickLists = {};
    defaultsRead = false;
    auto window = newWindow();
    EXPECT_EQ(entries(window->inputvalue(2)), QStringList({"inner  spaces kept", "Fish & Chips", "Add/Edit List"}));
    EXPECT_EQ(hammerTypeList, QStringList({"rope & cathead", "auto"}));
}

TEST_F(DocumentTest, OneProgramWideCopyOfThePickLists)
{
    // Opened before the addition, so a copy of its own would lack "CME 75" and lose it on closing.
    auto second = newWindow();
    doc_->setPickList(7, {"CME 75"});
    // setPickList writes the file at once, without a call to savedefaults.
    EXPECT_TRUE(read("defaults.ini").contains("CME 75"));
    // Closing the other window writes the program's lists, with the addition.
    second->Form_QueryUnload();
    EXPECT_TRUE(read("defaults.ini").contains("CME 75"));
    auto third = newWindow();
    EXPECT_EQ(entries(third->inputvalue(7)), QStringList({"CME 75", "Add/Edit List"}));
}

// The shipped file must give the same lists as having no file: header combos with only "Add/Edit
// List", and the built-in types.
TEST_F(DocumentTest, ShippedDefaultsFileReads)
{
    QFile::copy(QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/defaults.ini"), file("defaults.ini"));
    headerPickLists = {};
    defaultsRead = false;
    auto window = newWindow();
    for (int i = 1; i <= 18; ++i)
        EXPECT_EQ(entries(window->inputvalue(i)), QStringList{"Add/Edit List"}) << i;
    EXPECT_EQ(hammerTypeList, QStringList({"rope & cathead", "downhole", "auto trip"}));
    EXPECT_EQ(bitTypeList, QStringList({"soil bit", "tricone bit", "rock bit"}));
    EXPECT_EQ(elevationTypeList, QStringList({"MSL", "MLLW", "MHW"}));
}
