// A save of a document cut short by a kill (written in place behind its journal,
// as a hard-linked document is) is undone before anything reads the file: every
// way the program opens a document shows the old logs, never a mix. Where the
// old content cannot be put back, the open offers it under a name of the user's.
#include "MainWindowFixture.h"

#include "core/FormUtils.h"
#include "core/ProgramState.h"

#include <file/ReplaceFile.h>

#include <QFile>
#include <functional>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace stratik;
using ui::Answer;

namespace {

// Each test starts from a document whose save was killed partway. SetUp writes a three-log file
// with a second hard link, then forks a child that saves a longer version in place and dies by
// SIGKILL, leaving a mixed file and a journal beside it. The parameterised tests open that file in
// several ways and expect the old bytes back under both names, the journal gone and no message
// shown. The last test makes the file unwritable, so the old content has to go to a copy the user
// names.
class InterruptedSaveTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        file_ = home_.write("data/linked.stk", documentWithLogs({"L1", "L2", "L3"}));
        ASSERT_EQ(::link(QFile::encodeName(file_).constData(),
                         QFile::encodeName(home_.file("data/other-name.stk")).constData()),
                  0);
        // Read before the fork, so it holds the bytes that every later comparison takes as the
        // undamaged document.
        old_ = home_.read("data/linked.stk");
        const QByteArray neu = documentWithLogs({"L1", "L2 renamed at length", "L3"});
        const pid_t child = ::fork();
        // Only the child sets the variable and gets killed. The parent's environment stays
        // unchanged, so later saves by the program under test are not cut short.
        if (child == 0) {
            // Killed three quarters into writing the file, past the edit.
            ::setenv("STRATIK_FAIL_FILE_STEP", ("write:KILL@" + std::to_string(neu.size() * 3 / 4)).c_str(), 1);
            platform::file::Options inPlace;
            inPlace.inPlace = true;
            platform::file::replaceFile(QFile::encodeName(file_).toStdString(), neu.constData(), size_t(neu.size()),
                                        nullptr, inPlace);
            ::_exit(0);
        }
        // If the kill never came, the child would leave through _exit(0), WIFSIGNALED would be
        // false and SetUp would fail here. A fatal failure in SetUp keeps the test body from
        // running on an undamaged file.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_NE(home_.read("data/linked.stk"), old_) << "a mix is on disk";
        ASSERT_TRUE(QFile::exists(journal()));
    }
    QString journal() const { return file_ + QStringLiteral(".stratik-journal"); }

    QString file_;
    QByteArray old_;
};

struct EntryCase {
    const char* name;
    // Returns void because the ASSERT macros in the lambdas need it. A failed one leaves only the
    // lambda, so the checks in the test body still run.
    std::function<void(InterruptedSaveTest&, frmMain&, ui::ScriptedResponder&, const QString& file,
                       TestProgramFolder&)>
        open;
    QStringList logs;  // "Logs in File" afterwards
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class InterruptedSaveOpened : public InterruptedSaveTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(InterruptedSaveOpened, ShowsTheOldDocument)
{
    GetParam().open(*this, *main_, responder_, file_, home_);
    EXPECT_EQ(main_->tvLogs()->nodeTexts(), GetParam().logs);
    EXPECT_EQ(home_.read("data/linked.stk"), old_);
    // The two names are one file on disk. Putting the old content back by renaming a new file over
    // the first name would leave the mix under this one.
    EXPECT_EQ(home_.read("data/other-name.stk"), old_);
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InterruptedSaveOpened,
    ::testing::Values(
        EntryCase{"Open",
                  [](InterruptedSaveTest&, frmMain& main, ui::ScriptedResponder& r, const QString& file,
                     TestProgramFolder&) {
                      r.answerFile(file);
                      ASSERT_TRUE(main.mnuFileOpen_Click());
                  },
                  {"L1", "L2", "L3"}},
        EntryCase{"StartedWithTheFile",
                  [](InterruptedSaveTest&, frmMain& main, ui::ScriptedResponder&, const QString& file,
                     TestProgramFolder&) {
                      // No file answer is queued, so the path has to come from startupFile, here
                      // wrapped in quotes.
                      startupFile = u'"' + file + u'"';
                      ASSERT_TRUE(main.mnuFileOpen_Click());
                  },
                  {"L1", "L2", "L3"}},
        EntryCase{"RecentFile",
                  [](InterruptedSaveTest&, frmMain& main, ui::ScriptedResponder&, const QString& file,
                     TestProgramFolder&) {
                      AddMRU(main.mnuMRU(), file, 4);
                      ASSERT_TRUE(main.mnuMRU_Click(0));
                  },
                  {"L1", "L2", "L3"}},
        EntryCase{"MergedIntoAnother",
                  [](InterruptedSaveTest&, frmMain& main, ui::ScriptedResponder& r, const QString& file,
                     TestProgramFolder& home) {
                      // The answers are used in order: the base to open, the file to merge in,
                      // then the name of the result. The damaged file is only a source here, yet
                      // it must be restored before its logs are read, giving B1 followed by L1 to
                      // L3.
                      r.answerFile(home.write("data/base.stk", documentWithLogs({"B1"})));
                      ASSERT_TRUE(main.mnuFileOpen_Click());
                      r.answerFile(file);
                      r.answerFile(home.file("data/merged.stk"));
                      ASSERT_TRUE(main.mnuFileMerge_Click());
                  },
                  {"B1", "L1", "L2", "L3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The file cannot be written (immutable for root, read-only for another user):
// the open says which file holds the old content and offers to save it under a
// name the user chooses, and opens it from there.
TEST_F(InterruptedSaveTest, OldContentThatCannotBePutBackIsOffered)
{
    const QByteArray mixed = home_.read("data/linked.stk");
    const bool asRoot = ::geteuid() == 0;
    const QString quoted = u'"' + file_ + u'"';
    // Permission bits do not stop root, so root needs the immutable flag. The path is quoted for
    // the shell, and a failing chattr skips the test.
    if (asRoot && std::system(("chattr +i " + quoted + " 2>/dev/null").toLocal8Bit().constData()) != 0)
        GTEST_SKIP() << "this file system cannot make a file immutable, which root cannot write";
    if (!asRoot)
        QFile::setPermissions(file_, QFileDevice::ReadOwner);
    const QString copy = home_.file("data/old content.stk");
    responder_.answerFile(file_);
    responder_.answerMessage(Answer::Yes);
    responder_.answerFile(copy);
    // The result is kept and asserted only after the flag is cleared. A fatal check before that
    // would leave an immutable file behind in the test folder.
    const bool opened = main_->mnuFileOpen_Click();
    if (asRoot)
        std::system(("chattr -i " + quoted).toLocal8Bit().constData());
    ASSERT_TRUE(opened);
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    const QString message = responder_.messageTexts().first();
    EXPECT_TRUE(message.contains("Could not open \"" + file_ + "\": a save of it was cut short, and its old content, "
                                 "kept whole in \"" + journal() + "\", could not be put back"))
        << message.toStdString();
    EXPECT_EQ(home_.read("data/old content.stk"), old_);
    // The window now belongs to the copy, not to the file that still holds the mix.
    EXPECT_EQ(doc()->Caption(), copy);
    EXPECT_EQ(main_->tvLogs()->nodeTexts(), (QStringList{"L1", "L2", "L3"}));
    EXPECT_EQ(home_.read("data/linked.stk"), mixed) << "the file stays as it was";
    // The journal must outlive the failed undo, because the file beside it is still mixed.
    EXPECT_TRUE(QFile::exists(journal()));
}

} // namespace
