// The labels of a document's logs are read from its tree once and kept with it
// for the clicks that list them again: every way a tree's logs change (a log
// added, renamed or deleted and saved, a failed change discarded, the file
// rewritten by another program, another file opened) lists them as they now are.
#include "../main/MainTestSupport.h"

#include "core/DocumentFile.h"
#include "core/XmlNode.h"

#include <QFile>

#include <functional>

using namespace stratik;

namespace {

// The labels as the file holds them, read afresh.
QStringList labelsOnDisk(const QString& path)
{
    DocumentFile::forgetLastDocument();
    DocumentFile fresh;
    return fresh.open(path) ? fresh.labels() : QStringList{"(unreadable)"};
}

TEST(DocumentLabelsTest, ListsTheLogsAsTheyAreAfterEveryChange)
{
    TestProgramFolder home; // the XML component registered
    const QString path = home.write("labels.stk", documentWithLogs({"B-1", "B-2", "B-3"}));
    const QString other = home.write("other.stk", documentWithLogs({"X-1"}));

    // Each change is made the way the program's commands make it: on the tree of
    // the file opened (the kept one), then saved or discarded.
    struct Change {
        const char* what;
        std::function<bool(DocumentFile&)> make;
        QStringList after;
    };
    const Change changes[] = {
        {"added", [](DocumentFile& f) {
             XmlNode log = f.root().newChild("Dataset");
             return log && log.addAttribute("Label", "B-4") && f.save();
         }, {"B-1", "B-2", "B-3", "B-4"}},
        {"renamed", [](DocumentFile& f) { return f.dataset(1).updateAttribute("Label", "MW-2") && f.save(); },
         {"B-1", "MW-2", "B-3", "B-4"}},
        {"deleted", [](DocumentFile& f) { return f.dataset(0).removeFromTree() && f.save(); },
         {"MW-2", "B-3", "B-4"}},
        {"discarded", [](DocumentFile& f) {
             f.dataset(0).updateAttribute("Label", "never saved");
             f.discard();
             return true;
         }, {"MW-2", "B-3", "B-4"}},
        {"rewritten by another program", [&](DocumentFile&) {
             QFile out(path);
             return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    out.write(documentWithLogs({"Q-1", "Q-2"})) > 0;
         }, {"Q-1", "Q-2"}},
    };
    DocumentFile::forgetLastDocument();
    for (const Change& change : changes) {
        // The labels asked for first, as a click asks, so that they are kept.
        DocumentFile file;
        ASSERT_TRUE(file.open(path)) << change.what;
        ASSERT_FALSE(file.labels().isEmpty()) << change.what;
        ASSERT_TRUE(change.make(file)) << change.what;
        if (file.tree() && file.stamp() == fileStamp(path)) {
            EXPECT_EQ(file.labels(), change.after) << change.what << " (the tree saved)";
        }
        DocumentFile again;
        ASSERT_TRUE(again.open(path)) << change.what;
        EXPECT_EQ(again.labels(), change.after) << change.what << " (the file opened again)";
        EXPECT_EQ(labelsOnDisk(path), change.after) << change.what;
    }
    // Another file opened in between lists its own logs, and the first its own again.
    DocumentFile first, second;
    ASSERT_TRUE(first.open(path));
    EXPECT_EQ(first.labels(), (QStringList{"Q-1", "Q-2"}));
    ASSERT_TRUE(second.open(other));
    EXPECT_EQ(second.labels(), QStringList{"X-1"});
    ASSERT_TRUE(first.open(path));
    EXPECT_EQ(first.labels(), (QStringList{"Q-1", "Q-2"}));
}

} // namespace
