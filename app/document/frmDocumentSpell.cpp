// The document window's spell check: the walk over the log's texts through the
// spell-check dialog, with the overlay combo cmbSpell over grid cells.
#include "document/frmDocument.h"

#include "core/FormUtils.h"
#include "spell/frmSpellCheck.h"

#include <grid/QV_Grid.h>
#include <ui/Dialogs.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>

#include <cstdlib>

namespace stratik {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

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

// While a check runs, the grids' row menus cannot insert or delete rows, so that a
// correction lands in the row whose text was checked; they come back afterwards.
class RowMenusLocked {
public:
    explicit RowMenusLocked(QWidget* window)
    {
        for (QAction* action : window->findChildren<QAction*>())
            if (action->isEnabled() && (action->objectName() == QLatin1String("MenuInsertRow") ||
                                        action->objectName() == QLatin1String("MenuDeleteRow"))) {
                action->setEnabled(false);
                locked_.append(action);
            }
    }
    ~RowMenusLocked()
    {
        for (const QPointer<QAction>& action : locked_)
            if (action)
                action->setEnabled(true);
    }
    RowMenusLocked(const RowMenusLocked&) = delete;
    RowMenusLocked& operator=(const RowMenusLocked&) = delete;

private:
    QList<QPointer<QAction>> locked_;
};

} // namespace

void frmDocument::checkspelling()
{
    if (spellDialog_)
        return;  // one check at a time
    QPointer<frmDocument> self(this);
    QPointer<frmSpellCheck> dialog = new frmSpellCheck(this);
    if (!dialog->loadError().isEmpty()) {
        const QString path = dialog->dictionaryPath(), error = dialog->loadError();
        delete dialog.data();
        ui::messageBox(QStringLiteral("The dictionary \"") + path + QStringLiteral("\" could not be read: ") + error,
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Spell Check"));
        return;
    }
    spellDialog_ = dialog;
    spellEnded_ = false;
    spellCell_ = {};
    const RowMenusLocked rowMenus(this);

    // Each text is checked from its start. While it is, each change of it (a
    // "&Change", or the user typing) marks the log modified, and a cell's text goes
    // straight back into its cell, so nothing corrected is lost however the check ends.
    auto check = [&](QLineEdit* edit, const QString& caption) {
        edit->setCursorPosition(0);
        const QMetaObject::Connection watch = connect(edit, &QLineEdit::textChanged, this, [this] {
            if (spellCell_.grid)
                writeBackSpellCell();
            else
                modified(true);
        });
        const bool wentOn = dialog->SpellCheck(edit, caption);
        QObject::disconnect(watch);
        return wentOn && self && dialog && !spellEnded_;
    };

    bool goOn = true;
    for (int i = 1; i <= 18 && goOn; ++i) {
        QComboBox* input = inputvalue_[i];
        if (!input->isVisibleTo(this))
            continue;
        goOn = check(input->lineEdit(), inputlabel_[i]->text());
        if (!self) {
            delete dialog.data();
            return;
        }
        frmSpellCheck::clearSelection(input->lineEdit());
    }

    const int tabBefore = TabStrip1_->currentIndex();
    auto* overlay = findChild<QComboBox*>(QStringLiteral("cmbSpell"));
    overlay->show();
    overlay->raise();
    const QString unit = QStringLiteral(" ") + ownUnits().inputDepthUnit;
    struct Pass {
        QV_Grid* grid;
        int col;
        const char* tab;
        QString caption;  // before the row's top depth
    };
    const Pass passes[] = {
        {QV_Grid1_, 6, "tabLayers", QStringLiteral("Material") + kCrLf + QStringLiteral("Description") + kCrLf + "at "},
        {QV_Grid2_, 14, "tabSamples", QStringLiteral("Remark at") + kCrLf},
        {QV_GridLabels_, 3, "tabWell", QStringLiteral("Label at") + kCrLf},
    };
    for (const Pass& pass : passes) {
        if (!goOn)
            break;
        for (int tab = 0; tab < TabStrip1_->count(); ++tab)
            if (TabStrip1_->tabData(tab).toString() == QLatin1String(pass.tab))
                TabStrip1_->setCurrentIndex(tab);
        for (int row = pass.grid->FixedRows(); goOn && row < pass.grid->Rows(); ++row) {
            const QString text = pass.grid->TextMatrix(row, pass.col);
            if (!text.isEmpty()) {
                overlay->setGeometry(cellRectOn(this, pass.grid, row, pass.col));
                overlay->setEditText(text);
                overlay->lineEdit()->setCursorPosition(0);
                spellCell_ = {pass.grid, row, pass.col, text};
                goOn = check(overlay->lineEdit(), pass.caption + pass.grid->TextMatrix(row, 1) + unit);
                if (!self) {
                    delete dialog.data();
                    return;
                }
                spellCell_ = {};
            }
            overlay->setEditText(QString());
        }
    }

    overlay->hide();
    overlay->move(overlay->x(), height());
    delete dialog.data();
    spellDialog_ = nullptr;
    TabStrip1_->setCurrentIndex(tabBefore);
    TabStrip1_->setFocus();
}

void frmDocument::writeBackSpellCell()
{
    SpellCell& cell = spellCell_;
    if (!cell.grid || cell.col >= cell.grid->Cols())
        return;
    // Rows that moved under the check (the well labels follow the casing) are
    // followed: the cell is the one still holding the text last checked, the
    // nearest such; when none does, nothing is written.
    if (cell.row >= cell.grid->Rows() || cell.grid->TextMatrix(cell.row, cell.col) != cell.text) {
        int found = -1;
        for (int row = cell.grid->FixedRows(); row < cell.grid->Rows(); ++row)
            if (cell.grid->TextMatrix(row, cell.col) == cell.text &&
                (found < 0 || std::abs(row - cell.row) < std::abs(found - cell.row)))
                found = row;
        if (found < 0)
            return;
        cell.row = found;
    }
    const QString text = findChild<QComboBox*>(QStringLiteral("cmbSpell"))->currentText();
    if (cell.text != text) {
        cell.grid->TextMatrix(cell.row, cell.col, text);
        cell.text = text;
        modified(true);
    }
}

bool frmDocument::spellChecking() const { return !spellDialog_.isNull(); }

void frmDocument::endSpellCheck()
{
    if (!spellDialog_ || spellEnded_)
        return;
    spellCell_ = {};
    spellEnded_ = true;
    spellDialog_->stop();
}

} // namespace stratik
