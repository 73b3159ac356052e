// Commands that replace or copy the log on screen offer to save it first; a save
// that does not happen stops them. Ordering keeps the window on its own log even
// among logs of one name; deleting a template that has no file does nothing.
#include "MainWindowFixture.h"

#include "main/DragList.h"
#include "templates/TemplateCatalog.h"
#include "main/frmOrderLogs.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace stratik;
using ui::Answer;

namespace {

struct SaveFirstCase {
    const char* name;
    void (*run)(frmMain&);
    const char* trailing;       // after "Save changed data (<caption>)?"
    ui::Buttons buttons;
};

void PrintTo(const SaveFirstCase& c, std::ostream* os) { *os << c.name; }

class SaveFirstTest : public MainWindowTest, public ::testing::WithParamInterface<SaveFirstCase> {};

// Yes in an untitled window asks for a file; cancelling that dialog saves nothing,
// so the command must not go on as if the log were safe.
TEST_P(SaveFirstTest, YesWithACancelledSaveStopsTheCommand)
{
    const SaveFirstCase& c = GetParam();
    type(4, "B-7");
    type(1, "Unsaved project");
    responder_.answerMessage(Answer::Yes);
    responder_.cancelFile();
    c.run(*main_);

    ASSERT_EQ(responder_.prompts().size(), 2u);
    const ui::Prompt& ask = responder_.prompts()[0];
    EXPECT_EQ(ask.text, "Save changed data (Document 1)?" + QString::fromLatin1(c.trailing));
    EXPECT_EQ(ask.title, "Unsaved Data");
    EXPECT_EQ(ask.buttons, c.buttons);
    EXPECT_EQ(responder_.prompts()[1].kind, ui::Prompt::Kind::SaveFile);

    EXPECT_EQ(doc()->Caption(), "Document 1");
    EXPECT_EQ(input(1), "Unsaved project");
    EXPECT_EQ(input(4), "B-7");
    EXPECT_EQ(main_->tvLogs()->nodeCount(), 0);
    EXPECT_TRUE(doc()->changeddata());
    EXPECT_TRUE(QDir(home_.file("data")).entryList({"*.stk"}).contains("sample.stk"));
    EXPECT_EQ(QDir(home_.file("data")).entryList({"*.stk"}).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SaveFirstTest,
    ::testing::Values(
        SaveFirstCase{"NewLogBlank", [](frmMain& m) { m.mnuRecordNew_Click(); }, "", ui::Buttons::YesNoCancel},
        SaveFirstCase{"NewLogBasedOnCurrent", [](frmMain& m) { m.mnuRecordUseExist_Click(); }, "",
                      ui::Buttons::YesNo},
        SaveFirstCase{"NewLogIdenticalToCurrent", [](frmMain& m) { m.mnuRecordUseExistAll_Click(); }, "",
                      ui::Buttons::YesNo},
        SaveFirstCase{"MergeFileIntoCurrent", [](frmMain& m) { m.mnuFileMerge_Click(); },
                      "  Unsaved changes will be lost.", ui::Buttons::YesNoCancel},
        SaveFirstCase{"SetLogOrder", [](frmMain& m) { m.mnuOrderLogs_Click(); }, "  Unsaved data may be lost.",
                      ui::Buttons::YesNoCancel}));

TEST_F(MainWindowTest, CopyingALogAfterYesCopiesTheSavedLog)
{
    const QString file = home_.write("data/two.stk", documentWithLogs({"A-1", "A-2"}));
    open(file);
    type(1, "Saved first");
    responder_.answerMessage(Answer::Yes);
    main_->mnuRecordUseExist_Click();
    EXPECT_EQ(headerOf(file, 0, 1), "Saved first");
    EXPECT_EQ(main_->tvLogs()->nodeTexts(), (QStringList{"A-1", "A-2", "New"}));
    EXPECT_EQ(input(1), "Saved first");
    EXPECT_EQ(input(4), "New");
    EXPECT_EQ(doc()->Tag(), "3");
    EXPECT_TRUE(doc()->changeddata());
}

TEST_F(MainWindowTest, OrderingAmongLogsOfOneNameKeepsTheWindowOnItsOwnLog)
{
    const QString file = home_.write("data/twins.stk", documentWithLogs({"A", "B", "A"}));
    open(file);  // the window shows the first "A"
    responder_.answerDialog([](QDialog& dialog) {
        auto& order = static_cast<frmOrderLogs&>(dialog);
        order.ccrpDL()->moveItem(1, 0);   // B first: the window's log is now second
        order.ccrpDL()->moveItem(2, 2);   // a drop on its own place changes nothing
        order.Command1()->click();
    });
    main_->mnuOrderLogs_Click();
    EXPECT_EQ(labelsOf(file), (QStringList{"B", "A", "A"}));
    EXPECT_EQ(doc()->Tag(), "2");
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), 2);

    // The next save replaces the window's own log, not the other "A".
    type(1, "First A");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(headerOf(file, 1, 1), "First A");
    EXPECT_NE(headerOf(file, 2, 1), "First A");
    EXPECT_EQ(labelsOf(file), (QStringList{"B", "A", "A"}));
}

TEST_F(MainWindowTest, DeletingAGroupOrAVanishedTemplateDeletesNothing)
{
    const QStringList before = QDir(templatesFolder()).entryList({"*.tpl"});
    main_->tvTemplates()->selectNode(3);  // "User Templates"
    main_->mnuTemplateDelete_Click();
    EXPECT_EQ(QDir(templatesFolder()).entryList({"*.tpl"}), before);

    main_->tvTemplates()->selectNode(4);
    responder_.answerInput("Gone");
    ASSERT_TRUE(main_->templateCopy());
    ASSERT_TRUE(QFile::remove(templatePath("Gone")));
    main_->mnuTemplateDelete_Click();
    EXPECT_EQ(QDir(templatesFolder()).entryList({"*.tpl"}), before);
    EXPECT_EQ(responder_.prompts().size(), 1u);  // only the name of the copy was asked
}

} // namespace
