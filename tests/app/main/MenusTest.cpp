// The menus, the toolbar and the status bar as the user sees them, the copy and paste
// of the toolbar, the about box, and the frame's geometry rules.
#include "MainWindowFixture.h"

#include "../spell/SpellDriver.h"

#include "main/Startup.h"
#include "main/MainLayout.h"
#include "templates/TemplateCatalog.h"
#include "main/frmAbout.h"
#include "templates/frmCustomize.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace stratik;

namespace {

// Expected state of one menu action. The name is the key given to action(); an empty shortcut
// means that the action has none.
struct Entry {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool visible;
    // Compared only in rows marked visible, so in a row such as mnuToolFileLocations (false, true)
    // this value has no effect.
    bool enabled;
};

// Every entry of the menu bar.
const Entry kEntries[] = {
    {"mnuFile", "&File", "", true, true},
    {"mnuFileNew", "&New", "Ctrl+N", true, true},
    {"mnuFileOpen", "&Open...", "Ctrl+O", true, true},
    {"mnuFileMerge", "Merge File Into Current", "", true, true},
    {"mnuFileClose", "&Close", "", false, false},
    {"mnuFileSave", "&Save", "", true, true},
    {"mnuFileSaveAs", "Save &As...", "", true, true},
    {"mnuFilePageSetup", "Page Set&up...", "", false, false},
    {"mnuFilePrintPreview", "Print Pre&view", "", true, true},
    {"mnuFilePrint", "&Print Current Log", "", true, true},
    {"mnuFilePrintAll", "Print All Logs in File", "", true, true},
    {"mnuBlankLogs", "Print Blank Logs", "", true, true},
    {"mnuFileExit", "E&xit", "", true, true},
    {"mnuEdit", "&Edit", "", false, false},
    {"mnuView", "&View", "", true, true},
    {"mnuViewToolbar", "&Toolbar", "", true, true},
    {"mnuViewStatusBar", "Status &Bar", "", true, true},
    {"mnuToolS", "&Tools", "", true, true},
    {"mnuLogUtils", "Log Utilities", "", true, true},
    {"mnuRecordUseExistAll", "New Log (identical to current)", "", true, true},
    {"mnuRecordUseExist", "New Log (based on current)", "", true, true},
    {"mnuRecordNew", "New Log (blank)", "", true, true},
    {"mnu_trashlog", "Delete Current Log", "", true, true},
    {"mnuOrderLogs", "Set Log Order", "", true, true},
    {"mnuTemplate", "Template Utilities", "", true, true},
    {"mnuBasicTemplate", "Customize Template", "", true, true},
    {"mnuEditTemplate", "Edit Current Template", "", false, false},
    {"mnuTemplateCopy", "Copy Current Template", "", true, true},
    {"mnuTemplateDelete", "Delete Current Template", "", true, true},
    {"mnuToolFileLocations", "File Locations", "", false, true},
    {"mnuHatching", "Edit Hatch Patterns", "", false, false},
    {"mnuSpell", "Spell Check", "", true, true},
    {"mnuWindow", "&Window", "", true, true},
    {"mnuWindowCascade", "&Cascade", "", true, true},
    {"mnuWindowTileHorizontal", "Tile &Horizontal", "", true, true},
    {"mnuWindowTileVertical", "Tile &Vertical", "", true, true},
    {"mnuWindowArrangeIcons", "&Arrange Icons", "", true, true},
    {"mnuHelp", "&Help", "", true, true},
    {"mnuHelpContents", "&Contents", "", false, false},
    {"mnuHelpSearchForHelpOn", "&Search For Help On...", "", false, false},
    {"mnuHelpIndex", "Index", "F1", true, true},
    {"mnuHelpAbout", "&About ", "", true, true},
    {"mnuGuide", "Open Guide (requires Adobe Acrobat Reader)", "", false, false},
    {"mnuGetAcrobat", "Get Adobe Acrobat Reader", "", false, false},
    {"mnuContactQV", "Contact Quarne Software", "", true, true},
    {"mnuAutoCheckForUpdates", "Check For Updates on Startup", "", true, true},
    {"mnuUpdate", "Check For Updates Now", "", true, true},
};

// Looks up each row of kEntries in the live window and compares it field by field. A wrong field
// is reported and the loop goes on, while a name that is not found ends the test, because the next
// checks use the pointer.
TEST_F(MainWindowTest, EveryMenuEntryHasItsCaptionShortcutAndState)
{
    for (const Entry& e : kEntries) {
        // The same checks run for every row, so the trace is what tells which entry failed.
        SCOPED_TRACE(e.name);
        QAction* a = main_->action(QString::fromLatin1(e.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(e.caption));
        // toString() gives the portable form of the key, "Ctrl+N" on any platform, and an empty
        // string for an action without a shortcut.
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(e.shortcut));
        EXPECT_EQ(a->isVisible(), e.visible);
        if (e.visible) {  // a hidden entry cannot be chosen, whatever its enabled state
            EXPECT_EQ(a->isEnabled(), e.enabled);
        }
    }
    EXPECT_TRUE(main_->action("mnuViewToolbar")->isChecked());
    EXPECT_TRUE(main_->action("mnuViewStatusBar")->isChecked());
    EXPECT_FALSE(main_->action("mnuAutoCheckForUpdates")->isChecked());  // the fixture stores "False"
    // These actions are not rows of kEntries, so their state is checked here: all hidden in the
    // window as the fixture leaves it.
    for (QAction* mru : main_->mnuMRU()) {
        EXPECT_FALSE(mru->isVisible());
    }
}

TEST_F(MainWindowTest, LogUtilitiesListTheCommandsInTheirOrder)
{
    QStringList captions;
    // The menu and its action are both found under the name mnuLogUtils; asking for a QMenu picks
    // the menu. Its actions() come in display order, so the comparison catches a moved, added or
    // dropped command.
    for (QAction* a : main_->findChild<QMenu*>("mnuLogUtils")->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"New Log (identical to current)", "New Log (based on current)", "New Log (blank)",
                                     "Delete Current Log", "Set Log Order"}));
}

TEST_F(MainWindowTest, ToolbarButtonsCarryTheirKeysAndToolTips)
{
    // Pairs of button key and tooltip. They differ only for Preview and Spelling.
    const char* const keys[][2] = {{"New", "New"},     {"Open", "Open"},   {"Save", "Save"},
                                   {"Copy", "Copy"},   {"Cut", "Cut"},     {"Paste", "Paste"},
                                   {"Print", "Print"}, {"Preview", "Print Preview"}, {"Spelling", "Check Spelling"}};
    QStringList order;
    // A separator is written as "|", so the grouping of the buttons is checked together with their
    // order.
    for (QAction* a : main_->tbToolBar()->actions())
        order << (a->isSeparator() ? QStringLiteral("|") : a->data().toString());
    EXPECT_EQ(order, (QStringList{"New", "Open", "Save", "|", "Copy", "Cut", "Paste", "Print", "Preview", "|",
                                  "Spelling"}));
    for (const auto& [key, tip] : keys) {
        // A button's action is named by the prefix and its key, for example tbToolBar_Print.
        QAction* a = main_->action(QStringLiteral("tbToolBar_") + key);
        ASSERT_NE(a, nullptr) << key;
        EXPECT_EQ(a->toolTip(), QString::fromLatin1(tip));
    }
    EXPECT_TRUE(main_->action("tbToolBar_Print")->isEnabled());
    EXPECT_TRUE(main_->action("tbToolBar_Preview")->isEnabled());
    EXPECT_TRUE(main_->action("tbToolBar_Spelling")->isEnabled());
    // The handler is called with the key itself. "Document 2" shows that a second document was
    // made and that doc() now returns it.
    main_->tbToolBar_ButtonClick("New");
    EXPECT_EQ(doc()->Caption(), "Document 2");
}

// The menu entry and the toolbar button check the active log, and neither can start
// a second check while the first waits at a word: the dialog is modal meanwhile.
TEST_F(MainWindowTest, SpellCheckRunsOnTheActiveLogAndBlocksTheWindowWhileItRuns)
{
    // The dictionary knows both words of the intended text, so "Teh" is the one word the check
    // should stop at.
    home_.write("dictionary.txt", "the\r\nproject\r\n");
    doc()->inputvalue(1)->setEditText("Teh project");
    for (const char* entry : {"mnuSpell", "tbToolBar_Spelling"}) {
        SCOPED_TRACE(entry);
        // A new driver for each pass, so that words() holds the stops of this pass alone.
        SpellDriver driver;
        // Runs while the dialog waits at "Teh", which is the moment when a second check could be
        // started.
        driver.then([this](frmSpellCheck& d) {
            EXPECT_EQ(QApplication::activeModalWidget(), &d);
            main_->mnuSpell_Click();  // refused: the wait goes on at the same word
            d.findChild<QLineEdit*>("txtWord")->setText("The");
            d.cmdInsert_Click();
        });
        main_->action(entry)->trigger();
        // trigger() may return before the check has ended, so the test waits up to 20 seconds for
        // it.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !doc()->spellChecking(); }, 20000));
        // A single stop also proves that the call made from inside the dialog started no check of
        // its own.
        EXPECT_EQ(driver.words(), QStringList{"Teh"});
        // Both entries must be usable again after the check; a disabled action ignores trigger(),
        // and the second pass would then check nothing.
        EXPECT_TRUE(main_->action("mnuSpell")->isEnabled());
        EXPECT_TRUE(main_->action("tbToolBar_Spelling")->isEnabled());
        // Puts the misspelling back, since the first pass replaced it and the second needs a word
        // to stop at.
        doc()->inputvalue(1)->setEditText("Teh project");
    }
    EXPECT_TRUE(doc()->changeddata());
}

TEST_F(MainWindowTest, ToolbarCopiesAndPastesOnlyInTheFocusedComboBox)
{
    // A widget gets the keyboard focus only in an active window; without this the hasFocus() check
    // below could fail.
    QApplication::setActiveWindow(main_.get());
    QComboBox* combo = doc()->inputvalue(1);
    combo->setEditText("Harbor Point Pier");
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    // Start 7, length 5: "Harbor " takes positions 0 to 6, so exactly "Point" is selected.
    combo->lineEdit()->setSelection(7, 5);
    // A known text, so that a Copy that does nothing shows up in the next check.
    QApplication::clipboard()->setText("unchanged");
    main_->tbToolBar_ButtonClick("Copy");
    EXPECT_EQ(QApplication::clipboard()->text(), "Point");
    QApplication::clipboard()->setText("Bay");
    // Selects "Point" again so that Paste replaces that word and leaves the rest, giving "Harbor
    // Bay Pier".
    combo->lineEdit()->setSelection(7, 5);
    main_->tbToolBar_ButtonClick("Paste");
    EXPECT_EQ(combo->currentText(), "Harbor Bay Pier");
    // Nothing is selected after the paste, and Cut must then leave both the clipboard and the text
    // alone.
    main_->tbToolBar_ButtonClick("Cut");
    EXPECT_EQ(QApplication::clipboard()->text(), "Bay");
    EXPECT_EQ(combo->currentText(), "Harbor Bay Pier");

    // With the focus in a text box nothing is copied.
    doc()->textFigure()->setText("A-7");
    doc()->textFigure()->setFocus();
    // With all of "A-7" selected, a Copy that served text boxes would replace "Bay" on the
    // clipboard.
    doc()->textFigure()->selectAll();
    main_->tbToolBar_ButtonClick("Copy");
    EXPECT_EQ(QApplication::clipboard()->text(), "Bay");
}

TEST_F(MainWindowTest, ViewEntriesShowAndHideTheBars)
{
    main_->action("mnuViewToolbar")->trigger();
    EXPECT_FALSE(main_->tbToolBar()->isVisible());
    EXPECT_FALSE(main_->action("mnuViewToolbar")->isChecked());
    main_->action("mnuViewToolbar")->trigger();
    EXPECT_TRUE(main_->tbToolBar()->isVisible());
    main_->action("mnuViewStatusBar")->trigger();
    EXPECT_FALSE(main_->statusBar()->isVisible());
    // The bar is hidden by now, but child lookup does not depend on visibility. Direct children
    // come in the order they were added, so panels[0] is the first panel.
    const QList<QLabel*> panels = main_->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->text(), "Status");
}

TEST_F(MainWindowTest, UpdateCheckSettingFlipsAndIsStored)
{
    // The setting starts as "False", so the first trigger must store true and the second must
    // bring false back.
    main_->action("mnuAutoCheckForUpdates")->trigger();
    EXPECT_TRUE(autoCheckForUpdates());
    main_->action("mnuAutoCheckForUpdates")->trigger();
    EXPECT_FALSE(autoCheckForUpdates());
}

TEST_F(MainWindowTest, HelpOpensTheHelpFileOrSaysItIsMissing)
{
    QUrl opened;
    // urlOpener is shared by all frmMain windows, so the old one is kept and put back at the end.
    // Otherwise later tests would call a lambda that refers to a local variable that no longer
    // exists. The checks in between are EXPECTs, which do not leave the test early.
    const auto previous = frmMain::urlOpener;
    frmMain::urlOpener = [&opened](const QUrl& url) {
        opened = url;
        return true;
    };
    // Without the help file one message is expected, and the opener must not be called.
    responder_.answerMessage(ui::Answer::Ok);
    main_->mnuHelpIndex_Click();
    EXPECT_TRUE(responder_.messageTexts().last().contains("stratik.chm"));
    EXPECT_TRUE(opened.isEmpty());
    // Once the file exists the same command hands its local URL to the opener, so no message
    // answer is scripted.
    home_.write("stratik.chm", "help");
    main_->mnuHelpIndex_Click();
    EXPECT_EQ(opened, QUrl::fromLocalFile(home_.file("stratik.chm")));
    frmMain::urlOpener = previous;
}

TEST_F(MainWindowTest, AboutShowsTheVersionAndTheDisclaimer)
{
    // The script is set first because the dialog opens and closes inside mnuHelpAbout_Click(); the
    // click on OK ends it.
    responder_.answerDialog([](QDialog& dialog) {
        auto& about = static_cast<frmAbout&>(dialog);
        EXPECT_EQ(about.windowTitle(), "About Stratik");
        EXPECT_EQ(about.lblTitle()->text(), "Stratik");
        EXPECT_EQ(about.lblVersion()->text(), "Version 2.9.70");
        EXPECT_TRUE(about.lblDisclaimer()->text().startsWith("No warranty, either expressed or implied"));
        about.cmdOK()->click();
    });
    main_->mnuHelpAbout_Click();
}

TEST_F(MainWindowTest, WindowMenuTilesTheDocumentWindows)
{
    main_->LoadNewDoc();
    main_->mnuWindowArrange(1);
    // The list is in order of creation, so windows[0] is the fixture's document and windows[1] the
    // one just added.
    const QList<QMdiSubWindow*> windows = main_->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->width(), windows[1]->width());
    // Stacked one above the other, with at most one pixel of overlap: if the first ends at 300,
    // the second must start at 299 or lower down.
    EXPECT_LT(windows[0]->y() + windows[0]->height(), windows[1]->y() + 2);
    main_->mnuWindowArrange(2);
    EXPECT_EQ(windows[0]->height(), windows[1]->height());
    // The same rule for windows side by side, measured along x.
    EXPECT_LT(windows[0]->x() + windows[0]->width(), windows[1]->x() + 2);
}

// ---- geometry ----

TEST(MainLayoutTest, FrameKeepsItsMinimumUnlessMinimised)
{
    // Each side is raised to its minimum: 9000 becomes 10500 and 5000 becomes 5500. A minimised
    // frame keeps its size, and a larger one is not shrunk.
    EXPECT_EQ(constrainedFrameSize(QSize(9000, 5000), false), QSize(10500, 5500));
    EXPECT_EQ(constrainedFrameSize(QSize(9000, 5000), true), QSize(9000, 5000));
    EXPECT_EQ(constrainedFrameSize(QSize(12000, 6000), false), QSize(12000, 6000));
}

TEST(MainLayoutTest, VerticalSplitterKeepsThePaneAndTheFrameRoom)
{
    // The pane width is the splitter's position plus its own width of 105, held between two
    // limits. 100 + 105 = 205 is raised to 2400; 14000 is cut to 15000 - 8000 = 7000, giving 7105;
    // 3000 lies between and gives 3105.
    EXPECT_EQ(verticalSplitterPaneWidth(100, 105, 15000), 2400);
    EXPECT_EQ(verticalSplitterPaneWidth(14000, 105, 15000), 15000 - 8000 + 105);
    EXPECT_EQ(verticalSplitterPaneWidth(3000, 105, 15000), 3105);
}

TEST(MainLayoutTest, SizeForSplitterStacksTheTreesBelowTheSplitter)
{
    PaneDesign pane;
    layoutPane(pane, 7725);
    // Positions run down the pane: the logs tree starts at 295 and ends at the splitter at 2550.
    // Below it come the labels at 2650 and 2915, then the templates tree from 3540 to 7720, 5
    // short of the pane's height.
    EXPECT_EQ(pane.tvLogs.top, 30 + 255 + 10);
    EXPECT_EQ(pane.tvLogs.top + pane.tvLogs.height, pane.imgsplitter.top);
    EXPECT_EQ(pane.imgsplitter.top, 2550);
    EXPECT_EQ(pane.lblTemplate.top, 2550 + 75 + 25);
    EXPECT_EQ(pane.lbltemplate2.top, pane.lblTemplate.top + 255 + 10);
    EXPECT_EQ(pane.tvTemplates.top, pane.lbltemplate2.top + 615 + 10);
    EXPECT_EQ(pane.tvTemplates.top + pane.tvTemplates.height, 7725 - 5);
    // Dragged far above the logs tree or below the pane, both trees stay visible.
    pane.imgsplitter.top = -5000;
    // layoutPane has to pull the splitter back into the pane. Left at -5000, a logs tree that
    // starts at 295 would get a height of -5295.
    layoutPane(pane, 7725);
    EXPECT_GT(pane.tvLogs.height, 0);
    pane.imgsplitter.top = 50000;
    // The opposite end: the templates tree starts 990 below the splitter, so an unlimited 50000
    // would put it at 50990, far below the pane.
    layoutPane(pane, 7725);
    EXPECT_GT(pane.tvTemplates.height, 0);
}

TEST(MainLayoutTest, PaneControlsWidenWithThePane)
{
    PaneDesign pane;
    widenPane(pane, 3000, 7725);
    // The splitter sits at the pane's right edge, 3000 - 105 = 2895, and the controls keep clear
    // of it: the label is 2790 wide and the tree 2835.
    EXPECT_EQ(pane.imgSplitterV.left, 3000 - 105);
    EXPECT_EQ(pane.imgSplitterV.height, 7725);
    EXPECT_EQ(pane.label1.width, 3000 - 210);
    EXPECT_EQ(pane.tvLogs.width, 3000 - 105 - 60);
}

} // namespace

TEST_F(MainWindowTest, CustomizeTemplateOpensTheEditorOnACopyOfAProtectedTemplate)
{
    // The bytes are taken before the command, to show at the end that the protected template was
    // not written to.
    const QByteArray original = home_.read("templates/Standard Boring Log.tpl");
    // The whole exchange happens inside mnuBasicTemplate_Click(), so its answers are set
    // beforehand: Yes to the message, a name for the copy, then the editor.
    responder_.answerMessage(ui::Answer::Yes);
    responder_.answerInput("My Log");
    QString opened;
    responder_.answerDialog([&opened](QDialog& dialog) {
        // The path is copied out while the editor is open, because it is compared after the
        // command has returned.
        opened = static_cast<frmCustomize&>(dialog).templatePath();
        EXPECT_EQ(dialog.windowTitle(), "Template Customization");
        dialog.findChild<QPushButton*>("cmdCancel")->click();
    });
    main_->mnuBasicTemplate_Click();
    EXPECT_EQ(opened, templatePath("My Log"));
    // Cancelling the editor does not undo the copy: "My Log" remains the current template.
    EXPECT_EQ(main_->currentTemplateName(), "My Log");
    EXPECT_EQ(home_.read("templates/Standard Boring Log.tpl"), original);
}
