// The file commands keep the user's work: damaged or foreign files are refused
// with a message naming the file and the reason, a read-only file is not
// replaced, a cancelled command keeps the unsaved mark, and the file saved from
// the exit question is remembered.
#include "MainWindowFixture.h"

#include "core/ErrorReport.h"
#include "core/FileStamp.h"
#include "main/Startup.h"
#include "core/modErrorHandler.h"
#include "main/frmOrderLogs.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>

using namespace stratik;
using ui::Answer;

namespace {

struct RefusedCase {
    const char* name;
    QByteArray (*content)();
    const char* reason;      // a part of the message
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

QByteArray cutShortSample()
{
    QFile sample(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk");
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
    return sample.read(9190);   // ends inside MW-1's header
}

// The sample with construct opened inside its first log and never closed: the
// parser would take the rest of the file into it and show one log of three.
QByteArray sampleWithUnclosed(const char* construct)
{
    QFile sample(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk");
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray bytes = sample.readAll();
    const qsizetype at = bytes.indexOf("<Soil_Layers>");
    EXPECT_GT(at, 0);
    return bytes.insert(at, construct);
}

QByteArray shippedTemplate()
{
    QFile tpl(STRATIK_SOURCE_DIR "/shipped/files/templates/Standard Boring Log.tpl");
    EXPECT_TRUE(tpl.open(QIODevice::ReadOnly));
    return tpl.readAll();
}

class RefusedFileTest : public MainWindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, IsReportedByNameAndTheWindowKeepsItsLog)
{
    const RefusedCase& c = GetParam();
    open(sample_);
    const QString bad = home_.write("data/bad.stk", c.content());
    const QByteArray before = home_.read("data/bad.stk");
    responder_.answerFile(bad);
    responder_.answerMessage(Answer::Ok);
    EXPECT_FALSE(main_->mnuFileOpen_Click());

    const QString message = responder_.messageTexts().last();
    EXPECT_TRUE(message.contains(bad)) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.reason))) << message.toStdString();
    // The XML component's own log is not the user's message.
    EXPECT_FALSE(message.contains("filename:")) << message.toStdString();
    EXPECT_FALSE(message.contains("Loaded XML File")) << message.toStdString();
    EXPECT_EQ(doc()->Caption(), sample_);
    EXPECT_EQ(input(4), "B-1");
    EXPECT_EQ(home_.read("data/bad.stk"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(RefusedCase{"CutShort", cutShortSample, "cut short"},
                      RefusedCase{"UnclosedComment", [] { return sampleWithUnclosed("<!--"); },
                                  "a comment at line 27 is not closed"},
                      RefusedCase{"UnclosedCdata", [] { return sampleWithUnclosed("<![CDATA["); },
                                  "a CDATA section at line 27 is not closed"},
                      // The value runs on to the next quote mark; the first end tag after it
                      // shows where the file went wrong.
                      RefusedCase{"UnclosedAttribute", [] { return sampleWithUnclosed("<Note Text=\""); },
                                  "damaged (the end tag \"Data\" at line 27 does not close the \"Note\" element)"},
                      RefusedCase{"Template", shippedTemplate, "not a Stratik document"},
                      RefusedCase{"NotXml", [] { return QByteArray("\x01\x02 not xml <<<"); }, "not an XML file"},
                      RefusedCase{"Empty", [] { return QByteArray(); }, "not an XML file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheXmlComponentsLogGoesToTheErrorLog)
{
    const QString bad = home_.write("data/bad.stk", "\x01\x02 not xml <<<");
    responder_.answerFile(bad);
    responder_.answerMessage(Answer::Ok);
    EXPECT_FALSE(main_->mnuFileOpen_Click());
    const QByteArray log = home_.read("Log.txt");
    EXPECT_TRUE(log.contains("bad.stk")) << log.toStdString();
    EXPECT_TRUE(log.contains("Stratik.DocumentFile.open")) << log.toStdString();
}

TEST_F(MainWindowTest, ACutShortFileIsNotSavedIntoEither)
{
    const QString cut = home_.write("data/cut.stk", cutShortSample());
    type(4, "New log");
    responder_.answerFile(cut);
    responder_.answerMessage(Answer::Ok);
    EXPECT_FALSE(main_->mnuFileSave_Click());
    EXPECT_EQ(home_.read("data/cut.stk"), cutShortSample());
    EXPECT_TRUE(doc()->changeddata());
}

TEST_F(MainWindowTest, AReadOnlyDocumentIsNotReplaced)
{
    open(sample_);
    ASSERT_TRUE(QFile::setPermissions(sample_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = home_.read("data/sample.stk");
    type(1, "Changed project");
    responder_.answerMessage(Answer::Ok);
    EXPECT_FALSE(main_->mnuFileSave_Click());
    const QString message = responder_.messageTexts().last();
    EXPECT_TRUE(message.contains(sample_) && message.contains("read-only")) << message.toStdString();
    EXPECT_EQ(home_.read("data/sample.stk"), before);
    EXPECT_FALSE(QFileInfo(sample_).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_TRUE(doc()->changeddata());

    // Save As still works and takes the change along.
    const QString copy = home_.file("data/copy.stk");
    responder_.answerFile(copy);
    ASSERT_TRUE(main_->mnuFileSaveAs_Click());
    EXPECT_EQ(headerOf(copy, 0, 1), "Changed project");
    EXPECT_EQ(labelsOf(copy), labelsOf(sample_));
    EXPECT_FALSE(doc()->changeddata());
}

struct CancelledCase {
    const char* name;
    void (*run)(frmMain&, ui::ScriptedResponder&);
};

void PrintTo(const CancelledCase& c, std::ostream* os) { *os << c.name; }

class NoThenCancelTest : public MainWindowTest, public ::testing::WithParamInterface<CancelledCase> {};

// No means "go on without saving"; when the command then stops, the log on screen
// is still unsaved and must still be asked about.
TEST_P(NoThenCancelTest, KeepsTheUnsavedMark)
{
    open(sample_);
    type(1, "Not saved");
    responder_.answerMessage(Answer::No);
    GetParam().run(*main_, responder_);
    EXPECT_EQ(input(1), "Not saved");
    EXPECT_TRUE(doc()->changeddata());

    responder_.answerMessage(Answer::Cancel);
    main_->mdiArea()->closeAllSubWindows();
    EXPECT_EQ(responder_.messageTexts().last(), "Save changed data (" + sample_ + ")?");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, NoThenCancelTest,
    ::testing::Values(CancelledCase{"MergeCancelled",
                                    [](frmMain& main, ui::ScriptedResponder& r) {
                                        r.cancelFile();
                                        EXPECT_FALSE(main.mnuFileMerge_Click());
                                    }},
                      CancelledCase{"OrderClosedUnchanged",
                                    [](frmMain& main, ui::ScriptedResponder& r) {
                                        r.answerDialog([](QDialog& d) { static_cast<frmOrderLogs&>(d).Command1()->click(); });
                                        main.mnuOrderLogs_Click();
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheFileSavedFromTheExitQuestionIsARecentFile)
{
    type(4, "Exit log");
    const QString saved = home_.file("data/at exit.stk");
    responder_.answerMessage(Answer::Yes);
    responder_.answerFile(saved);
    ASSERT_TRUE(main_->close());
    ASSERT_TRUE(QFileInfo::exists(saved));
    main_ = std::make_unique<frmMain>();
    EXPECT_EQ(main_->mnuMRU()[0]->text(), saved);
    EXPECT_TRUE(main_->mnuMRU()[0]->isVisible());
}

TEST_F(MainWindowTest, SavingTheMostRecentFileLeavesTheRecentFilesAsTheyAre)
{
    const QString other = home_.write("data/other.stk", documentWithLogs({"O"}));
    open(other);
    open(sample_);
    ASSERT_EQ(main_->mnuMRU()[0]->text(), sample_);
    ASSERT_EQ(main_->mnuMRU()[1]->text(), other);
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAction* entry : main_->mnuMRU())
        spies.push_back(std::make_unique<QSignalSpy>(entry, &QAction::changed));
    const FileStamp registry = fileStamp(home_.file("registry"));

    type(1, "Saved twice");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    type(1, "Saved three times");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0);
    // A rewrite would give the registry file a new inode.
    EXPECT_TRUE(fileStamp(home_.file("registry")) == registry);
}

struct MissingCase {
    const char* name;
    bool fromRecentFiles;
};

class MissingFileTest : public MainWindowTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingFileTest, NamesTheFileAndSaysItIsNotThere)
{
    const QString gone = home_.write("data/gone.stk", documentWithLogs({"G"}));
    if (GetParam().fromRecentFiles) {
        open(gone);
        QFile::remove(gone);
        responder_.answerMessage(Answer::Ok);
        EXPECT_FALSE(main_->mnuMRU_Click(0));
    } else {
        QFile::remove(gone);
        startupFile = gone;
        responder_.answerMessage(Answer::Ok);
        EXPECT_FALSE(main_->mnuFileOpen_Click());
    }
    const QString message = responder_.messageTexts().last();
    EXPECT_TRUE(message.contains(gone)) << message.toStdString();
    EXPECT_TRUE(message.contains("does not exist")) << message.toStdString();
    EXPECT_FALSE(message.contains("could not be read as a Stratik document")) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, MissingFileTest,
                         ::testing::Values(MissingCase{"CommandLine", false}, MissingCase{"RecentFiles", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
