// The file commands keep the user's work: damaged or foreign files are refused
// with a message naming the file and the reason, a read-only file is not
// replaced, a cancelled command keeps the unsaved mark, and the file saved from
// the exit question is remembered.
#include "MainWindowFixture.h"

#include "core/DocumentFile.h"
#include "core/ErrorReport.h"
#include "core/FormUtils.h"
#include "core/FileStamp.h"
#include "main/Startup.h"
#include "core/modErrorHandler.h"
#include "main/frmOrderLogs.h"

#include <grid/QV_Grid.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QMenu>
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

// The sample with the first text from changed to to.
QByteArray sampleWith(const char* from, const char* to)
{
    QFile sample(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk");
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray bytes = sample.readAll();
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from;
    return bytes.replace(at, qsizetype(std::strlen(from)), to);
}

const char* const kFirstLayer = "Description=\"ASPHALT CONCRETE, 3 inches over 8 inches of crushed rock base\"";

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
                      // What the parser reads without a word but a save would not write back.
                      RefusedCase{"AttributeTwice",
                                  [] { return sampleWith("Consistency=\"\"", "Consistency=\"\" Consistency=\"soft\""); },
                                  "damaged (the attribute \"Consistency\" is given twice in the \"Data\" element at line"},
                      RefusedCase{"ValueUnquoted", [] { return sampleWith("Top=\"0\"", "Top=0"); },
                                  "an attribute value of the \"Data\" element at line 27 is not in quotes"},
                      RefusedCase{"LessThanInValue", [] { return sampleWith("ASPHALT CONCRETE", "ASPHALT <CONCRETE"); },
                                  "an attribute value of the \"Data\" element at line 27 holds a \"<\""},
                      RefusedCase{"TextAfterTheEnd", [] { return sampleWith("</Document>\n", "</Document>\nB-4\n"); },
                                  "stands outside the \"Document\" element"},
                      RefusedCase{"TextBeforeTheRoot", [] { return sampleWith("<Document ", "B-0 <Document "); },
                                  "text at line 1 stands outside the root element"},
                      RefusedCase{"NotXml", [] { return QByteArray("\x01\x02 not xml <<<"); }, "not an XML file"},
                      RefusedCase{"Empty", [] { return QByteArray(); }, "not an XML file"}),
    [](const auto& info) { return std::string(info.param.name); });

// What stays readable by decision: bytes that are not UTF-8 read as Windows-1252,
// a bare "&" kept as text; both are saved back as they read. A control character,
// which no box holds, is told at open, before anything is saved.
struct ReadableCase {
    const char* name;
    const char* layer;     // the first layer's description in the file
    QString shown;         // as the window's grid holds it
    QString saved;         // as the file holds it after a Save
    const char* told;      // a part of the message at open, or null for none
};

void PrintTo(const ReadableCase& c, std::ostream* os) { *os << c.name; }

class ReadableDamageTest : public MainWindowTest, public ::testing::WithParamInterface<ReadableCase> {};

TEST_P(ReadableDamageTest, OpensAndSavesBackWhatItShowed)
{
    const ReadableCase& c = GetParam();
    const QString file =
        home_.write("data/kept.stk", sampleWith(kFirstLayer, (QByteArray("Description=\"") + c.layer + "\"").constData()));
    responder_.answerFile(file);
    if (c.told)
        responder_.answerMessage(Answer::Ok);
    ASSERT_TRUE(main_->mnuFileOpen_Click());
    EXPECT_EQ(responder_.pending(), 0);
    if (c.told) {
        const QString message = responder_.messageTexts().last();
        EXPECT_TRUE(message.contains(file) && message.contains(QString::fromLatin1(c.told))) << message.toStdString();
    } else {
        EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join('\n').toStdString();
    }
    EXPECT_EQ(doc()->QV_Grid1()->TextMatrix(1, 6), c.shown);
    ASSERT_TRUE(main_->mnuFileSave_Click());
    DocumentFile::forgetLastDocument();
    DocumentFile saved;
    QString why;
    ASSERT_TRUE(saved.open(file, &why)) << why.toStdString();
    EXPECT_EQ(saved.dataset(0).childWithTag("Soil_Layers").nthChildWithTag("Data", 0).attr("Description"), c.saved);
    EXPECT_EQ(saved.labels(), (QStringList{"B-1", "MW-1", "B-2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadableDamageTest,
    ::testing::Values(ReadableCase{"BareAmpersand", "SAND & GRAVEL", "SAND & GRAVEL", "SAND & GRAVEL", nullptr},
                      ReadableCase{"Windows1252", "CLAY, 5\xB0 slope", QString::fromUtf8("CLAY, 5\u00B0 slope"),
                                   QString::fromUtf8("CLAY, 5\u00B0 slope"), nullptr},
                      ReadableCase{"ControlCharacter", "SILT\x07 soft", "SILT\x07 soft", "SILT soft",
                                   "holds a control character (U+0007) at line 27"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file to merge is read before the merged file is named: a damaged one is
// refused first, and no name is asked for.
TEST_F(MainWindowTest, MergeRefusesADamagedFileBeforeAskingForTheMergedFile)
{
    open(sample_);
    const QString bad = home_.write("data/bad.stk", sampleWith("Top=\"0\"", "Top=0"));
    responder_.answerFile(bad);
    responder_.answerMessage(Answer::Ok);
    const size_t before = responder_.prompts().size();
    EXPECT_FALSE(main_->mnuFileMerge_Click());
    ASSERT_EQ(responder_.prompts().size(), before + 2);
    EXPECT_EQ(responder_.prompts()[before].title, "Select file to merge.");
    EXPECT_TRUE(responder_.prompts()[before + 1].text.contains(bad) &&
                responder_.prompts()[before + 1].text.contains("is not in quotes"))
        << responder_.prompts()[before + 1].text.toStdString();
    EXPECT_EQ(responder_.pending(), 0);
}

// A recent file of a long path keeps the File menu narrow: the middle of its
// caption is elided, and the entry still opens the whole path.
TEST_F(MainWindowTest, ALongRecentPathIsElidedInTheMenu)
{
    QString folder = home_.file("data");
    while (folder.size() < 1000)
        folder += QStringLiteral("/a-folder-of-a-project-archive");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/B-7 final.stk");
    QFile::copy(sample_, file);
    open(file);
    QAction* entry = main_->mnuMRU()[0];
    EXPECT_LT(entry->text().size(), 100);
    EXPECT_TRUE(entry->text().endsWith("B-7 final.stk")) << entry->text().toStdString();
    EXPECT_EQ(recentFile(entry), file);
    QMenu* fileMenu = main_->findChild<QMenu*>("mnuFile");
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_LT(fileMenu->sizeHint().width(), 900);
    main_->LoadNewDoc();
    EXPECT_TRUE(main_->mnuMRU_Click(0));
    EXPECT_EQ(doc()->Caption(), file);
}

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
