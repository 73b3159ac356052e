// Saving never loses the file it writes over: a write that fails (a full disk,
// an I/O error on sync, close or rename) leaves the file byte-identical and no
// temporary beside it, and the message names the file and the system's reason.
// A template cut short is refused where it is applied or edited.
#include "MainWindowFixture.h"
#include "core/TemplateState.h"

#include "core/ProgramFolder.h"
#include "templates/TemplateLoad.h"

#include <grid/QV_Grid.h>

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>

#include <QElapsedTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace stratik;
using ui::Answer;

namespace {

// Makes one step of every file replacement fail until the end of the scope.
struct InjectedFault {
    // Faults are passed through the process environment, and the 1 makes setenv replace a value
    // that is already set. Create the object just before the save under test, since anything else
    // writing files in the same scope could meet the fault too.
    InjectedFault(const char* step, const char* match = "")
    {
        ::setenv("STRATIK_FAIL_FILE_STEP", step, 1);
        ::setenv("STRATIK_FAIL_FILE_MATCH", match, 1);
    }
    // Clearing both variables is what lets a test repeat the same save successfully after the
    // inner scope closes. It also keeps a fault from reaching the next test in this process.
    ~InjectedFault()
    {
        ::unsetenv("STRATIK_FAIL_FILE_STEP");
        ::unsetenv("STRATIK_FAIL_FILE_MATCH");
    }
};

// One injected failure and the text it must produce. The step has the form call:errno, so
// "fsync:EIO" makes the sync report an I/O error.
struct FaultCase {
    const char* step;
    // Matched as a substring of the message: the system's text for the errno, followed by what the
    // program was doing at the time.
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the step for a failing case
// instead of the raw bytes of the struct. It must stay in the same namespace as FaultCase.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.step; }

class FailedSaveTest : public MainWindowTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FailedSaveTest, KeepsTheFileAndSaysWhy)
{
    const FaultCase& c = GetParam();
    open(sample_);
    // Both snapshots are taken before the edit and the failing save, so the comparisons below
    // cover everything the save does on disk: the bytes of the file and the names beside it.
    const QByteArray before = home_.read("data/sample.stk");
    const QStringList filesBefore = QDir(home_.file("data")).entryList(QDir::Files);
    type(1, "Changed project");
    // The answer is queued first because the message comes up inside the Save call, which returns
    // only after it is answered.
    responder_.answerMessage(Answer::Ok);
    {
        InjectedFault fault(c.step);
        EXPECT_FALSE(main_->mnuFileSave_Click());
    }
    const QString message = responder_.messageTexts().last();
    EXPECT_TRUE(message.contains(sample_)) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.reason))) << message.toStdString();
    // The message has to give the actual cause, so a catch-all wording that guesses at several
    // causes fails the test.
    EXPECT_FALSE(message.contains("disk full, or no permission")) << message.toStdString();
    EXPECT_EQ(home_.read("data/sample.stk"), before);
    EXPECT_EQ(QDir(home_.file("data")).entryList(QDir::Files), filesBefore);
    // The document must still count as modified after the failure, or the user could close it
    // believing the change was stored.
    EXPECT_TRUE(doc()->changeddata());

    // Once the disk is well again the same Save writes the change.
    EXPECT_TRUE(main_->mnuFileSave_Click());
    // Reads the header back from disk, so a Save that merely returned true would not pass.
    EXPECT_EQ(headerOf(sample_, 0, 1), "Changed project");
}

// The name generator keeps the first five characters of the step, because a test name may not
// contain a colon: "write:ENOSPC" becomes "write" and "rename:EIO" becomes "renam". A new case
// needs a step whose first five characters are alphanumeric and differ from the others.
INSTANTIATE_TEST_SUITE_P(Steps, FailedSaveTest,
                         ::testing::Values(FaultCase{"write:ENOSPC", "No space left on device while writing the file"},
                                           FaultCase{"fsync:EIO", "Input/output error while syncing the file to disk"},
                                           FaultCase{"close:EIO", "Input/output error while closing the file"},
                                           FaultCase{"rename:EIO", "Input/output error while replacing the file"}),
                         [](const auto& info) { return std::string(info.param.step).substr(0, 5); });

TEST_F(MainWindowTest, AFailedSaveAsKeepsTheTargetAndTheWindowsFile)
{
    open(sample_);
    type(1, "Changed project");
    // The target starts with different content, a single dataset labelled Kept, so a partial or
    // complete overwrite shows up in the byte comparison.
    const QString target = home_.write("data/other.stk", "<Document Title=\"Stratik\"><Dataset Label=\"Kept\"/></Document>\n");
    const QByteArray before = home_.read("data/other.stk");
    // The passes share one target without rewriting it, so each one also relies on the pass before
    // having left it intact.
    for (const char* step : {"write:ENOSPC", "fsync:EIO", "rename:EIO"}) {
        responder_.answerFile(target);
        responder_.answerMessage(Answer::Ok);
        {
            InjectedFault fault(step, "other.stk");
            EXPECT_FALSE(main_->mnuFileSaveAs_Click()) << step;
        }
        EXPECT_EQ(home_.read("data/other.stk"), before) << step;
        // The caption must still be the source path: a failed Save As may not move the window to
        // the target, or the next plain Save would go to the wrong file.
        EXPECT_EQ(doc()->Caption(), sample_) << step;
        EXPECT_TRUE(responder_.messageTexts().last().contains(target)) << step;
        EXPECT_EQ(QDir(home_.file("data")).entryList(QDir::Files), QStringList({"other.stk", "sample.stk"})) << step;
    }
    // And once it can be written, the target holds every log of the source, the
    // current one changed.
    responder_.answerFile(target);
    ASSERT_TRUE(main_->mnuFileSaveAs_Click());
    EXPECT_EQ(labelsOf(target), labelsOf(sample_));
    EXPECT_EQ(headerOf(target, 0, 1), "Changed project");
    EXPECT_EQ(doc()->Caption(), target);
}

// The shipped template cut at a fraction of its length.
QByteArray cutTemplate(double fraction)
{
    // The check is an EXPECT because ASSERT macros need a function returning void. The conversion
    // below drops the fraction of a byte, so 1001 bytes at 0.5 give 500.
    QFile tpl(STRATIK_SOURCE_DIR "/shipped/files/templates/Standard Boring Log.tpl");
    EXPECT_TRUE(tpl.open(QIODevice::ReadOnly));
    const QByteArray whole = tpl.readAll();
    return whole.left(qsizetype(whole.size() * fraction));
}

// A Save whose file another program keeps locked shows that it waits, with
// Cancel; cancelling ends it at once with a message naming the file, and the
// file stays as it was.
TEST_F(MainWindowTest, ASaveWaitingForALockShowsItAndCanBeCancelled)
{
    open(sample_);
    const QByteArray before = home_.read("data/sample.stk");
    type(1, "Changed project");
    // Another holder of the lock (locks of two descriptors exclude each other).
    const int other = ::open(QFile::encodeName(sample_).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // flock treats separately opened descriptors as rivals even within one process, so the test
    // can block its own Save. The lock is held until the descriptor is closed after the Save has
    // returned.
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // Cancel has to be arranged in advance, because the Save call below occupies the test until
    // the wait ends.
    responder_.cancelProgressAt(0);
    responder_.answerMessage(Answer::Ok);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(main_->mnuFileSave_Click());
    // The lock is still held here, so returning within five seconds can only come from giving up
    // the wait, not from obtaining the lock.
    EXPECT_LT(clock.elapsed(), 5000);
    ::close(other);
    // Stops the test before first() is called on an empty list.
    ASSERT_FALSE(responder_.progressTexts().isEmpty());
    EXPECT_TRUE(responder_.progressTexts().first().contains(sample_)) << responder_.progressTexts().first().toStdString();
    const QString message = responder_.messageTexts().last();
    EXPECT_TRUE(message.contains(sample_) && message.contains("cancelled")) << message.toStdString();
    EXPECT_EQ(home_.read("data/sample.stk"), before);
    EXPECT_TRUE(doc()->changeddata());
}

TEST_F(MainWindowTest, ACutShortTemplateIsNotAppliedPrintedNorEdited)
{
    open(sample_);
    // The cuts fall near the start, in the middle and just before the end, where nearly the whole
    // template is present and the damage is easiest to miss.
    for (double fraction : {0.05, 0.5, 0.99}) {
        const QString file = home_.write("templates/Cut.tpl", cutTemplate(fraction));
        main_->filltemplates();
        const int node = main_->templateNodeTexts().indexOf("Cut");
        // indexOf gives -1 when the template is not listed. The list counts from 0 and the tree
        // nodes from 1, so index 3 is selected as node 4.
        ASSERT_GT(node, 0) << fraction;
        main_->tvTemplates()->selectNode(node + 1);
        responder_.answerMessage(Answer::Ok);
        main_->tvtemplates_Click();
        const QString message = responder_.messageTexts().last();
        EXPECT_TRUE(message.contains(file) && message.contains("cut short")) << message.toStdString();
        // The window keeps a template it can use.
        EXPECT_EQ(main_->currentTemplateName(), "Standard Boring Log")
            << fraction;

        // Printing through one that was whole when applied is refused.
        home_.write("templates/Cut.tpl",
                    home_.read("templates/Standard Boring Log.tpl").replace("Template=\"true\"", "Template=\"false\""));
        main_->tvTemplates()->selectNode(node + 1);
        main_->tvtemplates_Click();
        ASSERT_EQ(main_->currentTemplateName(), "Cut") << fraction;
        // The file is cut only after the window has applied the whole version, so the print is
        // refused only if the file is checked again at that moment.
        home_.write("templates/Cut.tpl", cutTemplate(fraction));
        responder_.answerDialog([](QDialog& d) { d.findChild<QPushButton*>("CmdPrint")->click(); });
        responder_.answerMessage(Answer::Ok);
        main_->mnuFilePrint_Click();
        const QString printed = responder_.messageTexts().last();
        EXPECT_TRUE(printed.contains(file) && printed.contains("cut short") && printed.contains("Nothing was printed"))
            << printed.toStdString();

        // Calls the loader directly, without the window, to check that it returns false and fills
        // in the error text itself.
        TemplateFields fields = initialFields(currentTemplate());
        QV_Grid grid;
        XmlNode tree;
        QString error;
        EXPECT_FALSE(loadTemplate(file, fields, grid, tree, currentTemplate(), &error)) << fraction;
        EXPECT_TRUE(error.contains(file) && error.contains("cut short")) << error.toStdString();
    }
}

// Runs the real program as a child process. The settings go into the child's environment only, so
// the test process keeps its own.
TEST(HeadlessStart, ARegistryThatCannotBeWrittenIsNamedNotTheDefaultsFile)
{
    TestProgramFolder home;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("STRATIK_HOME", home.path());
    const QString registry = home.file("new-registry");  // the first start: nothing registered
    env.insert("STRATIK_REGISTRY", registry);
    env.insert("STRATIK_QUIT_WHEN_IDLE", "1");
    env.insert("STRATIK_FAIL_FILE_STEP", "rename:EIO");
    env.insert("STRATIK_FAIL_FILE_MATCH", "new-registry");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(STRATIK_BIN_DIR "/stratik"), {});
    // The wait is limited to two minutes, and a program that does not quit by itself fails here
    // before its error output is read.
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(err.contains(registry) && err.contains("Input/output error")) << err.toStdString();
    EXPECT_FALSE(err.contains("damaged")) << err.toStdString();
}

// The descriptions of the layers of dataset position in file.
QStringList layerDescriptions(const QString& file, int position)
{
    // Positions count from 0, as the loop over the layers does, so position 1 is the second
    // dataset in the file.
    XmlNode root = XmlNode::create();
    EXPECT_TRUE(root.loadFile(file));
    const XmlNode layers = root.nthChildWithTag("Dataset", position).childWithTag("Soil_Layers");
    QStringList out;
    for (int i = 0; i < layers.countWithTag("Data"); ++i)
        out << layers.nthChildWithTag("Data", i).attr("Description");
    return out;
}

// Each worker edits its own dataset of the shared file. If one wrote back a copy read before the
// other's last save, the other's newest layer would vanish from the final lists.
TEST_F(MainWindowTest, TwoProgramsSavingOneFileKeepEveryEdit)
{
    constexpr int kSaves = 50;
    const QStringList before1 = layerDescriptions(sample_, 1), before2 = layerDescriptions(sample_, 2);
    QProcess a, b;
    for (QProcess* p : {&a, &b})
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // start does not wait for the process to end, so both workers run at the same time and their
    // saves can interleave.
    a.start(SAVE_WORKER, {sample_, "1", "A", QString::number(kSaves)});
    b.start(SAVE_WORKER, {sample_, "2", "B", QString::number(kSaves)});
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(240000));
        // Checked along with the exit code, which means something only when the process ended
        // normally and did not crash.
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    QStringList expected1 = before1, expected2 = before2;
    for (int k = 0; k < kSaves; ++k) {
        // With 50 saves the lists must end in A-0 to A-49 and B-0 to B-49, after the original
        // layers and in that order, so a lost, repeated or reordered edit fails the comparison.
        expected1 << "A-" + QString::number(k);
        expected2 << "B-" + QString::number(k);
    }
    EXPECT_EQ(layerDescriptions(sample_, 1), expected1);
    EXPECT_EQ(layerDescriptions(sample_, 2), expected2);
    EXPECT_EQ(labelsOf(sample_), QStringList({"B-1", "MW-1", "B-2"}));
    EXPECT_EQ(QDir(home_.file("data")).entryList(QDir::Files), QStringList({"sample.stk"}));
}

} // namespace
