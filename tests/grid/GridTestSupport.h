/*
 * Drives a real QV_Grid through simulated mouse and keyboard input and gathers what it emits as
 * plain strings, so a test can compare whole event sequences. Before each test the fixture creates
 * the grid, waits for its window to be active and only then connects the handlers. A test usually
 * calls shape first, which sets the size and empties the log, then sends input and reads cells or
 * events. The free functions stand apart from the fixture: one filters a log, the other builds a
 * COM matrix.
 */
#pragma once
// A shown QV_Grid with helpers that drive it as a user does (mouse on cells,
// keys to the focused editor) and a log of the events it raises, in order.
#include <grid/QV_Grid.h>

#include "FlexGrid.h"
#include "FrozenCells.h"

#include <com/com.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class GridTest : public ::testing::Test {
public:
    // A failed ASSERT leaves this method at once, so the handlers are connected only when the
    // window is active and the inner grid has been found.
    void SetUp() override
    {
        grid = new QV_Grid;
        grid->resize(640, 320);
        grid->show();
        grid->activateWindow();
        // Keyboard helpers look up the focus widget, and Qt reports none while no window of the
        // application is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid));
        flex = grid->findChild<FlexGrid*>("MSFlexGrid1");
        ASSERT_NE(flex, nullptr);
        // Connected last, so whatever the grid emits while it is created and shown is not in the
        // log.
        recordEvents();
    }
    // The inner grid was found as a child of this one and goes with it. The handlers capture the
    // fixture, which is still alive here, so a signal sent during destruction can still be logged.
    void TearDown() override { delete grid; }

    // A grid of rows x cols with one fixed row and column, editing on.
    void shape(int rows, int cols, bool editable = true)
    {
        grid->Cols(cols);
        grid->Rows(rows);
        grid->EditEnable(editable);
        grid->AutoComboExpand(false);
        QApplication::processEvents();  // lays the view out, so it can scroll
        // Drops the events that the sizing and settings above raised, so the log starts with the
        // test's own actions.
        events.clear();
    }

    // The point is in viewport coordinates, which is why click sends to the viewport and not to
    // the view itself. A cell scrolled out of sight has its centre outside the visible area, so
    // scroll to it before clicking.
    QPoint cellCenter(int r, int c) const { return flex->visualRect(flex->model()->index(r, c)).center(); }
    void click(int r, int c, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(flex->viewport(), button, {}, cellCenter(r, c));
    }
    // Sends a key as the user types it: to the widget that has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        // Looked up for each call, because a click or an earlier key may have moved the focus
        // between the grid and one of its editors.
        QWidget* target = QApplication::focusWidget();
        // In a helper, ASSERT ends only the helper; the calling test is marked failed but runs on.
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k, mods);
    }
    // Sends the text one character at a time to the widget focused at the start; the target is not
    // looked up again between characters.
    void type(const QString& text)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, text);
    }
    // Found by object name at each call; null when the grid has no such child at that moment.
    QLineEdit* text1() const { return grid->findChild<QLineEdit*>("Text1"); }
    // The column is part of the object name: combo(2) looks for "Combo1(2)". Null if there is
    // none.
    QComboBox* combo(int c) const { return grid->findChild<QComboBox*>(QString("Combo1(%1)").arg(c)); }
    std::pair<int, int> current() const { return {grid->Row(), grid->Col()}; }

    // Writes cells directly, without simulated input. The defaults skip the fixed row and column,
    // and rows may differ in length: {{"a","b"},{"c"}} sets (1,1), (1,2) and (2,1) and leaves
    // (2,2) as it was.
    void fill(const std::vector<std::vector<const char*>>& rows, int firstRow = 1, int firstCol = 1)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t j = 0; j < rows[i].size(); ++j)
                grid->TextMatrix(firstRow + int(i), firstCol + int(j), rows[i][j]);
    }
    // Starts at row 0, so the fixed row is included: after shape(4, 3) the result has 4 strings
    // and the first data row is at index 1.
    std::vector<std::string> column(int c) const
    {
        std::vector<std::string> out;
        for (int r = 0; r < grid->Rows(); ++r) out.push_back(grid->TextMatrix(r, c).toStdString());
        return out;
    }
    // Starts at column 0, so the fixed column's text comes first.
    std::vector<std::string> row(int r) const
    {
        std::vector<std::string> out;
        for (int c = 0; c < grid->Cols(); ++c) out.push_back(grid->TextMatrix(r, c).toStdString());
        return out;
    }

    QV_Grid* grid = nullptr;
    FlexGrid* flex = nullptr;
    // Grows until shape or the test clears it; fill does not clear it.
    std::vector<std::string> events;

private:
    void log(const std::string& e) { events.push_back(e); }
    // Each entry is the signal's name, with chosen values in brackets and no spaces. Tests compare
    // these strings exactly, so a change of format here breaks their expectations.
    void recordEvents()
    {
        QObject::connect(grid, &QV_Grid::Click, [this] { log("Click"); });
        QObject::connect(grid, &QV_Grid::EnterCell, [this](int r, int c, const QString&) {
            log("EnterCell(" + std::to_string(r) + "," + std::to_string(c) + ")");
        });
        QObject::connect(grid, &QV_Grid::DblClick, [this] { log("DblClick"); });
        // This signal brings no position, so the entry shows the grid's current cell at the moment
        // of the signal. That makes the log also prove whether the signal comes before or after
        // the current cell moves.
        QObject::connect(grid, &QV_Grid::LeaveCell, [this] {
            log("LeaveCell(" + std::to_string(grid->Row()) + "," + std::to_string(grid->Col()) + ")");
        });
        // Reads the position from the grid as well, so it records what a handler would see by
        // asking.
        QObject::connect(grid, &QV_Grid::RowColChange, [this] {
            log("RowColChange(" + std::to_string(grid->Row()) + "," + std::to_string(grid->Col()) + ")");
        });
        QObject::connect(grid, &QV_Grid::CellComboBoxClick, [this](int c, const QString& v) {
            log("CellComboBoxClick(" + std::to_string(c) + "," + v.toStdString() + ")");
        });
        // The column argument is dropped, so the entry does not tell which column changed.
        QObject::connect(grid, &QV_Grid::CellComboBoxChange, [this](int) { log("CellComboBoxChange"); });
        QObject::connect(grid, &QV_Grid::CellCheckBoxClick, [this](int c, int v) {
            log("CellCheckBoxClick(" + std::to_string(c) + "," + std::to_string(v) + ")");
        });
        QObject::connect(grid, &QV_Grid::TextBoxModified, [this] { log("TextBoxModified"); });
        QObject::connect(grid, &QV_Grid::CellEdited, [this](int r, int c) {
            log("CellEdited(" + std::to_string(r) + "," + std::to_string(c) + ")");
        });
        QObject::connect(grid, &QV_Grid::ComboTextRefused, [this](int c, const QString& v) {
            log("ComboTextRefused(" + std::to_string(c) + "," + v.toStdString() + ")");
        });
        QObject::connect(grid, &QV_Grid::InsertedRow, [this] { log("InsertedRow"); });
        QObject::connect(grid, &QV_Grid::DeletedRow, [this] { log("DeletedRow"); });
        QObject::connect(grid, &QV_Grid::EnterComboCell, [this](int r, int c) {
            log("EnterComboCell(" + std::to_string(r) + "," + std::to_string(c) + ")");
        });
        // Only the button number is kept; the remaining arguments are left out of the entry.
        QObject::connect(grid, &QV_Grid::MouseDown, [this](int b, int, float, float) {
            log("MouseDown(" + std::to_string(b) + ")");
        });
        QObject::connect(grid, &QV_Grid::MouseUp, [this](int b, int, float, float) {
            log("MouseUp(" + std::to_string(b) + ")");
        });
    }
};

// Events of a kind, in order.
inline std::vector<std::string> only(const std::vector<std::string>& events, const std::string& prefix)
{
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the string. "Click" therefore does not
    // pick up "DblClick", while "CellComboBox" picks up both the Click and the Change entries.
    for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

// A VARIANT holding a 2-D SAFEARRAY of VARIANT strings, rows x cols, 0-based.
inline VARIANT makeMatrix(const std::vector<std::vector<std::u16string>>& cells, LONG lbound = 0)
{
    // The column count is taken from the first row, so there must be at least one row (at throws
    // otherwise) and the rows should have equal lengths.
    SAFEARRAYBOUND bounds[2] = {{ULONG(cells.size()), lbound}, {ULONG(cells.at(0).size()), lbound}};
    SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (LONG i = 0; i < LONG(cells.size()); ++i)
        for (LONG j = 0; j < LONG(cells[size_t(i)].size()); ++j) {
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_BSTR;
            v.bstrVal = SysAllocString(cells[size_t(i)][size_t(j)].c_str());
            // Row first, then column, both shifted by the lower bound: with lbound 1, cells[0][2]
            // is stored at {1, 3}.
            LONG index[2] = {i + lbound, j + lbound};
            SafeArrayPutElement(psa, index, &v);
            // The array stores its own copy of the element, so the local string has to be freed on
            // each pass.
            VariantClear(&v);
        }
    VARIANT m;
    VariantInit(&m);
    // The caller owns the array through this VARIANT; VariantClear on it frees the array and the
    // strings inside.
    m.vt = VT_ARRAY | VT_VARIANT;
    m.parray = psa;
    return m;
}
