// The in-cell editors of the grids on a real desktop: Esc in an open editor closes
// the editor alone, in every grid of every window that has one.
#include "WmFixture.h"
#include "core/TemplateState.h"

#include "core/FormUtils.h"
#include "templates/frmCustomize.h"

#include <grid/QV_Grid.h>

#include <QAbstractItemView>
#include <QCheckBox>

#include <functional>


using namespace stratik;

namespace {

class GridEditorsWmTest : public WmMainWindowTest {
protected:
    // The backfill grid, shown by a click on its tab.
    QV_Grid* backfill()
    {
        realinput::clickAt(tabCentre(doc()->TabStrip1(), "Well Completion"));
        QV_Grid* grid = doc()->QV_GridBackfill();
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->isVisible(); }, 3000));
        return grid;
    }
};

// The editor open over a cell of grid, if any.
QWidget* openEditor(QV_Grid* grid)
{
    for (QWidget* w : grid->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
            return w;
    return nullptr;
}

} // namespace

TEST_F(GridEditorsWmTest, EscInTheTemplateEditorsColumnCellsClosesTheEditorAlone)
{
    frmCustomize editor(main_.get(), &currentTemplate());
    ASSERT_TRUE(editor.fillfields(home_.file("templates/Standard Boring Log.tpl")));
    editor.show();
    ASSERT_TRUE(realinput::holdsKeyboard(&editor));
    realinput::clickAt(tabCentre(editor.findChild<QTabBar*>("TabStrip1"), "Columns"));
    QV_Grid* grid = editor.QVGrid_Columns();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isVisible(); }, 3000));
    for (int col = 1; col < grid->Cols(); ++col) {
        SCOPED_TRACE(grid->TextMatrix(0, col).toStdString());
        const QString before = grid->TextMatrix(3, col);
        realinput::clickAt(cellCentre(grid, 3, col));
        ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor(grid) != nullptr; }, 3000));
        realinput::key("Escape");
        EXPECT_TRUE(QTest::qWaitFor([&] { return openEditor(grid) == nullptr; }, 3000));
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(grid->TextMatrix(3, col), before);
    }
}

TEST_F(GridEditorsWmTest, WhatIsTypedInABackfillCellIsKeptHoweverTheCellIsLeft)
{
    QV_Grid* grid = backfill();
    const struct {
        const char* leave;
        std::function<void(int row)> how;
    } cases[] = {
        {"a click on another backfill cell", [&](int row) { realinput::clickAt(cellCentre(grid, row + 1, 3)); }},
        {"a click on a depth cell", [&](int row) { realinput::clickAt(cellCentre(grid, row + 1, 1)); }},
        {"Tab", [](int) { realinput::key("Tab"); }},
        {"Return", [](int) { realinput::key("Return"); }},
        {"a click outside the grid", [&](int) { realinput::click(doc()->inputvalue(1)); }},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave);
        // The cell's list dropped down, by the click or else by its arrow, then typed into.
        realinput::clickAt(cellCentre(grid, row, 3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor(grid) != nullptr; }, 3000));
        auto* editor = qobject_cast<QComboBox*>(openEditor(grid));
        ASSERT_NE(editor, nullptr);
        if (!QTest::qWaitFor([&] { return editor->view()->isVisible(); }, 500))
            realinput::clickAt(editor->mapToGlobal(QPoint(editor->width() - 6, editor->height() / 2)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->view()->isVisible(); }, 3000));
        realinput::type("Concrete");
        c.how(row);
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->TextMatrix(row, 3) == "Concrete"; }, 3000))
            << grid->TextMatrix(row, 3).toStdString();
        realinput::key("Escape");  // closes whatever the leaving opened
        row += 2;
    }
}

TEST_F(GridEditorsWmTest, AnEntryTypedIntoAListCellIsTheEntryStoredWhateverThePauses)
{
    QV_Grid* grid = backfill();
    const struct {
        const char* typed;
        const char* afterAPause;  // typed a second and a half later
        const char* stored;
    } cases[] = {
        {"Bentonite", " (chips)", "Bentonite (chips)"},
        {"Bentonite (p", "owder)", "Bentonite (powder)"},
        {"Ben", "tonite plug", "Bentonite plug"},
        {"cut", "", "Cuttings"},
        {"Gr", "avel", "Gravel"},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        realinput::clickAt(cellCentre(grid, row, 3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor(grid) != nullptr; }, 3000));
        realinput::type(c.typed);
        if (*c.afterAPause) {
            QTest::qWait(1500);
            realinput::type(c.afterAPause);
        }
        realinput::key("Return");
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->TextMatrix(row, 3) == c.stored; }, 3000))
            << grid->TextMatrix(row, 3).toStdString();
        ++row;
    }
    EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join('\n').toStdString();
}

// The refusal is a real message box, which takes the keyboard from the window: once
// it is answered, the keys go on into the grid, not into the header.
TEST_F(GridEditorsWmTest, AfterABackfillRefusalTheNextKeysStayInTheGrid)
{
    const QStringList header = {"Harbor Point", "Oakland, CA", "24-117"};
    for (int i = 1; i <= 3; ++i)
        doc()->inputvalue(i)->setEditText(header[i - 1]);
    QV_Grid* grid = backfill();
    RealMessageBoxes messages;
    realinput::clickAt(cellCentre(grid, 1, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor(grid) != nullptr; }, 3000));
    realinput::type("Bentonite g");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.texts().isEmpty() && !QApplication::activeModalWidget(); },
                                10000));
    EXPECT_TRUE(messages.texts().first().contains("Backfill")) << messages.texts().first().toStdString();
    ASSERT_TRUE(realinput::holdsKeyboard(doc()));
    realinput::key("Tab");
    realinput::type("9");
    realinput::key("Tab");
    realinput::type("12");
    realinput::key("Tab");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(doc()->inputvalue(i)->currentText(), header[i - 1]) << i;
    EXPECT_EQ(grid->TextMatrix(2, 1), "9");
    EXPECT_EQ(grid->TextMatrix(2, 2), "12");
    EXPECT_EQ(grid->TextMatrix(1, 2), "9");  // the bottom of an interval is the top of the next
    EXPECT_EQ(messages.texts().size(), 1);
}

// The well grids of the document window edit in place too: Esc closes their editors
// and leaves the window, its cells and its state as they were.
TEST_F(GridEditorsWmTest, EscInTheWellGridsClosesTheEditorAlone)
{
    backfill();
    for (int pipe = 0; pipe < 2; ++pipe) {  // both pipes shown, with their slotted intervals
        auto* check = doc()->findChild<QCheckBox*>(indexed("checkPipe", pipe));
        ASSERT_NE(check, nullptr);
        if (!check->isChecked())
            realinput::click(check);
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc()->qv_gridPipe(pipe)->isVisible(); }, 3000)) << pipe;
    }
    const bool modifiedBefore = doc()->changeddata();
    for (QV_Grid* grid : {doc()->qv_gridPipe(0), doc()->qv_gridPipe(1), doc()->QV_GridBackfill(), doc()->QV_GridLabels()}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        ASSERT_TRUE(grid->isVisible() && grid->isEnabled());
        for (int col = 1; col < grid->Cols(); ++col) {
            SCOPED_TRACE(col);
            const QString before = grid->TextMatrix(2, col);
            realinput::clickAt(cellCentre(grid, 2, col));
            ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor(grid) != nullptr; }, 3000));
            realinput::key("Escape");
            EXPECT_TRUE(QTest::qWaitFor([&] { return openEditor(grid) == nullptr; }, 3000));
            EXPECT_TRUE(doc()->isVisible());
            EXPECT_EQ(grid->TextMatrix(2, col), before);
        }
    }
    EXPECT_EQ(doc()->changeddata(), modifiedBefore);
}
