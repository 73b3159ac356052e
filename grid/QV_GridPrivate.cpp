#include "QV_GridPrivate.h"

#include "CheckPictures.h"
#include "FlexGrid.h"
#include "GridArithmetic.h"
#include "KeyCodes.h"
#include "OleColor.h"
#include "TypedLengthValidator.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>
#include <utility>

QV_GridPrivate::QV_GridPrivate(QV_Grid* owner) : q(owner)
{
    MSFlexGrid1 = new FlexGrid(q);
    imgChecked = checkPicture(true);
    imgUnchecked = checkPicture(false);

    Text1 = new QLineEdit(q);
    Text1->setObjectName("Text1");
    Text1->setFrame(false);
    Text1->hide();
    Text1->installEventFilter(this);
    // EditTextLength is held by the validator: a maximum length would clip
    // the cell's text when the editor opens.
    Text1->setMaxLength(std::numeric_limits<int>::max());
    lengthLimit = new TypedLengthValidator(Text1);
    Text1->setValidator(lengthLimit);

    Picture1 = new QFrame(q);
    Picture1->setObjectName("Picture1");
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(Picture1);
    Label1 = new QLabel(QStringLiteral("Please Wait ... "), Picture1);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(Picture1);
    Label2->setObjectName("Label2");
    box->addWidget(Label1);
    box->addWidget(Label2);
    Picture1->resize(180, 60);
    Picture1->hide();

    MenuRowFunctions = new QMenu(QStringLiteral("Row Functions"), q);
    MenuRowFunctions->setObjectName("MenuRowFunctions");
    QAction* insert = MenuRowFunctions->addAction(QStringLiteral("Insert Row"));
    insert->setObjectName("MenuInsertRow");
    QAction* remove = MenuRowFunctions->addAction(QStringLiteral("Delete Row"));
    remove->setObjectName("MenuDeleteRow");
    connect(MenuRowFunctions, &QMenu::aboutToShow, this,
            [this] { guarded([&] { selectRowUnderMouse(0x8000000D); }); });
    connect(insert, &QAction::triggered, this, [this] { guarded([&] { q->MenuInsertRow_Click(); }); });
    connect(remove, &QAction::triggered, this, [this] { guarded([&] { menuDeleteRow(); }); });

    connectInnerGrid();
    // Leaving the control for another control of its window closes the open editor
    // as leaving the cell does. A message box or another window taking the keyboard
    // for a while leaves the editor open: the keyboard comes back to it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && now && owns(old) && !owns(now) && now->window() == q->window())
            guarded([&] { leaveCellHandling(); });
    });
}

void QV_GridPrivate::connectInnerGrid()
{
    FlexGrid* g = MSFlexGrid1;
    connect(g, &FlexGrid::Click, this, [this] {
        if (clickHandledThisPress) {
            clickHandledThisPress = false;  // the press that moved the cell already did it
            return;
        }
        guarded([&] { clickHandling(true); });
    });
    connect(g, &FlexGrid::RowColChange, this, [this] {
        emit q->RowColChange();
        const bool byMouse = MSFlexGrid1->cellChangeByMouse();
        guarded([&] { clickHandling(byMouse); });
        if (byMouse) clickHandledThisPress = true;
    });
    connect(g, &FlexGrid::LeaveCell, this, [this] { guarded([&] { leaveCellHandling(); }); });
    connect(g, &FlexGrid::EnterCell, this, [this] {
        FlexGrid* f = MSFlexGrid1;
        comboCol = f->ColSel();
        QString value;
        guarded([&] { value = f->TextMatrix(f->RowSel(), f->ColSel()); });
        emit q->EnterCell(f->RowSel(), f->ColSel(), value);
    });
    connect(g, &FlexGrid::Scroll, this, [this] {
        hideEditor(Text1);
        if (QComboBox* box = openCombo()) hideEditor(box);
    });
    connect(g, &FlexGrid::DblClick, this, [this] { emit q->DblClick(); });
    connect(g, &FlexGrid::MouseDown, this, [this](int b, int s, float x, float y) {
        clickHandledThisPress = false;
        emit q->MouseDown(b, s, x, y);
        enterDone = false;
    });
    connect(g, &FlexGrid::MouseUp, this, [this](int b, int s, float x, float y) {
        FlexGrid* f = MSFlexGrid1;
        if (QPointer<QComboBox> box = std::exchange(expandOnRelease, nullptr); box && box->isVisible() && b == 1) {
            box->showPopup();
            box->setCursor(Qt::ArrowCursor);
        }
        guarded([&] {
            if (f->Col() < f->FixedCols()) selectRowUnderMouse(0xFF0000);
        });
        if (b == 2 && f->MouseRow() >= f->FixedRows() && f->MouseRow() >= 0)
            MenuRowFunctions->popup(QCursor::pos());
        emit q->MouseUp(b, s, x, y);
    });
    connect(g, &FlexGrid::KeyDown, this, [this](int& code, int) {
        if (code != keycode::Enter) enterDone = false;
        // A grid that is not edited in place leaves Enter and Space to its host
        // (which opens the row's own dialog); otherwise the inner grid never acts
        // on a key itself.
        if (!EditEnable && (code == keycode::Enter || code == keycode::Space)) return;
        code = 0;
    });
    g->installEventFilter(this);
}

bool QV_GridPrivate::owns(const QWidget* w) const
{
    for (; w; w = w->parentWidget())
        if (w == q) return true;
    return false;
}

void QV_GridPrivate::placeParts()
{
    const int shrink = twipsToPixels(60);
    MSFlexGrid1->setGeometry(0, 0, std::max(0, q->width() - shrink), std::max(0, q->height() - shrink));
    Picture1->move(q->width() / 2 - Picture1->width() / 2, q->height() / 2 - Picture1->height() / 2);
}

QComboBox* QV_GridPrivate::createCombo(int index)
{
    auto* box = new QComboBox(q);
    box->setObjectName(QStringLiteral("Combo1(%1)").arg(index));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->hide();
    box->installEventFilter(this);
    box->view()->installEventFilter(this);
    connect(box, &QComboBox::editTextChanged, this,
            [this] { emit q->CellComboBoxChange(MSFlexGrid1->Col()); });
    connect(box, &QComboBox::activated, this, [this] { guarded([&] { comboClick(); }); });
    // What is typed into an unlocked editor reaches its cell at once, as the text
    // editor's does.
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] {
        if (!lockcombo && box->isVisible()) guarded([&] { writeCell(box->currentText()); });
    });
    if (Combo1.size() <= size_t(index)) Combo1.resize(size_t(index) + 1, nullptr);
    Combo1[size_t(index)] = box;
    return box;
}

QComboBox* QV_GridPrivate::comboAt(int col)
{
    if (col < 0 || col >= comboCount) return nullptr;
    if (size_t(col) < Combo1.size() && Combo1[size_t(col)]) return Combo1[size_t(col)];
    return createCombo(col);
}

QComboBox* QV_GridPrivate::combo(int col)
{
    QComboBox* box = comboAt(col);
    if (!box)
        throw GridError(GridError::ElementMissing,
                        "Control array element '" + std::to_string(col) + "' doesn't exist");
    return box;
}

QComboBox* QV_GridPrivate::openCombo() const
{
    return comboCol >= 0 && size_t(comboCol) < Combo1.size() ? Combo1[size_t(comboCol)] : nullptr;
}

int QV_GridPrivate::colType(int col) const
{
    return colTypesReady && col >= 0 && size_t(col) < colTypes.size() ? colTypes[size_t(col)] : eTextbox;
}

// ---- click handling ----

void QV_GridPrivate::clickHandling(bool byMouse)
{
    FlexGrid* g = MSFlexGrid1;
    comboCol = g->ColSel();
    const int r = g->RowSel(), c = g->ColSel();
    if (r < 0 || c < 0) return;
    // Only a click on the heading sorts: a cell moved by code must not
    // reorder the rows under the code that moves it.
    if (byMouse && g->MouseRow() == 0 && sortOnHeader) g->Sort(headerSortOrder);
    if (!EditEnable) {
        if (!LoadRecord) emit q->Click();
        return;
    }
    if (LoadRecord) return;
    // A click on the cell being edited opens its editor anew on what it holds.
    if (Text1->isVisible() || visibleCombo()) commitEditors();
    const QString t = g->TextMatrix(r, c);
    const bool overData = g->FixedRows() - 1 < g->MouseRow() && g->FixedCols() - 1 < g->MouseCol();
    // Editors open on data cells only, never over a heading or row number.
    const bool onData = g->Row() >= g->FixedRows() && g->Col() >= g->FixedCols();
    switch (colType(c)) {
    case eTextbox:
        if (overData && onData) openText(t);
        emit q->Click();
        break;
    case eCheckbox:
        // A check cell toggles on the user's click only, never because a key
        // or code moved the current cell onto it.
        if (overData && byMouse && onData)
            toggleCheckCell();
        else if (!overData)
            emit q->Click();
        break;
    case eCombobox:
        // Only a click drops the list down: the keyboard moving on (Enter, Tab)
        // opens the editor closed, so the next key is not taken by its list.
        if (overData && onData) openComboAt(c, t, byMouse);
        emit q->Click();
        emit q->EnterComboCell(r, c);
        break;
    default: break;
    }
}

void QV_GridPrivate::openText(const QString& text)
{
    FlexGrid* g = MSFlexGrid1;
    QPalette pal = Text1->palette();
    pal.setColor(QPalette::Base, colorFromOle(g->BackColor));
    pal.setColor(QPalette::Text, colorFromOle(g->ForeColor));
    Text1->setPalette(pal);
    Text1->setFont(g->Font());
    Text1->setGeometry(g->editorRect());
    lengthLimit->open(editTextLength, text.size());
    Text1->setText(text);
    Text1->show();
    Text1->raise();
    Text1->setFocus();
    Text1->setSelection(0, int(text.size()));
}

void QV_GridPrivate::openComboAt(int col, const QString& text, bool expand)
{
    QComboBox* box = comboAt(col);
    if (!box) return;
    FlexGrid* g = MSFlexGrid1;
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colorFromOle(g->BackColor));
    pal.setColor(QPalette::Text, colorFromOle(g->ForeColor));
    box->setPalette(pal);
    box->setFont(g->Font());
    // Exactly over the cell, as the text editor: a list box of its own height would
    // cover the row below.
    box->setMinimumSize(0, 0);
    box->setGeometry(g->editorRect());
    // A text that is one of the items selects it, as typing it would.
    const int index = box->findText(text, Qt::MatchFixedString);
    box->setCurrentIndex(index);
    if (index < 0) box->setEditText(text);
    openedText = text;
    typedAhead.clear();
    typingRefused = false;
    // The dropped-down list is as wide as its longest entry, however narrow the cell.
    QAbstractItemView* list = box->view();
    list->setMinimumWidth(list->sizeHintForColumn(box->modelColumn()) + 2 * list->frameWidth() +
                          (box->count() > box->maxVisibleItems()
                               ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list)
                               : 0));
    box->show();
    box->raise();
    box->setFocus();
    box->lineEdit()->setSelection(0, int(box->currentText().size()));
    expandOnRelease = nullptr;
    if (AutoComboExpand && expand) {
        if (MSFlexGrid1->cellChangeByMouse()) {
            expandOnRelease = box;  // within the press: the release would close the list
        } else {
            box->showPopup();
            box->setCursor(Qt::ArrowCursor);
        }
    }
}

void QV_GridPrivate::toggleCheckCell()
{
    FlexGrid* g = MSFlexGrid1;
    g->CellPictureAlignment(4);
    int value;
    if (g->Text() != QLatin1String("C")) {
        g->CellPicture(imgChecked);
        g->Text(QStringLiteral("C"));
        value = 1;
    } else {
        g->CellPicture(imgUnchecked);
        g->Text(QStringLiteral("U"));
        value = 0;
    }
    emit q->CellEdited(g->Row(), g->Col());
    emit q->CellCheckBoxClick(g->Col(), value);
}

// ---- leaving a cell ----

static void emptyCombo(QComboBox* box)
{
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void QV_GridPrivate::hideEditor(QWidget* editor)
{
    if (!editor->isVisible()) return;
    if (auto* box = qobject_cast<QComboBox*>(editor)) box->hidePopup();
    // Keep the focus inside the control, or hiding would send it elsewhere (also
    // while another window, a message box, has the keyboard for a while).
    const QWidget* focus = q->window()->focusWidget();
    if (focus && (focus == editor || editor->isAncestorOf(focus))) MSFlexGrid1->setFocus();
    editor->hide();
}


void QV_GridPrivate::leaveCellHandling()
{
    commitEditors();
    emit q->LeaveCell();
}

QComboBox* QV_GridPrivate::visibleCombo() const
{
    if (QComboBox* box = openCombo(); box && box->isVisible()) return box;
    for (QComboBox* box : Combo1)
        if (box && box->isVisible()) return box;
    return nullptr;
}

void QV_GridPrivate::writeCell(const QString& text)
{
    FlexGrid* g = MSFlexGrid1;
    const int row = g->Row(), col = g->Col();
    if (row < 0 || row >= g->Rows() || col < 0 || col >= g->Cols() || g->TextMatrix(row, col) == text) return;
    g->Text(text);
    emit q->CellEdited(row, col);
}

void QV_GridPrivate::commitEditors()
{
    if (Text1->isVisible()) {
        const QString text = Text1->text();
        Text1->clear();
        hideEditor(Text1);
        writeCell(text);
    }
    if (QComboBox* box = visibleCombo()) {
        const QString text = box->currentText();
        hideEditor(box);
        emptyCombo(box);
        writeCell(text);
    }
}

void QV_GridPrivate::closeEditors()
{
    Text1->clear();
    hideEditor(Text1);
    if (QComboBox* box = openCombo()) {
        hideEditor(box);
        emptyCombo(box);
    }
}

// ---- keys ----

bool QV_GridPrivate::eventFilter(QObject* watched, QEvent* event)
{
    // Esc in an open editor closes that editor: a window's own Esc shortcut (its
    // Cancel) must not take the key first.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyCodeOf(key) == keycode::Escape && key->modifiers() == Qt::NoModifier && editorOf(watched)) {
            key->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    bool taken = false;
    guarded([&] {
        if (event->type() == QEvent::KeyPress && tabMove(key)) {
            taken = true;
            return;
        }
        if (watched == Text1) {
            if (event->type() == QEvent::KeyPress)
                taken = textKeyDown(key);
            else
                textKeyUp(key);
            return;
        }
        if (event->type() != QEvent::KeyPress) return;
        for (QComboBox* box : Combo1)
            if (box && (watched == box || watched == box->view())) {
                taken = comboKeyDown(box, key);
                return;
            }
    });
    return taken;
}

QWidget* QV_GridPrivate::editorOf(const QObject* watched) const
{
    if (watched == Text1) return Text1->isVisible() ? Text1 : nullptr;
    for (QComboBox* box : Combo1)
        if (box && (watched == box || watched == box->view())) return box->isVisible() ? box : nullptr;
    return nullptr;
}

bool QV_GridPrivate::textKeyDown(QKeyEvent* e)
{
    FlexGrid* g = MSFlexGrid1;
    const QString text = Text1->text();
    const int selLength = int(Text1->selectedText().size());
    const int selStart = Text1->hasSelectedText() ? Text1->selectionStart() : Text1->cursorPosition();
    const bool wholeSelected = selStart == 0 && selLength == text.size();
    switch (keyCodeOf(e)) {
    case keycode::Escape: hideEditor(Text1); return true;  // typed text is already in the cell
    case keycode::Down: downMove(); return true;
    case keycode::Up: upMove(); return true;
    case keycode::Left:
        if (selLength == 0 && selStart == 0) {
            g->Col(g->Col() > g->FixedCols() ? g->Col() - 1 : g->Cols() - 1);
            return true;
        }
        if (wholeSelected) {
            Text1->setCursorPosition(0);
            return true;
        }
        return false;
    case keycode::Right:
        if (selStart == text.size()) {
            g->Col(g->Col() < g->Cols() - 1 ? g->Col() + 1 : g->FixedCols());
            return true;
        }
        if (wholeSelected) {
            Text1->setCursorPosition(int(text.size()));
            return true;
        }
        return false;
    case keycode::Enter: enterMove(); return true;
    default: return false;
    }
}

void QV_GridPrivate::textKeyUp(QKeyEvent* e)
{
    // Only while the editor is open: a key that closed it or moved to
    // another editor must not write this editor's text anywhere.
    if (e->isAutoRepeat() || !Text1->isVisible()) return;
    writeCell(Text1->text());
    emit q->TextBoxModified();
}

bool QV_GridPrivate::comboKeyDown(QComboBox* box, QKeyEvent* e)
{
    const int count = box->count();
    switch (keyCodeOf(e)) {
    case keycode::Escape:
        // What typing wrote into the cell is taken back: the cell keeps its text.
        writeCell(openedText);
        hideEditor(box);
        return true;
    case keycode::Enter:
        if (!enterDone) {
            enterDone = true;
            // The entry highlighted in the open list is the one Enter picks, unless
            // the user typed one: the pointer resting over the list moves its highlight.
            if (box->view()->isVisible() && typedAhead.isEmpty()) {
                const int row = box->view()->currentIndex().row();
                if (row >= 0 && row != box->currentIndex()) box->setCurrentIndex(row);
            }
            box->hidePopup();
            enterMove();
            clickHandling(false);
        }
        return true;
    case keycode::Down:
    case keycode::Up: {
        if (count == 0) return true;  // nothing to step through
        const int index = box->currentIndex();
        const int next = keyCodeOf(e) == keycode::Down ? (index >= count - 1 ? 0 : index + 1)
                                                       : (index < 1 ? count - 1 : index - 1);
        listStepping = true;
        box->setCurrentIndex(next);
        box->view()->setCurrentIndex(box->model()->index(next, box->modelColumn()));
        listStepping = false;
        return true;
    }
    case keycode::Tab: return false;
    default: {
        enterDone = false;
        // Only list items may be chosen: typing picks the entry it names.
        if (lockcombo) {
            if (e->key() == Qt::Key_Backspace && !typedAhead.isEmpty()) {
                const QString shorter = typedAhead.chopped(1);
                typedAhead.clear();
                if (!shorter.isEmpty()) typeAhead(box, shorter);
            } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
                typeAhead(box, e->text());
            }
            return true;
        }
        // Typed characters and Backspace edit the text; other keys do nothing.
        const bool typing = e->key() == Qt::Key_Backspace ||
                            (!e->text().isEmpty() && e->text().at(0).isPrint());
        return !typing;
    }
    }
}

// Typing picks the entry equal to all that was typed since the editor opened, else
// the first entry from the top that begins with it, whatever the pauses between the
// keys; the entry goes into the cell at once. A text that begins no entry is refused.
bool QV_GridPrivate::typeAhead(QComboBox* box, const QString& typed)
{
    const QString wanted = typedAhead + typed;
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    const int found = typeAheadMatch(entries, wanted);
    if (found >= 0) {
        typedAhead = wanted;
        typingRefused = false;
        box->hidePopup();  // the entry typed stands in the editor, not under a list
        listStepping = true;
        box->setCurrentIndex(found);
        box->view()->setCurrentIndex(box->model()->index(found, box->modelColumn()));
        listStepping = false;
        // The part typed stands before the caret, the rest of the entry selected.
        const qsizetype entry = box->itemText(found).size();
        box->lineEdit()->setSelection(int(entry), -int(entry - std::min(entry, wanted.size())));
        writeCell(box->itemText(found));
        return true;
    }
    if (!typingRefused) {
        typingRefused = true;
        box->hidePopup();
        // The handler may show a message (its own window): the editor keeps the
        // keyboard through it. The grid may be gone when it returns.
        const QPointer<QComboBox> editor(box);
        emit q->ComboTextRefused(MSFlexGrid1->Col(), wanted);
        if (editor && editor->isVisible()) editor->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void QV_GridPrivate::comboClick()
{
    if (listStepping) return;
    FlexGrid* g = MSFlexGrid1;
    if (QComboBox* box = openCombo(); box && box->isVisible()) {
        g->Text(box->currentText());
        hideEditor(box);
        emptyCombo(box);
    }
    emit q->CellComboBoxClick(g->Col(), g->Text());
}

// Tab and Shift+Tab walk the cells of an editable grid, row by row, and leave
// the grid only from its last (first) cell.
bool QV_GridPrivate::tabMove(QKeyEvent* e)
{
    const bool forward = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
    const bool backward = e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier));
    if (!(forward || backward) || !EditEnable || LoadRecord) return false;
    FlexGrid* g = MSFlexGrid1;
    const int fixedCols = g->FixedCols(), fixedRows = g->FixedRows();
    const int lastCol = g->Cols() - 1, lastRow = g->Rows() - 1;
    if (lastCol < fixedCols || lastRow < fixedRows) return false;
    int row = g->Row(), col = g->Col();
    if (forward) {
        if (row >= lastRow && col >= lastCol) return leaveGrid(true);
        if (col < lastCol) ++col; else { col = fixedCols; ++row; }
    } else {
        if (row <= fixedRows && col <= fixedCols) return leaveGrid(false);
        if (col > fixedCols) --col; else { col = lastCol; --row; }
    }
    g->setFocus();
    if (row != g->Row()) g->Row(row);
    g->Col(col);
    return true;
}

// Gives the focus to the control before or after the grid in the window's tab
// order; leaving commits the open editor.
bool QV_GridPrivate::leaveGrid(bool forward)
{
    QWidget* w = q;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == q) return false;
        if (!owns(w) && w->window() == q->window() && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void QV_GridPrivate::enterMove()
{
    FlexGrid* g = MSFlexGrid1;
    const QString limit = ReturnCol.toString();
    if (g->Col() < g->Cols() - 1 && (limit.isEmpty() || leadingNumber(limit) > g->Col())) {
        g->Col(g->Col() + 1);
    } else {
        g->Col(g->FixedCols());
        downMove();
    }
}

// The focus moves to the grid at once (Qt delivers it synchronously), so no
// nested event loop runs here: one would let user input or a host's delete
// reach the grid in the middle of a move.
void QV_GridPrivate::downMove()
{
    FlexGrid* g = MSFlexGrid1;
    g->setFocus();
    g->Row(g->Row() < g->Rows() - 1 ? g->Row() + 1 : g->FixedRows());
}

void QV_GridPrivate::upMove()
{
    FlexGrid* g = MSFlexGrid1;
    g->setFocus();
    g->Row(g->Row() > g->FixedRows() ? g->Row() - 1 : g->Rows() - 1);
}
