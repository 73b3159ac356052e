/*
 * Forwards the control's public interface to the inner grid, which holds cells, counts and
 * colours, and to the private part, which holds editors, column types and the remaining settings.
 * Setters that report a change do so through notify, once the new value is in place. Index and
 * range checks made here throw GridError, or return an invalid QVariant from the cell_ methods,
 * before anything changes. Positions and sizes are passed in twips while the widgets work in
 * pixels. Cols has to be set before ColType, because it creates the list of column types.
 */
#include <grid/QV_Grid.h>

#include "FlexGrid.h"
#include "GridArithmetic.h"
#include "QV_GridPrivate.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <ui/Dialogs.h>

QV_Grid::QV_Grid(QWidget* parent) : QWidget(parent), d(new QV_GridPrivate(this))
{
    d->placeParts();
}

QV_Grid::~QV_Grid() = default;

void QV_Grid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The parts are placed again for the new size, after the base class has handled the event.
    d->placeParts();
}

// ---- stored fields ----

bool QV_Grid::LoadRecord() const { return d->LoadRecord; }
void QV_Grid::LoadRecord(bool value) { d->LoadRecord = value; }
bool QV_Grid::AutoComboExpand() const { return d->AutoComboExpand; }
void QV_Grid::AutoComboExpand(bool value) { d->AutoComboExpand = value; }
bool QV_Grid::lockcombo() const { return d->lockcombo; }
void QV_Grid::lockcombo(bool value) { d->lockcombo = value; }
bool QV_Grid::EditEnable() const { return d->EditEnable; }
void QV_Grid::EditEnable(bool value) { d->EditEnable = value; }
QVariant QV_Grid::ReturnCol() const { return d->ReturnCol; }
void QV_Grid::ReturnCol(const QVariant& value) { d->ReturnCol = value; }

QVariant QV_Grid::resetreturncol()
{
    // ReturnCol becomes an empty string, not an invalid QVariant, so isValid() still holds for it;
    // the invalid one is only this call's return value.
    d->ReturnCol = QString();
    return {};
}

bool QV_Grid::AutoNumberRows() const { return d->AutoNumberRows; }

void QV_Grid::AutoNumberRows(bool value)
{
    d->AutoNumberRows = value;
    // Rows are numbered at once when this is switched on. Switching it off only stops later
    // numbering; nothing here takes existing numbers out of the cells.
    if (value) d->numberRows();
    d->notify("AutoNumberRows");
}

bool QV_Grid::AllowMultipleBlankRows() const { return d->AllowMultipleBlankRows; }

void QV_Grid::AllowMultipleBlankRows(bool value)
{
    d->AllowMultipleBlankRows = value;
    d->notify("AllowMultipleBlankRows");
}

int QV_Grid::EditTextLength() const { return d->editTextLength; }

void QV_Grid::EditTextLength(int value)
{
    // Checked first, so a refused length leaves the old one in force and reports no change.
    if (value < 0) throw GridError(GridError::InvalidPropertyValue, "Invalid property value");
    d->editTextLength = value;
    d->notify("EditTextLength");
}

bool QV_Grid::AutoFixCol() const { return d->AutoFixCol; }

void QV_Grid::AutoFixCol(bool value)
{
    d->AutoFixCol = value;
    d->notify("AutoFixCol");
}

int QV_Grid::AddWidth() const { return d->AddWidth; }

void QV_Grid::AddWidth(int value)
{
    d->AddWidth = value;
    d->notify("AddWidth");
}

int QV_Grid::RecordAlignment() const { return d->RecordAlignment; }

void QV_Grid::RecordAlignment(int value)
{
    d->RecordAlignment = value;
    d->notify("RecordAlignment");
}

int QV_Grid::TotalRecord() const { return d->TotalRecord; }
std::shared_ptr<Database> QV_Grid::DataName() const { return d->DataName; }
void QV_Grid::DataName(std::shared_ptr<Database> db) { d->DataName = std::move(db); }
// Asks whether the panel would show if this widget were shown, so the answer is right even while
// the whole control is hidden.
bool QV_Grid::ViewProgress() const { return d->Picture1->isVisibleTo(this); }

void QV_Grid::ViewProgress(bool value)
{
    d->Picture1->setVisible(value);
    // Brought to the front, or sibling widgets stacked above it could cover it.
    if (value) d->Picture1->raise();
    d->notify("ViewProgress");
}

// ---- cells and counts ----

QString QV_Grid::TextMatrix(int row, int col) const { return d->MSFlexGrid1->TextMatrix(row, col); }
void QV_Grid::TextMatrix(int row, int col, const QString& text) { d->MSFlexGrid1->TextMatrix(row, col, text); }
int QV_Grid::Rows() const { return d->MSFlexGrid1->Rows(); }

void QV_Grid::Rows(int count)
{
    // The count has to change first: numbering and check cell painting then work on the new set of
    // rows. Anything thrown by the grid here skips the steps below, notification included.
    d->MSFlexGrid1->Rows(count);
    d->notify("Rows");
    if (d->AutoNumberRows) d->numberRows();
    d->paintCheckCells();
}

int QV_Grid::Cols() const { return d->MSFlexGrid1->Cols(); }

void QV_Grid::Cols(int count)
{
    d->MSFlexGrid1->Cols(count);
    // Every column goes back to a text box, even when the count stays the same, so callers must
    // set their ColType values again after each assignment of Cols. The grid took the count before
    // this, so an exception from it leaves the old types in place.
    d->colTypes.assign(size_t(count), eTextbox);
    d->colTypesReady = true;
    // Editors 1..count-1 now exist for the callers; each widget is made when
    // first used, and assigning Cols again keeps those already made.
    d->comboCount = std::max(d->comboCount, count);
    d->notify("Cols");
}

int QV_Grid::FixedRows() const { return d->MSFlexGrid1->FixedRows(); }
void QV_Grid::FixedRows(int count) { d->MSFlexGrid1->FixedRows(count); }
int QV_Grid::FixedCols() const { return d->MSFlexGrid1->FixedCols(); }
void QV_Grid::FixedCols(int count) { d->MSFlexGrid1->FixedCols(count); }
int QV_Grid::Row() const { return d->MSFlexGrid1->Row(); }
void QV_Grid::Row(int row) { d->MSFlexGrid1->Row(row); }
int QV_Grid::Col() const { return d->MSFlexGrid1->Col(); }
void QV_Grid::Col(int col) { d->MSFlexGrid1->Col(col); }
int QV_Grid::rowsel() const { return d->MSFlexGrid1->RowSel(); }
void QV_Grid::rowsel(int row) { d->MSFlexGrid1->RowSel(row); }
int QV_Grid::colsel() const { return d->MSFlexGrid1->ColSel(); }
void QV_Grid::colsel(int col) { d->MSFlexGrid1->ColSel(col); }
QString QV_Grid::Text() const { return d->MSFlexGrid1->Text(); }
void QV_Grid::Text(const QString& text) { d->MSFlexGrid1->Text(text); }
int QV_Grid::MouseRow() const { return d->MSFlexGrid1->MouseRow(); }
int QV_Grid::MouseCol() const { return d->MSFlexGrid1->MouseCol(); }
void QV_Grid::ColWidth(int col, int twips) { d->MSFlexGrid1->ColWidth(col, twips); }

QVariant QV_Grid::cell_left(int colnum)
{
    FlexGrid* g = d->MSFlexGrid1;
    if (colnum < 0 || colnum >= g->Cols()) return {};
    // Measuring works through the current cell: it is moved to row 1 of the wanted column and
    // stays there afterwards. Callers that need the old position must save and restore Row and Col
    // themselves. A column outside the grid returns an invalid QVariant without moving anything.
    g->Row(1);
    g->Col(colnum);
    return g->CellLeft();
}

QVariant QV_Grid::cell_top(int rownum)
{
    FlexGrid* g = d->MSFlexGrid1;
    if (rownum < 0 || rownum >= g->Rows()) return {};
    // Here the row is the caller's and column 1 stands in for the column, as the top is the same
    // across a row. The current cell stays moved, as in cell_left.
    g->Row(rownum);
    g->Col(1);
    return g->CellTop();
}

QVariant QV_Grid::cell_width(int colnum)
{
    FlexGrid* g = d->MSFlexGrid1;
    if (colnum < 0 || colnum >= g->Cols()) return {};
    // Moves the current cell just as cell_left does.
    g->Row(1);
    g->Col(colnum);
    return g->CellWidth();
}

QVariant QV_Grid::cell_height(int rownum)
{
    FlexGrid* g = d->MSFlexGrid1;
    if (rownum < 0 || rownum >= g->Rows()) return {};
    // Moves the current cell just as cell_top does.
    g->Row(rownum);
    g->Col(1);
    return g->CellHeight();
}

// ---- appearance ----

#define QV_GRID_COLOR(Name)                                      \
    OLE_COLOR QV_Grid::Name() const { return d->MSFlexGrid1->Name; } \
    void QV_Grid::Name(OLE_COLOR c)                              \
    {                                                            \
        d->MSFlexGrid1->Name = c;                                \
        d->MSFlexGrid1->colorsChanged();                         \
        d->notify(#Name);                                        \
    }
// Each use defines a getter and a setter for the inner grid's field of the same name. The setter
// writes the field directly, so it must call colorsChanged itself for the grid to take the colour
// up, and then notifies under the property's own name, for instance "BackColor".
QV_GRID_COLOR(BackColor)
QV_GRID_COLOR(BackColorBkg)
QV_GRID_COLOR(BackColorFixed)
QV_GRID_COLOR(BackColorSel)
QV_GRID_COLOR(ForeColor)
QV_GRID_COLOR(ForeColorFixed)
QV_GRID_COLOR(ForeColorSel)
QV_GRID_COLOR(GridColor)
QV_GRID_COLOR(GridColorFixed)
#undef QV_GRID_COLOR

QFont QV_Grid::Font() const { return d->MSFlexGrid1->Font(); }

void QV_Grid::Font(const QFont& font)
{
    d->MSFlexGrid1->Font(font);
    d->notify("Font");
}

int QV_Grid::MousePointer() const { return d->MousePointer; }

void QV_Grid::MousePointer(int code)
{
    // The code is stored whatever its value; codes without a case fall back to the inherited
    // cursor but read back as they were set.
    d->MousePointer = code;
    switch (code) {
    case 1: setCursor(Qt::ArrowCursor); break;
    case 2: setCursor(Qt::CrossCursor); break;
    case 3: setCursor(Qt::IBeamCursor); break;
    case 11: setCursor(Qt::WaitCursor); break;
    // Code 99 uses the caller's picture. While there is none the present cursor stays, and
    // MouseIcon comes back here when it is assigned.
    case 99:
        if (!d->MouseIcon.isNull()) setCursor(QCursor(d->MouseIcon));
        break;
    default: unsetCursor(); break;
    }
    d->notify("MousePointer");
}

QPixmap QV_Grid::MouseIcon() const { return d->MouseIcon; }

void QV_Grid::MouseIcon(const QPixmap& picture)
{
    d->MouseIcon = picture;
    // A new picture takes effect at once only when code 99 is in force. This call also reports
    // "MousePointer", ahead of the "MouseIcon" notice below.
    if (d->MousePointer == 99) MousePointer(99);
    d->notify("MouseIcon");
}

bool QV_Grid::Redraw() const { return d->MSFlexGrid1->Redraw(); }

void QV_Grid::Redraw(bool value)
{
    d->MSFlexGrid1->Redraw(value);
    d->notify("Redraw");
}

bool QV_Grid::GridEnabled() const { return d->MSFlexGrid1->isEnabled(); }

void QV_Grid::GridEnabled(bool value)
{
    d->MSFlexGrid1->setEnabled(value);
    // The text box is emptied on enabling as well as on disabling; the editors are hidden only on
    // disabling, so that none stays usable over a disabled grid.
    d->Text1->clear();
    if (!value) {
        d->hideEditor(d->Text1);
        if (QComboBox* box = d->openCombo()) d->hideEditor(box);
    }
}

BrisaGridLines QV_Grid::GridLines() const { return BrisaGridLines(d->MSFlexGrid1->GridLines()); }
void QV_Grid::GridLines(BrisaGridLines value) { d->MSFlexGrid1->GridLines(value); }
BrisaScrollBar QV_Grid::ScrollBars() const { return BrisaScrollBar(d->MSFlexGrid1->ScrollBars()); }
void QV_Grid::ScrollBars(BrisaScrollBar value) { d->MSFlexGrid1->ScrollBars(value); }
bool QV_Grid::WordWrap() const { return d->MSFlexGrid1->WordWrap(); }
void QV_Grid::WordWrap(bool value) { d->MSFlexGrid1->WordWrap(value); }
QString QV_Grid::Tag() const { return d->MSFlexGrid1->Tag; }
void QV_Grid::Tag(const QString& tag) { d->MSFlexGrid1->Tag = tag; }

void QV_Grid::Sort(BrisaSort order)
{
    // Sorting moves rows, so an editor left open would end up over a cell of a different row.
    d->closeEditors();
    d->MSFlexGrid1->Sort(order);
}

// ---- container placement ----

int QV_Grid::Left() const { return pixelsToTwips(x()); }
// Positions are kept in whole pixels, so a value may read back changed: 100 twips become 7 pixels,
// which read back as 105. Top, Width and Height behave the same way.
void QV_Grid::Left(int twips) { move(twipsToPixels(twips), y()); }
int QV_Grid::Top() const { return pixelsToTwips(y()); }
void QV_Grid::Top(int twips) { move(x(), twipsToPixels(twips)); }
int QV_Grid::Width() const { return pixelsToTwips(width()); }
void QV_Grid::Width(int twips) { resize(twipsToPixels(twips), height()); }
int QV_Grid::Height() const { return pixelsToTwips(height()); }
void QV_Grid::Height(int twips) { resize(width(), twipsToPixels(twips)); }
// Tells whether the control is itself hidden, not whether it is on screen: it can be true while
// the parent is not shown yet.
bool QV_Grid::Visible() const { return isVisibleTo(parentWidget()); }
void QV_Grid::Visible(bool value) { setVisible(value); }
int QV_Grid::TabIndex() const { return d->TabIndex; }
void QV_Grid::TabIndex(int index) { d->TabIndex = index; }

// ---- columns and pick lists ----

void QV_Grid::ColType(int col, BrisaColType type)
{
    // Before the first assignment of Cols there are no types, so every column is refused. The test
    // for a negative column must precede the cast to size_t, which would turn it into a huge
    // number.
    if (!d->colTypesReady || col < 0 || size_t(col) >= d->colTypes.size())
        throw GridError(GridError::ArraySubscript, "Subscript out of range");
    d->colTypes[size_t(col)] = type;
    // Only the check box type needs its cells painted straight away.
    if (type == eCheckbox) d->paintCheckCells();
}

void QV_Grid::ComboBoxAddItem(int col, const QString& item) { d->combo(col)->addItem(item); }
void QV_Grid::ComboBoxClear(int col) { d->combo(col)->clear(); }

void QV_Grid::ComboBoxRemoveItem(int col, int index)
{
    QComboBox* box = d->combo(col);
    // Checked here so that a bad index reaches the caller as a GridError and the list stays
    // untouched. An empty list refuses every index.
    if (index < 0 || index >= box->count())
        throw GridError(GridError::InvalidProcedureCall, "Invalid procedure call or argument");
    box->removeItem(index);
}

int QV_Grid::ComboBoxListCount(int col) const { return d->combo(col)->count(); }
int QV_Grid::ComboBoxListIndex(int col) const { return d->combo(col)->currentIndex(); }

void QV_Grid::ComboBoxListIndex(int col, int index)
{
    QComboBox* box = d->combo(col);
    // Unlike the item methods, this accepts -1, which leaves no item chosen. With 3 items the
    // range is -1 to 2.
    if (index < -1 || index >= box->count())
        throw GridError(GridError::InvalidPropertyValue, "Invalid property value");
    // The index moves first, so that comboClick finds the new choice in place. While listStepping
    // is set the index still changes, but no click follows.
    box->setCurrentIndex(index);
    // Choosing an item in code counts as choosing it in the list.
    if (!d->listStepping) guarded([&] { d->comboClick(); });
}

int QV_Grid::ComboBoxItemData(int col, int index) const
{
    QComboBox* box = d->combo(col);
    if (index < 0 || index >= box->count())
        throw GridError(GridError::SubscriptOutOfRange, "Invalid property array index");
    // An item that was never given data reads as 0.
    return box->itemData(index).toInt();
}

void QV_Grid::ComboBoxItemData(int col, int index, int value)
{
    QComboBox* box = d->combo(col);
    if (index < 0 || index >= box->count())
        throw GridError(GridError::SubscriptOutOfRange, "Invalid property array index");
    box->setItemData(index, value);
}

void QV_Grid::SortOnHeaderClick(bool sortOn, BrisaSort order)
{
    // Nothing is sorted by this call; it only stores the switch and the order.
    d->sortOnHeader = sortOn;
    d->headerSortOrder = order;
}

void QV_Grid::AboutBox()
{
    ui::messageBox(QStringLiteral("Thank you for using the Brisa grid QV_Grid, grown from the flex grid editing code."),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("About QV_Grid"));
}
