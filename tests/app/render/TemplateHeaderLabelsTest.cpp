// Reading and renaming header labels in a template file.
#include "core/XmlNode.h"
#include "render/TemplateHeaderLabels.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stratik;

namespace {

// Each test works on its own copy of the fixture template in a temporary directory, so renaming
// labels or overwriting the file leaves the shared fixture as it was and the tests independent of
// each other.
class HeaderLabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("labels.tpl");
        ASSERT_TRUE(QFile::copy(QStringLiteral(STRATIK_FIXTURES "/app/render/header_labels.tpl"), path_));
        // QFile::copy carries the permissions over, so a copy of a read-only fixture could not be
        // written by the rename tests without this.
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The attribute of every element of section/tag whose index attribute reads exactly key.
    QStringList attrs(const QString& section, const QString& tag, const QString& indexAttr, const QString& key,
                      const QString& name) const
    {
        // The file is loaded anew on each call, so the result is what was really saved to disk.
        // The index is compared as text, which lets a test look at "05", "5a" and "5" one by one
        // although renaming treats them all as 5.
        XmlNode root = XmlNode::create();
        EXPECT_TRUE(root.loadFile(path_));
        XmlNode parent = root.childWithTag(section);
        QStringList values;
        for (int i = 0; i < parent.countWithTag(tag); ++i) {
            XmlNode element = parent.nthChildWithTag(tag, i);
            if (element.attr(indexAttr) == key)
                values << element.attr(name);
        }
        return values;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(HeaderLabelsTest, ReadsByLeadingNumberAndTheLastMatchWins)
{
    struct Case { int index; QString label, width; };
    // Two kinds of missing width differ: a header without the attribute (9) gives an empty text,
    // while an index with no header at all (7) gives the default "XXXXX".
    const Case cases[] = {
        {1, "Project:", "Project Location:"},
        {5, "Later dates", "Later"},      // "05" and "5a" both match; the later one wins
        {0, "No index", "None"},          // an empty index attribute matches 0 only
        {9, "Backfill", ""},              // the header has no width attribute
        {7, "", "XXXXX"},                 // no header for the index
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getHeaderLabel(c.index, path_), c.label) << c.index;
        EXPECT_EQ(getHeaderLabelWidth(c.index, path_), c.width) << c.index;
    }
}

TEST_F(HeaderLabelsTest, MissingTemplateGivesTheDefaults)
{
    EXPECT_EQ(getHeaderLabel(1, dir_.filePath("none.tpl")), "");
    EXPECT_EQ(getHeaderLabelWidth(1, dir_.filePath("none.tpl")), "XXXXX");
}

TEST_F(HeaderLabelsTest, RenamesEveryMatchingElementOnce)
{
    QString error;
    // The first text goes to the ScreenCaption element, the second and third to the Label and
    // LabelWidth of the Header elements. Index 5 reaches "5.0", "05", "5a" and "5" alike, in all
    // four sections.
    ASSERT_TRUE(setHeaderCaption(5, "Drilled", "Dates drilled", "Dates", path_, &error)) << error.toStdString();

    EXPECT_EQ(attrs("Screen", "ScreenCaption", "Index", "5.0", "Caption"), QStringList{"Drilled"});
    EXPECT_EQ(attrs("FirstPage", "Header", "ScreenCaptionIndex", "05", "Label"), QStringList{"Dates drilled"});
    EXPECT_EQ(attrs("FirstPage", "Header", "ScreenCaptionIndex", "5a", "LabelWidth"), QStringList{"Dates"});
    EXPECT_EQ(attrs("Key", "Header", "ScreenCaptionIndex", "5", "Label"), QStringList{"Dates drilled"});
    EXPECT_EQ(attrs("RemainingPages", "Header", "ScreenCaptionIndex", "5", "LabelWidth"), QStringList{"Dates"});
    // Other slots are left alone.
    EXPECT_EQ(attrs("RemainingPages", "Header", "ScreenCaptionIndex", "1", "Label"), QStringList{"Project:"});

    // One attribute of each name, however often the label is renamed.
    ASSERT_TRUE(setHeaderCaption(5, "Again", "Again", "Again", path_));
    // The raw bytes are searched because a lookup by attribute name returns a single value and
    // would not show that an attribute had been written twice.
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_EQ(content.count("Caption=\"Again\""), 1);
    // Four headers match: "05" and "5a" on the first page, and one "5" each in Key and
    // RemainingPages. The search text includes the equals sign, so LabelWidth is not counted here.
    EXPECT_EQ(content.count("Label=\"Again\""), 4);
    EXPECT_EQ(content.count("LabelWidth=\"Again\""), 4);
    for (const QByteArray& line : content.split('\n')) {
        if (line.contains("<Header") && line.contains("Again")) {
            EXPECT_EQ(line.count(" Label="), 1) << line.toStdString();
        }
    }
}

TEST_F(HeaderLabelsTest, BlankCaptionAndLabelBecomeOneSpaceAnEmptyWidthStaysEmpty)
{
    ASSERT_TRUE(setHeaderCaption(1, "   ", "", "", path_));
    EXPECT_EQ(attrs("Screen", "ScreenCaption", "Index", "1", "Caption"), QStringList{" "});
    EXPECT_EQ(attrs("FirstPage", "Header", "ScreenCaptionIndex", "1", "Label"), QStringList{" "});
    EXPECT_EQ(attrs("FirstPage", "Header", "ScreenCaptionIndex", "1", "LabelWidth"), QStringList{""});
    EXPECT_EQ(attrs("RemainingPages", "Header", "ScreenCaptionIndex", "1", "LabelWidth"), QStringList{""});
}

TEST_F(HeaderLabelsTest, MissingSectionsAreSkipped)
{
    // The copy is replaced by a template that has only a Key section, so the rename finds no
    // Screen, FirstPage or RemainingPages.
    QFile out(path_);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("<Template><Key><Header Label=\"A\" ScreenCaptionIndex=\"12\"/></Key></Template>");
    out.close();
    ASSERT_TRUE(setHeaderCaption(12, "Contractor", "Driller", "Drill", path_));
    EXPECT_EQ(attrs("Key", "Header", "ScreenCaptionIndex", "12", "Label"), QStringList{"Driller"});
    // The default comes back although Key holds a header for 12: reading a width does not draw on
    // the Key section, while renaming does write to it.
    EXPECT_EQ(getHeaderLabelWidth(12, path_), "XXXXX");
}

TEST_F(HeaderLabelsTest, ATemplateThatDoesNotLoadIsNeverWritten)
{
    const QByteArray broken = "This is not a template <<<";
    QFile out(path_);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(broken);
    out.close();
    QString error;
    EXPECT_FALSE(setHeaderCaption(1, "Project", "Project", "", path_, &error));
    EXPECT_TRUE(error.contains(path_)) << error.toStdString();
    QFile in(path_);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The bytes must be the same as before the failed call; saving an empty or partly read tree
    // here would destroy the user's file.
    EXPECT_EQ(in.readAll(), broken);

    // A failed rename must not leave a new file behind at the missing path either.
    EXPECT_FALSE(setHeaderCaption(1, "Project", "Project", "", dir_.filePath("missing.tpl"), &error));
    EXPECT_FALSE(QFile::exists(dir_.filePath("missing.tpl")));
}

} // namespace
