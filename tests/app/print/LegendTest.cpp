// The legends a template gives the program when it becomes current.
#include "core/ProgramState.h"
#include "core/TemplateState.h"
#include "print/MaterialLegend.h"
#include "render/PrintValues.h"
#include "print/SamplerLegend.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace stratik;

// Writes small templates to a temporary folder, builds the material or the sampler legend from
// them and compares the slots that come out in the current template. The helpers nest: attributes
// become an item, items join into a legend, and the legend goes into the key part of a whole
// template file whose path the builder reads. The current template is shared program state, so the
// fixture resets it before a test starts, while builds within one test write over the same object
// and can show what a later build keeps.
const char* const kMaterialTitle = "TYPICAL MATERIAL GRAPHIC SYMBOLS";
const char* const kSamplerTitle = "TYPICAL SAMPLER GRAPHIC SYMBOLS";

// One legend item: its attributes as written in the template.
QString item(const QString& attributes) { return QStringLiteral("<Item %1/>").arg(attributes); }

// Nothing is escaped here, so titles and attributes must already be valid XML. The order of the
// items matters, since it gives the place of an item without an ID.
QString legend(const char* title, const QStringList& items)
{
    return QStringLiteral("<SymbolLegend Title=\"%1\">%2</SymbolLegend>").arg(QLatin1String(title), items.join(""));
}

class LegendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        resetPrintValues();
    }

    // A template of the version with key legends, print columns and screen captions.
    QString write(const QString& version, const QString& key, const QString& print = "<LogFont TextSize=\"8\"/>",
                  const QString& screen = "")
    {
        // The counter gives each call its own file, t1.tpl and then t2.tpl, so one test can build
        // from several templates.
        const QString path = dir_.filePath(QStringLiteral("t%1.tpl").arg(++files_));
        QFile out(path);
        // ASSERT returns without a value, which a function returning a QString cannot do, so a
        // failed open is reported with EXPECT and the code goes on.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // One arg call puts in the four texts together, so a percent sign inside them, as in the
        // lab caption "WC %", is not taken for a place marker.
        out.write(QStringLiteral("<?xml version=\"1.0\"?><StratikTemplate Version=\"%1\">"
                                 "<Print>%2</Print><Screen>%3</Screen><Key>%4</Key></StratikTemplate>")
                      .arg(version, print, screen, key)
                      .toUtf8());
        // The file is closed and flushed as out leaves scope, before the caller hands the path to
        // a builder.
        return path;
    }

    // Even numbers become Rock and odd ones Soil: 0 gives " M0 " as Rock, 1 gives " M1 " as Soil.
    // The blanks around symbol and description check that the build trims them.
    static QStringList numberedItems(int count, const QString& extra = "")
    {
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << item(QStringLiteral("Symbol=\" M%1 \" Description=\"Material %1\" SymbolType=\"%2\" %3")
                              .arg(i)
                              .arg(i % 2 ? "Soil" : "Rock")
                              .arg(extra));
        return items;
    }

    QTemporaryDir dir_;
    int files_ = 0;
};

TEST_F(LegendTest, ItemsWithoutIdsFillTheirPlacesAndGraniteFollows)
{
    ASSERT_TRUE(buildMaterialLegend(write("2.9", legend(kMaterialTitle, numberedItems(10))), currentTemplate()));
    // Ten items still give 49 slots, 0 to 48, because the fixed entries stand at 47 and 48. The
    // three lists run in parallel and must keep the same length.
    ASSERT_EQ(currentTemplate().legendSymbols.size(), 49);
    ASSERT_EQ(currentTemplate().legendDescriptions.size(), 49);
    ASSERT_EQ(currentTemplate().legendIsSoil.size(), 49);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(currentTemplate().legendSymbols[i], QStringLiteral("M%1").arg(i));
        EXPECT_EQ(currentTemplate().legendDescriptions[i], QStringLiteral("Material %1").arg(i));
        EXPECT_EQ(currentTemplate().legendIsSoil[i], i % 2 == 1);
    }
    for (int i = 10; i <= 46; ++i) {
        EXPECT_EQ(currentTemplate().legendSymbols[i], "") << i;
        EXPECT_FALSE(currentTemplate().legendIsSoil[i]) << i;
    }
    EXPECT_EQ(currentTemplate().legendSymbols[47], "Granite");
    EXPECT_EQ(currentTemplate().legendDescriptions[47], "Granite");
    EXPECT_EQ(currentTemplate().legendSymbols[48], "Unused");
    EXPECT_EQ(currentTemplate().legendDescriptions[48], "Unused");
}

TEST_F(LegendTest, ItemIdsChooseTheSlotAndExtendTheLegend)
{
    // The items stand at places 0, 1 and 2, but the first two go to slots 5 and 60 by their IDs.
    const QStringList items = {item("ID=\"5\" Symbol=\"GW\" Description=\"Gravel\" SymbolType=\"Soil\""),
                               item("ID=\"60\" Symbol=\"Chalk\" Description=\"Chalk\" SymbolType=\" Soil \""),
                               item("ID=\"\" Symbol=\"AC\" Description=\"Asphalt\" SymbolType=\"soil\"")};
    ASSERT_TRUE(buildMaterialLegend(write("2.9.70", legend(kMaterialTitle, items)), currentTemplate()));
    // The highest ID sets the length: slot 60 needs 61 entries, more than the usual 49.
    ASSERT_EQ(currentTemplate().legendSymbols.size(), 61);
    ASSERT_EQ(currentTemplate().legendIsSoil.size(), 61);
    EXPECT_EQ(currentTemplate().legendSymbols[5], "GW");
    EXPECT_TRUE(currentTemplate().legendIsSoil[5]);
    EXPECT_EQ(currentTemplate().legendSymbols[60], "Chalk");
    EXPECT_TRUE(currentTemplate().legendIsSoil[60]);
    // An empty "ID" takes the item's place; "soil" is not "Soil".
    EXPECT_EQ(currentTemplate().legendSymbols[2], "AC");
    EXPECT_FALSE(currentTemplate().legendIsSoil[2]);
    // Slots the items did not name, below the three placed ones.
    EXPECT_EQ(currentTemplate().legendSymbols[0], "Unused");
    // Growing the legend leaves Granite at 47 and puts a blank in the gap before slot 60.
    EXPECT_EQ(currentTemplate().legendSymbols[47], "Granite");
    EXPECT_EQ(currentTemplate().legendSymbols[59], "");
}

TEST_F(LegendTest, OlderTemplatesGetTheStandardMaterials)
{
    // The items of a 2.8 template are not used: slot 3 holds Sandstone, where the same items in a
    // 2.9 template put M3.
    ASSERT_TRUE(buildMaterialLegend(write("2.8", legend(kMaterialTitle, numberedItems(10))), currentTemplate()));
    ASSERT_EQ(currentTemplate().legendSymbols.size(), 46);
    EXPECT_EQ(currentTemplate().legendSymbols[0], "");
    EXPECT_EQ(currentTemplate().legendDescriptions[0], "");
    EXPECT_EQ(currentTemplate().legendSymbols[3], "Sandstone");
    EXPECT_EQ(currentTemplate().legendSymbols[6], "GW");
    EXPECT_EQ(currentTemplate().legendDescriptions[6], "Well graded GRAVEL (GW)");
    EXPECT_TRUE(currentTemplate().legendIsSoil[6]);
    EXPECT_EQ(currentTemplate().legendSymbols[45], "SC/SM");
    EXPECT_FALSE(currentTemplate().legendIsSoil[44]);
}

TEST_F(LegendTest, UserMaterialsRenameTheLastSoilClasses)
{
    const QStringList items = {
        item("ID=\"3\" Symbol=\"User1\" Description=\" Shale \" UserType=\" SH \""),
        item("ID=\"4\" Symbol=\" User2 \" Description=\"Coal seam\" UserType=\"COAL\""),
    };
    // User1 and User2 give their trimmed UserType to soil classes 21 and 22. No item is named
    // User3, so class 23 has a default name and the third description stays blank.
    ASSERT_TRUE(buildMaterialLegend(write("2.9", legend(kMaterialTitle, items)), currentTemplate()));
    EXPECT_EQ(currentTemplate().soilClasses[21], "SH");
    EXPECT_EQ(currentTemplate().soilClasses[22], "COAL");
    EXPECT_EQ(currentTemplate().soilClasses[23], "User 3");
    EXPECT_EQ(currentTemplate().userMaterialDescriptions[0], "Shale");
    EXPECT_EQ(currentTemplate().userMaterialDescriptions[1], "Coal seam");
    EXPECT_EQ(currentTemplate().userMaterialDescriptions[2], "");
}

TEST_F(LegendTest, TemplatesWithoutAMaterialLegendKeepThePreviousOne)
{
    ASSERT_TRUE(buildMaterialLegend(write("2.9", legend(kMaterialTitle, numberedItems(3))), currentTemplate()));
    const QStringList before = currentTemplate().legendSymbols;
    // The title is compared with its case, so this legend is not found, which still counts as
    // success. Had the five items been read, slots 3 and 4 would now hold M3 and M4.
    ASSERT_TRUE(buildMaterialLegend(write("2.9", legend("Typical Material Graphic Symbols", numberedItems(5))), currentTemplate()));
    EXPECT_EQ(currentTemplate().legendSymbols, before);
}

TEST_F(LegendTest, BadLegendsFailKeepingWhatWasFilled)
{
    struct Case {
        const char* name;
        QStringList items;
        const char* lastFilled;  // symbol in slot 0 when the build stopped, "" for untouched
    };
    // The bad ID stands in the second item, so "A" in slot 0 shows that the first item was stored
    // before the build stopped.
    const Case cases[] = {
        {"non-numeric ID", {item("Symbol=\"A\""), item("ID=\"x\" Symbol=\"B\"")}, "A"},
        {"ID above 999", {item("Symbol=\"A\""), item("ID=\"1000\" Symbol=\"B\"")}, "A"},
        {"negative ID", {item("Symbol=\"A\""), item("ID=\"-1\" Symbol=\"B\"")}, "A"},
        {"no items", {}, "Asphalt"},
    };
    for (const Case& c : cases) {
        // Without this, the "A" of one case would still be in slot 0 when the next one is checked.
        resetPrintValues();
        EXPECT_FALSE(buildMaterialLegend(write("2.9", legend(kMaterialTitle, c.items)), currentTemplate())) << c.name;
        EXPECT_EQ(currentTemplate().legendSymbols.value(0), QLatin1String(c.lastFilled)) << c.name;
        // An ID of 1000 must be refused before the list grows to reach it.
        EXPECT_LE(currentTemplate().legendSymbols.size(), 49) << c.name;
    }
    EXPECT_FALSE(buildMaterialLegend(dir_.filePath("missing.tpl"), currentTemplate()));
    QFile keyless(dir_.filePath("keyless.tpl"));
    ASSERT_TRUE(keyless.open(QIODevice::WriteOnly));
    keyless.write("<StratikTemplate Version=\"2.9\"><Print/></StratikTemplate>");
    // The file object stays in scope, so it is closed by hand to have its text on disk before the
    // build reads it.
    keyless.close();
    EXPECT_FALSE(buildMaterialLegend(keyless.fileName(), currentTemplate()));
}

TEST_F(LegendTest, SamplerLegendTakesNamesOrSymbolsAndANinthDefault)
{
    // Sampler slots count from 1, so the first item lands in slot 1. A Name goes before the Symbol
    // unless it is blank, as in the second item, which falls back to SPT.
    const QStringList items = {
        item("Name=\"ModCal\" Symbol=\"Mod\" Description=\"Modified California\""),
        item("Name=\"  \" Symbol=\"SPT\" Description=\"Standard Penetration Test\""),
        item("Symbol=\" Bul \" Description=\"Bulk\""),
    };
    ASSERT_TRUE(buildSamplerLegend(write("2.9", legend(kSamplerTitle, items)), {}, currentTemplate()));
    EXPECT_EQ(currentTemplate().samplerSymbols[1], "ModCal");
    EXPECT_EQ(currentTemplate().samplerSymbols[2], "SPT");
    EXPECT_EQ(currentTemplate().samplerSymbols[3], " Bul ");  // kept as stored
    EXPECT_EQ(currentTemplate().samplerDescriptions[1], "Modified California");
    for (int i = 4; i <= 8; ++i)
        EXPECT_EQ(currentTemplate().samplerSymbols[i], "") << i;
    EXPECT_EQ(currentTemplate().samplerSymbols[9], "Other2");
    EXPECT_EQ(currentTemplate().samplerDescriptions[9], "Other sampler type");
    // The size comes from the LogFont element that write puts in when a test gives no print part.
    EXPECT_EQ(currentTemplate().logTextSize, 8);
}

TEST_F(LegendTest, SamplerLegendOfNineKeepsItsOwnNinthAndTenFail)
{
    QStringList items;
    for (int i = 1; i <= 10; ++i)
        items << item(QStringLiteral("Symbol=\"S%1\" Description=\"D%1\"").arg(i));
    // Eight items fill slots 1 to 8 and leave the ninth to the default.
    ASSERT_TRUE(buildSamplerLegend(write("2.9", legend(kSamplerTitle, items.mid(0, 8))), {}, currentTemplate()));
    EXPECT_EQ(currentTemplate().samplerSymbols[8], "S8");
    EXPECT_EQ(currentTemplate().samplerSymbols[9], "Other2");
    ASSERT_TRUE(buildSamplerLegend(write("2.9", legend(kSamplerTitle, items.mid(0, 9))), {}, currentTemplate()));
    EXPECT_EQ(currentTemplate().samplerSymbols[9], "S9");
    EXPECT_EQ(currentTemplate().samplerDescriptions[9], "D9");
    // A tenth item has no slot. The build fails, and slot 9 shows neither S10 nor the default.
    EXPECT_FALSE(buildSamplerLegend(write("2.9", legend(kSamplerTitle, items)), {}, currentTemplate()));
    EXPECT_EQ(currentTemplate().samplerSymbols[9], "S9");
}

TEST_F(LegendTest, LabCaptionsNeedEnabledExactlyYes)
{
    // Type and Enabled are compared with their case, which rules out the second and third columns.
    // Blanks around the ID and the text size are ignored, but those in a caption are kept.
    const QString print = "<LogFont TextSize=\" 7.5 \"/>"
                          "<Column Type=\"lab\" ID=\"1\" Enabled=\"Yes\" ScreenLabel=\"WC %\"/>"
                          "<Column Type=\"lab\" ID=\"2\" Enabled=\"yes\" ScreenLabel=\"DD\"/>"
                          "<Column Type=\"Lab\" ID=\"3\" Enabled=\"Yes\" ScreenLabel=\"LL\"/>"
                          "<Column Type=\"lab\" ID=\" 4 \" Enabled=\"Yes\" ScreenLabel=\" PI \"/>";
    // The old caption shows that the build overwrites the entry of a column it does not take.
    currentTemplate().labCaptions[2] = "old";
    // A sampler legend without items is accepted, unlike a material legend without items.
    ASSERT_TRUE(buildSamplerLegend(write("2.9", legend(kSamplerTitle, {}), print), {}, currentTemplate()));
    EXPECT_EQ(currentTemplate().labCaptions[1], "WC %");
    EXPECT_EQ(currentTemplate().labCaptions[2], "n/a  ");
    EXPECT_EQ(currentTemplate().labCaptions[3], "n/a  ");
    EXPECT_EQ(currentTemplate().labCaptions[4], " PI ");
    EXPECT_EQ(currentTemplate().labCaptions[7], "n/a  ");
    EXPECT_EQ(currentTemplate().logTextSize, 7.5);
}

TEST_F(LegendTest, SamplerBuildFailuresKeepWhatCameBefore)
{
    // A lab "ID" outside 1 to 7 stops the build after the text size, before the legend.
    const QString badLab = "<LogFont TextSize=\"9\"/><Column Type=\"lab\" ID=\"8\" Enabled=\"Yes\" ScreenLabel=\"X\"/>";
    EXPECT_FALSE(buildSamplerLegend(write("2.9", legend(kSamplerTitle, {item("Symbol=\"SPT\"")}), badLab), {}, currentTemplate()));
    EXPECT_EQ(currentTemplate().logTextSize, 9);
    EXPECT_EQ(currentTemplate().samplerSymbols[1], "");

    // A file that does not load changes nothing.
    EXPECT_FALSE(buildSamplerLegend(dir_.filePath("missing.tpl"), {}, currentTemplate()));
    // The 9 is left from the failed build above.
    EXPECT_EQ(currentTemplate().logTextSize, 9);
}

} // namespace
