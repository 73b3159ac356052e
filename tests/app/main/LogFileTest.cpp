// Whole-file work on document files: merging, moving logs, names and copies.
#include "MainTestSupport.h"

#include "core/XmlNode.h"
#include "document/LogFile.h"

#include <QDir>
#include <QFile>

using namespace stratik;

namespace {

// Runs the whole-file operations on small documents in a temporary folder, then reads the results
// back from disk. Merging has to leave both sources byte for byte as they were, and a refused
// merge or move must write nothing. Log positions count from zero throughout.
TEST(LogFileTest, MergeAppendsTheOtherFilesLogsUnderTheBaseRoot)
{
    TestProgramFolder home;
    const QString base = home.write("base.stk", documentWithLogs({"B-1", "B-2"}));
    const QString other = home.write("other.stk", documentWithLogs({"C-1", "C-2", "C-3"}));
    const QByteArray baseBytes = home.read("base.stk"), otherBytes = home.read("other.stk");
    ASSERT_TRUE(mergeDocuments(base, other, home.file("merged.stk")));
    EXPECT_EQ(labelsOf(home.file("merged.stk")), (QStringList{"B-1", "B-2", "C-1", "C-2", "C-3"}));
    XmlNode root = XmlNode::create();
    ASSERT_TRUE(root.loadFile(home.file("merged.stk")));
    EXPECT_EQ(root.attr("Client"), "kept");
    // Index 3 is C-2, after B-1, B-2 and C-1, so this shows that a log's layers travel with its
    // label.
    EXPECT_EQ(root.nthChildWithTag("Dataset", 3).childWithTag("Soil_Layers").childWithTag("Data").attr("Description"),
              "C-2 layer");
    EXPECT_EQ(home.read("base.stk"), baseBytes);
    EXPECT_EQ(home.read("other.stk"), otherBytes);
}

TEST(LogFileTest, MergeWithoutABaseFileStartsANewDocument)
{
    TestProgramFolder home;
    const QString other = home.write("other.stk", documentWithLogs({"C-1"}));
    // An empty base path means there is no document to append to, so the root and its title have
    // to come from the merge itself.
    ASSERT_TRUE(mergeDocuments(QString(), other, home.file("merged.stk")));
    XmlNode root = XmlNode::create();
    ASSERT_TRUE(root.loadFile(home.file("merged.stk")));
    EXPECT_EQ(root.tag(), "Document");
    EXPECT_EQ(root.attr("Title"), "Stratik");
    EXPECT_EQ(labelsOf(home.file("merged.stk")), QStringList{"C-1"});
}

TEST(LogFileTest, MergeOfAnUnreadableFileWritesNothing)
{
    TestProgramFolder home;
    const QString base = home.write("base.stk", documentWithLogs({"B-1"}));
    const QString junk = home.write("junk.stk", "not a document");
    QString error;
    EXPECT_FALSE(mergeDocuments(base, junk, home.file("merged.stk"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The base was readable, so this also rules out a result holding only the base's logs.
    EXPECT_FALSE(QFile::exists(home.file("merged.stk")));
}

TEST(LogFileTest, ProposedMergeNameSkipsExistingFiles)
{
    TestProgramFolder home;
    EXPECT_EQ(proposeMergedName(home.path()), "merged file 1.stk");
    // Only the names matter here; the content is not a document. With 1 and 2 taken, the next free
    // number is 3.
    home.write("merged file 1.stk", "x");
    home.write("merged file 2.stk", "x");
    EXPECT_EQ(proposeMergedName(home.path()), "merged file 3.stk");
}

// The target is the log's place in the finished order. Moving 1 to 2 takes "2" out, leaving 1, 3,
// 4, and puts it back at index 2, giving 1, 3, 2, 4. Moving a log onto its own place counts as
// success.
struct MoveCase {
    int from, to;
    QStringList order;
};

class MoveDatasetTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveDatasetTest, TheMovedLogLandsAndTheOthersCloseUp)
{
    TestProgramFolder home;
    const QString file = home.write("four.stk", documentWithLogs({"1", "2", "3", "4"}));
    ASSERT_TRUE(moveDataset(file, GetParam().from, GetParam().to));
    EXPECT_EQ(labelsOf(file), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveDatasetTest,
                         ::testing::Values(MoveCase{0, 3, {"2", "3", "4", "1"}}, MoveCase{3, 0, {"4", "1", "2", "3"}},
                                           MoveCase{1, 2, {"1", "3", "2", "4"}}, MoveCase{2, 2, {"1", "2", "3", "4"}}));

TEST(LogFileTest, MoveToAPositionPastTheEndChangesNothing)
{
    TestProgramFolder home;
    const QString file = home.write("two.stk", documentWithLogs({"1", "2"}));
    const QByteArray before = home.read("two.stk");
    // Two logs have places 0 and 1, so 2 is the first target out of range. It is refused, not
    // clamped to the last place.
    EXPECT_FALSE(moveDataset(file, 0, 2));
    EXPECT_EQ(home.read("two.stk"), before);
}

TEST(LogFileTest, CanonicalPathResolvesOtherSpellingsOfOneFile)
{
    TestProgramFolder home;
    // The folder must exist for "sub/.." to be a real path on disk.
    QDir(home.path()).mkpath("sub");
    const QString file = home.write("a.stk", "x");
    EXPECT_EQ(canonicalPath(home.path() + "/sub/../a.stk"), canonicalPath(file));
    ASSERT_TRUE(QFile::link(file, home.file("link.stk")));
    EXPECT_EQ(canonicalPath(home.file("link.stk")), canonicalPath(file));
    // Neither spelling names an existing file here, as with a document about to be saved for the
    // first time, and the two must still compare equal.
    EXPECT_EQ(canonicalPath(home.path() + "/sub/../new.stk"), canonicalPath(home.file("new.stk")));
}

} // namespace
