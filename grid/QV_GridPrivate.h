#pragma once
// The inner parts and state of QV_Grid, and its handling of the inner grid's
// events and of the editors' keys.
#include <grid/QV_Grid.h>

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <vector>

class FlexGrid;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class TypedLengthValidator;

class QV_GridPrivate : public QObject {
public:
    explicit QV_GridPrivate(QV_Grid* q);

    QV_Grid* q;
    // State, as the control keeps it.
    bool LoadRecord = false;
    bool AutoComboExpand = true;
    bool lockcombo = true;
    std::shared_ptr<Database> DataName;
    int TotalRecord = 0;
    int recordPos = 0;
    bool AutoFixCol = false;
    bool AllowMultipleBlankRows = true;
    int AddWidth = 0;
    int RecordAlignment = 0;
    bool EditEnable = false;
    std::vector<int> colTypes;
    bool colTypesReady = false;
    int comboCol = 0;
    bool sortOnHeader = false;
    int headerSortOrder = 0;
    QVariant ReturnCol = QString();
    bool AutoNumberRows = false;
    bool enterDone = false;
    bool listStepping = false;
    // Type-ahead in a locked drop-down editor: what was typed since it opened, and
    // whether a text matching no entry was reported.
    QString typedAhead;
    bool typingRefused = false;
    bool typeAhead(QComboBox* box, const QString& typed);
    // The text of the cell when its drop-down editor opened: what typing there wrote
    // into the cell, Esc takes back.
    QString openedText;
    // A drop-down editor opened by a mouse press drops its list down at the release,
    // which would otherwise close it again.
    QPointer<QComboBox> expandOnRelease;
    bool clickHandledThisPress = false;  // the press already ran the click handling
    int MousePointer = 0;
    QPixmap MouseIcon;
    int TabIndex = 0;
    int editTextLength = 0;  // longest text the user may type into Text1; 0 = no limit

    // Inner parts.
    FlexGrid* MSFlexGrid1;
    QLineEdit* Text1;
    TypedLengthValidator* lengthLimit;  // Text1's validator
    // The drop-down editors 0..comboCount-1 exist for the control's callers;
    // each is made when first used (null until then).
    std::vector<QComboBox*> Combo1;
    int comboCount = 1;
    QPixmap imgChecked, imgUnchecked;
    QFrame* Picture1;
    QLabel* Label1;
    QLabel* Label2;
    QMenu* MenuRowFunctions;

    void placeParts();
    QComboBox* comboAt(int col);              // Combo1(col), made on first use; null outside 0..comboCount-1
    QComboBox* combo(int col);                // as comboAt, but throws when the element does not exist
    QComboBox* openCombo() const;             // Combo1(comboCol) when it has been made
    int colType(int col) const;               // eTextbox before Cols is assigned
    void notify(const char* name) { emit q->PropertyChanged(QString::fromLatin1(name)); }

    // Editing.
    void clickHandling(bool byMouse);
    void leaveCellHandling();
    void hideEditor(QWidget* editor);
    void closeEditors();                      // empties and hides Text1 and Combo1(comboCol)
    void commitEditors();                     // writes the open editor into its cell, hides it
    QComboBox* visibleCombo() const;          // the drop-down editor that is open, if any
    // Writes text into the current cell; CellEdited when that changed the cell.
    void writeCell(const QString& text);
    void comboClick();                        // an item of Combo1(comboCol) was chosen
    void enterMove();
    bool tabMove(QKeyEvent* e);  // Tab, Shift+Tab inside an editable grid
    bool leaveGrid(bool forward);  // the focus to the control after (before) the grid
    void downMove();
    void upMove();

    // Rows and check cells.
    void paintCheckCells();
    void numberRows();
    void syncCheckPictures(int firstRow, int lastRow);
    bool rowHasText(int row) const;
    void moveRowsDown(int currentrow);
    void moveRowsUp(int currentrow);
    void selectRowUnderMouse(OLE_COLOR selColor);
    void menuDeleteRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* createCombo(int index);
    void connectInnerGrid();
    bool textKeyDown(QKeyEvent* e);
    void textKeyUp(QKeyEvent* e);
    bool comboKeyDown(QComboBox* box, QKeyEvent* e);
    bool owns(const QWidget* w) const;
    QWidget* editorOf(const QObject* watched) const;  // the open editor watched is (part of), or null
    void openText(const QString& text);
    void openComboAt(int col, const QString& text, bool expand);
    void toggleCheckCell();
};

// Runs f and swallows the grid's own errors: used in event handlers, from
// which no exception may escape.
template <class F>
void guarded(F&& f)
{
    try {
        f();
    } catch (const GridError&) {
    }
}
