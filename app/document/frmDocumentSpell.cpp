// The document window's spell check: the log's texts (the visible header inputs,
// then the layer descriptions, sample remarks and well labels), checked through a
// SpellSession; a grid cell is shown in the overlay combo cmbSpell laid over it.
#include "document/frmDocument.h"

#include "core/FormUtils.h"
#include "spell/SpellSession.h"

#include <grid/QV_Grid.h>
#include <ui/Dialogs.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>

namespace stratik {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The checked grids: field numbers above the header inputs' 1 to 18.
struct SpellGrid {
    int field;
    int col;
    const char* tab;
    QString caption;  // before the row's top depth
};
const SpellGrid kSpellGrids[] = {
    {101, 6, "tabLayers", QStringLiteral("Material") + kCrLf + QStringLiteral("Description") + kCrLf + "at "},
    {102, 14, "tabSamples", QStringLiteral("Remark at") + kCrLf},
    {103, 3, "tabWell", QStringLiteral("Label at") + kCrLf},
};

// The cell's rectangle in window's pixels. It is read from the grid's table view,
// so the current cell stays where it is (cell_left and its friends move it, which
// may open an in-cell editor); the cell is scrolled into sight first.
QRect cellRectOn(const QWidget* window, QV_Grid* grid, int row, int col)
{
    if (auto* view = grid->findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QModelIndex index = view->model()->index(row, col);
        view->scrollTo(index);
        const QRect cell = view->visualRect(index);
        return QRect(view->viewport()->mapTo(window, cell.topLeft()), cell.size());
    }
    const QPoint origin = grid->mapTo(window, QPoint(0, 0));
    return QRect(origin.x() + twipsToPixels(grid->cell_left(col).toInt()),
                 origin.y() + twipsToPixels(grid->cell_top(row).toInt()),
                 twipsToPixels(grid->cell_width(col).toInt()), twipsToPixels(grid->cell_height(row).toInt()));
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Brings the rectangle area (pixels of the document window) into sight: the window's
// canvas scrolls to it, and a window that stands partly outside the workspace of
// the main window moves so that area lies inside it.
void bringIntoSight(QWidget* doc, const QRect& area)
{
    if (auto* scroller = doc->findChild<QScrollArea*>(QStringLiteral("documentScroll"))) {
        const QRect onCanvas(scroller->widget()->mapFrom(doc, area.topLeft()), area.size());
        const QSize view = scroller->viewport()->size();
        scroller->ensureVisible(onCanvas.center().x(), onCanvas.center().y(),
                                std::min(onCanvas.width() / 2 + 8, view.width() / 2),
                                std::min(onCanvas.height() / 2 + 8, view.height() / 2));
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(doc->parentWidget());
    if (!frame || frame->isMaximized() || !frame->parentWidget())
        return;
    const QWidget* workspace = frame->parentWidget();
    const QRect inside = workspace->rect();
    // area, read again: the canvas may have scrolled.
    const QRect word(doc->mapTo(workspace, area.topLeft()), area.size());
    QPoint shift;
    if (word.right() > inside.right())
        shift.rx() = inside.right() - word.right();
    if (word.left() + shift.x() < inside.left())
        shift.rx() = inside.left() - word.left();
    if (word.bottom() > inside.bottom())
        shift.ry() = inside.bottom() - word.bottom();
    if (word.top() + shift.y() < inside.top())
        shift.ry() = inside.top() - word.top();
    if (!shift.isNull())
        frame->move(frame->pos() + shift);
}

// The part of w that its parents leave in sight, in global pixels.
QRect visibleGlobalRect(const QWidget* w)
{
    QRect visible = globalRect(w);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        visible &= globalRect(p);
    return visible;
}

// The log's texts as the spell check reads, shows and changes them.
class DocumentSpellTexts : public QObject, public SpellWindow {
public:
    explicit DocumentSpellTexts(frmDocument* doc)
        : doc_(doc), overlay_(doc->findChild<QComboBox*>(QStringLiteral("cmbSpell")))
    {
    }

    QString spellText(const SpellPlace& place) const override
    {
        if (const SpellGrid* g = grid(place)) {
            QV_Grid* cells = gridOf(*g);
            return place.row < cells->Rows() && place.col < cells->Cols() ? cells->TextMatrix(place.row, place.col)
                                                                          : QString();
        }
        return doc_->inputvalue(place.field)->currentText();
    }

    void setSpellText(const SpellPlace& place, const QString& text) override
    {
        if (const SpellGrid* g = grid(place)) {
            QV_Grid* cells = gridOf(*g);
            if (place.row >= cells->Rows() || place.col >= cells->Cols())
                return;
            cells->TextMatrix(place.row, place.col, text);
            overlay_->setEditText(text);
        } else {
            QLineEdit* edit = doc_->inputvalue(place.field)->lineEdit();
            const int caret = edit->cursorPosition();
            doc_->inputvalue(place.field)->setEditText(text);
            edit->setCursorPosition(caret);
        }
        doc_->modified(true);
    }

    QRect showSpellWord(const SpellPlace& place, WordSpan span) override
    {
        if (const SpellGrid* g = grid(place)) {
            QTabBar* tabs = doc_->TabStrip1();
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->tabData(tab).toString() == QLatin1String(g->tab) && tabs->currentIndex() != tab)
                    tabs->setCurrentIndex(tab);
            bringIntoSight(doc_, cellRectOn(doc_, gridOf(*g), place.row, place.col));
            overlay_->setGeometry(cellRectOn(doc_, gridOf(*g), place.row, place.col));
            overlay_->setEditText(spellText(place));
            overlay_->show();
            overlay_->raise();
            overlay_->lineEdit()->setSelection(span.start, span.length);
            return globalRect(overlay_);
        }
        QComboBox* input = doc_->inputvalue(place.field);
        QLineEdit* edit = input->lineEdit();
        edit->setSelection(span.start, span.length);
        // The word within its box (a long text scrolls inside the box), then the box.
        const QRect word = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect() |
                           edit->inputMethodQuery(Qt::ImAnchorRectangle).toRect();
        const QRect inBox(edit->mapTo(doc_, QPoint(word.left(), 0)), QSize(std::max(word.width(), 1), edit->height()));
        bringIntoSight(doc_, QRect(input->mapTo(doc_, QPoint(0, 0)), input->size()));
        bringIntoSight(doc_, QRect(edit->mapTo(doc_, QPoint(word.left(), 0)), inBox.size()));
        // The dialog is placed clear of the input's whole group, so that it stays
        // clear of the group's other inputs too.
        for (const QWidget* w = input->parentWidget(); w && w != doc_; w = w->parentWidget())
            if (qobject_cast<const QGroupBox*>(w))
                return globalRect(w) | globalRect(input);
        return globalRect(input);
    }

    QRect spellWindowRect() const override { return visibleGlobalRect(doc_); }

    void leaveSpellText(const SpellPlace& place) override
    {
        if (grid(place)) {
            overlay_->setEditText(QString());
            overlay_->hide();
        } else {
            QLineEdit* edit = doc_->inputvalue(place.field)->lineEdit();
            edit->setCursorPosition(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
        }
    }

private:
    static const SpellGrid* grid(const SpellPlace& place)
    {
        for (const SpellGrid& g : kSpellGrids)
            if (g.field == place.field)
                return &g;
        return nullptr;
    }
    QV_Grid* gridOf(const SpellGrid& g) const
    {
        return g.field == 101 ? doc_->QV_Grid1() : g.field == 102 ? doc_->QV_Grid2() : doc_->QV_GridLabels();
    }

    frmDocument* doc_;
    QComboBox* overlay_;
};

} // namespace

void frmDocument::checkspelling()
{
    if (spell_)
        return;  // one check at a time
    auto* texts = new DocumentSpellTexts(this);
    auto* session = new SpellSession(this, *texts);
    texts->setParent(session);  // they go with the session
    if (!session->loadError().isEmpty()) {
        const QString path = session->dictionaryPath(), error = session->loadError();
        delete session;
        ui::messageBox(QStringLiteral("The dictionary \"") + path + QStringLiteral("\" could not be read: ") + error,
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Spell Check"));
        return;
    }
    spell_ = session;

    QList<SpellPlace> places;
    for (int i = 1; i <= 18; ++i)
        if (header_.input(i)->isVisibleTo(this))
            places.append({i, -1, -1, header_.label(i)->text()});
    const QString unit = QStringLiteral(" ") + units().inputDepthUnit;
    for (const SpellGrid& g : kSpellGrids) {
        QV_Grid* grid = g.field == 101 ? layersGrid_ : g.field == 102 ? samplesGrid_ : QV_GridLabels_;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            if (!grid->TextMatrix(row, g.col).isEmpty())
                places.append({g.field, row, g.col, g.caption + grid->TextMatrix(row, 1) + unit});
    }

    spellTabBefore_ = TabStrip1_->currentIndex();
    connect(session, &SpellSession::finished, this, [this, session] {
        auto* overlay = findChild<QComboBox*>(QStringLiteral("cmbSpell"));
        overlay->hide();
        overlay->move(overlay->x(), height());
        TabStrip1_->setCurrentIndex(spellTabBefore_);
        TabStrip1_->setFocus();
        // Not at once: the dialog's button that ended the check is still in its handler.
        session->deleteLater();
    });
    session->start(places);
}

bool frmDocument::spellChecking() const { return spell_ && spell_->running(); }

void frmDocument::endSpellCheck()
{
    if (spell_)
        spell_->stop();
}

} // namespace stratik
