// Templates on a real desktop: each window keeps its own when the user switches
// windows by a title bar or the Window menu, and the template editor asks before
// Esc or its close box drop what was typed.
#include "WmFixture.h"
#include "core/TemplateState.h"

#include "main/IndexedTree.h"
#include "templates/frmCustomize.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

using namespace stratik;

namespace {

// Helpers for tests that switch document windows or read saved templates, on top of the main
// window, scripted answers and program folder that the base fixture sets up anew for each test.
class TemplatesWmTest : public WmMainWindowTest {
protected:
    // The file name is queued before the menu handler runs, because the handler asks for it while
    // it is running. A failed ASSERT in here leaves only this helper, and the calling test goes
    // on.
    void open(const QString& file)
    {
        responder_.answerFile(file);
        ASSERT_TRUE(main_->mnuFileOpen_Click());
    }
    // Gives the frame around a document, whose title bar the tests click. It is null when no
    // subwindow holds the document, so callers assert on it before they use it.
    QMdiSubWindow* frameOf(frmDocument* doc) const
    {
        for (QMdiSubWindow* window : main_->mdiArea()->subWindowList())
            if (window->widget() == doc)
                return window;
        return nullptr;
    }
    QString selectedTemplate() const
    {
        IndexedTree* tree = main_->tvTemplates();
        return tree->nodeText(tree->selectedIndex());
    }
    // Reads the name from the file on disk, not from the program, so it shows what a save really
    // wrote. Positions count from 0, and the text in angle brackets keeps a file that fails to
    // load apart from a template without a name.
    static QString templateOf(const QString& file, int position)
    {
        XmlNode root = XmlNode::create();
        return root.loadFile(file) ? root.nthChildWithTag("Dataset", position).childWithTag("Template").attr("Name")
                                   : QString("<unreadable>");
    }
};

} // namespace

TEST_F(TemplatesWmTest, SwitchingWindowsByTitleBarOrWindowMenuSwitchesTheTemplateShownAndSaved)
{
    const QString sample = home_.file("data/sample.stk");
    open(sample);
    // Window A holds the first log of the sample. The same file is then opened again in the new
    // window B, so the two windows differ by the log shown and its template.
    frmDocument* a = doc();
    main_->mnuFileNew_Click();
    frmDocument* b = doc();
    open(sample);
    // Selecting the node is followed by an explicit call of the click handler; the assertions
    // below confirm that this brought log MW-1 and its template into B.
    main_->tvLogs()->selectNode(2);
    main_->tvLogs_Click();
    ASSERT_EQ(b->inputvalue(4)->currentText(), "MW-1");
    ASSERT_EQ(selectedTemplate(), "Standard Well Log");
    main_->mnuWindowArrange(1);  // tiled: both title bars in sight
    // The frames need time to settle after tiling, since their screen positions are read next.
    QTest::qWait(200);

    // A click on window A's title bar.
    QMdiSubWindow* frameA = frameOf(a);
    ASSERT_NE(frameA, nullptr);
    // Halfway along the frame and 8 pixels below its top edge lies the title bar: for a frame 400
    // wide, the point (200, 8).
    realinput::clickAt(frameA->mapToGlobal(QPoint(frameA->width() / 2, 8)));
    // Real input arrives through the X server some time after the call returns, so the switch is
    // polled for, up to 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeDocument == a; }, 5000));
    EXPECT_EQ(selectedTemplate(), "Standard Boring Log");
    EXPECT_EQ(main_->currentTemplateName(), "Standard Boring Log");
    EXPECT_EQ(a->inputlabel(4)->text(), "Log of Boring");

    // Window B by the Window menu.
    QMenu* windowMenu = nullptr;
    // Menu captions may carry an '&' for the shortcut letter. It is removed from a copy of the
    // text, so the menu itself stays as it is.
    for (QAction* menu : main_->menuBar()->actions())
        if (menu->text().remove('&') == "Window")
            windowMenu = menu->menu();
    ASSERT_NE(windowMenu, nullptr);
    QAction* windowMenuAction = windowMenu->menuAction();
    realinput::clickAt(main_->menuBar()->mapToGlobal(main_->menuBar()->actionGeometry(windowMenuAction).center()));
    // The entries and their geometry are read only once the menu is on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowMenu->isVisible(); }, 5000));
    QAction* entryB = nullptr;
    // Both windows show the same file, so the caption alone might fit more than one entry. Leaving
    // out the checked one keeps the click from landing on the window that is already active.
    for (QAction* entry : windowMenu->actions())
        if (entry->text().contains(b->Caption()) && !entry->isChecked())
            entryB = entry;
    ASSERT_NE(entryB, nullptr);
    realinput::clickAt(windowMenu->mapToGlobal(windowMenu->actionGeometry(entryB).center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeDocument == b; }, 5000));
    EXPECT_EQ(selectedTemplate(), "Standard Well Log");

    // Back in A by its title bar, an edit and a save keep A's template.
    realinput::clickAt(frameA->mapToGlobal(QPoint(frameA->width() / 2, 8)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeDocument == a; }, 5000));
    EXPECT_EQ(selectedTemplate(), "Standard Boring Log");
    // The edit is made in A after B was active, so a template left over from B would end up in
    // dataset 0 of the saved file. Dataset 1 is checked too, as saving A must not change the other
    // log's template.
    a->inputvalue(1)->setEditText("Riverside Commons");
    a->modified(true);
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(templateOf(sample, 0), "Standard Boring Log");
    EXPECT_EQ(templateOf(sample, 1), "Standard Well Log");
}

TEST_F(TemplatesWmTest, TheEditorAsksBeforeEscOrItsCloseBoxDropsWhatWasTyped)
{
    const QString file = home_.file("templates/Standard Boring Log.tpl");
    // Kept in memory to tell whether a round wrote the file, and to restore it afterwards.
    const QByteArray original = home_.read("templates/Standard Boring Log.tpl");
    templateEditing = true;  // the shipped template itself, for the test
    for (const char* way : {"Escape", "alt+F4"}) {
        SCOPED_TRACE(way);
        for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::No, ui::Answer::Yes}) {
            // The editor deletes itself when closed, and the QPointer then turns null instead of
            // dangling.
            QPointer<frmCustomize> editor = new frmCustomize(main_.get(), &currentTemplate());
            editor->setAttribute(Qt::WA_DeleteOnClose);
            ASSERT_TRUE(editor->fillfields(file));
            editor->show();
            ASSERT_TRUE(realinput::holdsKeyboard(editor));
            auto* box = editor->findChild<QLineEdit*>("txtValue(1)");
            realinput::click(box);
            // Selecting everything first makes the typed value replace the old one, so the box
            // holds exactly 0.75.
            realinput::key("ctrl+a");
            realinput::type("0.75");
            ASSERT_EQ(box->text(), "0.75");
            // The count is taken and the answer queued before the key is sent, because the
            // question comes up while the key is being handled.
            const qsizetype asked = responder_.messageTexts().size();
            responder_.answerMessage(answer);
            realinput::key(way);
            ASSERT_TRUE(QTest::qWaitFor([&] { return responder_.messageTexts().size() > asked; }, 5000));
            EXPECT_EQ(responder_.messageTexts().last(), "Save the changes made to the template \"Standard Boring Log\"?");
            if (answer == ui::Answer::Cancel) {
                // An editor that closed in spite of Cancel would need a moment to do so; without
                // the wait the check could pass too early.
                QTest::qWait(300);
                EXPECT_TRUE(editor && editor->isVisible());
                editor->cmdCancel_Click();
            } else {
                // A null pointer counts as closed as well, because closing deletes the editor.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }, 5000));
            }
            // The file may differ from the original after Yes only: for Cancel and No both sides
            // are true, for Yes both are false.
            EXPECT_EQ(home_.read("templates/Standard Boring Log.tpl") == original, answer != ui::Answer::Yes);
            // The next round starts from the original again, whatever this one wrote.
            home_.write("templates/Standard Boring Log.tpl", original);
            if (editor)
                delete editor.data();
        }
    }
    templateEditing = false;
    // Without edits they close at once, without a question.
    for (const char* way : {"Escape", "alt+F4"}) {
        // This editor is not set to delete itself, so the pointer stays valid while its visibility
        // is polled, and the test deletes it at the end.
        QPointer<frmCustomize> editor = new frmCustomize(main_.get(), &currentTemplate());
        ASSERT_TRUE(editor->fillfields(file));
        editor->show();
        ASSERT_TRUE(realinput::holdsKeyboard(editor));
        const qsizetype asked = responder_.messageTexts().size();
        realinput::key(way);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->isVisible(); }, 5000)) << way;
        EXPECT_EQ(responder_.messageTexts().size(), asked) << way;
        delete editor.data();
    }
    (void)file;
}
