// The document window's tabs, well construction inputs and layout.
#include "document/frmDocument.h"

#include "core/FormUtils.h"
#include "render/WellLabels.h"

#include <grid/QV_Grid.h>
#include <ui/Dialogs.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>

#include <cmath>

namespace stratik {

// The page is chosen by the string stored with the tab, not by its position, so tabs can be
// reordered freely. An unknown key, or no current tab, leaves the pages as they are.
void frmDocument::TabStrip1_Click()
{
    const QString key = TabStrip1_->tabData(TabStrip1_->currentIndex()).toString();
    QWidget* shown = key == "tabLayers"    ? static_cast<QWidget*>(layersGrid_)
                     : key == "tabSamples" ? static_cast<QWidget*>(samplesGrid_)
                     : key == "tabImages"  ? static_cast<QWidget*>(imagesGrid_)
                     : key == "tabWell"    ? static_cast<QWidget*>(frameWell_)
                                           : nullptr;
    if (!shown)
        return;
    // Hiding the page that holds the focus would hand it to the next box in the focus
    // chain (the project name, its text selected for replacement): the tabs keep it.
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* page : {static_cast<QWidget*>(layersGrid_), static_cast<QWidget*>(samplesGrid_),
                          static_cast<QWidget*>(imagesGrid_), static_cast<QWidget*>(frameWell_)})
        if (focus && page != shown && page->isAncestorOf(focus))
            TabStrip1_->setFocus(Qt::OtherFocusReason);
    // Runs only after the loop above has moved the focus off a page about to be hidden; merging
    // the two loops could hide a page while it still holds the focus.
    for (QWidget* page : {static_cast<QWidget*>(layersGrid_), static_cast<QWidget*>(samplesGrid_),
                          static_cast<QWidget*>(imagesGrid_), static_cast<QWidget*>(frameWell_)})
        page->setVisible(page == shown);
}

// Shows or hides the inputs of one pipe. The second pipe depends on the first: unchecking box 0
// also unchecks box 1 and hides it, along with the inputs the two pipes share.
void frmDocument::checkPipe_Click(int index)
{
    const bool show = checkPipe_[index]->checkState() != Qt::Unchecked;
    const bool first = checkPipe_[0]->checkState() != Qt::Unchecked;
    if (!first)
        setCheckValue(checkPipe_[1], 0);
    // Controls of a pipe are found by object name with the index appended, as in "checkEndCap(0)".
    // A name without a widget is skipped, so a renamed control would silently stop following its
    // box.
    const QHash<QString, QWidget*> named = widgetsByName(this);
    for (const char* name : {"txtDepth", "lblTotalDepth", "lblDepthUnit", "lblCasing", "txtCasing", "lblCasingUnit",
                             "lblStickup", "txtStickup", "lblStickupUnit", "checkEndCap", "frameSlottedIntervals"})
        if (QWidget* control = named.value(indexed(name, index)))
            control->setVisible(show);
    checkPipe_[1]->setVisible(first);
    checkWellBox_->setVisible(first);
    // Only a click on the second pipe's own box reaches this control; a click with index 0 does
    // not touch it here.
    if (index > 0)
        chkDoubleCasing_->setVisible(show);
    for (const char* name : {"lblVertOffset", "txtOffsetDepth", "lblOffsetDepth", "lblProtector",
                             "txtStickupProtector", "lblStickupProtector"})
        if (QWidget* control = named.value(QLatin1String(name)))
            control->setVisible(first);
}

void frmDocument::surfaceElevationCheck()
{
    ui::messageBox(QStringLiteral("Please make sure to input the surface elevation."));
    header_.input(kSurfaceElevation)->setFocus();
    header_.input(kSurfaceElevation)->lineEdit()->setCursorPosition(0);
}

// Top-of-casing labels are computed from the surface elevation and the casing inputs, so no other
// header input matters here. With both casing inputs blank it returns before the warning and the
// rebuild.
void frmDocument::inputvalue_LostFocus(int index)
{
    if (index != kSurfaceElevation)
        return;
    if (txtCasing_[0]->text().trimmed().isEmpty() && txtCasing_[1]->text().trimmed().isEmpty())
        return;
    if (header_.input(kSurfaceElevation)->currentText().trimmed().isEmpty())
        surfaceElevationCheck();
    rebuildTocLabels();
}

// The rebuild runs whether or not the warning was shown, and also for an emptied input, so the
// labels are worked out afresh from whatever the inputs now hold.
void frmDocument::txtCasing_LostFocus(int index)
{
    if (!txtCasing_[index]->text().trimmed().isEmpty() &&
        header_.input(kSurfaceElevation)->currentText().trimmed().isEmpty())
        surfaceElevationCheck();
    rebuildTocLabels();
}

// Keeps the computed top-of-casing labels in the first data rows of the label grid, with the other
// rows below them in unchanged order. Existing ones are recognised by the text in column 3 alone.
// It compares before writing, so that merely leaving an input does not mark the log modified.
void frmDocument::rebuildTocLabels()
{
    QV_Grid* grid = QV_GridLabels_;
    const std::vector<WellLabelRow> wanted =
        tocLabelRows(header_.input(kSurfaceElevation)->currentText(), {txtCasing_[0]->text(), txtCasing_[1]->text()},
                     units().inputDepthUnitShort);

    // Nothing to do when the rows at the top already are the wanted ones and no other
    // row holds a stale top-of-casing label.
    std::vector<int> stale;
    for (int row = 1; row < grid->Rows(); ++row)
        if (isTocLabel(grid->TextMatrix(row, 3)))
            stale.push_back(row);
    // With two wanted rows, stale rows {1, 2} with equal cells count as the same, while {1, 4}
    // fails at k = 1, where row 2 is expected. No wanted and no stale rows also count as the same.
    bool same = stale.size() == wanted.size();
    for (size_t k = 0; same && k < wanted.size(); ++k) {
        const int row = int(k) + 1;
        same = stale[k] == row &&
               WellLabelRow{grid->TextMatrix(row, 1), grid->TextMatrix(row, 2), grid->TextMatrix(row, 3),
                            grid->TextMatrix(row, 4)} == wanted[k];
    }
    if (same)
        return;

    // Deleted from the bottom up, so the row numbers still to come stay valid: removing row 1
    // first would turn row 4 into row 3.
    for (auto it = stale.rbegin(); it != stale.rend(); ++it)
        grid->DeleteRow(*it);
    // Each row goes in at row 1 and pushes the earlier ones down, so walking backwards leaves them
    // in the wanted order: B first, then A above it.
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
        grid->InsertRow(1);
        grid->TextMatrix(1, 1, it->depth);
        grid->TextMatrix(1, 2, it->pointsTo);
        grid->TextMatrix(1, 3, it->label);
        grid->TextMatrix(1, 4, it->fontSize);
    }
    // Deleting may have shortened the grid; it is topped up to 100 rows, title row included, and a
    // longer grid is not cut.
    if (grid->Rows() < 100)
        grid->Rows(100);
    modified(true);
}

void frmDocument::txtOffsetDepth_Edited(const QString& text)
{
    if (isIntegerOffset(text))
        return;
    ui::messageBox(QStringLiteral("The log offset must be an integer."));
    txtOffsetDepth_->setText(lastOffsetText_);
}

// ---- layout ----

void frmDocument::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

// Measures what the controls need, sizes the canvas, lets layoutDocument compute the rectangles in
// twips and then places the controls. Placing them can cause another resize, which inResize_ turns
// away.
void frmDocument::applyLayout()
{
    if (inResize_)
        return;
    scroller_->setGeometry(rect());
    LayoutRequest request;
    request.frameMinimized = mainForm && mainForm->isMinimized();
    request.minimized = isMinimized();
    // Built once; later layouts start from the rectangles the last placed outcome left in rects_.
    // The label widths are measured again each time, because the captions can change.
    if (rects_.empty())
        rects_ = builtRects([this](const QString& caption) { return labelWidthTwips(caption); });
    for (int i = 1; i <= 18; ++i)
        rects_[indexed("inputlabel", i)].width = labelWidthTwips(header_.label(i)->text());
    rects_["lblFigureDate"].width = labelWidthTwips(QStringLiteral("Figure Date:"));
    request.least = measuredNeeds();
    const double least = minimumDocumentWidth(request, rects_, [this](const QString& c) { return labelWidthTwips(c); });
    const QSize need(pixelsAtLeast(least), pixelsAtLeast(kMinDocumentHeight));
    if (need != leastSize_) {
        leastSize_ = need;
        updateGeometry();
    }

    // The controls fill the window, and scroll where it is smaller than they need: a
    // scroll bar in one direction takes room from the other.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller_);
    // With a need of 800 x 600 and a bar of 16, a window of 790 x 610 is too narrow; the
    // horizontal bar leaves a height of 594, now too low, so a vertical bar is counted as well.
    int w = width(), h = height();
    const bool down = h < need.height();
    if (down)
        w -= bar;
    if (w < need.width()) {
        h -= bar;
        if (!down && h < need.height())
            w -= bar;
    }
    const QSize area(std::max(w, need.width()), std::max(h, need.height()));
    request.width = area.width() * kTwipsPerPixel;
    request.height = area.height() * kTwipsPerPixel;

    LayoutOutcome outcome =
        layoutDocument(request, rects_, [this](const QString& caption) { return labelWidthTwips(caption); });
    // Captions are applied before the outcome is tested, so they change even when no control is
    // moved.
    for (const auto& [name, caption] : outcome.captions)
        if (auto* l = findChild<QLabel*>(name))
            l->setText(caption);
    if (outcome.kind != LayoutOutcome::Kind::Placed)
        return;

    // Set only after the last early return, so the flag cannot stay on and block later layouts.
    inResize_ = true;
    canvas_->resize(area);
    rects_ = std::move(outcome.rects);
    placeControls(rects_);
    DTPicker1_->raise();
    // The columns are fitted after placeControls, since they have to suit the grids' new widths.
    fillColumn(layersGrid_, 6);
    fitColumns(samplesGrid_, 14);
    fitColumns(imagesGrid_, 3);
    for (QV_Grid* grid : {layersGrid_, samplesGrid_, imagesGrid_})
        grid->ScrollBars(ScrollBarBoth);
    fillColumn(QV_GridBackfill_, 3);
    fillColumn(QV_GridLabels_, 3);
    for (int i = 1; i <= 18; ++i)
        header_.input(i)->lineEdit()->deselect();
    inResize_ = false;
}

// Returns the least widths in twips, keyed by the names the layout code looks up. They come from
// the current fonts and texts, so a larger font raises the window's minimum width.
std::map<QString, double> frmDocument::measuredNeeds() const
{
    const QFontMetrics metrics(font());
    auto hint = [](const QWidget* w) { return w->sizeHint().width() * kTwipsPerPixel; };
    std::map<QString, double> need;
    need["checkSampling"] = hint(checkSampling_);
    need["checkDepth"] = hint(checkDepth_);
    need["comboInput"] = std::max(hint(comboInput_), hint(comboOutput_));
    need["lblFontDefault"] = labelWidthTwips(QStringLiteral("Log Font Size"));
    need["cmbFontDefault"] = hint(cmbFontDefault_);
    need["checkPipe"] = hint(checkPipe_[0]);
    // This check box and "Frame1" below are used without a null test, so both must exist under
    // these names before the first layout.
    need["checkEndCap"] = hint(findChild<QWidget*>(QStringLiteral("checkEndCap(0)")));
    const auto* projectFrame = findChild<QGroupBox*>(QStringLiteral("Frame1"));
    need["frame1Title"] = (projectFrame->fontMetrics().horizontalAdvance(projectFrame->title()) + 24) * kTwipsPerPixel;
    const int lastTab = TabStrip1_->count() - 1;
    // QRect::right() is the last pixel inside the rectangle, hence the 1: a last tab ending at
    // pixel 299 needs 300. At least one tab must exist.
    need["tabs"] = (TabStrip1_->tabRect(lastTab).right() + 1) * kTwipsPerPixel;
    // A figure box shows a date such as "September 2024"; a header input a short value.
    need["figureValue"] = (metrics.horizontalAdvance(QStringLiteral("September 2024")) + 12) * kTwipsPerPixel;
    need["headerInput"] = (metrics.horizontalAdvance(QStringLiteral("0000000")) + 24) * kTwipsPerPixel;
    // The slotted-interval grid: its headings as the grid sizes them (1.25 times
    // the text), the row numbers, the scroll bar and the border.
    const QV_Grid* grid = qv_gridPipe_[0];
    const QFontMetrics gridMetrics(grid->font());
    double pipe = gridMetrics.horizontalAdvance(QStringLiteral("000")) + 8;
    // A heading 40 pixels wide counts as 40 * 1.25 + 8 = 58. The first pipe's grid is the only one
    // measured.
    for (int col = 1; col < grid->Cols(); ++col)
        pipe += gridMetrics.horizontalAdvance(grid->TextMatrix(0, col)) * 1.25 + 8;
    need["pipeGrid"] = (pipe + 20) * kTwipsPerPixel;
    return need;
}

// Converts the twip rectangles to pixels and applies them by object name. Entries without a widget
// are skipped, and a width or height that rounds to 0 becomes 1 pixel.
void frmDocument::placeControls(const ControlRects& rects)
{
    const QHash<QString, QWidget*> named = widgetsByName(this);
    for (const auto& [name, r] : rects) {
        QWidget* control = named.value(name);
        if (!control)
            continue;
        control->setGeometry(nearestPixels(r.left), nearestPixels(r.top), std::max(1, nearestPixels(r.width)),
                             std::max(1, nearestPixels(r.height)));
    }
}

} // namespace stratik
