/*
 * Builds and runs the window in which a log is edited: header boxes, unit and font lists, grids,
 * and the tie to the file the log belongs to. The constructor creates and fills the controls
 * before it connects their handlers, so the filling does not run them. After that, the user's
 * edits reach modified() through signals and the event filter, and Form_QueryUnload asks about
 * saving when that flag is set. bind, setBoundStamp and unbind keep the path, the stamp and an
 * open descriptor of the file in step. Activation moves both global window pointers to this
 * window.
 */
#include "document/frmDocument.h"

#include "core/XmlNode.h"
#include "core/DocumentFile.h"
#include "core/FormUtils.h"
#include "core/ProgramFolder.h"
#include "core/modErrorHandler.h"
#include "core/DefaultsFile.h"
#include "core/TemplateState.h"
#include "core/Units.h"
#include "dialogs/PickListEdit.h"
#include "render/WellLabels.h"
#include "document/WindowLog.h"
#include "print/SamplerLegend.h"

#include <grid/QV_Grid.h>
#include <preview/QV_PageView.h>
#include <ui/Dialogs.h>

#include <cmath>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>

#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace stratik {

// activeDocument is set on activation and when a window is asked to close; documentForm is set on
// construction and activation. The two can therefore name different windows, and either can be
// null. The destructor clears whichever still points to the window being destroyed.
frmDocument* activeDocument = nullptr;
frmDocument* documentForm = nullptr;

namespace {

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption)
{
    auto* f = make<QGroupBox>(parent, name);
    f->setTitle(caption);
    return f;
}

// The index is the header field number, 1 to 18. The empty entry 0 keeps captions and numbers
// aligned, so a caption added or moved here has to match the field of that number.
const char* const kDefaultCaptions[19] = {
    "", "Project:", "Project Location:", "Project Number:", "Log of Boring", "Date(s) Drilled", "Drilling Method",
    "Drill Rig Type", "Groundwater Level and Date Measured", "Borehole Backfill", "Logged By",
    "Drill Bit Size/Type", "Drilling Contractor", "Sampling Methods", "Location", "Checked By",
    "Total Depth of Borehole", "Approximate Surface Elevation", "Hammer Data"};

} // namespace

frmDocument::frmDocument(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDocument"));
    // The font the window's layout was drawn for; widths are measured with it.
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPointSizeF(8.25);
    setFont(designFont);
    buildControls();

    // Unit and font lists.
    for (QComboBox* combo : {comboInput_, comboOutput_}) {
        combo->clear();
        combo->addItems({kImperialUnits, kMetricUnits});
        setComboText(combo, kImperialUnits);
    }
    cmbFontDefault_->clear();
    cmbFontDefault_->addItem(QStringLiteral("Default"));
    // With "Default" in front, the list holds 12 entries: "Default" and the sizes 4 to 14.
    for (int size = 4; size <= 14; ++size)
        cmbFontDefault_->addItem(QString::number(size));
    cmbFontDefault_->setCurrentIndex(0);

    applyTemplateCaptions();

    for (QV_Grid* grid : {layersGrid_, samplesGrid_, imagesGrid_})
        grid->AllowMultipleBlankRows(false);
    formatlayergrid();
    formatsamplegrid();
    formatimagegrid();
    fillwellframe();
    readdefaults();
    // The header boxes are blanked after readdefaults, so a new log starts with empty fields
    // whatever the defaults put there.
    for (int i = 1; i <= 18; ++i)
        header_.input(i)->setEditText(QString());
    setTabOrder(header_.input(kHammerData), layersGrid_);

    documentForm = this;
    {
        // The picker starts at today without its change reaching DTPicker1_Change, which would
        // write the date into the header and mark the log modified.
        QSignalBlocker block(DTPicker1_);
        DTPicker1_->setDate(QDate::currentDate());
    }
    connectHandlers();
    // The handlers were connected after the boxes and tabs got their first state, so no signal has
    // run them yet. They are called by hand to bring the window in line with that state.
    checkPipe_Click(0);
    checkPipe_Click(1);
    TabStrip1_Click();
    // Whole pixels that hold the minimum: rounded down it would be just below it.
    leastSize_ = QSize(pixelsAtLeast(kMinDocumentWidth), pixelsAtLeast(kMinDocumentHeight));
    resize(leastSize_);
}

frmDocument::~frmDocument()
{
    if (heldFd_ >= 0)
        ::close(heldFd_);
    endSpellCheck();
    removeEventFilter(this);
    // Children still lose their focus while they are destroyed after this body: their
    // handlers must not run on a window that is no longer whole.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->removeEventFilter(this);
        child->blockSignals(true);
    }
    // The global pointers must not outlive the window, since the functions in WindowLog.cpp use
    // them after nothing more than a null check.
    if (activeDocument == this)
        activeDocument = nullptr;
    if (documentForm == this)
        documentForm = nullptr;
}

void frmDocument::buildControls()
{
    // The controls lie on a canvas that scrolls when the window is smaller than they need.
    scroller_ = make<QScrollArea>(this, "documentScroll");
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);  // a click beside the controls leaves the focus where it is
    // The canvas is made without a parent because setWidget hands it to the scroll area, which
    // then owns and deletes it.
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("documentCanvas"));
    scroller_->setWidget(canvas_);
    Frame1_ = frame(canvas_, "Frame1", "Project Information (double click label to modify label text)");
    Frame2_ = frame(canvas_, "Frame2", "Boring Information");
    Frame3_ = frame(canvas_, "Frame3", "Boring Details (double click label to modify label text)");
    for (int i = 1; i <= 18; ++i) {
        // Fields 1 to 3 go into the project frame, 4 into the boring frame and 5 to 18 into the
        // details frame.
        QWidget* parent = i <= 3 ? Frame1_ : i == 4 ? Frame2_ : Frame3_;
        header_.buildField(i, parent, kDefaultCaptions[i]);
    }
    checkSampling_ = make<QCheckBox>(Frame3_, "checkSampling", "Auto.");
    checkDepth_ = make<QCheckBox>(Frame3_, "checkDepth", "Auto.");
    DTPicker1_ = make<QDateEdit>(Frame3_, "DTPicker1");
    DTPicker1_->setCalendarPopup(true);

    make<QLabel>(canvas_, "lblFigure", "Figure No.");
    textFigure_ = make<QLineEdit>(canvas_, "textFigure");
    make<QLabel>(canvas_, "lblXCoord", "X-Coord:");
    txtXCoord_ = make<QLineEdit>(canvas_, "txtXCoord");
    make<QLabel>(canvas_, "lblInputUnits", "Input Units");
    comboInput_ = make<QComboBox>(canvas_, "comboInput");
    make<QLabel>(canvas_, "lblFigureDate", "Figure Date:");
    txtFigureDate_ = make<QLineEdit>(canvas_, "txtFigureDate");
    make<QLabel>(canvas_, "lblYCoord", "Y-Coord:");
    txtYCoord_ = make<QLineEdit>(canvas_, "txtYCoord");
    make<QLabel>(canvas_, "lblOutputUnits", "Output Units");
    comboOutput_ = make<QComboBox>(canvas_, "comboOutput");
    // The unit systems are chosen from the list only; typed characters are discarded.
    for (QComboBox* combo : {comboInput_, comboOutput_}) {
        // The box is editable although nobody can type in it, because setEditText, which
        // setComboText relies on, has an effect only on a box with a line edit.
        combo->setEditable(true);
        combo->lineEdit()->setReadOnly(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }

    auto* note = make<QLabel>(canvas_, "Label2",
                       "Note:  To enter data, use the tabs below and click the grids to display the data entry "
                       "screen.  To edit a layer, click on that layer.  To insert or delete a layer, right click "
                       "the layer number.");
    note->setWordWrap(true);

    TabStrip1_ = make<QTabBar>(canvas_, "TabStrip1");
    TabStrip1_->setExpanding(false);
    const std::pair<const char*, const char*> tabs[] = {{"Soil Layers and Sublayers", "tabLayers"},
                                                        {"Samples and Remarks", "tabSamples"},
                                                        {"Images", "tabImages"},
                                                        {"Well Completion", "tabWell"}};
    // Each tab carries its key as data, so a tab can be recognised without relying on its caption
    // or position.
    for (const auto& [caption, key] : tabs)
        TabStrip1_->setTabData(TabStrip1_->addTab(QString::fromLatin1(caption)), QString::fromLatin1(key));
    // A click on a tab takes the keyboard there: what is typed next goes into no
    // header box the user cannot see the caret of.
    TabStrip1_->setFocusPolicy(Qt::StrongFocus);

    auto* fontFrame = make<QFrame>(canvas_, "frmFontSize");
    make<QLabel>(fontFrame, "lblFontDefault", "Log Font Size");
    cmbFontDefault_ = make<QComboBox>(fontFrame, "cmbFontDefault");
    cmbFontDefault_->setEditable(true);
    // Any text can be typed here, and NoInsert keeps it from being added to the list.
    cmbFontDefault_->setInsertPolicy(QComboBox::NoInsert);

    layersGrid_ = make<QV_Grid>(canvas_, "QV_Grid1");
    samplesGrid_ = make<QV_Grid>(canvas_, "QV_Grid2");
    imagesGrid_ = make<QV_Grid>(canvas_, "QV_Grid3");
    imagesGrid_->Cols(6);  // designed with its columns: re-titling may come before its set-up
    buildWellFrame();

    // Controls that the printers, the spell checker and the frame use off screen.
    QV_PageView1_ = make<QV_PageView>(this, "QV_PageView1");
    QV_PageView1_->hide();
    make<QLabel>(this, "Picture1")->hide();
    // The overlay is built under the window and not under canvas_. connectHandlers and modified
    // look for list boxes below canvas_, so they do not take this one for a field of the log.
    auto* spellOverlay = make<QComboBox>(this, "cmbSpell");
    spellOverlay->setEditable(true);
    spellOverlay->setInsertPolicy(QComboBox::NoInsert);
    // The overlay carries a whole cell's text, however long, back into the cell.
    spellOverlay->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    spellOverlay->hide();
    auto* unsaved = make<QLabel>(this, "img_unsaved");
    unsaved->setPixmap(style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16));
    unsaved->hide();
    auto* saved = make<QLabel>(this, "img_reg");
    saved->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16));
    saved->hide();
}

void frmDocument::buildWellFrame()
{
    frameWell_ = make<QFrame>(canvas_, "frameWell");
    for (int i = 0; i <= 1; ++i) {
        // Pipes are indexed from 0 in the code and in the object names but shown from 1, so pipe 0
        // appears as "Pipe #1".
        QGroupBox* pipe = frame(frameWell_, indexed("framePipe", i), QStringLiteral("Pipe #%1").arg(i + 1));
        checkPipe_[i] = make<QCheckBox>(pipe, indexed("checkPipe", i), "Installed");
        checkEndCap_[i] = make<QCheckBox>(pipe, indexed("checkEndCap", i), "End cap");
        make<QLabel>(pipe, indexed("lblTotalDepth", i), "Casing Depth");
        txtDepth_[i] = make<QLineEdit>(pipe, indexed("txtDepth", i));
        units_.addWellUnitLabel(make<QLabel>(pipe, indexed("lblDepthUnit", i), "(ft)"));
        make<QLabel>(pipe, indexed("lblCasing", i), "Top of Casing Elevation, OR");
        txtCasing_[i] = make<QLineEdit>(pipe, indexed("txtCasing", i));
        units_.addWellUnitLabel(make<QLabel>(pipe, indexed("lblCasingUnit", i), "(ft)"));
        make<QLabel>(pipe, indexed("lblStickup", i), "Stickup Height");
        txtStickup_[i] = make<QLineEdit>(pipe, indexed("txtStickup", i));
        units_.addWellUnitLabel(make<QLabel>(pipe, indexed("lblStickupUnit", i), "(ft)"));
        QGroupBox* slotted = frame(pipe, indexed("frameSlottedIntervals", i), "Slotted Intervals");
        qv_gridPipe_[i] = make<QV_Grid>(slotted, indexed("qv_gridPipe", i));
        qv_gridPipe_[i]->Cols(3);
    }
    chkDoubleCasing_ = make<QCheckBox>(frameWell_, "chkDoubleCasing", "Double Casing");
    checkWellBox_ = make<QCheckBox>(frameWell_, "checkWellBox", "Well Box");
    make<QLabel>(frameWell_, "lblProtector", "Protector Ht.");
    txtStickupProtector_ = make<QLineEdit>(frameWell_, "txtStickupProtector");
    units_.addWellUnitLabel(make<QLabel>(frameWell_, "lblStickupProtector", "(ft)"));
    make<QLabel>(frameWell_, "lblVertOffset", "Amt to shift log");
    txtOffsetDepth_ = make<QLineEdit>(frameWell_, "txtOffsetDepth");
    units_.addWellUnitLabel(make<QLabel>(frameWell_, "lblOffsetDepth", "(ft)"));
    QGroupBox* backfill = frame(frameWell_, "backfillframe", "Backfill");
    QV_GridBackfill_ = make<QV_Grid>(backfill, "QV_GridBackfill");
    QGroupBox* labels = frame(frameWell_, "labelsframe", "Labels");
    QV_GridLabels_ = make<QV_Grid>(labels, "QV_GridLabels");
    // The well grids are designed with their columns; their set-up comes later.
    QV_GridBackfill_->Cols(4);
    QV_GridLabels_->Cols(5);
}

void frmDocument::connectHandlers()
{
    // Key preview: every character typed anywhere in the window marks the log modified.
    watchKeys(this);

    // A choice from a list marks the log modified when it changes the box's text
    // (before the box's own handler runs).
    for (QComboBox* combo : canvas_->findChildren<QComboBox*>())
        if (!inGrid(combo))
            connect(combo, &QComboBox::activated, this, [this, combo] { comboChosen(combo); });
    // Qt runs the slots of a signal in the order of their connection. comboChosen, connected
    // above, has therefore compared the text before the handlers below can change anything.
    connect(comboInput_, &QComboBox::activated, this, [this] { comboInput_Click(); });
    connect(cmbFontDefault_, &QComboBox::activated, this, [this] { cmbFontDefault_Click(); });
    connect(DTPicker1_, &QDateEdit::dateChanged, this, [this] { DTPicker1_Change(); });
    connect(TabStrip1_, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    // stateChanged also fires when code sets the box, so the header field is shown or hidden for a
    // loaded log too. The clicked signal used further down does not fire on setCheckState, so
    // setting a box from code does not mark the log modified that way.
    connect(checkDepth_, &QCheckBox::stateChanged, this, [this] { checkDepth_Click(); });
    connect(checkSampling_, &QCheckBox::stateChanged, this, [this] { checkSampling_Click(); });
    for (int i = 0; i <= 1; ++i) {
        connect(checkPipe_[i], &QCheckBox::stateChanged, this, [this, i] { checkPipe_Click(i); });
        // The casing elevation and the stickup height are alternatives: typing the first empties
        // the second. textEdited fires for the user's typing only, so values filled in by code
        // leave the other box alone.
        connect(txtCasing_[i], &QLineEdit::textEdited, this, [this, i] { txtStickup_[i]->clear(); });
        connect(txtCasing_[i], &QLineEdit::editingFinished, this, [this, i] { txtCasing_LostFocus(i); });
    }
    // lastOffsetText_ follows each text that passes isIntegerOffset, whether typed or set by code.
    // A text that fails leaves the last accepted one in place.
    connect(txtOffsetDepth_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (isIntegerOffset(t))
            lastOffsetText_ = t;
    });
    connect(txtOffsetDepth_, &QLineEdit::textEdited, this, [this](const QString& t) { txtOffsetDepth_Edited(t); });
    connect(header_.input(kSurfaceElevation)->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { inputvalue_LostFocus(kSurfaceElevation); });

    rows_->connectGrids();
    header_.connectHandlers();

    // The user's changes of values mark the log modified: a box edited (textEdited,
    // see watchKeys), a box checked, a cell edited, a row inserted or deleted. Keys
    // that change no value (Tab, Enter, the arrows) leave it as it was.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::clicked, this, [this] { modified(true); });
    for (QV_Grid* grid : findChildren<QV_Grid*>()) {
        connect(grid, &QV_Grid::CellEdited, this, [this] { modified(true); });
        connect(grid, &QV_Grid::InsertedRow, this, [this] { modified(true); });
        connect(grid, &QV_Grid::DeletedRow, this, [this] { modified(true); });
    }
}

void frmDocument::applyTemplateCaptions()
{
    if (!mainForm)
        return;
    const QString name = mainForm->currentTemplateName();
    if (!name.isEmpty()) {
        // activeHeaderCaptions binds to whatever activeDocument is at that moment, so this window
        // takes its place for the call. The former window is put back afterwards; when there was
        // none, this one stays active.
        frmDocument* previous = activeDocument;
        activeDocument = this;
        buildSamplerLegend(programFolder() + QStringLiteral("/templates/") + name + QStringLiteral(".tpl"),
                           activeHeaderCaptions(), currentTemplate());
        activeDocument = previous ? previous : this;
    } else {
        mainForm->selectTemplateNode(4);
    }
}

// ---- identity and state ----

void frmDocument::setCaption(const QString& caption)
{
    // A caption that starts with "Document" is remembered as the name of the untitled window, and
    // unbind goes back to it.
    if (caption.startsWith(QStringLiteral("Document")))
        untitledCaption_ = caption;
    caption_ = caption;
    // The log's label goes into the window title only and caption_ stays without it: caption
    // "a.stk" with label "B-1" gives the title "a.stk (B-1)".
    setWindowTitle(logInCaption_.isEmpty() ? caption_ : caption_ + QStringLiteral(" (") + logInCaption_ + u')');
}

void frmDocument::setLogInCaption(const QString& label)
{
    if (label == logInCaption_)
        return;
    logInCaption_ = label;
    // Setting the same caption again rebuilds the title with the new label.
    setCaption(caption_);
}

void frmDocument::bind(const QString& file, const FileStamp& stamp)
{
    if (file.isEmpty()) {
        unbind();
        return;
    }
    // boundFile_ has to be set before setBoundStamp, because holdFile opens whatever path it finds
    // there.
    boundFile_ = file;
    logSavedElsewhere_ = false;
    setCaption(file);
    setBoundStamp(stamp);
}

// A new stamp comes with a newly opened descriptor, so heldFile refers to the file the path names
// now and not to one that has been replaced since.
void frmDocument::setBoundStamp(const FileStamp& stamp)
{
    boundStamp_ = stamp;
    holdFile();
}

void frmDocument::holdFile()
{
    // An open descriptor keeps the file's contents reachable even when its name is removed or
    // given to another file. The previous one is closed first, so the window holds one at most. A
    // failed open leaves -1, the same value as for no file. O_NONBLOCK keeps the open from waiting
    // on a pipe, and O_CLOEXEC keeps the descriptor out of programs started from here.
    if (heldFd_ >= 0)
        ::close(heldFd_);
    heldFd_ = boundFile_.isEmpty() ? -1
                                   : ::open(QFile::encodeName(boundFile_).constData(),
                                            O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

QString frmDocument::heldFile() const
{
    // On Linux this path leads to the open file itself: descriptor 7 gives "/proc/self/fd/7". It
    // is good only within this process and until the next holdFile or the end of the window. An
    // empty string means that no file is held.
    return heldFd_ < 0 ? QString() : QStringLiteral("/proc/self/fd/") + QString::number(heldFd_);
}

void frmDocument::unbind()
{
    // With the path cleared first, holdFile just closes the descriptor. The label is cleared
    // before setCaption so that the new title is built without it, and tag_ "1" makes the next
    // activation select the first log.
    boundFile_.clear();
    boundStamp_ = {};
    logSavedElsewhere_ = false;
    holdFile();
    logInCaption_.clear();
    setCaption(untitledCaption_.isEmpty() ? QStringLiteral("Document") : untitledCaption_);
    tag_ = QStringLiteral("1");
}

void frmDocument::modified(bool isModified)
{
    // The log as loaded or saved: a list box's choice is compared with what it shows now.
    if (!isModified)
        for (QComboBox* combo : canvas_->findChildren<QComboBox*>())
            if (!inGrid(combo))
                comboTextAtFocus_[combo] = combo->currentText();
    changeddata_ = isModified;
    if (mainForm)
        mainForm->showModifiedIcon(isModified);
}

void frmDocument::Form_Activate()
{
    documentForm = this;
    activeDocument = this;
    fillSoilTypes();

    // Bringing the units up to date is not an edit by the user, so the flag is saved around
    // comboInput_Change. Restoring it through modified also makes the main window's icon show the
    // state of this window.
    const bool wasModified = changeddata_;
    comboInput_Change();
    modified(wasModified);
    updatetemplate();

    if (mainForm)
        mainForm->fillrecords(Caption());
    if (tag_.isEmpty())
        tag_ = QStringLiteral("1");
    if (mainForm) {
        const int count = mainForm->logNodeCount();
        const int n = tag_.toInt();
        // A tag that is no number reads as 0 and, like one beyond the last log, selects the first:
        // with 3 logs, "5" gives 1 and "2" gives 2. Without logs, node 0 is selected.
        mainForm->selectLogNode(count == 0 ? 0 : (n < 1 || n > count) ? 1 : n);
    }
}

bool frmDocument::Form_QueryUnload()
{
    endSpellCheck();
    // saveActiveDocument takes no window, so the one being closed is made active before the
    // question is asked; another window may have been active until then.
    activeDocument = this;
    if (changeddata_) {
        ui::MessageRequest ask;
        ask.text = QStringLiteral("Save changed data (") + shownName() + QStringLiteral(")?");
        ask.title = QStringLiteral("Unsaved Data");
        ask.buttons = ui::Buttons::YesNoCancel;
        ask.icon = ui::Icon::Question;
        const ui::Answer answer = ui::messageBox(ask);
        if (answer == ui::Answer::Cancel)
            return false;
        // A save that did not happen keeps the window, so nothing typed is lost.
        if (answer == ui::Answer::Yes && !(mainForm && mainForm->saveActiveDocument()))
            return false;
        // Reached after No or a save that succeeded. Clearing the flag keeps a further close
        // request from asking again about the same changes.
        modified(false);
    }
    savedefaults();
    if (mainForm)
        mainForm->fillrecords(QString());
    return true;
}

void frmDocument::closeEvent(QCloseEvent* event)
{
    if (Form_QueryUnload())
        event->accept();
    else
        event->ignore();
}

void frmDocument::watchKeys(QWidget* widget)
{
    if (widget != this && widget->isWindow())
        return;  // a dialog or popup: what is typed there is not typed into the log
    // Children are visited in turn, so a call for the window covers the whole tree. A widget can
    // come here twice, once in the walk and once through ChildAdded. Installing the same filter
    // again does not double it, and UniqueConnection does the same for the signal.
    widget->installEventFilter(this);
    // A grid's cell editors report their edits as the grid's (CellEdited).
    if (auto* box = qobject_cast<QLineEdit*>(widget); box && !inGrid(box))
        connect(box, &QLineEdit::textEdited, this, &frmDocument::boxEdited, Qt::UniqueConnection);
    for (QObject* child : widget->children())
        if (child->isWidgetType())
            watchKeys(static_cast<QWidget*>(child));
}

bool frmDocument::eventFilter(QObject* watched, QEvent* event)
{
    // Controls made later (a grid's cell editor, a popup) are watched as well.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watchKeys(static_cast<QWidget*>(child));
    }
    // A header caption that now needs another width (renamed, or a template's) is
    // laid out anew, so that it reads whole.
    if (event->type() == QEvent::LayoutRequest && (watched == Frame1_ || watched == Frame2_ || watched == Frame3_) &&
        !rects_.empty()) {
        // The widths in rects_ come from the last layout, and before the first one there is
        // nothing to compare with. One caption that differs is enough, since applyLayout deals
        // with them all.
        for (int i = 1; i <= 18; ++i)
            if (labelWidthTwips(header_.label(i)->text()) != rects_[indexed("inputlabel", i)].width) {
                applyLayout();
                break;
            }
    }
    // The text a list box had when the user came to it (or when the log was last
    // loaded or saved): a choice from its list changes the log only when it changes that text.
    if (event->type() == QEvent::FocusIn) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* combo = widget ? qobject_cast<QComboBox*>(widget) : nullptr;
        // The focus can arrive at the line edit inside an editable box, in which case the list box
        // is its parent.
        if (!combo && widget)
            combo = qobject_cast<QComboBox*>(widget->parentWidget());
        if (combo && !inGrid(combo))
            comboTextAtFocus_[combo] = combo->currentText();
    }
    // A key that gridKey has dealt with stops here and does not reach the widget; other events are
    // passed on.
    if (event->type() == QEvent::KeyPress && rows_->gridKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// This is a member function and not a lambda because Qt::UniqueConnection, used in watchKeys, does
// not work with lambdas.
void frmDocument::boxEdited() { modified(true); }

void frmDocument::comboChosen(QComboBox* combo)
{
    if (wantsListEditor(combo))
        return;  // the list editor opens; what it leaves chosen is compared then
    const QString text = combo->currentText();
    const auto seen = comboTextAtFocus_.find(combo);
    // Choosing the entry that was already shown changes nothing, while another entry marks the
    // log. A box with no remembered text counts as changed. The text is stored afterwards, so the
    // next choice is compared with this one.
    if (seen == comboTextAtFocus_.end() || *seen != text)
        modified(true);
    comboTextAtFocus_[combo] = text;
}

bool frmDocument::inGrid(const QWidget* widget)
{
    // The walk starts at the widget itself, so a grid counts as being in a grid, as do the editors
    // nested in it at any depth.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QV_Grid*>(w))
            return true;
    return false;
}

// ---- controls by value ----

void frmDocument::setComboText(QComboBox* combo, const QString& text)
{
    // A text from the list also moves the current index. One that is not in the list leaves the
    // index where it was and is shown all the same, so currentText and not the index tells what
    // the box holds.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
    combo->setEditText(text);
}

int frmDocument::checkValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void frmDocument::setCheckValue(QCheckBox* box, int value)
{
    // This is the reverse of checkValue: 1 is checked, 2 partially checked, and any other number
    // unchecked.
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// ---- font and date ----

void frmDocument::cmbFontDefault_Click()
{
    const QV_Grid* grids[] = {layersGrid_, samplesGrid_, QV_GridLabels_};
    // The last column of these grids holds the font size of the row. An empty cell or "default" in
    // any case means that the row follows the log's size, and row 0 is left out by both loops.
    auto hasOverride = [](const QV_Grid* grid, int row) {
        const QString cell = grid->TextMatrix(row, grid->Cols() - 1);
        return !cell.isEmpty() && cell.toLower() != QStringLiteral("default");
    };
    bool any = false;
    for (const QV_Grid* grid : grids)
        for (int row = 1; row < grid->Rows() && !any; ++row)
            any = hasOverride(grid, row);
    if (!any)
        return;
    if (ui::messageBox(QStringLiteral("Would you like to use this value for ALL font size overrides?"),
                       ui::Buttons::YesNo, ui::Icon::Question,
                       QStringLiteral("Font Size Override")) != ui::Answer::Yes)
        return;
    // Cells with an entry are reset to "Default", while blank ones stay blank: "9" becomes
    // "Default" and "" remains "". Only this step marks the log here; saying No leaves the grids
    // as they are.
    for (QV_Grid* grid : {layersGrid_, samplesGrid_, QV_GridLabels_}) {
        const int col = grid->Cols() - 1;
        for (int row = 1; row < grid->Rows(); ++row)
            if (!grid->TextMatrix(row, col).trimmed().isEmpty())
                grid->TextMatrix(row, col, QStringLiteral("Default"));
    }
    modified(true);
}

void frmDocument::DTPicker1_Change()
{
    // The English locale is fixed so that the month's name does not depend on the system's
    // language; the text reads like "March 5, 2024".
    header_.input(kDatesDrilled)->setEditText(
        QLocale(QLocale::English).toString(DTPicker1_->date(), QStringLiteral("MMMM d, yyyy")));
    modified(true);
}

void frmDocument::checkDepth_Click()
{
    // With the automatic depth ticked, the typed box is disabled and hidden but its text is kept.
    // readLog still copies that text and passes the tick separately as autoDepth.
    const bool checked = checkDepth_->checkState() == Qt::Checked;
    header_.input(kTotalDepth)->setEnabled(!checked);
    header_.input(kTotalDepth)->setVisible(!checked);
}

void frmDocument::checkSampling_Click()
{
    // The sampling methods box follows its tick in the same way, and its text comes back into view
    // when the tick is removed.
    const bool checked = checkSampling_->checkState() == Qt::Checked;
    header_.input(kSamplingMethods)->setEnabled(!checked);
    header_.input(kSamplingMethods)->setVisible(!checked);
}

double frmDocument::labelWidthTwips(const QString& caption) const
{
    // The text is measured in the window's own font with 4 pixels added, so a caption 100 pixels
    // wide gives 104 times kTwipsPerPixel. eventFilter compares this result for equality with the
    // laid-out width, so a change to the formula affects when captions are laid out again.
    return (QFontMetrics(font()).horizontalAdvance(caption) + 4) * kTwipsPerPixel;
}

} // namespace stratik
