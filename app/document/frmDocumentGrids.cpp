// The document window's grids: their set-up, titles, clearing and re-titling.
#include "document/frmDocument.h"

#include "core/DefaultsFile.h"
#include "core/TemplateState.h"
#include "dialogs/RecordConversions.h"

#include <grid/QV_Grid.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace stratik {
namespace {

// Sets up, titles, fits and empties the window's seven grids. The format methods and fillwellframe
// give each grid its rows, columns, titles and pick lists, updatetemplate rewrites the titles that
// depend on units or template, and cleardata brings the grids and input boxes back to an empty
// log. Titles have to be in place before a fit, because fitColumns measures the headings and
// remembers in columnFits_ what it measured. The layer, sample and image grids are closed to
// typing in the cells, while the well grids are open to it.
const QString kNumberColumn = QStringLiteral("     ");

// Titles already in place are left alone: a log shown again keeps its grids as they are.
void writeTitles(QV_Grid* grid, const QStringList& titles)
{
    // The grid needs its column count set beforehand, as the loop runs over the titles and does
    // not look at Cols().
    for (int col = 0; col < titles.size(); ++col)
        if (grid->TextMatrix(0, col) != titles[col])
            grid->TextMatrix(0, col, titles[col]);
}

void fillList(QV_Grid* grid, int col, const QStringList& items)
{
    // The old list goes first, so filling a column a second time replaces its entries instead of
    // doubling them.
    grid->ComboBoxClear(col);
    for (const QString& item : items)
        grid->ComboBoxAddItem(col, item);
}

// Flags and counts shared by the layer, sample and image grids.
void setUpRecordGrid(QV_Grid* grid, int cols, int rows)
{
    grid->EditEnable(false);
    grid->AutoNumberRows(true);
    grid->EditTextLength(100);
    grid->Cols(cols);
    grid->Rows(rows);
    grid->ForeColor(0);
}

// Empties every cell from row 1 and column 1 on; titles and row numbers stay.
void clearCells(QV_Grid* grid)
{
    // Row 0 holds the titles and column 0 the row numbers, so both loops start at 1. Cells already
    // empty are not written again.
    for (int row = 1; row < grid->Rows(); ++row)
        for (int col = 1; col < grid->Cols(); ++col)
            if (!grid->TextMatrix(row, col).isEmpty())
                grid->TextMatrix(row, col, QString());
}

} // namespace

// Measures only when the headings, font, grid width or filled column differ from the last fit.
// Calling updatetemplate twice with nothing changed therefore measures the headings once, while a
// new depth unit changes a title and forces a new fit.
void frmDocument::fitColumns(QV_Grid* grid, int autoCol)
{
    ColumnFit fit{{}, grid->font(), grid->Width(), autoCol};
    for (int col = 0; col < grid->Cols(); ++col)
        fit.headings << grid->TextMatrix(0, col);
    ColumnFit& last = columnFits_[grid];
    if (fit == last)
        return;
    grid->AutoColWidth();
    if (autoCol >= 0)
        grid->ColWidthAuto(autoCol);
    // Stored only after the widths are set, so the entry describes widths the grid really has.
    last = std::move(fit);
}

void frmDocument::fillColumn(QV_Grid* grid, int col)
{
    grid->ColWidthAuto(col);
    // The remembered fit must follow the new widths. If the same column was filled before, only
    // the grid's width can have moved, so that alone is updated and a later fitColumns with
    // unchanged headings still returns early. Otherwise the entry is reset; its width of -1
    // matches no real grid, so the next fitColumns measures anew.
    ColumnFit& last = columnFits_[grid];
    if (last.autoCol == col)
        last.width = grid->Width();
    else
        last = {};
}

void frmDocument::writeLayerTitles(bool descriptionPadded)
{
    // Padded and plain titles count as different headings, so going from one to the other makes
    // the next fitColumns measure again.
    writeTitles(layersGrid_, {kNumberColumn, "Top (" + units().inputDepthUnitShort + ")", "Type of Boundary",
                            "Bottom (bracket only)", "Soil Type", "Consistency",
                            "Material Description" + QString(descriptionPadded ? 75 : 0, u' '), "Font Size"});
}

void frmDocument::writeSampleTitles(bool positionPadded)
{
    const UnitWords u = units();
    QStringList titles{kNumberColumn, "Top (" + u.inputDepthUnitShort + ")", "Sample Type", "Label",
                       "Length (" + u.inputSmallUnitShort + ")", "Blow Count", "Consistency"};
    // Captions 1 to 7 land in columns 7 to 13, after the seven fixed titles. The four titles that
    // follow take columns 14 to 17, which makes the 18 columns formatsamplegrid sets.
    for (int lab = 1; lab <= 7; ++lab)
        titles << currentTemplate().labCaptions[lab] + QStringLiteral("  ");
    titles << "Remarks" << (positionPadded ? QStringLiteral("Position   ") : QStringLiteral("Position")) << "Offset"
           << "Font Size";
    writeTitles(samplesGrid_, titles);
}

void frmDocument::writeImageTitles()
{
    const QString depth = units().inputDepthUnitShort;
    writeTitles(imagesGrid_, {kNumberColumn, "Top of Image (" + depth + " depth on log)", "Column", "Justify To",
                            "Scaled Length (" + depth + " on log)", "Image Path and Filename"});
}

void frmDocument::formatlayergrid()
{
    layersGrid_->LoadRecord(true);
    setUpRecordGrid(layersGrid_, 8, 50);
    writeLayerTitles(true);
    fitColumns(layersGrid_, 6);
    layersGrid_->ColType(2, eCombobox);
    fillList(layersGrid_, 2, {"Known (---)", "Inferred (- -)", "Queried (-?-)"});
    fillList(layersGrid_, 3, {"Arrow", "Bracket", "None"});
    layersGrid_->ColType(4, eCombobox);
    fillSoilTypes();
    layersGrid_->ColType(7, eCombobox);
    fillList(layersGrid_, 7, recordFontSizes());
    layersGrid_->LoadRecord(false);
}

void frmDocument::formatsamplegrid()
{
    samplesGrid_->LoadRecord(true);
    setUpRecordGrid(samplesGrid_, 18, 50);
    writeSampleTitles(true);
    samplesGrid_->LoadRecord(false);
    // Finishes the titles and fits the columns. It also touches the layer, image and well grids,
    // so those must exist by now, and the layer grid must have its columns.
    updatetemplate();
}

void frmDocument::formatimagegrid()
{
    imagesGrid_->LoadRecord(true);
    setUpRecordGrid(imagesGrid_, 6, 2);
    writeImageTitles();
    fitColumns(imagesGrid_, 5);
    imagesGrid_->LoadRecord(false);
}

void frmDocument::fillSoilTypes()
{
    fillList(layersGrid_, 4, QStringList(currentTemplate().soilClasses.begin(), currentTemplate().soilClasses.end()));
}

void frmDocument::fillwellframe()
{
    const QString depth = units().inputDepthUnitShort;
    for (QV_Grid* pipe : qv_gridPipe_) {
        pipe->EditEnable(true);
        pipe->Clear();
        pipe->Rows(kPipeRows);
        pipe->Cols(3);
        writeTitles(pipe, {kNumberColumn, "Top-" + depth, "Bottom-" + depth});
        pipe->AutoNumberRows(true);
        fitColumns(pipe);
    }

    QV_GridBackfill_->Clear();
    QV_GridBackfill_->EditEnable(true);
    QV_GridBackfill_->Rows(kWellRows);
    QV_GridBackfill_->Cols(4);
    writeTitles(QV_GridBackfill_, {kNumberColumn, "Top-" + depth, "Bottom-" + depth, "Backfill   "});
    QV_GridBackfill_->AutoNumberRows(true);
    fitColumns(QV_GridBackfill_);
    QV_GridBackfill_->ColType(3, eCombobox);
    fillList(QV_GridBackfill_, 3,
             {"None", "Sand", "Grout", "Bentonite (chips)", "Bentonite (powder)", "Bentonite plug", "Cuttings",
              "Concrete", "Gravel"});
    // The fit above filled no column, so this call resets its entry, and the next updatetemplate,
    // which fits this grid with column 3 filled, measures it once more.
    fillColumn(QV_GridBackfill_, 3);

    QV_GridLabels_->Clear();
    QV_GridLabels_->EditEnable(true);
    QV_GridLabels_->Rows(kWellRows);
    QV_GridLabels_->Cols(5);
    writeTitles(QV_GridLabels_, {kNumberColumn, "Top-" + depth, "Points to  ", "Label", "Font Size"});
    QV_GridLabels_->AutoNumberRows(true);
    fitColumns(QV_GridLabels_);
    QV_GridLabels_->ColType(2, eCombobox);
    fillList(QV_GridLabels_, 2, {"Pipe 1", "Pipe 2", "Left Fill", "Center", "Right Fill", "Right Edge", "No Arrow"});
    QV_GridLabels_->ColType(4, eCombobox);
    fillList(QV_GridLabels_, 4, recordFontSizes());
    fillColumn(QV_GridLabels_, 3);

    units_.titleWellUnits();
}

// Brings the titles in line with the current units and template, and moves layers that name a user
// material back to the slot key "User 1", "User 2" or "User 3". Needs the grids to have their
// columns already.
void frmDocument::updatetemplate()
{
    const UnitWords u = units();
    layersGrid_->TextMatrix(0, 1, "Top (" + u.inputDepthUnitShort + ")");
    fitColumns(layersGrid_, 6);

    // Layers keyed to a user material by its name go back to their slot.
    const std::array<QString, 24>& before = soilClassesBeforeTemplate();
    bool rekeyed = false;
    for (int row = 1; row < layersGrid_->Rows(); ++row) {
        const QString soil = layersGrid_->TextMatrix(row, 4);
        // An unnamed user material in the earlier template would equal an empty cell, and blank
        // rows would then be given a slot.
        if (soil.isEmpty())
            continue;
        QString slot;
        // Entries 21, 22 and 23 of the earlier template's materials are the slots User 1, 2 and 3.
        // If entry 22 was "Peat", a layer reading "Peat" becomes "User 2". When two slots had the
        // same name, the higher one wins, as it is tested first.
        if (soil == "Claystone" || soil == before[23])
            slot = QStringLiteral("User 3");
        else if (soil == "Siltstone" || soil == before[22])
            slot = QStringLiteral("User 2");
        else if (soil == "Sandstone" || soil == before[21])
            slot = QStringLiteral("User 1");
        // A layer already holding its slot key is not counted, so a log that needs no change is
        // not marked modified.
        if (!slot.isEmpty() && slot != soil) {
            layersGrid_->TextMatrix(row, 4, slot);
            rekeyed = true;
        }
    }

    samplesGrid_->TextMatrix(0, 1, "Top (" + u.inputDepthUnitShort + ")");
    samplesGrid_->TextMatrix(0, 4, "Length (" + u.inputSmallUnitShort + ")");
    // Caption 1 goes to column 7 and caption 7 to column 13, the same places writeSampleTitles
    // uses.
    for (int lab = 1; lab <= 7; ++lab)
        samplesGrid_->TextMatrix(0, 6 + lab, currentTemplate().labCaptions[lab] + QStringLiteral("  "));
    samplesGrid_->TextMatrix(0, 14, QStringLiteral("Remarks  "));
    fitColumns(samplesGrid_, 14);

    for (QV_Grid* grid : {qv_gridPipe_[0], qv_gridPipe_[1], QV_GridBackfill_}) {
        grid->TextMatrix(0, 1, "Top-" + u.inputDepthUnitShort);
        grid->TextMatrix(0, 2, "Bottom-" + u.inputDepthUnitShort);
        fitColumns(grid, grid == QV_GridBackfill_ ? 3 : -1);
    }
    QV_GridLabels_->TextMatrix(0, 1, "Top-" + u.inputDepthUnitShort);
    fitColumns(QV_GridLabels_, 3);
    writeImageTitles();
    fitColumns(imagesGrid_, 3);
    units_.titleWellUnits();
    layersGrid_->Row(0);
    // New titles are only display, but a changed soil type is part of the log and has to be saved.
    if (rekeyed)
        modified(true);
}

void frmDocument::cleardata(bool keepheaders)
{
    // Comes first because a running check shows and corrects the very texts that are emptied
    // below.
    endSpellCheck();
    units_.forgetTypedTexts();
    if (!keepheaders)
        for (int i = 1; i <= 18; ++i)
            header_.input(i)->setEditText(QString());
    for (QLineEdit* box : {textFigure_, txtXCoord_, txtYCoord_, txtFigureDate_, txtStickupProtector_, txtOffsetDepth_})
        box->clear();
    lastOffsetText_.clear();
    cmbFontDefault_->setCurrentIndex(0);
    // Setting a box here also runs its handlers, so these lines can do more than change the mark.
    setCheckValue(checkSampling_, 0);
    setCheckValue(checkDepth_, 0);

    layersGrid_->Clear();
    samplesGrid_->Clear();
    imagesGrid_->Clear();
    layersGrid_->Rows(kLayerRows);
    samplesGrid_->Rows(kSampleRows);
    imagesGrid_->Rows(kImageRows);
    // Has to follow Clear() and Rows(), as does the first layer's top below, or the clearing would
    // wipe what they write.
    titleRecordGrids();
    layersGrid_->TextMatrix(1, 1, kFirstLayerTop);

    for (int i = 0; i <= 1; ++i) {
        // The row count is put back first, so clearCells covers the rows that remain. These grids
        // keep their titles, as clearCells leaves row 0 alone.
        qv_gridPipe_[i]->Rows(kPipeRows);
        clearCells(qv_gridPipe_[i]);
        setCheckValue(checkPipe_[i], 0);
        txtDepth_[i]->clear();
        txtCasing_[i]->clear();
        txtStickup_[i]->clear();
        // An empty log starts with both end caps and the well box checked, and the other boxes
        // unchecked.
        setCheckValue(checkEndCap_[i], 1);
    }
    setCheckValue(checkWellBox_, 1);
    setCheckValue(chkDoubleCasing_, 0);
    QV_GridBackfill_->Rows(kWellRows);
    clearCells(QV_GridBackfill_);
    QV_GridLabels_->Rows(kWellRows);
    clearCells(QV_GridLabels_);
}

void frmDocument::titleRecordGrids(bool fitImages)
{
    // The layer and sample grids keep their present widths here; as their plain titles differ from
    // the padded ones, the next fitColumns on them measures again.
    writeLayerTitles(false);
    writeSampleTitles(false);
    writeImageTitles();
    if (fitImages)
        fitColumns(imagesGrid_, 5);
}

} // namespace stratik
