/*
 * A table widget with a current cell, a selection, fixed heading cells and sizes in twips. Texts
 * and formats live in model_, row heights and column widths in rowTwips_ and colTwips_, from which
 * they are applied to the grid and its frozen copies alike. Moves of the current cell by property
 * or mouse run through moveCurrent, which tells handlers before and after. Once the grid is
 * scrolled, placeFrozen lays up to three FrozenCells views over it so that the fixed cells stay in
 * sight; the scroll bars and updateGeometries keep them in place.
 */
#include "FlexGrid.h"

#include "FlexGridDelegate.h"
#include "FrozenCells.h"
#include "GridArithmetic.h"
#include "KeyCodes.h"
#include "OleColor.h"

#include <grid/GridError.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <numeric>

namespace {
constexpr int kDefaultColTwips = 960;

[[noreturn]] void invalidRow() { throw GridError(GridError::InvalidRow, "Invalid Row value"); }
[[noreturn]] void invalidCol() { throw GridError(GridError::InvalidCol, "Invalid Col value"); }
[[noreturn]] void outOfRange() { throw GridError(GridError::SubscriptOutOfRange, "Subscript out of range"); }
[[noreturn]] void invalidValue() { throw GridError(GridError::InvalidPropertyValue, "Invalid property value"); }
[[noreturn]] void outOfMemory() { throw GridError(GridError::OutOfMemory, "Out of memory"); }

// The right and bottom edges of the cells of rows r0..r1 and columns c0..c1 of
// view, one pixel wide, added to into. Cells lie edge to edge, so the edges of
// the block are one strip a row and one a column rather than two a cell.
void addCellEdges(const QTableView& view, int r0, int r1, int c0, int c1, std::vector<QRect>& into)
{
    // Hidden rows and columns add nothing, and a range that is empty or wholly hidden ends the
    // work early. Two rows 20 pixels high and two columns 50 and 30 wide, starting at 0,0, give
    // four strips: at y 19 and 39, each 80 wide, and at x 49 and 79, each 40 high.
    bool anyRow = false, anyCol = false;
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int r = r0; r <= r1; ++r) {
        if (view.isRowHidden(r)) continue;
        const int y = view.rowViewportPosition(r);
        if (!anyRow) top = y;
        bottom = y + view.rowHeight(r) - 1;
        anyRow = true;
    }
    for (int c = c0; c <= c1; ++c) {
        if (view.isColumnHidden(c)) continue;
        const int x = view.columnViewportPosition(c);
        if (!anyCol) left = x;
        right = x + view.columnWidth(c) - 1;
        anyCol = true;
    }
    if (!anyRow || !anyCol) return;
    for (int r = r0; r <= r1; ++r)
        if (!view.isRowHidden(r))
            into.emplace_back(QPoint(left, view.rowViewportPosition(r) + view.rowHeight(r) - 1), QSize(right - left + 1, 1));
    for (int c = c0; c <= c1; ++c)
        if (!view.isColumnHidden(c))
            into.emplace_back(QPoint(view.columnViewportPosition(c) + view.columnWidth(c) - 1, top), QSize(1, bottom - top + 1));
}

// Orders two cell texts by a sort code; negative when a comes first.
int compareBySortCode(const QString& a, const QString& b, int code)
{
    // Ascending and descending codes give the same answer here; Sort turns it round for the
    // descending ones. By the generic codes 9 comes before 10, as both are numbers, while the
    // string codes put 10 before 9.
    switch (code) {
    case SortGenericAscending:
    case SortGenericDescending: {
        const bool an = isNumber(a), bn = isNumber(b);
        if (an && bn) {
            const double av = leadingNumber(a), bv = leadingNumber(b);
            return av < bv ? -1 : (av > bv ? 1 : 0);
        }
        if (an != bn) return an ? -1 : 1;  // numbers before text
        return a.compare(b, Qt::CaseInsensitive);
    }
    case SortNumericAscending:
    case SortNumericDescending: {
        const double av = leadingNumber(a), bv = leadingNumber(b);
        return av < bv ? -1 : (av > bv ? 1 : 0);
    }
    case SortStringNoCaseAsending:
    case SortNoCaseDescending: return a.compare(b, Qt::CaseInsensitive);
    default: return a.compare(b, Qt::CaseSensitive);
    }
}
}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName("MSFlexGrid1");
    setModel(&model_);
    setItemDelegate(new FlexGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A low minimum lets narrow columns and rows keep the size asked for instead of being widened
    // to the style's minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultColTwips));
    verticalHeader()->setDefaultSectionSize(twipsToPixels(defaultRowTwips()));
    // Qt's own selection stays off because the grid keeps its selection in row_, col_, rowSel_ and
    // colSel_.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // The frozen parts follow before Scroll goes out, so a handler finds them in place.
            placeFrozen();
            emit Scroll();
        });
    colorsChanged();
    Cols(2);
    Rows(2);
}

// The default height follows the font, its height plus 4 pixels, so it is worked out at each call
// rather than stored.
int FlexGrid::defaultRowTwips() const
{
    return pixelsToTwips(fontMetrics().height() + 4);
}

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= Rows()) outOfRange();
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= Cols()) outOfRange();
}

void FlexGrid::checkCell(int row, int col) const
{
    checkRow(row);
    checkCol(col);
}

// ---- counts ----

void FlexGrid::reserveShape(int rows, int cols)
{
    // Throws before the callers have touched a count or emitted a signal, so a refused shape
    // leaves the grid as it was.
    if (!shapeAllowed(rows, cols)) invalidValue();
    // Everything the new shape needs is allocated before anything changes.
    try {
        model_.reserve(rows, cols);
        reserveGrowing(rowTwips_, size_t(rows));
        reserveGrowing(colTwips_, size_t(cols));
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}

// Shrinking below the current row moves it to the last row left. With row_ at 7, Rows(4) emits
// LeaveCell while row 7 still exists, cuts the model, sets row_ to 3 and only then emits
// RowColChange and EnterCell. Rows(0) leaves row_ at -1, which the text and format calls refuse
// through checkCell.
void FlexGrid::Rows(int count)
{
    const int old = Rows();
    if (count == old) return;
    reserveShape(count, Cols());
    if (count < fixedRows_) fixedRows_ = count;
    const bool leaves = row_ >= count && old > 0;
    if (leaves) emit LeaveCell();
    model_.resize(count, Cols());
    // New rows start at -1, the mark for the default height.
    rowTwips_.resize(size_t(count), -1);
    for (int r = old; r < count; ++r) applyRowHeight(r);
    if (leaves) {
        row_ = rowSel_ = count - 1;
        colSel_ = col_;
        emit RowColChange();
        emit EnterCell();
    } else if (row_ < 0 && count > 0) {
        row_ = rowSel_ = std::min(fixedRows_, count - 1);  // the grid had no row at all
    } else {
        rowSel_ = std::min(rowSel_, count - 1);
    }
    refresh();
}

void FlexGrid::Cols(int count)
{
    const int old = Cols();
    if (count == old) return;
    reserveShape(Rows(), count);
    if (count < fixedCols_) fixedCols_ = count;
    // As in Rows, LeaveCell must go out while the old column is still there to be read.
    const bool leaves = col_ >= count && old > 0;
    if (leaves) emit LeaveCell();
    model_.resize(Rows(), count);
    colTwips_.resize(size_t(count), -1);
    // A reset model forgets hidden sections and sizes: give them back.
    for (int c = 0; c < count; ++c) applyColWidth(c);
    for (int r = 0; r < Rows(); ++r) applyRowHeight(r);
    if (leaves) {
        col_ = colSel_ = count - 1;
        rowSel_ = row_;
        emit RowColChange();
        emit EnterCell();
    } else if (col_ < 0 && count > 0) {
        col_ = colSel_ = std::min(fixedCols_, count - 1);  // the grid had no column at all
    } else {
        colSel_ = std::min(colSel_, count - 1);
    }
    refresh();
}

// Count may equal Rows(), which makes all rows fixed. The frozen parts are placed anew since their
// height comes from the fixed rows.
void FlexGrid::FixedRows(int count)
{
    if (count < 0 || count > Rows()) invalidValue();
    fixedRows_ = count;
    placeFrozen();
    refresh();
}

void FlexGrid::FixedCols(int count)
{
    if (count < 0 || count > Cols()) invalidValue();
    fixedCols_ = count;
    placeFrozen();
    refresh();
}

// ---- current cell and selection ----

void FlexGrid::moveCurrent(int row, int col, int rowSel, int colSel)
{
    // Staying on the same cell changes only the selection and emits no signal. A negative rowSel
    // or colSel puts that end of the selection on the current cell.
    if (row == row_ && col == col_) {
        rowSel_ = rowSel < 0 ? row : rowSel;
        colSel_ = colSel < 0 ? col : colSel;
        refresh();
        return;
    }
    emit LeaveCell();
    // A LeaveCell handler may have changed the counts.
    row_ = std::min(row, Rows() - 1);
    // The limits are read afresh: if the handler cut the grid to 5 rows during a move to row 8,
    // the move ends on row 4.
    col_ = std::min(col, Cols() - 1);
    rowSel_ = rowSel < 0 ? row_ : std::min(rowSel, Rows() - 1);
    colSel_ = colSel < 0 ? col_ : std::min(colSel, Cols() - 1);
    // While a HeldScrolling lives, the cell is not brought into view; its destructor does that
    // once for the whole run of moves.
    if (row_ >= 0 && col_ >= 0 && heldScrolling_ == 0) scrollTo(model_.index(row_, col_));
    refresh();
    // Sent last, when cell and selection are both settled, so that handlers read the new position.
    emit RowColChange();
    emit EnterCell();
}

FlexGrid::HeldScrolling::HeldScrolling(FlexGrid& g) : g_(&g) { ++g.heldScrolling_; }

// Holds may be nested, as they are counted: only the end of the last one scrolls, and only if
// there is a current cell by then. A null g_ is tested first, so the count of a grid that is gone
// is not touched.
FlexGrid::HeldScrolling::~HeldScrolling()
{
    if (!g_ || --g_->heldScrolling_ > 0) return;
    if (g_->row_ >= 0 && g_->col_ >= 0) g_->scrollTo(g_->model_.index(g_->row_, g_->col_));
}

// An out of range value gives InvalidRow here, where the calls that go through checkRow give
// SubscriptOutOfRange.
void FlexGrid::Row(int row)
{
    if (row < 0 || row >= Rows()) invalidRow();
    moveCurrent(row, col_);
}

void FlexGrid::Col(int col)
{
    if (col < 0 || col >= Cols()) invalidCol();
    moveCurrent(row_, col);
}

// Moves only the far end of the selection: the current cell stays, nothing scrolls and no signal
// goes out.
void FlexGrid::RowSel(int row)
{
    if (row < 0 || row >= Rows()) invalidRow();
    rowSel_ = row;
    refresh();
}

void FlexGrid::ColSel(int col)
{
    if (col < 0 || col >= Cols()) invalidCol();
    colSel_ = col;
    refresh();
}

// ---- text ----

QString FlexGrid::Text() const
{
    // Fails with SubscriptOutOfRange when there is no current cell, as row_ or col_ is then -1.
    checkCell(row_, col_);
    return model_.cell(row_, col_).text;
}

void FlexGrid::Text(const QString& text)
{
    checkCell(row_, col_);
    model_.setText(row_, col_, text);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    return model_.cell(row, col).text;
}

void FlexGrid::TextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    model_.setText(row, col, text);
}

// ---- sizes ----

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    const int t = colTwips_[size_t(col)];
    return t < 0 ? kDefaultColTwips : t;
}

// The value is stored as given and read by applyColWidth: 0 hides the column and -1 means the
// default. After ColWidth(1, -1), ColWidth(1) returns 960, not -1.
void FlexGrid::ColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < -1) invalidValue();  // -1: back to the default width
    colTwips_[size_t(col)] = twips;
    applyColWidth(col);
}

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    const int t = rowTwips_[size_t(row)];
    return t < 0 ? defaultRowTwips() : t;
}

void FlexGrid::RowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < -1) invalidValue();  // -1: back to the default height
    rowTwips_[size_t(row)] = twips;
    applyRowHeight(row);
}

void FlexGrid::applyColWidth(int col)
{
    for (QTableView* v : views()) applyColWidth(v, col);
}

void FlexGrid::applyColWidth(QTableView* v, int col)
{
    const int t = colTwips_[size_t(col)];
    // A width of 0 is shown by hiding, since the headers' minimum section size is 1. Any other
    // width shows the column again.
    v->setColumnHidden(col, t == 0);
    if (t != 0) v->setColumnWidth(col, twipsToPixels(t < 0 ? kDefaultColTwips : t));
}

void FlexGrid::applyRowHeight(int row)
{
    for (QTableView* v : views()) applyRowHeight(v, row);
}

void FlexGrid::applyRowHeight(QTableView* v, int row)
{
    const int t = rowTwips_[size_t(row)];
    const int px = twipsToPixels(t < 0 ? defaultRowTwips() : t);
    v->setRowHidden(row, t == 0);
    // Leaving a height that is already right alone spares the header a needless resize when many
    // rows are applied in turn. The row is unhidden first because a hidden one reports height 0.
    if (t != 0 && v->rowHeight(row) != px) v->setRowHeight(row, px);
}

// In the grid widget's own coordinates: visualRect counts from the viewport, so the viewport's
// offset is added.
QRect FlexGrid::currentRect() const
{
    checkCell(row_, col_);
    return visualRect(model_.index(row_, col_)).translated(viewport()->pos());
}

QRect FlexGrid::editorRect() const
{
    // The last pixel column and row of every cell carry its grid lines
    // (paintGridLines): an editor over them would hide the cell's borders.
    QRect inside = currentRect();
    // A cell of 64 by 20 pixels leaves 63 by 19 for the editor. Cells one pixel wide or high are
    // left whole, as trimming would leave nothing.
    if (gridLines_ != GridNone && inside.width() > 1 && inside.height() > 1)
        inside.adjust(0, 0, -1, -1);
    const QRect visible = inside.intersected(viewport()->geometry());
    // A cell wholly out of view keeps its full rectangle rather than an empty one. Adding pos()
    // turns grid coordinates into those of the grid's parent.
    return (visible.isEmpty() ? inside : visible).translated(pos());
}

int FlexGrid::CellLeft() const { return pixelsToTwips(currentRect().left()); }
int FlexGrid::CellTop() const { return pixelsToTwips(currentRect().top()); }
int FlexGrid::CellWidth() const { return pixelsToTwips(currentRect().width()); }
int FlexGrid::CellHeight() const { return pixelsToTwips(currentRect().height()); }

// ---- format of the current cell ----

void FlexGrid::CellPicture(const QPixmap& picture)
{
    checkCell(row_, col_);
    model_.cellForFormat(row_, col_).picture = picture;
}

QPixmap FlexGrid::CellPicture() const
{
    checkCell(row_, col_);
    return model_.cell(row_, col_).picture;
}

// Hands out a reference into the model, so what the caller writes lands in the cell itself.
FlexCell& FlexGrid::cellFormat(int row, int col)
{
    checkCell(row, col);
    return model_.cellForFormat(row, col);
}

void FlexGrid::CellPictureAlignment(int code)
{
    checkCell(row_, col_);
    model_.cellForFormat(row_, col_).pictureAlignment = code;
}

void FlexGrid::CellAlignment(int code)
{
    checkCell(row_, col_);
    model_.cellForFormat(row_, col_).alignment = code;
}

void FlexGrid::CellForeColor(OLE_COLOR color)
{
    checkCell(row_, col_);
    model_.cellForFormat(row_, col_).foreColor = colorFromOle(color);
}

// ---- whole grid ----

void FlexGrid::Clear()
{
    model_.clearAll();
}

void FlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= Rows()) outOfRange();
    // Fixed rows cannot be removed, and one row below them must remain.
    if (index < fixedRows_ || Rows() - fixedRows_ <= 1)
        throw GridError(GridError::LastNonFixedRow, "Cannot remove last non-fixed row");
    model_.removeRow(index);
    rowTwips_.erase(rowTwips_.begin() + index);
    // The current row follows its data: with one fixed row and row_ at 3, removing row 1 leaves
    // row_ at 2. Removing the current row itself keeps the number, which now names the next row,
    // unless it was the last; then row_ steps back by one. No cell signals are sent.
    if (row_ > index || row_ >= Rows()) row_ = std::max(fixedRows_, row_ - 1);
    rowSel_ = row_;
    colSel_ = col_;
    refresh();
}

// Reorders the rows from row_ to rowSel_, comparing them by the columns from col_ to colSel_, the
// leftmost first. An unknown code, or a selection of one row, does nothing.
void FlexGrid::Sort(int code)
{
    if (code < SortGenericAscending || code > SortStringDescending) return;
    const int first = std::min(row_, rowSel_), last = std::max(row_, rowSel_);
    const int c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
    if (first < 0 || last <= first || c0 < 0) return;
    // The direction is read from the code's parity: even codes descend.
    const bool descending = code % 2 == 0;
    // Holds absolute row numbers, so first = 2 and three rows start as 2, 3, 4; the sort then
    // leaves at place i the old row that belongs at first + i.
    std::vector<int> order(size_t(last - first + 1));
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int c = c0; c <= c1; ++c) {
            const int k = compareBySortCode(model_.cell(a, c).text, model_.cell(b, c).text, code);
            // Both directions use a strict comparison, which stable_sort requires, and rows equal
            // in all the columns keep their former order even when descending.
            if (k != 0) return descending ? k > 0 : k < 0;
        }
        return false;
    });
    std::vector<int> heights(order.size());
    // Heights travel with their rows. They are copied out first because writing them straight into
    // rowTwips_ would overwrite some not yet read.
    for (size_t i = 0; i < order.size(); ++i) heights[i] = rowTwips_[size_t(order[i])];
    model_.reorderRows(first, order);
    for (size_t i = 0; i < order.size(); ++i) {
        rowTwips_[size_t(first) + i] = heights[i];
        applyRowHeight(first + int(i));
    }
}

// ---- appearance ----

void FlexGrid::colorsChanged()
{
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, colorFromOle(BackColorBkg));
    viewport()->setPalette(pal);
    refresh();
}

void FlexGrid::refresh()
{
    // A scroll area paints on its viewport, so that is what must be updated, in the frozen parts
    // as well as in the grid.
    for (QTableView* v : views()) v->viewport()->update();
}

void FlexGrid::paintEvent(QPaintEvent* e)
{
    // The lines go on after the cells, whose backgrounds would otherwise cover them.
    QTableView::paintEvent(e);
    paintGridLines(*this, e->rect());
}

void FlexGrid::paintGridLines(QTableView& view, const QRect& dirty) const
{
    if (gridLines_ == GridNone) return;
    // Only cells touched by the dirty rectangle are considered, which keeps the cost tied to what
    // is repainted and not to the size of the grid.
    const int r0 = view.rowAt(dirty.top()), c0 = view.columnAt(dirty.left());
    if (r0 < 0 || c0 < 0) return;  // the dirty part lies past the last cell
    // rowAt gives -1 below the last row; the range then runs to the last row. Columns are treated
    // alike.
    const int r1 = view.rowAt(dirty.bottom()) < 0 ? Rows() - 1 : view.rowAt(dirty.bottom());
    const int c1 = view.columnAt(dirty.right()) < 0 ? Cols() - 1 : view.columnAt(dirty.right());
    // The fixed cells are the rows above fixedRows_ and the columns left of
    // fixedCols_; the others are the block below and to the right of both.
    std::vector<QRect> fixedEdges, edges;
    // With one fixed row and one fixed column, and rows 0 to 9 and columns 0 to 4 dirty, these
    // calls take row 0 across, column 0 from row 1 down, and the block from 1,1 to 9,4. No cell is
    // taken twice, and a part outside the dirty range comes out as an empty range that adds
    // nothing.
    addCellEdges(view, r0, std::min(r1, fixedRows_ - 1), c0, c1, fixedEdges);
    addCellEdges(view, std::max(r0, fixedRows_), r1, c0, std::min(c1, fixedCols_ - 1), fixedEdges);
    addCellEdges(view, std::max(r0, fixedRows_), r1, std::max(c0, fixedCols_), c1, edges);
    QPainter p(view.viewport());
    const bool wholePixels = p.deviceTransform().type() <= QTransform::TxTranslate;
    for (const auto& [colour, strips] : {std::pair(GridColorFixed, &fixedEdges), std::pair(GridColor, &edges)}) {
        if (wholePixels) {
            // Filled as rectangles: the raster engine fills them span by span,
            // where it walks a line pixel by pixel.
            p.setPen(Qt::NoPen);
            p.setBrush(colorFromOle(colour));
            p.drawRects(strips->data(), int(strips->size()));
        } else {
            // Scaled (a high-density screen): a one-pixel pen covers what it always has.
            std::vector<QLine> lines;
            lines.reserve(strips->size());
            for (const QRect& strip : *strips) lines.emplace_back(strip.topLeft(), strip.bottomRight());
            p.setPen(colorFromOle(colour));
            p.drawLines(lines.data(), int(lines.size()));
        }
    }
}

void FlexGrid::GridLines(int code)
{
    if (code < GridNone || code > GridRaised) invalidValue();
    gridLines_ = code;
    refresh();
}

void FlexGrid::ScrollBars(int code)
{
    if (code < ScrollBarNone || code > ScrollBarBoth) invalidValue();
    scrollBars_ = code;
    // The code is tested as a set of bits, one for each direction. A bar that is allowed still
    // appears only when the content needs it.
    setHorizontalScrollBarPolicy(code & ScrollBarHorizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(code & ScrollBarVertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::WordWrap(bool value)
{
    wordWrap_ = value;
    refresh();
}

void FlexGrid::Font(const QFont& f)
{
    setFont(f);
    // Rows at the default height change with the font. The rows have sizes of their own in the
    // headers, so a new default section size alone would not reach them and each is applied again;
    // heights set in twips stay.
    for (QTableView* v : views()) v->verticalHeader()->setDefaultSectionSize(twipsToPixels(defaultRowTwips()));
    for (int r = 0; r < Rows(); ++r) applyRowHeight(r);
}

// ---- mouse and keys ----

void FlexGrid::mouseOn(QAbstractItemView* view, QMouseEvent* e)
{
    // Takes the event in the coordinates of the view it is given and reports it in those of the
    // grid, so a frozen part and the grid itself lead to the same handlers. mouseRow_ and
    // mouseCol_ are set before a signal goes out, and are -1 off the cells.
    const QPoint pos = e->position().toPoint();
    const QModelIndex i = view->indexAt(pos);
    mouseRow_ = i.isValid() ? i.row() : -1;
    mouseCol_ = i.isValid() ? i.column() : -1;
    const QPoint gridPos = view->viewport()->mapTo(this, pos);
    switch (e->type()) {
    case QEvent::MouseButtonPress: pressed(e, gridPos); break;
    case QEvent::MouseButtonRelease: released(e, gridPos); break;
    case QEvent::MouseButtonDblClick:
        // Qt sends a second release after a double click; the flag keeps that one from emitting
        // another Click.
        skipClick_ = true;
        emit DblClick();
        break;
    default: break;
    }
}

// The base class handlers are not called, so QTableView does no selecting or dragging of its own.
void FlexGrid::mousePressEvent(QMouseEvent* e) { mouseOn(this, e); }
void FlexGrid::mouseReleaseEvent(QMouseEvent* e) { mouseOn(this, e); }
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) { mouseOn(this, e); }
void FlexGrid::mouseMoveEvent(QMouseEvent* e) { mouseOn(this, e); }

void FlexGrid::pressed(QMouseEvent* e, const QPoint& gridPos)
{
    setFocus(Qt::MouseFocusReason);
    // Sent before the move, so a MouseDown handler still sees the old current cell while mouseRow_
    // and mouseCol_ name the one pressed.
    emit MouseDown(buttonCodeOf(e->button()), shiftCodeOf(e->modifiers()), float(pixelsToTwips(gridPos.x())),
                   float(pixelsToTwips(gridPos.y())));
    skipClick_ = false;
    if (e->button() != Qt::LeftButton || mouseRow_ < 0 || mouseCol_ < 0) return;
    const int r = mouseRow_, c = mouseCol_;
    mouseMove_ = true;
    try {
        // In a grid of 10 rows with one fixed row and column, a press on 0,3 makes 1,3 current and
        // selects down to row 9. The fixed corner, and a grid without data rows, take the plain
        // move.
        if (r < fixedRows_ && c >= fixedCols_ && Rows() > fixedRows_)
            moveCurrent(fixedRows_, c, Rows() - 1, c);  // a heading selects its column's data
        else
            moveCurrent(r, c);
    } catch (const GridError&) {
        // A handler refused the move; the press itself is done.
    }
    // Stands after the catch so that the flag falls after a refused move too.
    mouseMove_ = false;
    refresh();
}

void FlexGrid::released(QMouseEvent* e, const QPoint& gridPos)
{
    emit MouseUp(buttonCodeOf(e->button()), shiftCodeOf(e->modifiers()), float(pixelsToTwips(gridPos.x())),
                 float(pixelsToTwips(gridPos.y())));
    // Click follows MouseUp, for the left button only.
    if (e->button() == Qt::LeftButton && !skipClick_) emit Click();
    skipClick_ = false;
}

// ---- frozen headings ----

std::vector<QTableView*> FlexGrid::views()
{
    // The grid comes first, then those frozen parts that have been made; the others are null and
    // skipped.
    std::vector<QTableView*> all{this};
    for (FrozenCells* f : frozen_)
        if (f) all.push_back(f);
    return all;
}

FrozenCells* FlexGrid::frozenPart(size_t part)
{
    // Made when first scrolled into use: most grids are never scrolled, and three
    // table views more per grid are a good share of a document window's start.
    if (!frozen_[part]) {
        // Indexed by part, in the order placeFrozen counts on: the rows, the columns, the corner.
        const Qt::Orientations kinds[] = {Qt::Vertical, Qt::Horizontal, Qt::Vertical | Qt::Horizontal};
        auto* f = new FrozenCells(this, kinds[part]);
        f->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
        f->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        // A new part catches up on all sizes set so far. It is not in views() until stored in
        // frozen_ below, hence the calls that name the view.
        for (int c = 0; c < Cols(); ++c) applyColWidth(f, c);
        for (int r = 0; r < Rows(); ++r) applyRowHeight(f, r);
        frozen_[part] = f;
    }
    return frozen_[part];
}

void FlexGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Qt comes here when the layout or the viewport changes, either of which can shift or resize
    // the frozen parts.
    placeFrozen();
}

void FlexGrid::placeFrozen()
{
    const QRect port = viewport()->geometry();
    int fixedHeight = 0, fixedWidth = 0;
    // Hidden rows count as 0, so fixed rows that are all hidden bring up no frozen part.
    for (int r = 0; r < std::min(fixedRows_, Rows()); ++r) fixedHeight += rowHeight(r);
    for (int c = 0; c < std::min(fixedCols_, Cols()); ++c) fixedWidth += columnWidth(c);
    // At scroll value 0 the grid's own fixed cells are in sight and need no copy. Scrolled down
    // only, the rows part shows; scrolled both ways, all three do.
    const bool down = fixedHeight > 0 && verticalScrollBar()->value() > 0;
    const bool right = fixedWidth > 0 && horizontalScrollBar()->value() > 0;
    for (size_t part = 0; part < frozen_.size(); ++part) {
        const bool rows = part != 1, cols = part != 0;  // the rows, the columns, the corner
        const bool shown = (rows && cols) ? down && right : (rows ? down : right);
        if (!shown) {
            if (frozen_[part]) frozen_[part]->hide();
            continue;
        }
        FrozenCells* f = frozenPart(part);
        f->show();
        f->setGeometry(port.x(), port.y(), cols ? std::min(fixedWidth, port.width()) : port.width(),
                       rows ? std::min(fixedHeight, port.height()) : port.height());
        // A part stands still in the direction it freezes and follows the grid in the other: the
        // frozen rows move sideways with it but never down.
        f->horizontalScrollBar()->setValue(cols ? 0 : horizontalScrollBar()->value());
        f->verticalScrollBar()->setValue(rows ? 0 : verticalScrollBar()->value());
        // Each part is raised in turn, so the corner, placed last, lies over the two strips where
        // they cross.
        f->raise();
    }
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Rows just added are laid out first: before that the scroll range does
    // not reach them and the cell would stay out of sight.
    executeDelayedItemsLayout();
    QTableView::scrollTo(index, hint);
    if (!index.isValid()) return;
    // A data cell that came to rest under the frozen headings is brought out.
    int fixedHeight = 0, fixedWidth = 0;
    for (int r = 0; r < std::min(fixedRows_, Rows()); ++r) fixedHeight += rowHeight(r);
    for (int c = 0; c < std::min(fixedCols_, Cols()); ++c) fixedWidth += columnWidth(c);
    QScrollBar* v = verticalScrollBar();
    // Scrolls back step by step until the cell clears the headings or the bar reaches 0. With 40
    // pixels of fixed rows, a cell resting at y 20 is moved down to 40 or beyond. Fixed cells are
    // left out, as they belong in that place.
    while (index.row() >= fixedRows_ && v->value() > 0 && rowViewportPosition(index.row()) < fixedHeight)
        v->setValue(v->value() - 1);
    QScrollBar* h = horizontalScrollBar();
    while (index.column() >= fixedCols_ && h->value() > 0 && columnViewportPosition(index.column()) < fixedWidth)
        h->setValue(h->value() - 1);
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    // A handler takes the key by setting code to 0, which is why it is a variable and is tested
    // after the signal. QTableView's own key handling is not called, so the arrow keys move
    // nothing here by themselves.
    int code = keyCodeOf(e);
    emit KeyDown(code, shiftCodeOf(e->modifiers()));
    // A key no handler took goes on to the host window.
    e->setAccepted(code == 0);
}
