#pragma once
// The log document window: one boring log in its controls (header inputs, the
// layer, sample and image grids, the well construction, units and fonts). The
// document file routines read and write the log through these controls; the record
// dialogs get its rows (DocumentRows) and the printers a copy of it (WindowLog.h).
// Every control carries its name as objectName. Three parts of it live in classes
// of their own that it holds: its units (DocumentUnits), the rows of its record
// grids (DocumentRows) and its header inputs (DocumentHeader).
#include "core/FileStamp.h"
#include "core/ProgramState.h"
#include "document/DocumentHeader.h"
#include "document/DocumentLayout.h"
#include "document/DocumentRows.h"
#include "document/DocumentUnits.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QKeyEvent;
#include <array>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTabBar;
class QV_Grid;
class QV_PageView;

namespace stratik {

class SpellSession;

class frmDocument : public QWidget {
    Q_OBJECT
public:
    // Builds the window and its grids, reads the pick lists and applies the
    // current template's captions (Form_Load).
    explicit frmDocument(QWidget* parent = nullptr);
    ~frmDocument() override;

    // ---- identity and state ----
    // The document file's path, or "Document " and a number for a log never saved.
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The log's name, shown after the caption while another window shows a log of
    // the same file (the windows are told apart by it); "" shows the caption alone.
    void setLogInCaption(const QString& label);
    // The window as its caption bar names it: the caption, and the log where it
    // is needed. Questions about the window's log name it so.
    QString shownName() const { return windowTitle(); }
    // The log's 1-based dataset position in that file, as text.
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // The document file the log belongs to ("" while the log has none), and the
    // file as it was when the log was last read from it or written to it. This is
    // the one place that says which file a window belongs to.
    QString boundFile() const { return boundFile_; }
    bool isUntitled() const { return boundFile_.isEmpty(); }
    const FileStamp& boundStamp() const { return boundStamp_; }
    // Ties the window to file (the caption shows it) as the file stands at stamp,
    // holding the file open as it is now (see heldFile).
    void bind(const QString& file, const FileStamp& stamp);
    // Notes that the program itself rewrote the bound file (it now stands at
    // stamp, and is held as it is now).
    void setBoundStamp(const FileStamp& stamp);
    // Forgets the file: the caption goes back to the untitled name the window had.
    void unbind();
    // A path that reads the bound file as it was when the window last read, wrote
    // or followed it, also after it was moved or deleted; "" when it could not
    // be held open.
    QString heldFile() const;
    // True once another window of this program saved this window's log into the
    // file after this window read it (until it reads or writes the file again):
    // its save then asks first, as over another program's change.
    bool logSavedElsewhere() const { return logSavedElsewhere_; }
    void setLogSavedElsewhere() { logSavedElsewhere_ = true; }
    // The template the window shows and prints its log with ("" before one is applied).
    const QString& templateName() const { return templateName_; }
    void setTemplateName(const QString& name) { templateName_ = name; }
    // The template name the log's file holds, kept while the window uses another (the
    // file's is not installed) until the user chooses a template; nullopt for a log
    // the user gave a template (a new one, or after a choice).
    const std::optional<QString>& fileTemplate() const { return fileTemplate_; }
    void setFileTemplate(const std::optional<QString>& name) { fileTemplate_ = name; }
    // The template name a save writes: the file's own, else the one in use.
    QString templateToWrite() const { return fileTemplate_.value_or(templateName_); }
    // True while the log has unsaved changes.
    bool changeddata() const { return changeddata_; }
    // Sets the unsaved state and shows it on the main window's icon.
    void modified(bool isModified);
    // The rows the last save wrote from the layer, sample and image grids (the
    // texts of each row written, column by column), into the dataset at position
    // of the tree numbered tree (DocumentFile::tree). While that tree is unchanged
    // and a grid still holds those rows, its section there is what a save would build.
    struct WrittenRows {
        quint64 tree = 0;
        int position = -1;
        std::array<QList<QStringList>, 3> rows;
    };
    WrittenRows& writtenRows() { return writtenRows_; }

    // ---- public operations ----
    // Makes this the active document: applies its units, re-titles the grids,
    // lists the file's logs and selects this log (Form_Activate).
    void Form_Activate();
    // Asks about unsaved changes and writes the pick lists; false when the user
    // cancels (Form_QueryUnload). The caller then closes the window.
    bool Form_QueryUnload();
    // Empties the log; keepheaders keeps the 18 header texts.
    void cleardata(bool keepheaders = false);
    // The rows (title row included) of an emptied log's grids: layers, samples,
    // images, each slotted-interval grid, backfill and labels; and the top its
    // first layer row shows.
    static constexpr int kLayerRows = 50, kSampleRows = 50, kImageRows = 2, kPipeRows = 25, kWellRows = 100;
    inline static const QString kFirstLayerTop = QStringLiteral("0");
    // Writes the layer, sample and image grids' titles as an emptied log has them
    // (titles already in place are left alone) and fits the image columns to them,
    // unless fitImages is false because the caller fits them next.
    void titleRecordGrids(bool fitImages = true);
    // Re-titles the unit and laboratory columns and re-keys user materials.
    void updatetemplate();
    // Sets up the well grids and the well unit captions.
    void fillwellframe();
    // Fills the header pick lists from the program's lists (reading defaults.ini
    // the first time) / writes the lists to defaults.ini.
    void readdefaults() { header_.readPickLists(); }
    void savedefaults() { header_.savePickLists(); }
    // Replaces the pick list of header input index (1 to 18) and writes defaults.ini.
    void setPickList(int index, const QStringList& entries) { header_.setPickList(index, entries); }
    // Caption of header label index (1 to 18).
    void setHeaderCaption(int index, const QString& caption) { header_.setCaption(index, caption); }

    // ---- spell check (frmDocumentSpell.cpp) ----
    // Starts the check of the log's texts through the spell-check dialog, modal to
    // this window: the visible header inputs, the layer descriptions, the sample
    // remarks and the well labels, each cell shown in the overlay combo cmbSpell.
    // Corrections go into the log at once and mark it modified. Returns at once;
    // the check runs until all is checked, the user stops, or endSpellCheck. A
    // dictionary that cannot be read is reported.
    void checkspelling();
    // True while a check of this window runs.
    bool spellChecking() const;
    // Ends a running check as "&Stop Spell Check" does (the corrections made so
    // far are already in the log).
    void endSpellCheck();

    // ---- controls ----
    QComboBox* inputvalue(int index) const { return header_.input(index); }
    QLabel* inputlabel(int index) const { return header_.label(index); }
    QComboBox* cmbFontDefault() const { return cmbFontDefault_; }
    QComboBox* comboInput() const { return comboInput_; }
    QComboBox* comboOutput() const { return comboOutput_; }
    QLineEdit* textFigure() const { return textFigure_; }
    QLineEdit* txtFigureDate() const { return txtFigureDate_; }
    QLineEdit* txtXCoord() const { return txtXCoord_; }
    QLineEdit* txtYCoord() const { return txtYCoord_; }
    QCheckBox* checkSampling() const { return checkSampling_; }
    QCheckBox* checkDepth() const { return checkDepth_; }
    QDateEdit* DTPicker1() const { return DTPicker1_; }
    QTabBar* TabStrip1() const { return TabStrip1_; }
    QV_Grid* QV_Grid1() const { return layersGrid_; }
    QV_Grid* QV_Grid2() const { return samplesGrid_; }
    QV_Grid* QV_Grid3() const { return imagesGrid_; }
    QV_Grid* qv_gridPipe(int i) const { return qv_gridPipe_.at(i); }
    QV_Grid* QV_GridBackfill() const { return QV_GridBackfill_; }
    QV_Grid* QV_GridLabels() const { return QV_GridLabels_; }
    QLineEdit* txtCasing(int i) const { return txtCasing_.at(i); }
    QLineEdit* txtStickup(int i) const { return txtStickup_.at(i); }
    QLineEdit* txtDepth(int i) const { return txtDepth_.at(i); }
    QLineEdit* txtStickupProtector() const { return txtStickupProtector_; }
    QLineEdit* txtOffsetDepth() const { return txtOffsetDepth_; }
    QCheckBox* chkDoubleCasing() const { return chkDoubleCasing_; }
    QCheckBox* checkWellBox() const { return checkWellBox_; }
    QCheckBox* checkPipe(int i) const { return checkPipe_.at(i); }
    QCheckBox* checkEndCap(int i) const { return checkEndCap_.at(i); }
    QFrame* frameWell() const { return frameWell_; }
    QV_PageView* QV_PageView1() const { return QV_PageView1_; }

    // The unit words and factors of the log's input and output systems; the dialogs
    // the window opens and the printers get them from here.
    UnitWords units() const { return units_.words(); }
    // A unit combo's text as the log stores it (any text; "ft/in" is imperial).
    static void setComboText(QComboBox* combo, const QString& text);
    // A check box value 0 unchecked, 1 checked, 2 greyed; setting runs its handlers.
    static int checkValue(const QCheckBox* box);
    static void setCheckValue(QCheckBox* box, int value);

    // ---- event handlers (the user's actions; tests call them too) ----
    // Another input system chosen: asks whether the log's numbers are to be converted
    // into it or were typed in it (only when the two differ for this log; Cancel goes
    // back to the system the log had), converts every depth, length and weight on
    // Yes, then applies the units and re-titles the window.
    void comboInput_Click() { units_.inputChosen(); }
    // Takes the input system shown as the one the log's numbers are in.
    void comboInput_Change() { units_.applyInput(); }
    // The output system chosen: nothing to apply, as the window reads its units from
    // the boxes; the user's choice marks the log modified when it changes the text
    // (comboChosen).
    void comboOutput_Change() {}
    void cmbFontDefault_Click();
    void DTPicker1_Change();
    void TabStrip1_Click();
    void inputvalue_LostFocus(int index);
    // Writes the top-of-casing well labels anew from the surface elevation and the
    // casing tops, in the input depth unit.
    void rebuildTocLabels();
    void txtCasing_LostFocus(int index);

    // ---- rows edited in the record dialogs (DocumentRows) ----
    // Copy one grid row into the open record dialog: its recordnumber and its
    // controls. The row is moved onto a data row (layers and images: back onto the
    // row after the last filled one).
    void layeredit(int row) { rows_->editRecord(RecordKind::Layers, row); }
    void sampleedit(int row) { rows_->editRecord(RecordKind::Samples, row); }
    void imageEdit(int row) { rows_->editRecord(RecordKind::Images, row); }
    // Write the open record dialog's row into grid row; rows outside the data rows
    // are never written.
    void putlayer(int row) { rows_->putRecord(RecordKind::Layers, row); }
    void putsample(int row) { rows_->putRecord(RecordKind::Samples, row); }
    void putImage(int row) { rows_->putRecord(RecordKind::Images, row); }
    // A mouse button released over a grid (2 is the right button, the grid's own menu).
    void QV_Grid1_MouseUp(int button) { rows_->gridMouseUp(RecordKind::Layers, button); }
    void QV_Grid2_MouseUp(int button) { rows_->gridMouseUp(RecordKind::Samples, button); }
    void QV_Grid3_MouseUp(int button) { rows_->gridMouseUp(RecordKind::Images, button); }
    void QV_GridBackfill_LeaveCell() { rows_->backfillCellLeft(); }

    // A choice made from a list box's list: marks the log modified when it changed
    // the box's text.
    void comboChosen(QComboBox* combo);

    // ---- header labels and inputs (DocumentHeader) ----
    // Renames header label index in the current template ("Modify Header Text").
    void inputlabel_DblClick(int index) { header_.labelDoubleClicked(index); }
    // A header pick-list entry chosen: "Add/Edit List" opens the list editor; marks modified.
    void inputvalue_Click(int index) { header_.entryChosen(index); }
    // Focus entering header input index (8, 11, 17, 18 open their dialog); step is
    // the direction the user was going: 1 Tab, -1 Shift+Tab, 0 a click.
    void inputvalue_GotFocus(int index, int step = 0) { header_.fieldEntered(index, step); }

    // The layout of the last resize (twips), by control name.
    const ControlRects& layout() const { return rects_; }
    // The size the controls need; a window smaller than this scrolls them.
    QSize sizeHint() const override { return leastSize_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildWellFrame();
    void connectHandlers();
    // Filters the key events of widget and of every control in it, now and later
    // (not those of the dialogs and popups it owns).
    void watchKeys(QWidget* widget);
    void formatlayergrid();
    void formatsamplegrid();
    void formatimagegrid();
    // The title rows; the padded titles widen their column when it is fitted to them.
    void writeLayerTitles(bool descriptionPadded);
    void writeSampleTitles(bool positionPadded);
    void writeImageTitles();
    void fillSoilTypes();
    // Fits grid's columns to their headings, then gives autoCol (when >= 0) the
    // width the others leave. Only these two set the widths of the window's grids.
    void fitColumns(QV_Grid* grid, int autoCol = -1);
    // Gives col the width the other columns leave.
    void fillColumn(QV_Grid* grid, int col);
    void applyTemplateCaptions();
    void checkDepth_Click();
    void checkSampling_Click();
    void checkPipe_Click(int index);
    void txtOffsetDepth_Edited(const QString& text);
    void surfaceElevationCheck();
    void applyLayout();
    // True when widget is (inside) a grid.
    static bool inGrid(const QWidget* widget);
    // A box of the window edited by the user.
    void boxEdited();
    void placeControls(const ControlRects& rects);
    // What the controls need with the window's font (twips), for the layout.
    std::map<QString, double> measuredNeeds() const;
    double labelWidthTwips(const QString& caption) const;

    DocumentUnits units_{*this};
    DocumentHeader header_{*this};
    DocumentRows* rows_ = new DocumentRows(*this);  // a child of the window
    QString tag_;
    WrittenRows writtenRows_;
    // What each grid's columns were last fitted to; a grid fitted to the same
    // again keeps its widths, as measuring the headings is most of a refit's cost.
    struct ColumnFit {
        QStringList headings;
        QFont font;
        int width = -1;
        int autoCol = -1;
        bool operator==(const ColumnFit&) const = default;
    };
    std::map<const QV_Grid*, ColumnFit> columnFits_;
    // Holds the bound file open as the window last knew it.
    void holdFile();

    QString caption_;
    QString logInCaption_;
    QString untitledCaption_;
    QString templateName_;
    std::optional<QString> fileTemplate_;
    QString boundFile_;
    FileStamp boundStamp_;
    int heldFd_ = -1;
    bool logSavedElsewhere_ = false;
    bool changeddata_ = false;
    bool inResize_ = false;
    QHash<const QComboBox*, QString> comboTextAtFocus_;  // a list box's text when the user came to it
    QString lastOffsetText_;
    ControlRects rects_;
    QSize leastSize_;
    QScrollArea* scroller_ = nullptr;
    QWidget* canvas_ = nullptr;  // holds the controls, inside scroller_

    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QComboBox* cmbFontDefault_ = nullptr;
    QComboBox* comboInput_ = nullptr;
    QComboBox* comboOutput_ = nullptr;
    QLineEdit* textFigure_ = nullptr;
    QLineEdit* txtFigureDate_ = nullptr;
    QLineEdit* txtXCoord_ = nullptr;
    QLineEdit* txtYCoord_ = nullptr;
    QCheckBox* checkSampling_ = nullptr;
    QCheckBox* checkDepth_ = nullptr;
    QDateEdit* DTPicker1_ = nullptr;
    QTabBar* TabStrip1_ = nullptr;
    QV_Grid* layersGrid_ = nullptr;
    QV_Grid* samplesGrid_ = nullptr;
    QV_Grid* imagesGrid_ = nullptr;
    std::array<QV_Grid*, 2> qv_gridPipe_{};
    QV_Grid* QV_GridBackfill_ = nullptr;
    QV_Grid* QV_GridLabels_ = nullptr;
    std::array<QLineEdit*, 2> txtCasing_{};
    std::array<QLineEdit*, 2> txtStickup_{};
    std::array<QLineEdit*, 2> txtDepth_{};
    std::array<QCheckBox*, 2> checkPipe_{};
    std::array<QCheckBox*, 2> checkEndCap_{};
    QLineEdit* txtStickupProtector_ = nullptr;
    QLineEdit* txtOffsetDepth_ = nullptr;
    QCheckBox* chkDoubleCasing_ = nullptr;
    QCheckBox* checkWellBox_ = nullptr;
    QFrame* frameWell_ = nullptr;
    QV_PageView* QV_PageView1_ = nullptr;

    // The running spell check, and the tab it returns to.
    QPointer<SpellSession> spell_;
    int spellTabBefore_ = 0;
};

// The document window the commands act on, and the one last loaded or activated;
// null when there is none (a window clears them as it goes).
extern frmDocument* activeDocument;
extern frmDocument* documentForm;

} // namespace stratik
