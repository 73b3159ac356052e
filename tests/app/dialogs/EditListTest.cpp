// The pick-list editor: what it opens with, and the list and position it returns.
#include "dialogs/frmEditList.h"

#include <ui/ScriptedResponder.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace stratik;

namespace {

// Drives the modal pick-list editor while it is open: edit() queues a script with the responder
// and then calls frmEditList::returnitems, which shows the dialog and lets the script work it
// through an Editor. The Editor finds the widgets by object name, so a renamed widget breaks it at
// run time, not at build time. What a script sees is checked inside it; the final entries and
// position are checked after the call. A position equal to the number of entries means that none
// was chosen.
struct Editor {
    QDialog& d;
    QListWidget* list() const { return d.findChild<QListWidget*>("DragList"); }
    QLineEdit* item() const { return d.findChild<QLineEdit*>("txtItem"); }
    void press(const char* name) const { d.findChild<QPushButton*>(QLatin1String(name))->click(); }
    void pick(int row) const
    {
        QListWidget* l = list();
        // Item rectangles are in viewport coordinates, so a row scrolled out of view would put the
        // click outside the viewport; the row is brought into view first.
        l->scrollToItem(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    QStringList entries() const
    {
        QStringList e;
        for (int i = 0; i < list()->count(); ++i)
            e << list()->item(i)->text();
        return e;
    }
};

// The answer has to be queued before returnitems, which does not return until the dialog has
// finished. Scripts may therefore capture the caller's locals by reference.
frmEditList::Result edit(const QStringList& start, std::function<void(Editor&)> script)
{
    ui::ScriptedResponder responder;
    responder.answerDialog([&](QDialog& d) {
        Editor e{d};
        script(e);
    });
    return frmEditList::returnitems(start);
}

// The blanks around the middle entry make the tests that start from this list check the trimming
// too.
const QStringList kThree{"SPT", " Shelby tube ", "Bulk"};

TEST(EditList, OpensWithTheTrimmedNonBlankEntries)
{
    QStringList shown;
    const auto r = edit({" ", "", "\t"}, [&](Editor& e) {
        shown = e.entries();
        e.press("cmdDone");
    });
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(r.entries.isEmpty());
    EXPECT_EQ(r.chosen, 0);

    edit(kThree, [&](Editor& e) {
        shown = e.entries();
        e.press("cmdDone");
    });
    EXPECT_EQ(shown, (QStringList{"SPT", "Shelby tube", "Bulk"}));
}

TEST(EditList, OkPicksAMatchingEntryOrAppendsANewOne)
{
    auto r = edit(kThree, [](Editor& e) {
        // The typed text is trimmed before it is compared, so it matches row 1 and nothing is
        // appended; " Grab " below matches nothing and becomes row 3.
        e.item()->setText("  Shelby tube ");
        e.press("cmdDone");
    });
    EXPECT_EQ(r.entries, (QStringList{"SPT", "Shelby tube", "Bulk"}));
    EXPECT_EQ(r.chosen, 1);

    r = edit(kThree, [](Editor& e) {
        e.item()->setText(" Grab ");
        e.press("cmdDone");
    });
    EXPECT_EQ(r.entries, (QStringList{"SPT", "Shelby tube", "Bulk", "Grab"}));
    EXPECT_EQ(r.chosen, 3);

    // Nothing picked, added or typed: no entry is chosen.
    r = edit(kThree, [](Editor& e) { e.press("cmdDone"); });
    EXPECT_EQ(r.chosen, 3);
}

TEST(EditList, PickingAddingAndDeleting)
{
    auto r = edit(kThree, [](Editor& e) {
        e.pick(2);
        EXPECT_EQ(e.item()->text(), "Bulk");
        e.press("cmdDone");
    });
    EXPECT_EQ(r.chosen, 2);

    r = edit(kThree, [](Editor& e) {
        e.item()->setText("Grab");
        e.press("cmdAdd");
        EXPECT_EQ(e.item()->text(), "");
        // Adding does not look for duplicates: the second "Grab" makes five entries, and Done with
        // an empty box chooses the last one added, row 4.
        e.item()->setText("Grab");
        e.press("cmdAdd");
        e.press("cmdDone");
    });
    EXPECT_EQ(r.entries, (QStringList{"SPT", "Shelby tube", "Bulk", "Grab", "Grab"}));
    EXPECT_EQ(r.chosen, 4);

    // Deleting the picked last entry leaves no entry chosen.
    r = edit(kThree, [](Editor& e) {
        e.pick(2);
        e.press("Command1");
        // Leaves no text in the box that Done could match or append again.
        e.item()->clear();
        e.press("cmdDone");
    });
    EXPECT_EQ(r.entries, (QStringList{"SPT", "Shelby tube"}));
    EXPECT_EQ(r.chosen, 2);

    // "Delete Selected" with nothing selected deletes nothing.
    r = edit(kThree, [](Editor& e) {
        e.press("Command1");
        e.press("cmdDone");
    });
    EXPECT_EQ(r.entries.size(), 3);
}

TEST(EditList, ReorderedEntriesComeBackInTheirNewOrder)
{
    const auto r = edit(kThree, [](Editor& e) {
        e.pick(0);
        // takeItem passes ownership of the item to the caller and addItem gives it back to the
        // list, so the move needs no delete.
        QListWidgetItem* moved = e.list()->takeItem(0);
        e.list()->addItem(moved);
        e.item()->clear();
        e.press("cmdDone");
    });
    EXPECT_EQ(r.entries, (QStringList{"Shelby tube", "Bulk", "SPT"}));
    EXPECT_EQ(r.chosen, 0);  // a position, not the entry picked
}

TEST(EditList, EnterOrADoubleClickPicksTheHighlightedEntry)
{
    const QStringList methods{"hollow-stem auger", "rotary wash", "air rotary"};
    auto r = edit(methods, [](Editor& e) {
        // Key presses need an active window. A failed ASSERT leaves only this script, not the
        // whole test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.d));
        e.list()->setFocus(Qt::TabFocusReason);
        // The limit of five presses makes a highlight that never reaches the entry a failed check
        // instead of an endless loop.
        for (int i = 0; i < 5 && (!e.list()->currentItem() || e.list()->currentItem()->text() != "rotary wash"); ++i)
            QTest::keyClick(e.list(), Qt::Key_Down);
        QTest::keyClick(e.list(), Qt::Key_Return);
        EXPECT_FALSE(e.d.isVisible()) << "Enter finishes";
    });
    EXPECT_EQ(r.entries, methods);
    EXPECT_EQ(r.chosen, 1);

    r = edit(methods, [](Editor& e) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.d));
        QListWidget* l = e.list();
        const QPoint at = l->visualItemRect(l->item(2)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);  // a double click's first press
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(e.d.isVisible()) << "a double click finishes";
    });
    EXPECT_EQ(r.chosen, 2);
}

TEST(EditList, HasNoCloseButtonAndIgnoresEsc)
{
    frmEditList editor;
    EXPECT_FALSE(editor.windowFlags() & Qt::WindowCloseButtonHint);
    // Shown directly, without the responder: show() returns at once, so the key can be sent from
    // here.
    editor.show();
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_TRUE(editor.isVisible());
}

} // namespace
