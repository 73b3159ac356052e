// One document file open in two windows: every rewrite the program makes in one
// window is followed by the other, a change made by another program is never
// written over without asking, and a click on a log shows the file as it is now.
#include "MainWindowFixture.h"

#include "core/DocumentFile.h"
#include "core/XmlNode.h"
#include "main/DragList.h"
#include "document/LogFile.h"
#include "main/frmOrderLogs.h"

#include <grid/QV_Grid.h>

#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <functional>

using namespace stratik;
using ui::Answer;

namespace {

class SharedFileTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        file_ = home_.write("data/three.stk", documentWithLogs({"L1", "L2", "L3"}));
        open(file_);                       // window A on L1
        a_ = doc();
        b_ = main_->LoadNewDoc();
        open(file_);
        clickLog(2);                       // window B on L2
        ASSERT_EQ(input(4), "L2");
        ASSERT_EQ(doc(), b_);
    }

public:
    frmDocument* a() const { return a_; }
    frmDocument* b() const { return b_; }
    using MainWindowTest::clickLog;

    void activate(frmDocument* doc)
    {
        for (QMdiSubWindow* w : main_->mdiArea()->subWindowList())
            if (w->widget() == doc)
                main_->mdiArea()->setActiveSubWindow(w);
        ASSERT_EQ(stratik::activeDocument, doc);
    }

protected:
    QString file_;
    frmDocument* a_ = nullptr;
    frmDocument* b_ = nullptr;
};

struct RewriteCase {
    const char* name;
    std::function<void(SharedFileTest&, frmMain&, ui::ScriptedResponder&, const QString& file, TestProgramFolder&)> inA;
    QStringList afterA;          // the file's logs after the command in window A
    QStringList afterSaveInB;    // after B renames its log to "L2-edited" and saves
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class RewriteInOtherWindow : public SharedFileTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(RewriteInOtherWindow, TheOtherWindowSavesIntoItsOwnLog)
{
    const RewriteCase& c = GetParam();
    activate(a_);
    c.inA(*this, *main_, responder_, file_, home_);
    ASSERT_EQ(labelsOf(file_), c.afterA);

    activate(b_);
    EXPECT_EQ(input(4), "L2");
    type(4, "L2-edited");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(labelsOf(file_), c.afterSaveInB);
    EXPECT_FALSE(b_->changeddata());
    EXPECT_EQ(responder_.pending(), 0);
}

TEST_P(RewriteInOtherWindow, TheOtherWindowStillSwitchesToTheLogsItNames)
{
    const RewriteCase& c = GetParam();
    activate(a_);
    c.inA(*this, *main_, responder_, file_, home_);

    activate(b_);
    ASSERT_EQ(main_->tvLogs()->nodeText(main_->tvLogs()->selectedIndex()), "L2") << "B's own log is selected";
    const int l3 = int(c.afterA.indexOf("L3")) + 1;
    clickLog(l3);
    EXPECT_EQ(input(4), "L3");
    EXPECT_EQ(b_->Tag(), QString::number(l3));
    EXPECT_EQ(labelsOf(file_), c.afterA);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RewriteInOtherWindow,
    ::testing::Values(
        RewriteCase{"DeleteFirstLog",
                    [](SharedFileTest&, frmMain& main, ui::ScriptedResponder& r, const QString&, TestProgramFolder&) {
                        r.answerMessage(Answer::Yes);   // "Delete Current Log (L1)?"
                        main.mnu_trashlog_Click();
                    },
                    {"L2", "L3"},
                    {"L2-edited", "L3"}},
        RewriteCase{"MoveFirstLogLast",
                    [](SharedFileTest&, frmMain& main, ui::ScriptedResponder& r, const QString&, TestProgramFolder&) {
                        r.answerDialog([](QDialog& dialog) {
                            auto& order = static_cast<frmOrderLogs&>(dialog);
                            order.ccrpDL()->moveItem(0, 2);
                            order.Command1()->click();
                        });
                        main.mnuOrderLogs_Click();
                    },
                    {"L2", "L3", "L1"},
                    {"L2-edited", "L3", "L1"}},
        RewriteCase{"MoveLastLogFirst",
                    [](SharedFileTest&, frmMain& main, ui::ScriptedResponder& r, const QString&, TestProgramFolder&) {
                        r.answerDialog([](QDialog& dialog) {
                            auto& order = static_cast<frmOrderLogs&>(dialog);
                            order.ccrpDL()->moveItem(2, 0);
                            order.Command1()->click();
                        });
                        main.mnuOrderLogs_Click();
                    },
                    {"L3", "L1", "L2"},
                    {"L3", "L1", "L2-edited"}},
        RewriteCase{"MergeIntoTheSameFile",
                    [](SharedFileTest&, frmMain& main, ui::ScriptedResponder& r, const QString& file,
                       TestProgramFolder& home) {
                        r.answerFile(home.write("data/other.stk", documentWithLogs({"X"})));
                        r.answerFile(file);
                        ASSERT_TRUE(main.mnuFileMerge_Click());
                    },
                    {"L1", "L2", "L3", "X"},
                    {"L1", "L2-edited", "L3", "X"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SharedFileTest, DeletingTheLogOfTheOtherWindowLeavesItUntitledWithItsData)
{
    activate(a_);
    clickLog(2);
    responder_.answerMessage(Answer::Yes);   // "Delete Current Log (L2)?"
    responder_.answerMessage(Answer::Ok);    // B is told its log is gone
    main_->mnu_trashlog_Click();
    EXPECT_EQ(labelsOf(file_), (QStringList{"L1", "L3"}));
    const QString told = responder_.messageTexts().last();
    EXPECT_TRUE(told.contains("\"L2\"") && told.contains(file_)) << told.toStdString();
    EXPECT_TRUE(b_->isUntitled());
    EXPECT_TRUE(b_->Caption().startsWith("Document"));
    EXPECT_TRUE(b_->changeddata());
    EXPECT_EQ(b_->inputvalue(4)->currentText(), "L2");

    // Its close asks, and a save puts the log into a file of the user's choice.
    activate(b_);
    const QString elsewhere = home_.file("data/rescued.stk");
    responder_.answerFile(elsewhere);
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(labelsOf(elsewhere), QStringList{"L2"});
    EXPECT_EQ(labelsOf(file_), (QStringList{"L1", "L3"}));
}

struct ChangedOnDiskCase {
    const char* name;
    Answer answer;
    QStringList fileAfter;       // the changed file after B's save
    bool savedElsewhere;
    bool stillModified;
};

void PrintTo(const ChangedOnDiskCase& c, std::ostream* os) { *os << c.name; }

class ChangedOnDisk : public SharedFileTest, public ::testing::WithParamInterface<ChangedOnDiskCase> {};

TEST_P(ChangedOnDisk, SaveAsksBeforeWritingOverAnotherProgramsChange)
{
    const ChangedOnDiskCase& c = GetParam();
    // Another program puts a log in front; the modification time may not move
    // within the same tick, so the new content also differs in size.
    QThread::msleep(5);
    home_.write("data/three.stk", documentWithLogs({"L0", "L1", "L2", "L3"}));
    activate(b_);
    type(4, "L2-edited");
    responder_.answerMessage(c.answer);
    const QString elsewhere = home_.file("data/elsewhere.stk");
    if (c.answer == Answer::No)
        responder_.answerFile(elsewhere);
    main_->mnuFileSave_Click();

    const ui::Prompt& asked = responder_.prompts().at(responder_.prompts().size() - (c.answer == Answer::No ? 2 : 1));
    EXPECT_EQ(asked.title, "File Changed");
    EXPECT_TRUE(asked.text.contains(file_));
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(labelsOf(file_), c.fileAfter);
    EXPECT_EQ(QFile::exists(elsewhere), c.savedElsewhere);
    if (c.savedElsewhere) {
        EXPECT_EQ(labelsOf(elsewhere), QStringList{"L2-edited"});
    }
    EXPECT_EQ(b_->changeddata(), c.stillModified);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChangedOnDisk,
    ::testing::Values(ChangedOnDiskCase{"Cancel", Answer::Cancel, {"L0", "L1", "L2", "L3"}, false, true},
                      ChangedOnDiskCase{"SaveElsewhere", Answer::No, {"L0", "L1", "L2", "L3"}, true, false},
                      ChangedOnDiskCase{"Overwrite", Answer::Yes, {"L0", "L2-edited", "L2", "L3"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The layer descriptions of the log labelled label, as the file on disk holds them.
QStringList layersOf(const QString& file, const QString& label)
{
    DocumentFile::forgetLastDocument();
    DocumentFile document;
    QStringList layers;
    if (!document.open(file))
        return {"(unreadable)"};
    for (int i = 0; i < document.count(); ++i)
        if (const XmlNode log = document.dataset(i); log.attr("Label") == label)
            for (const XmlNode& row : log.childWithTag("Soil_Layers").childrenWithTag("Data"))
                layers << row.attr("Description");
    return layers;
}

// A save writes the rows the window holds, whatever happened since its last save
// (which the next save may take its unchanged sections from).
struct SecondSaveCase {
    const char* name;
    std::function<void(SharedFileTest&, frmMain&, ui::ScriptedResponder&, const QString& file)> between;
    QStringList layers;          // B's layers in the file after its second save
};

void PrintTo(const SecondSaveCase& c, std::ostream* os) { *os << c.name; }

class SecondSave : public SharedFileTest, public ::testing::WithParamInterface<SecondSaveCase> {};

TEST_P(SecondSave, WritesTheRowsTheWindowHolds)
{
    const SecondSaveCase& c = GetParam();
    activate(b_);
    type(4, "L2-first");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    c.between(*this, *main_, responder_, file_);
    activate(b_);
    type(4, "L2-second");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(layersOf(file_, "L2-second"), c.layers);
    EXPECT_EQ(layersOf(file_, "L3"), QStringList{"L3 layer"});
    EXPECT_EQ(responder_.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SecondSave,
    ::testing::Values(
        SecondSaveCase{"NothingElse", [](SharedFileTest&, frmMain&, ui::ScriptedResponder&, const QString&) {},
                       {"L2 layer"}},
        SecondSaveCase{"LayerEdited",
                       [](SharedFileTest& t, frmMain&, ui::ScriptedResponder&, const QString&) {
                           t.b()->QV_Grid1()->TextMatrix(1, 6, "edited");
                       },
                       {"edited"}},
        SecondSaveCase{"LayerAdded",
                       [](SharedFileTest& t, frmMain&, ui::ScriptedResponder&, const QString&) {
                           t.b()->QV_Grid1()->TextMatrix(2, 6, "added");
                       },
                       {"L2 layer", "added"}},
        SecondSaveCase{"AnotherProgramRewroteTheLog",
                       [](SharedFileTest&, frmMain&, ui::ScriptedResponder& r, const QString& file) {
                           QThread::msleep(5);
                           QFile f(file);
                           ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                           f.write(documentWithLogs({"L1", "Z2", "L3"}));
                           r.answerMessage(Answer::Yes);   // "File Changed": overwrite
                       },
                       {"L2 layer"}},
        SecondSaveCase{"OtherWindowSaved",
                       [](SharedFileTest& t, frmMain& main, ui::ScriptedResponder&, const QString&) {
                           t.activate(t.a());
                           t.a()->QV_Grid1()->TextMatrix(1, 6, "A's layer");
                           ASSERT_TRUE(main.mnuFileSave_Click());
                       },
                       {"L2 layer"}},
        SecondSaveCase{"OtherWindowSavedTheSameLog",
                       [](SharedFileTest& t, frmMain& main, ui::ScriptedResponder& r, const QString&) {
                           t.activate(t.a());
                           t.clickLog(2);
                           t.a()->QV_Grid1()->TextMatrix(1, 6, "A's layer");
                           ASSERT_TRUE(main.mnuFileSave_Click());
                           r.answerMessage(Answer::Yes);   // B's save asks first: overwrite
                       },
                       {"L2 layer"}},
        SecondSaveCase{"LogsReordered",
                       [](SharedFileTest& t, frmMain& main, ui::ScriptedResponder& r, const QString&) {
                           t.activate(t.a());
                           r.answerDialog([](QDialog& dialog) {
                               auto& order = static_cast<frmOrderLogs&>(dialog);
                               order.ccrpDL()->moveItem(1, 0);
                               order.Command1()->click();
                           });
                           main.mnuOrderLogs_Click();
                       },
                       {"L2 layer"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program writes the file while a window shows its first log; a click
// on the second log then shows that log as the file now holds it, or says why it
// cannot and keeps showing the first.
struct OutsideWriteCase {
    const char* name;
    void (*write)(const QString& file);
    QStringList logs;            // "Logs in File" after the click
    QString lastLayer;           // the last layer description shown after the click
    const char* refusal;         // a part of the message when the click is refused
};

void PrintTo(const OutsideWriteCase& c, std::ostream* os) { *os << c.name; }


// Rewrites the file in place (same inode, same size) as an editor would; a
// modification time taken within the same clock tick would not move.
void rewriteInPlace(const QString& file, const QByteArray& content)
{
    QThread::msleep(5);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(content), content.size());
}

class OutsideWrite : public MainWindowTest, public ::testing::WithParamInterface<OutsideWriteCase> {};

TEST_P(OutsideWrite, AClickOnALogShowsTheFileAsItIsNow)
{
    const OutsideWriteCase& c = GetParam();
    const QString file = home_.write("data/three.stk", documentWithLogs({"L1", "L2", "L3"}));
    open(file);
    ASSERT_EQ(input(4), "L1");
    c.write(file);
    if (c.refusal)
        responder_.answerMessage(Answer::Ok);
    clickLog(2);

    EXPECT_EQ(main_->tvLogs()->nodeTexts(), c.logs);
    QV_Grid* layers = doc()->QV_Grid1();
    int last = 1;
    while (last + 1 < layers->Rows() && !layers->TextMatrix(last + 1, 6).isEmpty())
        ++last;
    EXPECT_EQ(layers->TextMatrix(last, 6), c.lastLayer);
    if (c.refusal) {
        ASSERT_EQ(responder_.messageTexts().size(), 1);
        const QString message = responder_.messageTexts().last();
        EXPECT_TRUE(message.contains(file) && message.contains(QString::fromLatin1(c.refusal))) << message.toStdString();
        // The list marks the log the window still shows.
        EXPECT_EQ(input(4), "L1");
        EXPECT_EQ(main_->tvLogs()->selectedIndex(), 1);
    } else {
        EXPECT_TRUE(responder_.messageTexts().isEmpty());
        EXPECT_EQ(doc()->Tag(), "2");
        EXPECT_EQ(main_->tvLogs()->selectedIndex(), 2);
    }
    EXPECT_FALSE(doc()->changeddata());
}

INSTANTIATE_TEST_SUITE_P(
    Writers, OutsideWrite,
    ::testing::Values(
        // A second program instance adds the layer "W-0" to the second log and saves.
        OutsideWriteCase{"AnotherInstanceSaves",
                         [](const QString& file) {
                             QProcess worker;
                             worker.start(SAVE_WORKER, {file, "1", "W", "1"});   // 0-based position
                             ASSERT_TRUE(worker.waitForFinished(240000));
                             EXPECT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
                         },
                         {"L1", "L2", "L3"}, "W-0", nullptr},
        OutsideWriteCase{"RewrittenInPlaceAtTheSameSize",
                         [](const QString& file) {
                             rewriteInPlace(file, documentWithLogs({"L1", "Z2", "L3"}));
                         },
                         {"L1", "Z2", "L3"}, "Z2 layer", nullptr},
        OutsideWriteCase{"CutShort",
                         [](const QString& file) {
                             QThread::msleep(5);
                             ASSERT_TRUE(QFile::resize(file, documentWithLogs({"L1", "L2", "L3"}).size() / 2));
                         },
                         {"L1", "L2", "L3"}, "L1 layer", "cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two windows of the program on one log: the second save asks first, as a save
// over another program's change does, whichever window saves first.
struct OneLogCase {
    const char* name;
    bool aFirst;      // window A saves first, else B
    Answer answer;    // to the second save's question
    QString fileHolds; // the log's layer in the file afterwards
};

void PrintTo(const OneLogCase& c, std::ostream* os) { *os << c.name; }

class TwoWindowsOnOneLog : public SharedFileTest, public ::testing::WithParamInterface<OneLogCase> {};

TEST_P(TwoWindowsOnOneLog, TheSecondSaveAsksFirst)
{
    const OneLogCase& c = GetParam();
    activate(a_);
    clickLog(2);                                       // A on L2, as B is
    a_->QV_Grid1()->TextMatrix(1, 6, "EDIT-A");
    a_->modified(true);
    activate(b_);
    b_->QV_Grid1()->TextMatrix(1, 6, "EDIT-B");
    b_->modified(true);
    frmDocument* first = c.aFirst ? a_ : b_;
    frmDocument* second = c.aFirst ? b_ : a_;
    activate(first);
    const size_t before = responder_.prompts().size();
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(responder_.prompts().size(), before) << "the first save asks nothing";

    activate(second);
    responder_.answerMessage(c.answer);
    const QString elsewhere = home_.file("data/elsewhere.stk");
    if (c.answer == Answer::No)
        responder_.answerFile(elsewhere);
    main_->mnuFileSave_Click();
    ASSERT_GT(responder_.prompts().size(), before);
    const ui::Prompt& asked = responder_.prompts()[before];
    EXPECT_EQ(asked.title, "File Changed");
    EXPECT_TRUE(asked.text.contains("\"L2\" was saved into \"" + file_ + "\" from another window"))
        << asked.text.toStdString();
    EXPECT_EQ(layersOf(file_, "L2"), QStringList{c.fileHolds});
    if (c.answer == Answer::No) {
        EXPECT_EQ(layersOf(elsewhere, "L2"), QStringList{c.aFirst ? "EDIT-B" : "EDIT-A"});
    }
    EXPECT_EQ(second->changeddata(), c.answer == Answer::Cancel);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TwoWindowsOnOneLog,
    ::testing::Values(OneLogCase{"AThenBCancels", true, Answer::Cancel, "EDIT-A"},
                      OneLogCase{"BThenACancels", false, Answer::Cancel, "EDIT-B"},
                      OneLogCase{"AThenBSavesElsewhere", true, Answer::No, "EDIT-A"},
                      OneLogCase{"BThenAOverwrites", false, Answer::Yes, "EDIT-A"}),
    [](const auto& info) { return std::string(info.param.name); });

// Windows on one file name their logs in their captions, and the unsaved-data
// question names the log too; a window alone on its file shows the path alone.
TEST_F(SharedFileTest, WindowsOnOneFileNameTheirLogs)
{
    EXPECT_EQ(a_->windowTitle(), file_ + " (L1)");
    EXPECT_EQ(b_->windowTitle(), file_ + " (L2)");
    EXPECT_EQ(a_->Caption(), file_);
    activate(a_);
    type(4, "L1-edited");
    responder_.answerMessage(Answer::Cancel);
    main_->mnuFileNew_Click();
    EXPECT_EQ(responder_.messageTexts().last(), "Save changed data (" + file_ + " (L1))?");
    a_->modified(false);
    b_->modified(false);
    for (QMdiSubWindow* w : main_->mdiArea()->subWindowList())
        if (w->widget() == b_)
            w->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return a_->windowTitle() == file_; }, 5000)) << a_->windowTitle().toStdString();
}

// The file a window's log came from was moved away or deleted: Save says so and
// saves the whole document the window knows, under a name the user chooses.
struct MovedCase {
    const char* name;
    bool deleted;
};

void PrintTo(const MovedCase& c, std::ostream* os) { *os << c.name; }

class MovedAway : public SharedFileTest, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(MovedAway, SaveOffersTheWholeDocumentUnderANewName)
{
    const QString moved = home_.file("data/moved.stk");
    if (GetParam().deleted)
        ASSERT_TRUE(QFile::remove(file_));
    else
        ASSERT_TRUE(QFile::rename(file_, moved));
    activate(b_);
    type(4, "L2-edited");
    const QString chosen = home_.file("data/chosen.stk");
    responder_.answerMessage(Answer::Yes);
    responder_.answerFile(chosen);
    const size_t before = responder_.prompts().size();
    ASSERT_TRUE(main_->mnuFileSave_Click());
    ASSERT_GT(responder_.prompts().size(), before);
    const ui::Prompt& asked = responder_.prompts()[before];
    EXPECT_TRUE(asked.text.contains("\"" + file_ + "\" was moved or deleted")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("its 3 logs")) << asked.text.toStdString();
    EXPECT_FALSE(QFile::exists(file_)) << "no file of one log was made under the old name";
    EXPECT_EQ(labelsOf(chosen), (QStringList{"L1", "L2-edited", "L3"}));
    EXPECT_EQ(layersOf(chosen, "L3"), QStringList{"L3 layer"});
    EXPECT_EQ(b_->boundFile(), chosen);
    EXPECT_FALSE(b_->changeddata());
    if (!GetParam().deleted) {
        EXPECT_EQ(labelsOf(moved), (QStringList{"L1", "L2", "L3"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, MovedAway, ::testing::Values(MovedCase{"Moved", false}, MovedCase{"Deleted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogPositions, FollowDeletesAndMoves)
{
    EXPECT_EQ(positionAfterDelete(0, 1), 0);
    EXPECT_EQ(positionAfterDelete(1, 1), std::nullopt);
    EXPECT_EQ(positionAfterDelete(2, 1), 1);
    // The log at 0 moves to 3: 1, 2, 3 move up one place; 4 stays.
    const int expected[] = {3, 0, 1, 2, 4};
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(positionAfterMove(p, 0, 3), expected[p]) << p;
    const int back[] = {1, 2, 3, 0, 4};
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(positionAfterMove(p, 3, 0), back[p]) << p;
}

} // namespace
