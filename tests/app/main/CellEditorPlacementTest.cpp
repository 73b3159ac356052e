// The in-cell editor of a document window's grid lies exactly over its cell, inside
// the cell's grid lines, which stay in sight: in the well tab's grids, at the window's
// own starting size, with the event loop running, also once a grid has scrolled.
#include "MainWindowFixture.h"

#include <grid/QV_Grid.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace stratik;

namespace {

QTableView* innerGrid(QV_Grid* grid) { return grid->findChild<QTableView*>("MSFlexGrid1"); }

// Cell (row, col) of grid in the grid control's pixels, without the one-pixel
// lines the grid draws along its right and bottom edges.
QRect cellInside(QV_Grid* grid, int row, int col)
{
    QTableView* view = innerGrid(grid);
    const QRect cell = view->visualRect(view->model()->index(row, col));
    return QRect(view->viewport()->mapTo(grid, cell.topLeft()), cell.size() - QSize(1, 1));
}

// The editor open over the grid's current cell, or null.
QWidget* openEditor(QV_Grid* grid)
{
    for (QWidget* w : grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) && w->isVisible())
            return w;
    return nullptr;
}

const std::string kLine = "#c0c0c0";  // the grid's line colour

// The line colour when one of the screen pixels of window pixel p shows it (a scaled
// screen gives a window pixel several), else the colour of its first screen pixel.
std::string lineColourAt(const QImage& screen, const QPoint& p)
{
    const int scale = std::max(1, qRound(screen.devicePixelRatio()));
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
            if (screen.pixelColor(p * scale + QPoint(dx, dy)).name().toStdString() == kLine)
                return kLine;
    return screen.pixelColor(p * scale).name().toStdString();
}

std::string describe(const QRect& r)
{
    return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class CellEditorTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        open(sample_);
        clickLog(2);  // the monitoring well, whose well grids hold rows
        QTabBar* tabs = doc()->TabStrip1();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabData(i).toString() == "tabWell")
                tabs->setCurrentIndex(i);
        QTest::qWait(50);
        ASSERT_TRUE(doc()->qv_gridPipe(0)->isVisible());
    }

    // Clicks cell (row, col) of grid as the user does, then checks its editor.
    void clickAndCheck(QV_Grid* grid, int row, int col)
    {
        QTableView* view = innerGrid(grid);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, col)).center());
        checkEditorOver(grid, row, col);
    }

    // The editor covers the cell inside its lines, and the screen shows the lines
    // along the cell's right and bottom edges.
    void checkEditorOver(QV_Grid* grid, int row, int col)
    {
        QTest::qWait(30);  // painted and on the screen
        const std::string where =
            grid->objectName().toStdString() + " cell " + std::to_string(row) + "," + std::to_string(col);
        ASSERT_EQ(std::make_pair(grid->Row(), grid->Col()), std::make_pair(row, col)) << where;
        QWidget* editor = openEditor(grid);
        ASSERT_NE(editor, nullptr) << where;
        const QRect inside = cellInside(grid, row, col);
        EXPECT_EQ(describe(editor->geometry()), describe(inside)) << where;

        // An open list covers the rows below it until it closes.
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            list->hidePopup();
            QTest::qWait(30);
        }
        const QImage screen = main_->screen()->grabWindow(main_->winId()).toImage();
        const QPoint right = grid->mapTo(main_.get(), QPoint(inside.right() + 1, inside.center().y()));
        const QPoint bottom = grid->mapTo(main_.get(), QPoint(inside.center().x(), inside.bottom() + 1));
        EXPECT_EQ(lineColourAt(screen, right), kLine) << where << ": the line to its right";
        EXPECT_EQ(lineColourAt(screen, bottom), kLine) << where << ": the line below it";
    }

    void key(Qt::Key k)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k);
    }
};

struct CellCase {
    const char* grid;
    int row, col;
};

TEST_F(CellEditorTest, TheEditorOfEachWellGridCoversExactlyItsCell)
{
    const CellCase cases[] = {{"qv_gridPipe(0)", 1, 1}, {"qv_gridPipe(0)", 1, 2}, {"qv_gridPipe(0)", 2, 1},
                              {"qv_gridPipe(1)", 3, 2}, {"QV_GridBackfill", 2, 1}, {"QV_GridBackfill", 3, 3},
                              {"QV_GridLabels", 2, 3},  {"QV_GridLabels", 2, 2},   {"QV_GridLabels", 4, 4}};
    for (const CellCase& c : cases) {
        auto* grid = doc()->findChild<QV_Grid*>(c.grid);
        ASSERT_NE(grid, nullptr) << c.grid;
        clickAndCheck(grid, c.row, c.col);
        key(Qt::Key_Escape);
    }
}

TEST_F(CellEditorTest, TheEditorFollowsItsCellOnceTheGridHasScrolled)
{
    // Down the slotted intervals from the keyboard until the grid has scrolled.
    QV_Grid* pipe = doc()->qv_gridPipe(0);
    clickAndCheck(pipe, 3, 2);
    for (int row = 4; row <= 9; ++row) {
        key(Qt::Key_Down);
        checkEditorOver(pipe, row, 2);
    }
    EXPECT_GT(innerGrid(pipe)->verticalScrollBar()->value(), 0);

    // The labels scrolled by their scroll bar, then a text and a list cell clicked.
    QV_Grid* labels = doc()->QV_GridLabels();
    QTableView* view = innerGrid(labels);
    view->verticalScrollBar()->setValue(10);
    QTest::qWait(30);
    const int first = view->rowAt(view->rowHeight(0) + 2);  // the first row below the frozen heading
    ASSERT_GT(first, 5);
    clickAndCheck(labels, first + 1, 3);
    clickAndCheck(labels, first + 2, 2);
}

} // namespace
