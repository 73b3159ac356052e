// The main window's file commands, the logs tree and the commands of "Log Utilities".
#include "main/frmMain.h"

#include "core/DatasetLoader.h"
#include "core/DocumentWriter.h"
#include "core/FormUtils.h"
#include "core/InputOutput.h"
#include "core/Startup.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "main/DragList.h"
#include "main/LogFile.h"
#include "main/frmOrderLogs.h"

#include <ui/Dialogs.h>

#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace stratik {
namespace {

const QString kFilter = QStringLiteral("Stratik Files (*.stk)|*.stk");
const char* const kFileProperty = "stratikFile";

QString boundFile(const frmDocument* doc) { return doc ? doc->property(kFileProperty).toString() : QString(); }

int tagNumber(const frmDocument* doc)
{
    bool ok = false;
    const int n = doc ? doc->Tag().trimmed().toInt(&ok) : 0;
    return ok ? n : 0;
}

void showFailure(const QString& title, const QString& text)
{
    ui::messageBox(text, ui::Buttons::Ok, ui::Icon::Exclamation, title);
}

} // namespace

// ---- shared steps ----

frmMain::SaveAnswer frmMain::offerSave(const QString& trailing, bool withCancel)
{
    frmDocument* doc = activeDocument;
    if (!doc || !doc->changeddata())
        return SaveAnswer::Unchanged;
    ui::MessageRequest ask;
    ask.text = QStringLiteral("Save changed data (") + doc->Caption() + QStringLiteral(")?") + trailing;
    ask.title = QStringLiteral("Unsaved Data");
    ask.buttons = withCancel ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo;
    ask.icon = ui::Icon::Question;
    switch (ui::messageBox(ask)) {
    case ui::Answer::Yes:
        // A save that was cancelled or failed keeps the log, so the command stops.
        return mnuFileSave_Click() ? SaveAnswer::Saved : SaveAnswer::Stop;
    case ui::Answer::No:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Stop;
    }
}

bool frmMain::showLog(const QString& file, int index)
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return false;
    QString why;
    if (!isReadableDocument(file, &why)) {
        showFailure(QStringLiteral("Open"), why);
        return false;
    }
    doc->setTag(QString::number(index + 1));
    setBound(doc, file);
    if (!loadDataset(file, index)) {
        setBound(doc, QString());
        return false;
    }
    setBound(doc, file);
    doc->setTag(QString::number(index + 1));
    selectingLog_ = true;
    tvLogs_->selectNode(tvLogs_->nodeCount() >= index + 1 ? index + 1 : tvLogs_->nodeCount() > 0 ? 1 : 0);
    selectingLog_ = false;
    tvtemplates_Click();
    doc->modified(false);
    return true;
}

void frmMain::addNewLogNode()
{
    frmDocument* doc = activeDocument;
    tvLogs_->addNode(QStringLiteral("New"));
    tvLogs_->selectNode(tvLogs_->nodeCount());
    doc->setTag(QString::number(tvLogs_->nodeCount()));
}

// ---- logs tree ----

void frmMain::fillrecords(const QString& file)
{
    const int number = tagNumber(activeDocument);
    tvLogs_->clearNodes();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    for (const QString& label : datasetLabels(file))
        tvLogs_->addNode(label);
    if (number >= 1 && number <= tvLogs_->nodeCount())
        tvLogs_->selectNode(number);
}

int frmMain::logNodeCount() const { return tvLogs_->nodeCount(); }

void frmMain::selectLogNode(int index)
{
    const bool was = selectingLog_;
    selectingLog_ = true;
    tvLogs_->selectNode(index);
    selectingLog_ = was;
}

void frmMain::tvLogs_Click()
{
    if (tvLogs_->nodeCount() == 0 || selectingLog_ || logsMouseButton_ == 2)
        return;
    frmDocument* doc = activeDocument;
    const int k = tvLogs_->selectedIndex();
    if (!doc || k < 1 || isUntitled(doc))
        return;
    if (offerSave(QString(), true) == SaveAnswer::Stop) {
        selectLogNode(tagNumber(doc));
        return;
    }
    showLog(boundFile(doc), k - 1);
    if (doc->isVisible())
        doc->setFocus();
}

void frmMain::tvLogs_MouseUp(int button, int y)
{
    logsMouseButton_ = 0;
    const int k = tvLogs_->nodeAtY(y);
    if (k < 1)
        return;
    tvLogs_->selectNode(k);
    tvLogs_Click();
    logsMouseButton_ = button;
    if (button == 2 && tvLogs_->nodeCount() > 0) {
        action(QStringLiteral("mnu_trashlog"))->setVisible(true);
        mnuLogUtils_->popup(QCursor::pos());
    }
}

void frmMain::mnu_trashlog_Click()
{
    frmDocument* doc = activeDocument;
    if (!doc || isUntitled(doc) || tvLogs_->nodeCount() == 0)
        return;
    // The log asked about is the one deleted.
    int k = tvLogs_->selectedIndex();
    if (k < 1)
        k = tagNumber(doc);
    if (k < 1 || k > tvLogs_->nodeCount())
        return;
    ui::MessageRequest ask;
    ask.text = QStringLiteral("Delete Current Log (") + tvLogs_->nodeText(k) + QStringLiteral(")?");
    ask.title = QStringLiteral("Log Delete");
    ask.buttons = ui::Buttons::YesNo;
    ask.icon = ui::Icon::Question;
    if (ui::messageBox(ask) != ui::Answer::Yes)
        return;
    if (!loadDatasetForDelete(boundFile(doc), k - 1))
        return;
    setBound(doc, boundFile(doc));
    doc->setTag(QStringLiteral("1"));
    doc->modified(false);
}

// ---- file commands ----

void frmMain::mnuFileNew_Click()
{
    // The changed log stays open in its own window; Cancel keeps the user there.
    if (activeDocument && offerSave(QString(), true) == SaveAnswer::Stop)
        return;
    LoadNewDoc();
    tvtemplates_Click();
}

bool frmMain::mnuFileOpen_Click()
{
    if (!activeWindow())
        LoadNewDoc();
    const SaveAnswer answer = offerSave(QString(), true);
    if (answer == SaveAnswer::Stop)
        return false;
    bool inNewWindow = false;
    if (answer == SaveAnswer::Discard)
        inNewWindow = ui::messageBox(QStringLiteral("Open file in new window?"), ui::Buttons::YesNo) == ui::Answer::Yes;

    QString file;
    if (!startupFile.isEmpty()) {
        file = startupFile;
        if (file.startsWith(u'"'))
            file = file.mid(1, file.size() - 2);
        startupFile.clear();
    } else {
        ui::FileRequest request;
        request.title = QStringLiteral("Open");
        request.filter = kFilter;
        request.initialDir = lastPath;
        const ui::FileResult chosen = ui::openFileDialog(request);
        if (!chosen.accepted || chosen.path.isEmpty())
            return false;
        file = chosen.path;
    }
    file = QFileInfo(file).absoluteFilePath();
    QString why;
    if (!isReadableDocument(file, &why)) {
        showFailure(QStringLiteral("Open"), why);
        return false;
    }
    lastPath = splitPath(file)[0];
    if (inNewWindow)
        LoadNewDoc();
    if (!showLog(file, 0))
        return false;
    AddMRU(mnuMRU_, file, 4);
    return true;
}

bool frmMain::mnuFileSave_Click()
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return false;
    QComboBox* name = doc->inputvalue(4);
    if (doc->isVisible())
        name->setFocus();
    if (name->currentText().isEmpty())
        name->setEditText(ui::inputBox(QStringLiteral("Please enter a designation for this log."), {},
                                       QStringLiteral("Log")));

    QString file = boundFile(doc);
    std::optional<int> index;
    if (!file.isEmpty()) {
        index = std::max(0, tagNumber(doc) - 1);
    } else {
        ui::FileRequest request;
        request.title = QStringLiteral("Save");
        request.filter = kFilter;
        const ui::FileResult chosen = ui::saveFileDialog(request);
        if (!chosen.accepted || chosen.path.isEmpty())
            return false;
        file = canonicalPath(chosen.path);
    }
    if (!savexml(file, index))
        return false;
    // The log is read back from its own position, which the writer put into the tag.
    const int position = std::max(1, tagNumber(doc));
    setBound(doc, file);
    doc->modified(false);
    showLog(file, position - 1);
    doc->modified(false);
    AddMRU(mnuMRU_, file, 4);
    return true;
}

bool frmMain::mnuFileSaveAs_Click()
{
    frmDocument* doc = activeWindow();
    if (!doc)
        return false;
    activeDocument = doc;
    if (isUntitled(doc))
        return mnuFileSave_Click();
    const QString oldFile = boundFile(doc);
    const int position = std::max(1, tagNumber(doc));
    ui::FileRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = kFilter;
    const ui::FileResult chosen = ui::saveFileDialog(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return false;
    const QString newFile = canonicalPath(chosen.path);
    // The same file under another spelling is a plain save, never a copy onto itself.
    if (newFile == canonicalPath(oldFile))
        return mnuFileSave_Click();
    QString error;
    if (!copyDocumentFile(oldFile, newFile, &error)) {
        showFailure(QStringLiteral("Save As"), error);
        return false;
    }
    if (!savexml(newFile, position - 1))
        return false;
    setBound(doc, newFile);
    doc->modified(false);
    showLog(newFile, position - 1);
    AddMRU(mnuMRU_, newFile, 4);
    return true;
}

bool frmMain::mnuMRU_Click(int index)
{
    if (index < 0 || index >= mnuMRU_.size())
        return false;
    const QString file = mnuMRU_[index]->text();
    if (!QFileInfo(file).isFile()) {
        ui::messageBox(QStringLiteral("File Not Found"));
        return false;
    }
    if (!activeWindow())
        LoadNewDoc();
    if (offerSave(QString(), true) == SaveAnswer::Stop)
        return false;
    return showLog(file, 0);
}

// ---- new logs ----

void frmMain::mnuRecordNew_Click()
{
    frmDocument* doc = activeDocument;
    if (!doc || offerSave(QString(), true) == SaveAnswer::Stop)
        return;
    selectingLog_ = true;
    doc->cleardata();
    addNewLogNode();
    selectingLog_ = false;
    doc->modified(false);
}

bool frmMain::savedBeforeCopy()
{
    const SaveAnswer answer = offerSave(QString(), false);
    if (answer == SaveAnswer::Stop)
        return false;
    if (answer == SaveAnswer::Discard) {
        ui::messageBox(QStringLiteral("You must save the data before copying the log."));
        return false;
    }
    return true;
}

void frmMain::mnuRecordUseExist_Click()
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return;
    if (!savedBeforeCopy())
        return;
    selectingLog_ = true;
    doc->cleardata(true);
    addNewLogNode();
    doc->inputvalue(4)->setEditText(QStringLiteral("New"));
    selectingLog_ = false;
    doc->modified(true);
}

void frmMain::mnuRecordUseExistAll_Click()
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return;
    if (!savedBeforeCopy())
        return;
    selectingLog_ = true;
    doc->inputvalue(4)->setEditText(QStringLiteral("New"));
    addNewLogNode();
    selectingLog_ = false;
    doc->modified(true);
}

// ---- merge and order ----

bool frmMain::mnuFileMerge_Click()
{
    if (!activeWindow())
        LoadNewDoc();
    frmDocument* doc = activeDocument;
    const SaveAnswer answer = offerSave(QStringLiteral("  Unsaved changes will be lost."), true);
    if (answer == SaveAnswer::Stop)
        return false;
    if (answer != SaveAnswer::Unchanged)
        doc->modified(false);
    const QString baseFile = boundFile(doc);

    ui::FileRequest pick;
    pick.title = QStringLiteral("Select file to merge.");
    pick.filter = kFilter;
    pick.initialDir = lastPath;
    const ui::FileResult other = ui::openFileDialog(pick);
    if (!other.accepted || other.path.isEmpty())
        return false;

    ui::FileRequest target;
    target.title = QStringLiteral("Enter filename for merged file");
    target.filter = kFilter;
    target.initialDir = lastPath;
    target.fileName = proposeMergedName(lastPath);
    const ui::FileResult chosen = ui::saveFileDialog(target);
    if (!chosen.accepted || chosen.path.isEmpty())
        return false;
    const QString merged = canonicalPath(chosen.path);
    QString error;
    if (!mergeDocuments(baseFile, other.path, merged, &error)) {
        showFailure(QStringLiteral("Merge File Into Current"), error);
        return false;
    }
    if (QMdiSubWindow* window = mdiArea_->activeSubWindow())
        window->close();
    LoadNewDoc();
    return showLog(merged, 0);
}

void frmMain::mnuOrderLogs_Click()
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return;
    const SaveAnswer answer = offerSave(QStringLiteral("  Unsaved data may be lost."), true);
    if (answer == SaveAnswer::Stop)
        return;
    if (answer != SaveAnswer::Unchanged)
        doc->modified(false);
    const QString file = boundFile(doc);

    // The window follows its own log through the drags, so the next save replaces it.
    int own = tagNumber(doc) - 1;
    frmOrderLogs dialog(this);
    connect(dialog.ccrpDL(), &DragList::ItemMoved, this, [&own](int newPosition, int oldPosition) {
        if (oldPosition == own)
            own = newPosition;
        else if (oldPosition < own && newPosition >= own)
            --own;
        else if (oldPosition > own && newPosition <= own)
            ++own;
    });
    dialog.setOrder(file);
    if (own >= 0)
        doc->setTag(QString::number(own + 1));
    fillrecords(file);
    selectLogNode(own + 1);
}

} // namespace stratik
