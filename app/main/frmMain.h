#pragma once
// The main window: the frame around the log document windows, with the tree of
// the logs of the open file, the tree of templates, the menus, the toolbar and the
// file, log and template commands.
#include "core/ProgramState.h"
#include "main/MainLayout.h"
#include "print/TemplateChecks.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <ui/Dialogs.h>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace stratik {

class DocumentFile;
class IndexedTree;
class frmDocument;

class frmMain : public QMainWindow, public MainWindowLink {
    Q_OBJECT
public:
    // Builds the frame, its menus and toolbar and runs its load (MDIForm_Load).
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- what the document window and the document files ask (MainWindowLink) ----
    QString currentTemplateName() const override;
    QString activeDocumentCaption() const override;
    QStringList templateNodeTexts() const override;
    void selectTemplateNode(int index) override;
    void fillrecords(const QString& file) override;
    void listLogs(const QString& file, const QStringList& labels) override;
    int logNodeCount() const override;
    void selectLogNode(int index) override;
    void showModifiedIcon(bool unsaved) override;
    bool isMinimized() const override;
    bool saveActiveDocument() override;
    void applySelectedTemplate() override;

    // ---- frame ----
    // Opens a new, empty document window "Document n" and makes it the active one.
    frmDocument* LoadNewDoc();
    // Lays the side pane out below its splitters (twips inside the pane).
    void sizeforsplitter();
    // True while the window has no file of its own (a log never saved).
    static bool isUntitled(const frmDocument* doc);

    // ---- template tree ----
    void filltemplates();
    void tvtemplates_Click();
    bool clickedTemplate();
    void tvTemplates_MouseUp(int button, int shift);
    // A left click on the template tree: the user chooses the template (see
    // chooseSelectedTemplate).
    void tvTemplates_UserClick();
    // Applies the selected template to the active window as the user's choice: its
    // log is saved with it from now on, and is marked modified when its file names
    // another.
    void chooseSelectedTemplate();
    // Selects and applies the template of doc, which has become the active window.
    void showTemplateOf(frmDocument* doc);
    void mnuBasicTemplate_Click();
    // Copies the selected template under a name asked for; true when a copy was made.
    bool templateCopy();
    // Copies the selected template, and the log goes on with the copy.
    void mnuTemplateCopy_Click();
    void mnuTemplateDelete_Click();

    // ---- logs tree ----
    void tvLogs_Click();
    void tvLogs_MouseUp(int button, int y);
    void mnu_trashlog_Click();

    // ---- file commands; each returns when done, false when it stopped without effect ----
    void mnuFileNew_Click();
    bool mnuFileOpen_Click();
    bool mnuFileSave_Click();
    bool mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    bool mnuMRU_Click(int index);
    bool mnuFileMerge_Click();
    void mnuOrderLogs_Click();

    // ---- print commands (frmMainPrint.cpp) ----
    void mnuFilePrint_Click();
    void mnuFilePrintPreview_Click();
    // Prints every log of the file; false when it stopped with an error or a failed save.
    bool mnuFilePrintAll_Click();
    void mnuBlankLogs_Click();
    void mnuFilePageSetup_Click();

    // ---- new-log commands ----
    void mnuRecordNew_Click();
    void mnuRecordUseExist_Click();
    void mnuRecordUseExistAll_Click();

    // ---- toolbar, view, window, help ----
    void tbToolBar_ButtonClick(const QString& key);
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuWindowArrange(int code);
    void mnuHelpIndex_Click();
    void mnuHelpAbout_Click();
    void mnuAutoCheckForUpdates_Click();
    void mnuUpdate_Click();
    void mnuContactQV_Click();
    // Spell-checks the active log; "Spell Check" is disabled while it runs.
    void mnuSpell_Click();

    // ---- controls ----
    IndexedTree* tvLogs() const { return tvLogs_; }
    IndexedTree* tvTemplates() const { return tvTemplates_; }
    QMdiArea* mdiArea() const { return mdiArea_; }
    QWidget* Picture1() const { return Picture1_; }
    QToolBar* tbToolBar() const { return tbToolBar_; }
    const QList<QAction*>& mnuMRU() const { return mnuMRU_; }
    QAction* action(const QString& name) const;
    // Every document window created in this run, closed ones as null entries.
    const std::vector<QPointer<frmDocument>>& documents() const { return documents_; }

    // Opens files and web pages (the desktop's handler; tests replace it).
    static std::function<bool(const QUrl&)> urlOpener;
    // Opens the template editor on a template file (the real editor unless a test
    // replaces it); "Customize Template" is disabled while it is empty.
    static std::function<void(const QString& templateFile)> templateEditor;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves window inside the workspace, as large as room (the workspace's size when empty).
    void keepInsideWorkspace(QMdiSubWindow* window, QSize room = {}) const;
    // Grows the frame, as far as its screen allows, until its workspace holds wanted;
    // returns the workspace's size then (empty while the frame is not shown).
    QSize growWorkspaceFor(const QSize& wanted);
    // Gives window the size wanted, as far as room (the workspace) allows, inside it;
    // the size it misses comes back when the workspace grows.
    void fitIntoWorkspace(QMdiSubWindow* window, QSize wanted, QSize room);
    bool fittingToWorkspace_ = false;
    void buildPane();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    // Shows the current date and time in the status bar (every second).
    void updateClock();
    QAction* addAction(QMenu* menu, const QString& name, const QString& caption,
                       const std::function<void()>& handler = {});
    void subWindowActivated(QMdiSubWindow* window);
    void fillWindowMenu();
    void Picture1_Resize();
    PaneTwips currentPane() const;
    void applyPane(const PaneTwips& pane);

    // The unsaved-data question of a command ("Save changed data (...)?" + trailing):
    // Unchanged when the log has no unsaved data, Saved after Yes and a save that
    // worked, Discard after No, Stop after Cancel or a save that was cancelled or failed.
    enum class SaveAnswer { Unchanged, Saved, Discard, Stop };
    SaveAnswer offerSave(const QString& trailing, bool withCancel);
    // The window whose log is to be copied into a new one, once its log is saved (or
    // had nothing unsaved); null without a window, after Cancel, or after No, which
    // says the log must be saved first.
    frmDocument* documentToCopy();
    // Binds activeDocument to log index (0-based) of file and shows it; false when
    // the file could not be read (the window then keeps what it had).
    bool showLog(const QString& file, int index);
    // Says why file (opened for the command titled title) could not be opened.
    // Where the old content of a save cut short could not be put back, offers to
    // save that content under a name the user chooses: that file's path, to be
    // opened in file's place, or "" when nothing is to be opened.
    QString refuseOpen(const QString& title, const QString& file, const QString& why, const QString& journal);
    // Tells what a save of the document just opened would not keep, if anything.
    void tellDropped(const DocumentFile& document);
    // Opens file into document for showing it, or the copy of its old content the
    // user chose to save (refuseOpen); false, after saying why, when neither opens.
    bool openToShow(DocumentFile& document, const QString& file);
    // The same from a file already read. Open empties the window, fills it and
    // applies the selected template; Written, for the log the window itself has
    // just written there, changes only what the window shows otherwise than the
    // file holds and fits the grids' headings and widths (the template stays).
    enum class ShowStep { Open, Written };
    void showLog(const DocumentFile& file, int index, ShowStep step = ShowStep::Open);
    // After this program rewrote file: every other window bound to it (all when
    // except is null) moves to its log's new position, which remap gives from the
    // old one (both 0-based), and takes the file's new stamp; a window whose log
    // is gone (remap gives nothing) is told so and becomes untitled, keeping its
    // data. A window on the log at savedLog (the one except saved) is marked so
    // that its own save asks first.
    void followRewrite(const QString& file, const std::function<std::optional<int>(int)>& remap,
                       frmDocument* except, std::optional<int> savedLog = std::nullopt);
    // Names the log in the caption of each window that shares its file with
    // another window, and only there.
    void nameSharedLogs();
    // The question before a save over a file that another program changed since
    // the log was read (or, byWindow, whose log another window saved since): Yes
    // overwrites, No saves to another file, Cancel stops.
    ui::Answer askChangedOnDisk(const QString& file, bool byWindow = false);
    // A save whose file was moved away or deleted since the log was read: says
    // so and offers to save the whole document the window knows (its other logs
    // as they were, this log as it is) under a name the user chooses.
    bool saveMovedDocument(const QString& file);
    // Asks for a file and writes the log of activeDocument into it (appended to an
    // existing document); false when cancelled or failed.
    bool saveToChosenFile();
    // Writes the log of activeDocument into file (index: the log to replace) and
    // shows it back from the written tree; false, with a message, when it failed.
    bool writeAndShow(const QString& file, std::optional<int> index, const QString& source = {},
                      bool askWhenChanged = false);
    // Adds the node "New" to the logs tree, selects it and tags activeDocument with it.
    void addNewLogNode();
    frmDocument* activeWindow() const;

    QMdiArea* mdiArea_ = nullptr;
    QWidget* Picture1_ = nullptr;
    IndexedTree* tvLogs_ = nullptr;
    IndexedTree* tvTemplates_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* lblTemplate_ = nullptr;
    QLabel* lbltemplate2_ = nullptr;
    QWidget* imgsplitter_ = nullptr;
    QWidget* imgSplitterV_ = nullptr;
    QToolBar* tbToolBar_ = nullptr;
    QList<QAction*> mnuMRU_;
    QMenu* mnuWindow_ = nullptr;
    QMenu* mnuLogUtils_ = nullptr;
    QMenu* mnuTemplate_ = nullptr;
    QString appliedTemplate_;  // the template last applied from the tree
    KeptTemplateRead keptTemplateRead_;  // the template file as the last apply read it
    QHash<QString, QAction*> actions_;

    std::vector<QPointer<frmDocument>> documents_;
    // The state the window icon shows: 0 saved, 1 unsaved, -1 not set yet.
    int iconShowsUnsaved_ = -1;
    QIcon stateIcons_[2];   // saved, unsaved: each read once, as switching them follows every Save
    QPointer<frmDocument> lastActivated_;
    int documentCount_ = 0;
    bool selectingLog_ = false;
    int logsMouseButton_ = 0;
    int splitterDragStart_ = -1;
};

} // namespace stratik
