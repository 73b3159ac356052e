// The main window's frame: side pane with its splitters, menus, toolbar, status bar,
// document windows, closing, and the view, window and help commands.
#include "main/frmMain.h"

#include "core/DocumentFile.h"
#include "core/ErrorReport.h"
#include "core/FormUtils.h"
#include "core/ProgramFolder.h"
#include "core/TemplateState.h"
#include "main/Startup.h"
#include "core/modErrorHandler.h"
#include "document/WindowLog.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "templates/TemplateEditor.h"
#include "main/MainLayout.h"
#include "main/ToolbarIcons.h"
#include "main/frmAbout.h"

#include <registry/settings.h>
#include <ui/Dialogs.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace stratik {

// A replaceable function, so another way of opening an address can be put in without touching the
// callers. mnuHelpIndex_Click calls it without testing it, so it must not be left empty; a result
// of false makes that method show a message.
std::function<bool(const QUrl&)> frmMain::urlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
// The grids and the current template are fetched when the editor is called, not when this is
// initialised. The function may be empty: buildMenus then disables "Customize Template". It tests
// this once, while the window is built, so a later assignment does not change the menu entry.
std::function<void(const QString&)> frmMain::templateEditor = [](const QString& templateFile) {
    customizeTemplate(templateFile, documentFormGrids(), currentTemplate());
};

namespace {

QFont boldPaneFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace

// The size a document window had before the workspace became too small for it.
constexpr const char* kSizeBeforeWorkspace = "sizeBeforeWorkspace";

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Stratik"));
    setMinimumSize(twipsToPixels(kMinFrameWidth), twipsToPixels(kMinPaneFrameHeight));
    // A good share of the screen it opens on, whatever that screen's size.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        // The order of the two limits matters: the minimum size outranks the nine tenths, and the
        // screen outranks the minimum in the size asked for. With 1920 x 1080 available this asks
        // for 1728 x 972.
        resize(QSize(area.width() * 9 / 10, area.height() * 9 / 10).expandedTo(minimumSize()).boundedTo(area.size()));
        // area.center() is in desktop coordinates and rect().center() is relative to the window,
        // so their difference is the top left corner that puts one centre over the other.
        move(area.center() - rect().center());
    } else {
        resize(1000, 700);
    }

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Picture1_ is filtered by this object from here on, before mdiArea_ has been created; that is
    // why eventFilter tests mdiArea_ before using it.
    buildPane();
    layout->addWidget(Picture1_);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    // The filter sits on the viewport and not on the area itself, because the viewport's size is
    // the room the document windows have.
    mdiArea_->viewport()->installEventFilter(this);
    // The stretch of 1 gives the workspace all the width that the pane, whose width is fixed, does
    // not take.
    layout->addWidget(mdiArea_, 1);
    setCentralWidget(central);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &frmMain::subWindowActivated);

    // Must come after mdiArea_ is created, since fillWindowMenu reads its window list, and before
    // LoadMRU and the action() call below, which need the entries made here.
    buildMenus();
    buildToolBar();
    buildStatusBar();
    showModifiedIcon(false);

    // MDIForm_Load
    mainForm = this;
    selectingLog_ = false;
    filltemplates();
    LoadMRU(mnuMRU_, QStringLiteral("Stratik"), 4);
    // setChecked does not emit triggered, so mnuAutoCheckForUpdates_Click does not run and the
    // setting just read is not written back.
    action(QStringLiteral("mnuAutoCheckForUpdates"))->setChecked(autoCheckForUpdates());
    lbltemplate2_->setText(QStringLiteral("Select the template you want to use for input and output. You can change "
                                          "this at any time.\r\nRight click to customize templates."));
}

frmMain::~frmMain()
{
    // Nothing of the frame runs while its children go.
    for (QObject* sender : {static_cast<QObject*>(mdiArea_), static_cast<QObject*>(tvLogs_),
                            static_cast<QObject*>(tvTemplates_)})
        sender->disconnect(this);
    // The document windows go first, while the frame they report to still exists.
    for (const QPointer<frmDocument>& doc : documents_)
        delete doc.data();
    // Cleared only when it still points here, so that another frame registered in the meantime
    // stays registered.
    if (mainForm == this)
        mainForm = nullptr;
    // The kept document tree goes with the window, while the XML component is loaded.
    DocumentFile::forgetLastDocument();
}

// ---- side pane ----

void frmMain::buildPane()
{
    Picture1_ = new QWidget(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    // The layout respects this fixed width, so the pane is made wider or narrower by setting a new
    // fixed width, as the vertical splitter does in eventFilter.
    Picture1_->setFixedWidth(twipsToPixels(kPaneMinWidth));
    Picture1_->installEventFilter(this);

    Label1_ = new QLabel(QStringLiteral("Logs in File"), Picture1_);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setFont(boldPaneFont());
    tvLogs_ = new IndexedTree(Picture1_);
    tvLogs_->setObjectName(QStringLiteral("tvLogs"));
    // Both splitters are plain widgets with a resize cursor. The dragging itself is done in
    // eventFilter, which is why each of them installs this object as its filter.
    imgsplitter_ = new QWidget(Picture1_);
    imgsplitter_->setObjectName(QStringLiteral("imgsplitter"));
    imgsplitter_->setCursor(Qt::SizeVerCursor);
    imgsplitter_->installEventFilter(this);
    lblTemplate_ = new QLabel(QStringLiteral("Input/Output Templates"), Picture1_);
    lblTemplate_->setObjectName(QStringLiteral("lblTemplate"));
    lblTemplate_->setFont(boldPaneFont());
    lbltemplate2_ = new QLabel(Picture1_);
    lbltemplate2_->setObjectName(QStringLiteral("lbltemplate2"));
    lbltemplate2_->setWordWrap(true);
    QFont small = lbltemplate2_->font();
    small.setPointSizeF(6);
    lbltemplate2_->setFont(small);
    tvTemplates_ = new IndexedTree(Picture1_);
    tvTemplates_->setObjectName(QStringLiteral("tvTemplates"));
    imgSplitterV_ = new QWidget(Picture1_);
    imgSplitterV_->setObjectName(QStringLiteral("imgSplitterV"));
    imgSplitterV_->setCursor(Qt::SizeHorCursor);
    imgSplitterV_->installEventFilter(this);

    // Gives the children their starting places. This must happen before the first resize, because
    // currentPane reads the layout back from the widgets and no other copy of it is kept here.
    applyPane(PaneDesign());
    // The pane opens wide enough for its bold captions beside the splitter.
    const int captions = std::max(Label1_->sizeHint().width(), lblTemplate_->sizeHint().width());
    // Room for the wider of the two captions, plus twice the splitter's width and 30 twips to
    // spare. The caption is measured in pixels and so converted before it is added.
    const int need = pixelsToTwips(captions) + 2 * PaneDesign().imgSplitterV.width + 30;
    Picture1_->setFixedWidth(twipsToPixels(std::max(kPaneMinWidth, need)));

    connect(tvLogs_, &IndexedTree::MouseUp, this, [this](int button, int, QPoint pos) { tvLogs_MouseUp(button, pos.y()); });
    connect(tvTemplates_, &IndexedTree::Click, this, &frmMain::tvTemplates_UserClick);
    connect(tvTemplates_, &IndexedTree::MouseUp, this,
            [this](int button, int shift, QPoint) { tvTemplates_MouseUp(button, shift); });
}

// Lays the pane out again from where the widgets now stand: geometry is read in twips, adjusted by
// layoutPane for the pane's height and written back. At the end of a drag only the splitter has
// been moved, and this brings the other widgets into line with it.
void frmMain::sizeforsplitter()
{
    PaneTwips pane = currentPane();
    layoutPane(pane, pixelsToTwips(Picture1_->height()));
    applyPane(pane);
}

// Runs from eventFilter whenever the pane changes size, be it through the frame, the vertical
// splitter or the layout. The heights are settled first and the widths after them.
void frmMain::Picture1_Resize()
{
    if (!isMinimized() && height() < twipsToPixels(kMinPaneFrameHeight)) {
        // Enlarging the frame normally resizes the pane as well, which leads back here with enough
        // height; the rest is therefore left to that second call.
        resize(width(), twipsToPixels(kMinPaneFrameHeight));
        return;
    }
    if (!isMinimized())
        sizeforsplitter();
    // Read afresh, because sizeforsplitter may just have moved the widgets and older values would
    // undo its work.
    PaneTwips pane = currentPane();
    widenPane(pane, pixelsToTwips(Picture1_->width()), pixelsToTwips(Picture1_->height()));
    applyPane(pane);
}

// Widgets store whole pixels, so the twips returned are those of the pixel grid and need not equal
// the values last given to applyPane.
PaneTwips frmMain::currentPane() const
{
    auto rect = [](const QWidget* w) { return toTwips(w->geometry()); };
    PaneTwips pane;
    pane.label1 = rect(Label1_);
    pane.tvLogs = rect(tvLogs_);
    pane.imgsplitter = rect(imgsplitter_);
    pane.lblTemplate = rect(lblTemplate_);
    pane.lbltemplate2 = rect(lbltemplate2_);
    pane.tvTemplates = rect(tvTemplates_);
    pane.imgSplitterV = rect(imgSplitterV_);
    return pane;
}

// Moves the children and leaves Picture1_ itself alone, so a call from within the pane's own
// resize handling does not start another resize.
void frmMain::applyPane(const PaneTwips& pane)
{
    auto place = [](QWidget* w, const PaneRect& r) { w->setGeometry(toPixels(r)); };
    place(Label1_, pane.label1);
    place(tvLogs_, pane.tvLogs);
    place(imgsplitter_, pane.imgsplitter);
    place(lblTemplate_, pane.lblTemplate);
    place(lbltemplate2_, pane.lbltemplate2);
    place(tvTemplates_, pane.tvTemplates);
    place(imgSplitterV_, pane.imgSplitterV);
}

// One filter serves the pane, the workspace viewport, the document windows and both splitters.
// Resize events are watched and then passed on, while the mouse presses, moves and releases of the
// splitters are consumed by returning true.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1_ && event->type() == QEvent::Resize) {
        Picture1_Resize();
        return false;
    }
    // A workspace that became smaller than a document window (the frame's size as the
    // window manager gave it, a smaller frame) keeps the window whole inside it; one
    // that grows again gives the window back the size it had.
    if (mdiArea_ && watched == mdiArea_->viewport() && event->type() == QEvent::Resize) {
        for (QMdiSubWindow* window : mdiArea_->subWindowList())
            if (!window->isMaximized() && !window->isMinimized()) {
                // Holds a size only while the window is smaller than it should be. A window of 800
                // x 600 in a workspace of 700 x 500 shrinks to 700 x 500 and remembers 800 x 600;
                // when the workspace grows to 1000 x 800, it gets 800 x 600 back and
                // fitIntoWorkspace clears the property.
                const QVariant was = window->property(kSizeBeforeWorkspace);
                fitIntoWorkspace(window, was.isValid() ? was.toSize() : window->size(), mdiArea_->viewport()->size());
            }
        return false;
    }
    // The user sizing a document window chooses its size.
    if (qobject_cast<QMdiSubWindow*>(watched) && event->type() == QEvent::Resize && !fittingToWorkspace_)
        watched->setProperty(kSizeBeforeWorkspace, QVariant());
    // From here on only the two splitters matter; what is neither of them goes to the base class.
    const bool horizontal = watched == imgsplitter_;
    if (!horizontal && watched != imgSplitterV_)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Used as a flag and not as a position: 1 while a drag is on, -1 after the release.
        splitterDragStart_ = 1;
        return true;
    // The comparison with LeftButton is exact, so a move with a second button held down as well
    // does not drag.
    case QEvent::MouseMove:
        if (auto* mouse = static_cast<QMouseEvent*>(event);
            splitterDragStart_ > 0 && mouse->buttons() == Qt::LeftButton) {
            // Goes through the global position because the event's own coordinates are relative to
            // the splitter, which moves under the mouse during the drag.
            const QPoint inPane = Picture1_->mapFromGlobal(mouse->globalPosition().toPoint());
            if (horizontal) {
                // Only the splitter follows the mouse here; the trees and captions are placed when
                // the button is released.
                imgsplitter_->move(imgsplitter_->x(), inPane.y());
            } else {
                const int left = pixelsToTwips(inPane.x());
                const int paneWidth = verticalSplitterPaneWidth(left, pixelsToTwips(imgSplitterV_->width()),
                                                                 pixelsToTwips(width()));
                // The new width makes the layout resize the pane, which reaches Picture1_Resize
                // through this filter. Unlike the horizontal splitter, this one is thus not moved
                // directly but placed by the pane's layout while the drag goes on.
                Picture1_->setFixedWidth(twipsToPixels(paneWidth));
            }
        }
        return true;
    case QEvent::MouseButtonRelease:
        splitterDragStart_ = -1;
        // Brings the widgets above and below into line with the place where the splitter was
        // dropped.
        sizeforsplitter();
        return true;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

// ---- menus, toolbar, status bar ----

QAction* frmMain::addAction(QMenu* menu, const QString& name, const QString& caption,
                            const std::function<void()>& handler)
{
    // The menu is the parent, so the action lives as long as the menu or until the menu is
    // cleared.
    auto* act = new QAction(caption, menu);
    act->setObjectName(name);
    menu->addAction(act);
    // Without a handler the action is left unconnected. That serves entries with nothing to do and
    // the check mark entries, which are connected separately once their state is set.
    if (handler)
        connect(act, &QAction::triggered, this, [handler] { handler(); });
    // A second action of the same name replaces the first in the map. fillWindowMenu depends on
    // this when it creates its commands again.
    actions_.insert(name, act);
    return act;
}

// Gives a null pointer for a name that was not registered. The callers in these methods use the
// result directly, so a name must be spelled as in buildMenus.
QAction* frmMain::action(const QString& name) const { return actions_.value(name); }

void frmMain::buildMenus()
{
    // Creates a top-level menu when parent is null and a submenu otherwise. The menu's own action
    // is registered under the same name, so action() can reach whole menus as well as single
    // entries.
    auto menu = [this](QMenu* parent, const QString& name, const QString& caption) {
        QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        actions_.insert(name, m->menuAction());
        return m;
    };
    // Takes an action out of sight and, unless told otherwise, disables it too. It returns the
    // action so that it can wrap an addAction call.
    auto hide = [](QAction* a, bool disable = true) {
        a->setVisible(false);
        if (disable)
            a->setEnabled(false);
        return a;
    };
    auto later = [](QAction* a) { a->setEnabled(false); return a; };  // its command comes with a later part

    QMenu* file = menu(nullptr, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    addAction(file, QStringLiteral("mnuFileNew"), QStringLiteral("&New"), [this] { mnuFileNew_Click(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addAction(file, QStringLiteral("mnuFileOpen"), QStringLiteral("&Open..."), [this] { mnuFileOpen_Click(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    addAction(file, QStringLiteral("mnuFileMerge"), QStringLiteral("Merge File Into Current"),
              [this] { mnuFileMerge_Click(); });
    // Close stays in the menu, hidden and disabled, with nothing to do.
    hide(addAction(file, QStringLiteral("mnuFileClose"), QStringLiteral("&Close"), {}));
    file->addSeparator();
    addAction(file, QStringLiteral("mnuFileSave"), QStringLiteral("&Save"), [this] { mnuFileSave_Click(); });
    addAction(file, QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save &As..."), [this] { mnuFileSaveAs_Click(); });
    file->addSeparator();
    hide(addAction(file, QStringLiteral("mnuFilePageSetup"), QStringLiteral("Page Set&up..."),
                   [this] { mnuFilePageSetup_Click(); }));
    addAction(file, QStringLiteral("mnuFilePrintPreview"), QStringLiteral("Print Pre&view"),
              [this] { mnuFilePrintPreview_Click(); });
    file->addSeparator();
    addAction(file, QStringLiteral("mnuFilePrint"), QStringLiteral("&Print Current Log"), [this] { mnuFilePrint_Click(); });
    addAction(file, QStringLiteral("mnuFilePrintAll"), QStringLiteral("Print All Logs in File"),
              [this] { mnuFilePrintAll_Click(); });
    addAction(file, QStringLiteral("mnuBlankLogs"), QStringLiteral("Print Blank Logs"), [this] { mnuBlankLogs_Click(); });
    file->addSeparator();
    addAction(file, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), [this] { mnuFileExit_Click(); });
    file->addSeparator();
    // The entries start hidden and without text, and are then handed to LoadMRU as a list. The
    // count of 4 must agree with the one given to LoadMRU and SaveMRU. The index is captured by
    // value, so each entry keeps its own number.
    for (int i = 0; i < 4; ++i) {
        QAction* entry = addAction(file, QStringLiteral("mnuMRU(%1)").arg(i), QString(), [this, i] { mnuMRU_Click(i); });
        hide(entry);
        mnuMRU_ << entry;
    }

    QMenu* edit = menu(nullptr, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    hide(edit->menuAction());
    later(addAction(edit, QStringLiteral("mnuEditUndo"), QStringLiteral("&Undo")));
    edit->addSeparator();
    later(addAction(edit, QStringLiteral("mnuEditCut"), QStringLiteral("Cu&t")))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    later(addAction(edit, QStringLiteral("mnuEditCopy"), QStringLiteral("&Copy")))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    later(addAction(edit, QStringLiteral("mnuEditPaste"), QStringLiteral("&Paste")))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    later(addAction(edit, QStringLiteral("mnuEditPasteSpecial"), QStringLiteral("Paste &Special...")));

    QMenu* view = menu(nullptr, QStringLiteral("mnuView"), QStringLiteral("&View"));
    QAction* toolbar = addAction(view, QStringLiteral("mnuViewToolbar"), QStringLiteral("&Toolbar"));
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    // Qt flips the check mark before it emits triggered, so the handler reads the new state from
    // isChecked().
    connect(toolbar, &QAction::triggered, this, [this] { mnuViewToolbar_Click(); });
    QAction* status = addAction(view, QStringLiteral("mnuViewStatusBar"), QStringLiteral("Status &Bar"));
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::triggered, this, [this] { mnuViewStatusBar_Click(); });

    QMenu* tools = menu(nullptr, QStringLiteral("mnuToolS"), QStringLiteral("&Tools"));
    mnuLogUtils_ = menu(tools, QStringLiteral("mnuLogUtils"), QStringLiteral("Log Utilities"));
    addAction(mnuLogUtils_, QStringLiteral("mnuRecordUseExistAll"), QStringLiteral("New Log (identical to current)"),
              [this] { mnuRecordUseExistAll_Click(); });
    addAction(mnuLogUtils_, QStringLiteral("mnuRecordUseExist"), QStringLiteral("New Log (based on current)"),
              [this] { mnuRecordUseExist_Click(); });
    addAction(mnuLogUtils_, QStringLiteral("mnuRecordNew"), QStringLiteral("New Log (blank)"),
              [this] { mnuRecordNew_Click(); });
    addAction(mnuLogUtils_, QStringLiteral("mnu_trashlog"), QStringLiteral("Delete Current Log"),
              [this] { mnu_trashlog_Click(); });
    addAction(mnuLogUtils_, QStringLiteral("mnuOrderLogs"), QStringLiteral("Set Log Order"),
              [this] { mnuOrderLogs_Click(); });
    mnuTemplate_ = menu(tools, QStringLiteral("mnuTemplate"), QStringLiteral("Template Utilities"));
    QAction* customize = addAction(mnuTemplate_, QStringLiteral("mnuBasicTemplate"), QStringLiteral("Customize Template"),
                                   [this] { mnuBasicTemplate_Click(); });
    // An empty templateEditor would throw when called, so the command is offered only if one is
    // set.
    customize->setEnabled(static_cast<bool>(templateEditor));
    hide(addAction(mnuTemplate_, QStringLiteral("mnuEditTemplate"), QStringLiteral("Edit Current Template")));
    addAction(mnuTemplate_, QStringLiteral("mnuTemplateCopy"), QStringLiteral("Copy Current Template"),
              [this] { mnuTemplateCopy_Click(); });
    addAction(mnuTemplate_, QStringLiteral("mnuTemplateDelete"), QStringLiteral("Delete Current Template"),
              [this] { mnuTemplateDelete_Click(); });
    tools->addSeparator();
    hide(addAction(tools, QStringLiteral("mnuToolFileLocations"), QStringLiteral("File Locations")), false);
    hide(addAction(tools, QStringLiteral("mnuHatching"), QStringLiteral("Edit Hatch Patterns")));
    addAction(tools, QStringLiteral("mnuSpell"), QStringLiteral("Spell Check"), [this] { mnuSpell_Click(); });

    mnuWindow_ = menu(nullptr, QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    // The list of windows is not kept up to date in between; it is built anew each time the menu
    // is about to open.
    connect(mnuWindow_, &QMenu::aboutToShow, this, &frmMain::fillWindowMenu);
    // A first filling, so that the four arranging commands are registered in actions_ even before
    // the menu has been opened.
    fillWindowMenu();

    QMenu* help = menu(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    hide(addAction(help, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents")));
    hide(addAction(help, QStringLiteral("mnuHelpSearchForHelpOn"), QStringLiteral("&Search For Help On...")));
    addAction(help, QStringLiteral("mnuHelpIndex"), QStringLiteral("Index"), [this] { mnuHelpIndex_Click(); })
        ->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About "), [this] { mnuHelpAbout_Click(); });
    hide(help->addSeparator(), false);
    hide(addAction(help, QStringLiteral("mnuGuide"), QStringLiteral("Open Guide (requires Adobe Acrobat Reader)")));
    hide(addAction(help, QStringLiteral("mnuGetAcrobat"), QStringLiteral("Get Adobe Acrobat Reader")));
    help->addSeparator();
    addAction(help, QStringLiteral("mnuContactQV"), QStringLiteral("Contact Quarne Software"),
              [this] { mnuContactQV_Click(); });
    help->addSeparator();
    QAction* autoCheck = addAction(help, QStringLiteral("mnuAutoCheckForUpdates"),
                                   QStringLiteral("Check For Updates on Startup"));
    autoCheck->setCheckable(true);
    autoCheck->setChecked(true);
    connect(autoCheck, &QAction::triggered, this, [this] { mnuAutoCheckForUpdates_Click(); });
    addAction(help, QStringLiteral("mnuUpdate"), QStringLiteral("Check For Updates Now"), [this] { mnuUpdate_Click(); });
}

void frmMain::fillWindowMenu()
{
    // Clearing deletes the actions the menu owns, which leaves their old pointers in actions_. The
    // loop below must therefore add the same four names again at once, so that each pointer is
    // replaced.
    mnuWindow_->clear();
    const char* const names[] = {"mnuWindowCascade", "mnuWindowTileHorizontal", "mnuWindowTileVertical",
                                 "mnuWindowArrangeIcons"};
    const char* const captions[] = {"&Cascade", "Tile &Horizontal", "Tile &Vertical", "&Arrange Icons"};
    // The position in the two arrays is the code that mnuWindowArrange switches on, so both arrays
    // and that switch must keep the same order.
    for (int code = 0; code < 4; ++code)
        addAction(mnuWindow_, QString::fromLatin1(names[code]), QString::fromLatin1(captions[code]),
                  [this, code] { mnuWindowArrange(code); });
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (!windows.isEmpty())
        mnuWindow_->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // The ampersand makes the number the entry's keyboard mnemonic: the first window is
        // reached with 1, the second with 2.
        QAction* entry = mnuWindow_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(window == mdiArea_->activeSubWindow());
        // The captured pointer belongs to an entry that lasts until the next rebuild, so each
        // opening of the menu starts from the windows that exist at that time.
        connect(entry, &QAction::triggered, this, [this, window] { mdiArea_->setActiveSubWindow(window); });
    }
}

void frmMain::buildToolBar()
{
    tbToolBar_ = addToolBar(QStringLiteral("Toolbar"));
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar_->setMovable(false);
    struct Button {
        const char* key;
        const char* tip;
        bool enabled;
    };
    const Button buttons[] = {
        {"New", "New", true},
        {"Open", "Open", true},
        {"Save", "Save", true},
        {nullptr, nullptr, false},
        {"Copy", "Copy", true},
        {"Cut", "Cut", true},
        {"Paste", "Paste", true},
        {"Print", "Print", true},
        {"Preview", "Print Preview", true},
        {nullptr, nullptr, false},
        {"Spelling", "Check Spelling", true},
    };
    for (const Button& b : buttons) {
        // A row with a null key stands for a separator and must be caught before the key is turned
        // into a string.
        if (!b.key) {
            tbToolBar_->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        QAction* button = tbToolBar_->addAction(toolbarIcon(key), key);
        // The prefix keeps toolbar buttons apart from menu entries in actions_: the New button is
        // "tbToolBar_New", the menu entry "mnuFileNew".
        button->setObjectName(QStringLiteral("tbToolBar_") + key);
        button->setData(key);
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setEnabled(b.enabled);
        button->setShortcutContext(Qt::WidgetShortcut);
        connect(button, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
        actions_.insert(button->objectName(), button);
    }
    // The toolbar must not take the focus from the combo box it copies from.
    for (QWidget* child : tbToolBar_->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}

void frmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    // Creates three panels; the first stretches over the free width and the other two stay at the
    // right edge.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(i == 0 ? QStringLiteral("Status") : QString(), bar);
        // Numbered from 1, so i = 1 gives Panel2 and i = 2 gives Panel3, the names by which
        // updateClock finds the date and the time.
        panel->setObjectName(QStringLiteral("sbStatusBar_Panel%1").arg(i + 1));
        if (i == 0)
            bar->addWidget(panel, 1);
        else
            bar->addPermanentWidget(panel);
    }
    // The date and time panels follow the clock.
    auto* clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("sbStatusBar_Clock"));
    connect(clock, &QTimer::timeout, this, &frmMain::updateClock);
    clock->start(1000);
    // Fills the panels at once; otherwise they would stay empty until the timer's first tick a
    // second later.
    updateClock();
}

void frmMain::updateClock()
{
    // Taken once, so that the date and the time shown belong to the same moment, also around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    QStatusBar* bar = statusBar();
    if (auto* date = bar->findChild<QLabel*>(QStringLiteral("sbStatusBar_Panel2")))
        date->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    if (auto* time = bar->findChild<QLabel*>(QStringLiteral("sbStatusBar_Panel3")))
        time->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
}

// ---- document windows ----

frmDocument* frmMain::LoadNewDoc()
{
    // Raised for each new window and not lowered here when one closes, so the number counts
    // windows opened and not windows present.
    ++documentCount_;
    auto* doc = new frmDocument;
    // Kept as a QPointer, which becomes null by itself when the document is deleted. Code that
    // walks the list must expect null entries.
    documents_.emplace_back(doc);
    // Set before the window is shown, because showing and activating it can run subWindowActivated
    // and, through that, the document's Form_Activate.
    activeDocument = doc;
    doc->setCaption(QStringLiteral("Document %1").arg(documentCount_));
    QMdiSubWindow* window = mdiArea_->addSubWindow(doc);
    // Closing the window deletes it together with the document inside, which empties the QPointer
    // above and triggers the destroyed connection below.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window's own icon, not the frame's saved/unsaved mark of the moment.
    window->setWindowIcon(documentIcon());
    doc->show();
    mdiArea_->setActiveSubWindow(window);
    // Set again after the activation, so that the steps below start with the new document as the
    // active one, whatever the handlers did in between.
    activeDocument = doc;
    doc->setTag(QStringLiteral("1"));
    // A window closed may leave one window alone on a file: its caption needs no log.
    connect(doc, &QObject::destroyed, this, [this] { nameSharedLogs(); }, Qt::QueuedConnection);
    tvtemplates_Click();
    // Comes after tvtemplates_Click, so that this call has the last word on the modified state of
    // a fresh document.
    doc->modified(false);
    // The log's captions set how wide the window must be: the frame opens that large,
    // the main window growing for it as far as the screen allows; what the workspace
    // still cannot hold, the document window scrolls, lying whole inside the workspace.
    if (!window->isMaximized()) {
        // Takes the larger value for width and height separately, so a window already wider than
        // its hint keeps its width and may still grow in height.
        const QSize wanted = window->size().expandedTo(window->sizeHint());
        // Installed only now, so that the resizes caused by showing and activating the window do
        // not pass through the filter as if the user had chosen them.
        window->installEventFilter(this);
        // The frame grows while the argument is worked out, so the window is fitted to the room
        // there will be and not to the room there was.
        fitIntoWorkspace(window, wanted, growWorkspaceFor(wanted));
    }
    return doc;
}

// Gives the window the wanted size as far as the room allows, remembers the wanted size if it had
// to be cut, and moves the window inside. Called for a new window and whenever the workspace
// changes size.
void frmMain::fitIntoWorkspace(QMdiSubWindow* window, QSize wanted, QSize room)
{
    // An empty room means that the size is not known yet, and the window then gets what it wants.
    // Otherwise each dimension is cut separately: 800 x 600 in a room of 700 x 900 becomes 700 x
    // 600.
    const QSize fitted = room.isEmpty() ? wanted : wanted.boundedTo(room);
    // While this is set, eventFilter does not take the resize below for one made by the user,
    // which would discard the remembered size.
    fittingToWorkspace_ = true;
    if (fitted != window->size())
        window->resize(fitted);
    fittingToWorkspace_ = false;
    // An invalid QVariant removes the property, so a window at its full size carries none.
    window->setProperty(kSizeBeforeWorkspace, fitted == wanted ? QVariant() : QVariant(wanted));
    keepInsideWorkspace(window, room);
}

// Enlarges the frame so that a window of the wanted size fits the workspace, and returns the room
// to reckon with. An empty size means that there is nothing to go by yet.
QSize frmMain::growWorkspaceFor(const QSize& wanted)
{
    // A frame not yet shown has no workspace laid out to go by.
    if (!isVisible() || isMinimized())
        return {};
    const QSize room = mdiArea_->viewport()->size();
    // Negative differences count as zero, so spare room in one direction is not given up: 900 x
    // 500 wanted in 800 x 600 leaves 100 x 0 missing.
    const QSize missing = (wanted - room).expandedTo(QSize(0, 0));
    const QScreen* s = screen();
    // A maximised or full-screen frame has no larger size to take, so the window must do with the
    // present room.
    if (missing == QSize(0, 0) || isMaximized() || isFullScreen() || !s)
        return room;
    const QRect free = s->availableGeometry();
    // The window manager's frame, or room for one while it has not framed the window yet.
    QSize decoration = frameGeometry().size() - size();
    if (decoration == QSize(0, 0)) {
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        decoration = QSize(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    }
    const QSize before = size();
    // Cut to what the screen holds besides the decoration, but not below the present size. With
    // 1920 x 1040 free, a decoration of 10 x 40, a frame of 1700 x 900 and 300 x 50 missing, 2000
    // x 950 is cut to 1910 x 950, and the room returned grows by 210 x 50.
    const QSize grown = (before + missing).boundedTo(free.size() - decoration).expandedTo(before);
    if (grown == before)
        return room;
    resize(grown);
    // Worked out from the size asked for, because frameGeometry() may still report the old size at
    // this point.
    QRect frame(frameGeometry().topLeft(), grown + decoration);
    // Pulls the frame back from the right and bottom edges first. The left and top edges are
    // corrected last, so they win if the frame does not fit, and the title bar stays in reach.
    frame.moveRight(std::min(frame.right(), free.right()));
    frame.moveBottom(std::min(frame.bottom(), free.bottom()));
    frame.moveTopLeft(QPoint(std::max(frame.left(), free.left()), std::max(frame.top(), free.top())));
    // For a top-level window move() takes the corner of the frame including its decoration, which
    // is the corner computed here.
    move(frame.topLeft());
    // The workspace takes what the frame grew by (the pane beside it keeps its width):
    // the window manager may answer the new size only later.
    return room + (grown - before);
}

void frmMain::keepInsideWorkspace(QMdiSubWindow* window, QSize room) const
{
    // A new window is placed (cascaded) before it grows to the size its log needs:
    // moved back, it lies inside the workspace wherever that allows.
    const QRect area = room.isEmpty() ? mdiArea_->viewport()->rect() : QRect(QPoint(0, 0), room);
    // Only the position changes from here on; the size was settled by fitIntoWorkspace.
    QRect frame = window->geometry();
    // QRect's right edge is left + width - 1. A window 600 wide at x = 300 ends at 899; in a room
    // 800 wide, whose edge is 799, it moves to x = 200.
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    // A window larger than the room has been pushed to a negative position above. Here it returns
    // to 0, so that its top left corner is visible and the excess lies to the right and below.
    frame.moveTopLeft(QPoint(std::max(frame.left(), 0), std::max(frame.top(), 0)));
    window->move(frame.topLeft());
}

// No document at all counts as untitled, so callers may pass a null pointer.
bool frmMain::isUntitled(const frmDocument* doc) { return !doc || doc->isUntitled(); }

// Prefers the window that the workspace reports as active. If there is none, or it holds something
// other than a document, the last value of activeDocument is used, which may be null.
frmDocument* frmMain::activeWindow() const
{
    if (QMdiSubWindow* window = mdiArea_->activeSubWindow())
        if (auto* doc = qobject_cast<frmDocument*>(window->widget()))
            return doc;
    return activeDocument;
}

void frmMain::subWindowActivated(QMdiSubWindow* window)
{
    // Only a change of the active document counts; the frame losing and regaining
    // the focus (a dialog) leaves the document as it was.
    auto* doc = window ? qobject_cast<frmDocument*>(window->widget()) : nullptr;
    if (!doc || doc == lastActivated_)
        return;
    // Stored before the calls below, so that a repeated activation of the same document during
    // them returns at once.
    lastActivated_ = doc;
    doc->Form_Activate();
    showTemplateOf(doc);
}

void frmMain::showModifiedIcon(bool unsaved)
{
    // Each edit of a log comes here: the icon is drawn anew only when it changes.
    if (iconShowsUnsaved_ == int(unsaved))
        return;
    // Serves both as the state last shown and as the index into stateIcons_: 0 for saved, 1 for
    // unsaved.
    iconShowsUnsaved_ = int(unsaved);
    // A reference into the cache, so the style is asked for each icon on its first use and the
    // result is kept for later changes.
    QIcon& icon = stateIcons_[iconShowsUnsaved_];
    if (icon.isNull())
        icon = style()->standardIcon(unsaved ? QStyle::SP_MessageBoxWarning : QStyle::SP_FileDialogDetailedView);
    setWindowIcon(icon);
}

bool frmMain::isMinimized() const { return QMainWindow::isMinimized(); }

bool frmMain::saveActiveDocument() { return mnuFileSave_Click(); }

// Closes the document windows one after another and stores the settings only when all of them have
// agreed.
void frmMain::closeEvent(QCloseEvent* event)
{
    // MDIForm_QueryUnload never cancels; the document windows may. They close
    // first, so a file saved from their question is in the list that is stored.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        // Brought to the front first, so that a question about saving concerns the window the user
        // sees and code that goes by the active window works on that one.
        mdiArea_->setActiveSubWindow(window);
        // A refusal stops the whole closing: the frame stays open and nothing is stored, but
        // windows closed earlier in the loop stay closed.
        if (!window->close()) {
            event->ignore();
            return;
        }
    }
    SaveMRU(mnuMRU_, QStringLiteral("Stratik"), 4);
    registry::saveSetting(registry::kSettingsApp, registry::kSettingsSection, "Last_Path", lastPath.toStdString());
    event->accept();
}

// Takes the same way as the window's close button, through closeEvent, so a document can still
// stop the exit.
void frmMain::mnuFileExit_Click() { close(); }

// ---- view, window, toolbar, help ----

void frmMain::mnuViewToolbar_Click()
{
    tbToolBar_->setVisible(action(QStringLiteral("mnuViewToolbar"))->isChecked());
}

void frmMain::mnuViewStatusBar_Click()
{
    statusBar()->setVisible(action(QStringLiteral("mnuViewStatusBar"))->isChecked());
}

// The code comes from the entry's position in fillWindowMenu: 0 cascades, 1 and 2 tile
// horizontally and vertically, and 3 lines up the minimised windows.
void frmMain::mnuWindowArrange(int code)
{
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    switch (code) {
    case 0:
        mdiArea_->cascadeSubWindows();
        break;
    case 1:
    case 2: {
        const QList<QMdiSubWindow*> shown = [&] {
            QList<QMdiSubWindow*> list;
            for (QMdiSubWindow* w : windows)
                if (!w->isMinimized())
                    list << w;
            return list;
        }();
        // Minimised windows are left out before counting, so the tiles share the area among the
        // visible ones. The loop below expects one rectangle for each of them, in the same order.
        const QList<QRect> tiles = tileRects(mdiArea_->viewport()->size(), shown.size(), code == 1);
        for (int i = 0; i < shown.size(); ++i) {
            // A maximised window has to return to its normal state before it can take the place of
            // its tile.
            shown[i]->showNormal();
            shown[i]->setGeometry(tiles[i]);
        }
        break;
    }
    case 3: {
        // Minimised windows line up along the bottom of the area.
        int x = 0;
        for (QMdiSubWindow* w : windows)
            if (w->isMinimized()) {
                // Each window starts where the previous one ended: with widths of 160 they stand
                // at 0, 160 and 320.
                w->move(x, mdiArea_->viewport()->height() - w->height());
                x += w->width();
            }
        break;
    }
    default:
        break;
    }
}

// Dispatches on the key that buildToolBar captured for the button, which is the English word from
// its table and not the tooltip.
void frmMain::tbToolBar_ButtonClick(const QString& key)
{
    if (key == QStringLiteral("New")) {
        LoadNewDoc();
    } else if (key == QStringLiteral("Open")) {
        mnuFileOpen_Click();
    } else if (key == QStringLiteral("Save")) {
        mnuFileSave_Click();
    } else if (key == QStringLiteral("Print")) {
        mnuFilePrint_Click();
    } else if (key == QStringLiteral("Preview")) {
        mnuFilePrintPreview_Click();
    } else if (key == QStringLiteral("Spelling")) {
        mnuSpell_Click();
    } else if (key == QStringLiteral("Copy") || key == QStringLiteral("Paste")) {
        QWidget* focus = QApplication::focusWidget();
        auto* combo = qobject_cast<QComboBox*>(focus);
        // In an editable combo box the focus is usually on the inner line edit, whose parent is
        // the combo box, so one level up is tried as well.
        if (!combo && focus)
            combo = qobject_cast<QComboBox*>(focus->parentWidget());
        // A combo box that is not editable has no line edit, so there is no text to copy from or
        // paste into.
        if (!combo || !combo->lineEdit())
            return;
        QLineEdit* edit = combo->lineEdit();
        if (key == QStringLiteral("Copy")) {
            // Without a selection the clipboard keeps what it holds, instead of being overwritten
            // with an empty text.
            if (edit->hasSelectedText())
                QApplication::clipboard()->setText(edit->selectedText());
        } else {
            // insert() replaces the selected text if there is any, and otherwise adds at the
            // cursor.
            edit->insert(QApplication::clipboard()->text());
        }
    }
}

void frmMain::mnuHelpIndex_Click()
{
    const QString help = programFolder() + QStringLiteral("/stratik.chm");
    // Tested first, so that a missing file and a missing viewer lead to different messages.
    if (!QFileInfo(help).isFile()) {
        ui::messageBox(QStringLiteral("The help file \"") + help + QStringLiteral("\" was not found."), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Help"));
        return;
    }
    if (!urlOpener(QUrl::fromLocalFile(help)))
        ui::messageBox(QStringLiteral("No program is set up to open the help file \"") + help + QStringLiteral("\"."),
                       ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Help"));
}

void frmMain::mnuHelpAbout_Click()
{
    frmAbout about(this);
    // The dialog lives on the stack and is destroyed when this method returns, so nothing may keep
    // a pointer to it.
    ui::execDialog(about);
}

void frmMain::mnuAutoCheckForUpdates_Click()
{
    // The check mark has already flipped when the menu ran this.
    setAutoCheckForUpdates(action(QStringLiteral("mnuAutoCheckForUpdates"))->isChecked());
}

void frmMain::mnuUpdate_Click()
{
    // A failure has several causes that the plain false does not tell apart; the lines below work
    // out which one it was.
    if (startUpdater(false))
        return;
    const QString program = updaterProgram();
    const QFileInfo file(program);
    // Only a file that exists and can be run may have been refused, so the refusal is looked up
    // again under these conditions. It suppresses the message below, which would otherwise be a
    // second one for the same click.
    if (file.isFile() && file.isExecutable() && !updaterRefusal(file.absoluteFilePath()).isEmpty())
        return; // startUpdater has said why it refused the program
    // Reached when the updater is absent or did not start; the test inside picks the ending that
    // fits.
    ui::messageBox(QStringLiteral("Updates cannot be checked: the updater \"") + program +
                       (QFileInfo(program).isFile() ? QStringLiteral("\" could not be started.")
                                                    : QStringLiteral("\" is not installed.")),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Check For Updates"));
}

void frmMain::mnuContactQV_Click() { showContactForm(programName()); }

} // namespace stratik
