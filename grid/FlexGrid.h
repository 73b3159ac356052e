#pragma once
// The grid inside QV_Grid: text cells by row and column over Qt's table view,
// fixed header rows and columns, a current cell and a selection, sizes in
// twips (0 hides), cell pictures, alignment, colours and sorting. Every change
// of the current cell, by mouse or by code, raises LeaveCell (old cell still
// current), RowColChange and EnterCell. Invalid indexes throw GridError.
#include <grid/GridTypes.h>

#include <QPointer>
#include <QTableView>
#include <array>
#include <vector>

#include "FlexGridModel.h"

class FrozenCells;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return model_.rows(); }
    void Rows(int count);
    int Cols() const { return model_.cols(); }
    void Cols(int count);
    int FixedRows() const { return fixedRows_; }
    void FixedRows(int count);
    int FixedCols() const { return fixedCols_; }
    void FixedCols(int count);
    int Row() const { return row_; }
    void Row(int row);
    int Col() const { return col_; }
    void Col(int col);
    int RowSel() const { return rowSel_; }
    void RowSel(int row);
    int ColSel() const { return colSel_; }
    void ColSel(int col);
    QString Text() const;
    void Text(const QString& text);
    QString TextMatrix(int row, int col) const;
    void TextMatrix(int row, int col, const QString& text);
    int ColWidth(int col) const;         // twips
    void ColWidth(int col, int twips);
    int RowHeight(int row) const;
    void RowHeight(int row, int twips);
    int CellLeft() const;                // twips, of the current cell, relative to the grid
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    // Format of the current cell.
    void CellPicture(const QPixmap& picture);
    QPixmap CellPicture() const;
    void CellPictureAlignment(int code);
    void CellAlignment(int code);
    void CellForeColor(OLE_COLOR color);
    const FlexCell& cellAt(int row, int col) const { return model_.cell(row, col); }
    FlexCell& cellFormat(int row, int col);  // format of any cell, without moving to it

    void Clear();                        // text and format of every cell
    void RemoveItem(int index);
    void Sort(int code);

    OLE_COLOR BackColor = 0x80000005, BackColorBkg = 0x8000000C, BackColorFixed = 0x8000000F,
              BackColorSel = 0x8000000D, ForeColor = 0x80000008, ForeColorFixed = 0x80000012,
              ForeColorSel = 0x8000000E, GridColor = 0x00C0C0C0, GridColorFixed = 0x00000000;
    void colorsChanged();                // repaint after a colour field changed
    int GridLines() const { return gridLines_; }
    void GridLines(int code);
    int ScrollBars() const { return scrollBars_; }
    void ScrollBars(int code);
    bool WordWrap() const { return wordWrap_; }
    void WordWrap(bool value);
    bool Redraw() const { return updatesEnabled(); }
    void Redraw(bool value) { setUpdatesEnabled(value); }
    QFont Font() const { return font(); }
    void Font(const QFont& f);
    QString Tag;

    // A mouse event on view, the grid itself or a frozen part of it.
    void mouseOn(QAbstractItemView* view, QMouseEvent* e);
    // Whether the current cell is changing because of a mouse press.
    bool cellChangeByMouse() const { return mouseMove_; }
    // The text of the rows from first on moves a row down (row first keeps its own)
    // or up (the last row is emptied), with one repaint; formats stay in place.
    void shiftTextDown(int first) { model_.shiftTextDown(first); }
    void shiftTextUp(int first) { model_.shiftTextUp(first); }
    // Lays out rows added or removed now rather than at the next pass of the
    // event loop, so that their repaint joins the one the cell changes asked for.
    void layOutNow() { executeDelayedItemsLayout(); }
    // Draws the cell borders of view (this grid or a frozen part of it) in dirty.
    void paintGridLines(QTableView& view, const QRect& dirty) const;
    // While one lives, moving the current cell does not scroll to it; when the
    // last one ends the view scrolls to the current cell once. It outlives a
    // grid deleted meanwhile.
    class HeldScrolling {
    public:
        explicit HeldScrolling(FlexGrid& g);
        ~HeldScrolling();
        HeldScrolling(const HeldScrolling&) = delete;
        HeldScrolling& operator=(const HeldScrolling&) = delete;
    private:
        QPointer<FlexGrid> g_;
    };
    // Collects the repaints of many cell changes into one.
    class Batch {
    public:
        explicit Batch(FlexGrid& g) : g_(g) { g_.model_.beginBatch(); }
        ~Batch() { g_.model_.endBatch(); }
    private:
        FlexGrid& g_;
    };

signals:
    void Click();
    void DblClick();
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void Scroll();
    void KeyDown(int& keyCode, int shift);  // a handler sets keyCode 0 to take the key; others go to the host
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void pressed(QMouseEvent* e, const QPoint& gridPos);
    void released(QMouseEvent* e, const QPoint& gridPos);
    void placeFrozen();
    void refresh();                     // repaints the grid and its frozen parts
    std::vector<QTableView*> views();  // this grid and its frozen parts
    void checkCell(int row, int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    void reserveShape(int rows, int cols);  // throws when the shape is refused or cannot be had
    void moveCurrent(int row, int col, int rowSel = -1, int colSel = -1);
    void applyColWidth(int col);
    void applyRowHeight(int row);
    void applyColWidth(QTableView* view, int col);
    void applyRowHeight(QTableView* view, int row);
    FrozenCells* frozenPart(size_t part);  // frozen_[part], made on first use
    QRect currentRect() const;
    int defaultRowTwips() const;

public:
    // The visible part of the current cell inside its grid lines, in the parent's
    // pixels: where an in-cell editor goes, never wider than the cell.
    QRect editorRect() const;

private:

    FlexGridModel model_;
    std::array<FrozenCells*, 3> frozen_{};  // rows, columns, corner; null until first needed
    std::vector<int> colTwips_;   // -1: default width
    std::vector<int> rowTwips_;   // -1: default height
    int fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int mouseRow_ = 0, mouseCol_ = 0;
    int gridLines_ = 1, scrollBars_ = 3;
    bool wordWrap_ = false;
    bool mouseMove_ = false;
    bool skipClick_ = false;
    int heldScrolling_ = 0;
};
