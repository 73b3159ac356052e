// The template files: how the tree lists them, their protection and version, the
// lock, copy names, and the shipped templates' completeness.
#include "MainTestSupport.h"

#include "core/XmlNode.h"
#include "templates/TemplateCatalog.h"

#include <QFile>
#include <QFileInfo>

using namespace stratik;

namespace {

// Version and isProtected go to templateText, where a null pointer stands for a template without
// that value, as in the "No flag" and "No version" cases.
struct ListingCase {
    const char* name;
    const char* version;
    const char* isProtected;
    const char* root;  // "" when the file is not listed
};

class TemplateListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(TemplateListingTest, ListsUnderTheRootOfItsProtectionVersionAndName)
{
    const ListingCase& c = GetParam();
    TestProgramFolder home;
    // The program folder starts with these two templates. Without them the listing can hold only
    // the file under test, which the size checks below rely on.
    QFile::remove(home.file("templates/Standard Boring Log.tpl"));
    QFile::remove(home.file("templates/Standard Well Log.tpl"));
    home.write(QStringLiteral("templates/%1.tpl").arg(c.name), templateText(c.version, c.isProtected));
    const std::vector<ListedTemplate> listed = listTemplates(templatesFolder());
    // An empty root means the file must not be listed, and there is then no first entry to
    // compare.
    if (*c.root == 0) {
        EXPECT_TRUE(listed.empty());
        return;
    }
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, QString::fromLatin1(c.name));
    EXPECT_EQ(listed[0].root, QString::fromLatin1(c.root));
}

// For a protected template the version decides first: 2.7 and up goes under boring or well, 2.6 is
// not listed, and 2.0 goes under user. The name then picks the root: "well" wins in "boring and
// well", and a name with neither word, "Plain", falls under boring. The flag is read in any letter
// case, and a missing flag counts as unprotected.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateListingTest,
    ::testing::Values(ListingCase{"Big boring log", "2.9", "true", "boring"},
                      ListingCase{"Deep well", "2.7", "True", "well"},
                      ListingCase{"Mine", "2.0", "false", "user"},
                      ListingCase{"Too old", "1.5", "false", ""},
                      ListingCase{"boring and well", "2.8", "TRUE", "well"},
                      ListingCase{"Plain", "2.8", "true", "boring"},
                      ListingCase{"Between", "2.6", "true", ""},
                      ListingCase{"Old protected", "2.0", "true", "user"},
                      ListingCase{"No flag", "2.9", nullptr, "user"},
                      ListingCase{"No version", nullptr, "false", ""}));

TEST(TemplateCatalogTest, ListingKeepsNameOrderWithPredefinedTemplatesFirst)
{
    TestProgramFolder home;
    home.write("templates/A user.tpl", templateText("2.9", "false"));
    home.write("templates/Z well.tpl", templateText("2.9", "true"));
    home.write("templates/not xml.tpl", "this is < not xml");
    QStringList order;
    for (const ListedTemplate& t : listTemplates(templatesFolder()))
        order << t.root + ":" + t.name;
    // "A user" sorts first by name yet comes last, because the root goes before the name: boring,
    // well, then user. The file that is not XML is skipped without upsetting the others.
    EXPECT_EQ(order, (QStringList{"boring:Standard Boring Log", "well:Standard Well Log", "well:Z well", "user:A user"}));
}

TEST(TemplateCatalogTest, VersionAndProtectionReadFromTheRoot)
{
    TestProgramFolder home;
    const QString old = home.write("old.tpl", templateText("2.4", "true"));
    // The trailing letters check that the version is read as its leading number, so "2.9abc" still
    // counts as 2.9.
    const QString current = home.write("current.tpl", templateText("2.9abc", "True"));
    EXPECT_FALSE(checkTemplate(old));
    EXPECT_TRUE(checkTemplate(current));
    EXPECT_TRUE(isCurrentTemplate(current, 2.9));
    // A minimum of 0 would accept a version read as zero, so this shows that a missing file fails
    // in its own right.
    EXPECT_FALSE(isCurrentTemplate(home.file("missing.tpl"), 0));
    EXPECT_FALSE(isProtectedTemplate(home.write("junk.tpl", "junk")));
}

TEST(TemplateCatalogTest, LockIsRewrittenInPlaceAndAnUnreadableFileIsLeftAlone)
{
    TestProgramFolder home;
    const QString file = home.write("t.tpl", templateText("2.9", "true"));
    ASSERT_TRUE(changeTemplateLock(file, false));
    EXPECT_FALSE(isProtectedTemplate(file));
    // The version must survive the rewrite, so changing the lock touches more than the flag only
    // if this fails.
    EXPECT_TRUE(isCurrentTemplate(file, 2.9));
    ASSERT_TRUE(changeTemplateLock(file, true));
    EXPECT_TRUE(isProtectedTemplate(file));

    const QString junk = home.write("junk.tpl", "no element at all");
    QString error;
    // A file without a root element gives false and an error text, and its bytes must stay the
    // same.
    EXPECT_FALSE(changeTemplateLock(junk, false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(home.read("junk.tpl"), QByteArray("no element at all"));
}

TEST(TemplateCatalogTest, NamesThatLeaveTheFolderAreRefused)
{
    // Two dots in a row are refused even inside a name, as in "x..y", while the single dot of
    // "B-1.v2" is accepted. Blank names are refused too.
    for (const char* bad : {"", "  ", "a/b", "a\\b", "..", "../x", "x..y"})
        EXPECT_FALSE(templateNameProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
    for (const char* good : {"My log", "Log (metric)", "B-1.v2"})
        EXPECT_TRUE(templateNameProblem(QString::fromLatin1(good)).isEmpty()) << good;
}

TEST(TemplateCatalogTest, CopyNeverReplacesAnExistingFile)
{
    TestProgramFolder home;
    const QString from = home.write("a.tpl", templateText("2.9", "true"));
    const QString taken = home.write("b.tpl", "mine");
    // The copy reports failure when the target exists, and the target keeps its own content.
    EXPECT_FALSE(copyTemplateFile(from, taken));
    EXPECT_EQ(home.read("b.tpl"), QByteArray("mine"));
    ASSERT_TRUE(copyTemplateFile(from, home.file("c.tpl")));
    EXPECT_EQ(home.read("c.tpl"), home.read("a.tpl"));
}

// ---- the shipped templates ----

class ShippedTemplateTest : public ::testing::TestWithParam<const char*> {};

// Runs once for each shipped template and walks the tree from the global settings through the
// columns and pages to the key. Counts that later loops depend on are asserted, so a short file
// stops the test there.
TEST_P(ShippedTemplateTest, HoldsEverythingTheEditorAndThePrintJobRead)
{
    TestProgramFolder home;
    const QString file = templatePath(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(checkTemplate(file));
    EXPECT_TRUE(isCurrentTemplate(file, 2.9));
    XmlNode root = XmlNode::create();
    ASSERT_TRUE(root.loadFile(file));

    const XmlNode global = root.childWithTag("Global");
    for (const char* tag : {"ShrinkConsistency", "ShrinkUSCS", "ShrinkBlowCount", "HatchDensity", "LogVerticalSpacing",
                            "Page", "printwater", "Boundary", "Logo", "Footer", "Figure", "SheetNumber",
                            "ColumnLocation", "Units"})
        EXPECT_FALSE(global.childWithTag(tag).isNull()) << tag;
    EXPECT_EQ(global.childWithTag("ColumnLocation").attr("TotalDepthCol"), "16");
    for (const char* tag : {"Print", "Key", "FirstPage", "RemainingPages", "Screen"})
        EXPECT_FALSE(root.childWithTag(tag).isNull()) << tag;

    // Columns: one per editor row, Index 1 up; the enabled widths from row 3 fill 6.55 in
    // and every left edge follows from the widths before it.
    const XmlNode print = root.childWithTag("Print");
    const int columns = print.countWithTag("Column");
    ASSERT_EQ(columns, 18);
    // The running left edge starts at 0.65 inches. If row 3 is enabled and 0.5 wide, row 4 must
    // start at 1.15; if row 3 is disabled, row 4 starts at 0.65 as well. The enabled widths add up
    // to 6.55, so the last one ends at 7.2.
    double left = 0.65, used = 0;
    for (int k = 0; k < columns; ++k) {
        const XmlNode c = print.nthChildWithTag("Column", k);
        EXPECT_EQ(c.attr("Index").toInt(), k + 1);
        const bool enabled = c.attr("Enabled") == "Yes";
        const double width = c.attr("Width").toDouble();
        // Rows 1 and 2 (k 0 and 1) take no part in the running edge or the sum.
        if (k >= 2) {
            EXPECT_NEAR(c.attr("XCoord").toDouble(), left, 1e-9) << k;
            if (enabled) {
                left += width;
                used += width;
            }
        }
        if (c.attr("Type") == "lab") {
            EXPECT_EQ(c.attr("ID"), c.attr("id"));
        }
    }
    EXPECT_NEAR(used, 6.55, 1e-9);

    // The line after the last column's line exists, for the editor's line rule.
    for (const char* page : {"Key", "FirstPage", "RemainingPages"}) {
        const XmlNode node = root.childWithTag(page);
        EXPECT_FALSE(node.childWithTag("Column").isNull()) << page;
        bool lastColumnLineFollowed = false;
        // The loop stops one short of the last line, so a match for column 18 counts only when
        // another line comes after it.
        for (int k = 0; k + 1 < node.countWithTag("Line"); ++k)
            if (node.nthChildWithTag("Line", k).attr("ColumnIndex") == "18")
                lastColumnLineFollowed = true;
        EXPECT_TRUE(lastColumnLineFollowed) << page;
    }

    // Key: the title, the three text boxes and the three symbol legends.
    const XmlNode key = root.childWithTag("Key");
    // Text boxes are gathered before symbol legends, so the expected list is ordered by kind and
    // then by place within the kind.
    QStringList titles;
    for (int k = 0; k < key.countWithTag("TextBox"); ++k)
        titles << key.nthChildWithTag("TextBox", k).attr("Title");
    for (int k = 0; k < key.countWithTag("SymbolLegend"); ++k) {
        const XmlNode legend = key.nthChildWithTag("SymbolLegend", k);
        titles << legend.attr("Title");
        if (legend.attr("Title") == "TYPICAL MATERIAL GRAPHIC SYMBOLS") {
            ASSERT_EQ(legend.countWithTag("Item"), 49);
            // Item ids count from 0 to 48 and equal the item's position, unlike the column Index,
            // which starts at 1.
            for (int i = 0; i < 49; ++i) {
                EXPECT_EQ(legend.nthChildWithTag("Item", i).attr("id").toInt(), i);
            }
        }
        if (legend.attr("Title") == "TYPICAL SAMPLER GRAPHIC SYMBOLS") {
            EXPECT_EQ(legend.countWithTag("Item"), 9);
        }
    }
    EXPECT_EQ(titles, (QStringList{"COLUMN DESCRIPTIONS", "FIELD AND LABORATORY TEST ABBREVIATIONS", "GENERAL NOTES",
                                   "TYPICAL MATERIAL GRAPHIC SYMBOLS", "TYPICAL SAMPLER GRAPHIC SYMBOLS",
                                   "OTHER GRAPHIC SYMBOLS"}));
    EXPECT_EQ(key.childWithTag("Text").attr("LabelType"), "KeyTitle");
    // One screen caption for each of the 18 columns.
    EXPECT_EQ(root.childWithTag("Screen").countWithTag("ScreenCaption"), 18);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedTemplateTest,
                         ::testing::Values("Standard Boring Log", "Standard Well Log"));

// Reads the sample from the source tree but looks up its templates in the temporary program
// folder, so each log must name a template that is shipped.
TEST(ShippedSampleTest, ThreeLogsOnTheShippedTemplates)
{
    TestProgramFolder home;
    XmlNode root = XmlNode::create();
    ASSERT_TRUE(root.loadFile(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk"));
    // The logs are taken by position below: boring, well, then metric.
    ASSERT_EQ(root.countWithTag("Dataset"), 3);
    const XmlNode boring = root.nthChildWithTag("Dataset", 0);
    const XmlNode well = root.nthChildWithTag("Dataset", 1);
    const XmlNode metric = root.nthChildWithTag("Dataset", 2);
    for (const XmlNode& log : {boring, well, metric}) {
        EXPECT_TRUE(QFileInfo::exists(templatePath(log.childWithTag("Template").attr("Name"))));
    }

    const XmlNode layers = boring.childWithTag("Soil_Layers");
    ASSERT_GE(layers.countWithTag("Data"), 15);
    QStringList classes;
    for (int i = 0; i < layers.countWithTag("Data"); ++i)
        classes << layers.nthChildWithTag("Data", i).attr("Soil_Type");
    // Repeats are removed before counting, so the sample needs twelve different soil types, not
    // just twelve layers.
    classes.removeDuplicates();
    EXPECT_GE(classes.size(), 12);
    const XmlNode samples = boring.childWithTag("Samples");
    EXPECT_GE(samples.countWithTag("Data"), 10);
    // The first sample must carry both blow counts and a lab value, so the sample log shows those
    // columns filled.
    EXPECT_FALSE(samples.nthChildWithTag("Data", 0).attr("Blows").isEmpty());
    EXPECT_FALSE(samples.nthChildWithTag("Data", 0).attr("Lab1").isEmpty());

    const XmlNode completion = well.childWithTag("Well_Completion");
    for (const char* pipe : {"Pipe1", "Pipe2"}) {
        // Both pipes must be switched on and have at least one slotted section.
        EXPECT_EQ(completion.childWithTag(pipe).attr("Enabled"), "1");
        EXPECT_GE(completion.childWithTag(pipe).countWithTag("SlottedSections"), 1);
    }
    EXPECT_GE(completion.countWithTag("Backfill"), 3);
    EXPECT_GE(completion.countWithTag("Labels"), 3);
    EXPECT_EQ(metric.childWithTag("Units").attr("Input"), "m/cm");
}

} // namespace
