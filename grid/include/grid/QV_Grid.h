#pragma once
// QV_Grid: the editable table of the program. A grid of text cells with fixed
// header rows and columns, an in-cell editor per column type (text box, check
// cell, drop-down list), row insert and delete, bulk transfer as 2-D arrays of
// VARIANT, hidden rows and columns, header sorting and a database view.
//
// Properties are read as X() and written as X(value). Members that the inner
// grid refuses (an index or value out of range) throw GridError after what
// they already did; events are signals raised synchronously, in order.
// Sizes and positions are in twips (15 per pixel).
#include <grid/GridError.h>
#include <grid/GridTypes.h>

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

class Database;
class QV_GridPrivate;

class __attribute__((visibility("default"))) QV_Grid : public QWidget {
    Q_OBJECT
public:
    explicit QV_Grid(QWidget* parent = nullptr);
    ~QV_Grid() override;

    // ---- stored fields ----
    bool LoadRecord() const;             // while true a click opens no editor and raises no Click
    void LoadRecord(bool value);
    bool AutoComboExpand() const;        // a drop-down editor opens with its list shown
    void AutoComboExpand(bool value);
    bool lockcombo() const;              // only list entries are chosen: typing picks the entry it begins
    void lockcombo(bool value);
    bool EditEnable() const;             // clicks open the in-cell editors
    void EditEnable(bool value);
    QVariant ReturnCol() const;          // last column Enter advances to; "" = the last column
    void ReturnCol(const QVariant& value);
    QVariant resetreturncol();           // sets ReturnCol to ""; returns an invalid QVariant
    bool AutoNumberRows() const;         // column 0 of every data row shows its row index
    void AutoNumberRows(bool value);
    bool AllowMultipleBlankRows() const; // false: Insert Row refuses next to a blank row
    void AllowMultipleBlankRows(bool value);
    int EditTextLength() const;          // longest text the text editor takes (0 = no limit)
    void EditTextLength(int value);
    bool AutoFixCol() const;             // Show_Record fits column widths to the values
    void AutoFixCol(bool value);
    int AddWidth() const;                // twips Show_Record adds to a fitted width
    void AddWidth(int value);
    int RecordAlignment() const;         // cell alignment code Show_Record gives data cells
    void RecordAlignment(int value);
    int TotalRecord() const;             // records of the last Show_Record
    std::shared_ptr<Database> DataName() const;  // database Show_Record queries (shared)
    void DataName(std::shared_ptr<Database> db);
    bool ViewProgress() const;           // the progress box of Show_Record is shown
    void ViewProgress(bool value);

    // ---- cells and counts (the inner grid's) ----
    QString TextMatrix(int row, int col) const;  // throws when the cell is outside the grid
    void TextMatrix(int row, int col, const QString& text);
    int Rows() const;
    void Rows(int count);                // renumbers and repaints check cells
    int Cols() const;
    void Cols(int count);                // resets every column type to eTextbox
    int FixedRows() const;
    void FixedRows(int count);
    int FixedCols() const;
    void FixedCols(int count);
    int Row() const;                     // current cell; setting it raises LeaveCell,
    void Row(int row);                   //   RowColChange, EnterCell
    int Col() const;
    void Col(int col);
    int rowsel() const;                  // other corner of the selection
    void rowsel(int row);
    int colsel() const;
    void colsel(int col);
    QString Text() const;                // text of the current cell
    void Text(const QString& text);
    int MouseRow() const;                // cell under the mouse at the last mouse event
    int MouseCol() const;                //   (-1 when not over a cell)
    void ColWidth(int col, int twips);   // 0 hides the column
    bool HideCol(int col) const;         // true when the column's width is 0
    void HideCol(int col, bool hide);    // showing takes the width of the column to the left
    bool HideRow(int row) const;         // true when the row's height is 0
    void HideRow(int row, bool hide);    // showing takes the height of the row above
    QVariant cell_left(int colnum);      // twips; moves to row 1; invalid QVariant when
    QVariant cell_top(int rownum);       //   the column (row) is outside the grid
    QVariant cell_width(int colnum);
    QVariant cell_height(int rownum);

    // ---- appearance (the inner grid's) ----
    OLE_COLOR BackColor() const;
    void BackColor(OLE_COLOR c);
    OLE_COLOR BackColorBkg() const;
    void BackColorBkg(OLE_COLOR c);
    OLE_COLOR BackColorFixed() const;
    void BackColorFixed(OLE_COLOR c);
    OLE_COLOR BackColorSel() const;
    void BackColorSel(OLE_COLOR c);
    OLE_COLOR ForeColor() const;
    void ForeColor(OLE_COLOR c);
    OLE_COLOR ForeColorFixed() const;
    void ForeColorFixed(OLE_COLOR c);
    OLE_COLOR ForeColorSel() const;
    void ForeColorSel(OLE_COLOR c);
    OLE_COLOR GridColor() const;
    void GridColor(OLE_COLOR c);
    OLE_COLOR GridColorFixed() const;
    void GridColorFixed(OLE_COLOR c);
    QFont Font() const;                  // the cells' font; the editors take it when they open
    void Font(const QFont& font);
    int MousePointer() const;            // 0 default, 1 arrow, 2 cross, 3 I-beam, 11 hourglass, 99 MouseIcon
    void MousePointer(int code);
    QPixmap MouseIcon() const;
    void MouseIcon(const QPixmap& picture);
    bool Redraw() const;
    void Redraw(bool value);
    bool GridEnabled() const;            // false also closes the editors
    void GridEnabled(bool value);
    BrisaGridLines GridLines() const;
    void GridLines(BrisaGridLines value);
    BrisaScrollBar ScrollBars() const;
    void ScrollBars(BrisaScrollBar value);
    bool WordWrap() const;
    void WordWrap(bool value);
    QString Tag() const;
    void Tag(const QString& tag);
    void Sort(BrisaSort order);          // sorts rows Row..RowSel by columns Col..ColSel

    // ---- container placement (twips) ----
    int Left() const;
    void Left(int twips);
    int Top() const;
    void Top(int twips);
    int Width() const;
    void Width(int twips);
    int Height() const;
    void Height(int twips);
    bool Visible() const;
    void Visible(bool value);
    int TabIndex() const;
    void TabIndex(int index);

    // ---- columns and pick lists ----
    void ColType(int col, BrisaColType type);  // set after Cols; eCheckbox paints the column
    void ComboBoxAddItem(int col, const QString& item);
    void ComboBoxClear(int col);
    void ComboBoxRemoveItem(int col, int index);
    int ComboBoxListCount(int col) const;
    int ComboBoxListIndex(int col) const;      // -1 when nothing is selected
    void ComboBoxListIndex(int col, int index);
    int ComboBoxItemData(int col, int index) const;
    void ComboBoxItemData(int col, int index, int value);
    void SortOnHeaderClick(bool sortOn, BrisaSort order);  // a click on row 0 sorts

    // ---- rows, bulk transfer and layout ----
    void InsertRow(int currentrow);      // blank row at currentrow; raises InsertedRow
    void DeleteRow(int currentrow);      // removes the row; raises DeletedRow
    void MenuInsertRow_Click();          // the row menu's Insert Row at the current row
    void Clear();                        // empties every cell, keeps the counts
    void RemoveItem(int index);          // removes a row through the inner grid
    // Copies txtmatrix (a VARIANT holding a 2-D SAFEARRAY, read from index 0)
    // into the cells from (startrow, startcol) (default 0), growing the grid;
    // false when anything failed (what was written stays).
    bool setmatrix(const VARIANT& txtmatrix, const QVariant& startrow = {},
                   const QVariant& startcol = {});
    // Returns the cells as a VARIANT holding a 2-D SAFEARRAY of VARIANT strings
    // (0-based); cells outside the grid give "". The caller owns it (VariantClear).
    VARIANT returnmatrix(const QVariant& startrow = {}, const QVariant& endrow = {},
                         const QVariant& startcol = {}, const QVariant& endcol = {});
    void AutoColWidth(const QVariant& startcol = {}, const QVariant& endcol = {});
    void ColWidthAuto(int col);          // gives col the width the others leave, less 400
    // Fills the grid from sql on DataName: "No." and field names in row 0, one
    // row per record. Throws GridError when the query fails.
    void Show_Record(const QString& sql);
    void AboutBox();

signals:
    void Click();
    void EnterCell(int rowsel, int colsel, const QString& Value);
    void DblClick();
    void LeaveCell();
    void RowColChange();
    void CellComboBoxClick(int ColIndex, const QString& Value);
    void CellComboBoxChange(int ColIndex);
    void CellCheckBoxClick(int ColIndex, int Value);
    void TextBoxModified();
    void InsertedRow();
    void DeletedRow();
    void EnterComboCell(int rowsel, int colsel);
    // Typed into a locked drop-down editor, Value begins no entry of its list: the
    // entry shown stays. Raised once per opening of the editor until typing matches again.
    // The editor stays open with the keyboard while the handler runs and after it.
    void ComboTextRefused(int ColIndex, const QString& Value);
    // The user's editing (typing, a choice from a list, Esc, a check click) changed
    // the text of cell (Row, Col); raised after the cell holds the new text.
    void CellEdited(int Row, int Col);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    // The container is told that the named property changed.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class QV_GridPrivate;
    std::unique_ptr<QV_GridPrivate> d;
};
