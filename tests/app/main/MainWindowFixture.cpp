/*
 * Puts up a main window with one untitled document and drives it through its command handlers.
 * SetUp installs the shipped files before it creates the window, and TearDown destroys the window
 * before it resets the program state. Answers to dialogs are queued before the command that needs
 * them, and headerOf checks the saved file, not the window.
 */
#include "MainWindowFixture.h"

#include "main/Startup.h"
#include "render/HatchPattern.h"

#include <registry/settings.h>
#include <ui/Dialogs.h>

#include <QAbstractItemView>

using namespace stratik;

void MainWindowTest::SetUp()
{
    sample_ = home_.installAsShipped();
    main_ = std::make_unique<frmMain>();
    main_->resize(1200, 850);
    main_->show();
    main_->LoadNewDoc();
}

void MainWindowTest::TearDown()
{
    main_.reset();
    resetProgramState();
}

void MainWindowTest::open(const QString& file)
{
    responder_.answerFile(file);
    // A failed ASSERT returns from open() only; the calling test carries on.
    ASSERT_TRUE(main_->mnuFileOpen_Click());
}

void MainWindowTest::clickLog(int k, int button)
{
    IndexedTree* tree = main_->tvLogs();
    ASSERT_LE(k, tree->topLevelItemCount());
    const QRect row = tree->visualItemRect(tree->topLevelItem(k - 1));
    // The handler gets no node, so the selection is made first, as a real click would. k is
    // 1-based, unlike topLevelItem.
    tree->selectNode(k);
    main_->tvLogs_MouseUp(button, row.center().y());
}

void MainWindowTest::type(int index, const QString& text)
{
    doc()->inputvalue(index)->setEditText(text);
    // Setting the text alone does not mark the log as changed.
    doc()->modified(true);
}

QString MainWindowTest::headerOf(const QString& file, int position, int index)
{
    XmlNode root = XmlNode::create();
    if (!root.loadFile(file))
        return "<unreadable>";
    const XmlNode header = root.nthChildWithTag("Dataset", position).childWithTag("Header");
    for (int i = 0; i < header.countWithTag("Data"); ++i) {
        const XmlNode data = header.nthChildWithTag("Data", i);
        if (data.attr("Index").toInt() == index)
            return data.attr("Value");
    }
    return {};
}
