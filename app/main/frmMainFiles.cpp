// The main window's file commands, the logs tree and the commands of "Log Utilities".
#include "main/frmMain.h"

#include "document/DatasetLoader.h"
#include "core/DocumentFile.h"
#include "document/DocumentWriter.h"
#include "core/FormUtils.h"
#include "core/InputOutput.h"
#include "main/Startup.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "main/DragList.h"
#include "document/LogFile.h"
#include "main/frmOrderLogs.h"

#include <file/ReplaceFile.h>
#include <ui/Dialogs.h>

#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace stratik {
namespace {

const QString kFilter = QStringLiteral("Stratik Files (*.stk)|*.stk");

QString boundFile(const frmDocument* doc) { return doc ? doc->boundFile() : QString(); }

int tagNumber(const frmDocument* doc)
{
    bool ok = false;
    const int n = doc ? doc->Tag().trimmed().toInt(&ok) : 0;
    return ok ? n : 0;
}

// The number of logs the window's file holds (none for a window without a file).
int savedLogCount(const frmDocument* doc) { return int(datasetLabels(boundFile(doc)).size()); }

void showFailure(const QString& title, const QString& text)
{
    ui::messageBox(text, ui::Buttons::Ok, ui::Icon::Exclamation, title);
}

// The document file chosen in the open dialog titled title; "" after Cancel.
QString fileToOpen(const QString& title)
{
    ui::FileRequest request;
    request.title = title;
    request.filter = kFilter;
    request.initialDir = lastPath;
    const ui::FileResult chosen = ui::openFileDialog(request);
    return chosen.accepted ? chosen.path : QString();
}

// The document file named in the save dialog titled title, starting in folder with
// fileName proposed; "" after Cancel.
QString fileToSave(const QString& title, const QString& folder = {}, const QString& fileName = {})
{
    ui::FileRequest request;
    request.title = title;
    request.filter = kFilter;
    request.initialDir = folder;
    request.fileName = fileName;
    const ui::FileResult chosen = ui::saveFileDialog(request);
    return chosen.accepted ? chosen.path : QString();
}

} // namespace

// ---- shared steps ----

frmMain::SaveAnswer frmMain::offerSave(const QString& trailing, bool withCancel)
{
    frmDocument* doc = activeDocument;
    if (!doc || !doc->changeddata())
        return SaveAnswer::Unchanged;
    ui::MessageRequest ask;
    ask.text = QStringLiteral("Save changed data (") + doc->shownName() + QStringLiteral(")?") + trailing;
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
    if (!activeDocument)
        return false;
    DocumentFile document;
    QString why;
    if (!document.open(file, &why)) {
        const QString copy = refuseOpen(QStringLiteral("Open"), file, why, document.journal());
        return !copy.isEmpty() && showLog(copy, 0);
    }
    showLog(document, index);
    return true;
}

QString frmMain::refuseOpen(const QString& title, const QString& file, const QString& why, const QString& journal)
{
    const QString message = fileMessage(QStringLiteral("Could not open"), file, why);
    if (journal.isEmpty()) {
        showFailure(title, message);
        return {};
    }
    ui::MessageRequest ask;
    ask.text = message + QStringLiteral("\n\nSave that old content under a name you choose, and open it from there?");
    ask.title = title;
    ask.buttons = ui::Buttons::YesNo;
    ask.icon = ui::Icon::Exclamation;
    if (ui::messageBox(ask) != ui::Answer::Yes)
        return {};
    const QString copy = fileToSave(QStringLiteral("Save the Old Content As"));
    if (copy.isEmpty())
        return {};
    std::string content;
    platform::file::Failure failure;
    if (canonicalPath(copy) == canonicalPath(file))
        failure.text = "it is the file whose save was cut short";
    else if (platform::file::journalContent(QFile::encodeName(journal).toStdString(), &content, &failure))
        platform::file::replaceFile(QFile::encodeName(copy).toStdString(), content.data(), content.size(), &failure);
    if (!failure.text.empty()) {
        showFailure(title, fileMessage(QStringLiteral("The old content could not be saved to"), copy,
                                       QString::fromLocal8Bit(failure.text.c_str())));
        return {};
    }
    return copy;
}

void frmMain::tellDropped(const DocumentFile& document)
{
    if (document.dropped().isEmpty())
        return;
    ui::messageBox(QStringLiteral("\"") + document.path() + QStringLiteral("\" holds ") + document.dropped() +
                       QStringLiteral(": it is not kept when the log holding it is saved."),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Open"));
}

void frmMain::showLog(const DocumentFile& file, int index, ShowStep step)
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return;
    doc->setTag(QString::number(index + 1));
    doc->bind(file.path(), file.stamp());
    if (step == ShowStep::Written)
        refreshDataset(file, index);
    else
        loadDataset(file, index);
    nameSharedLogs();
    selectingLog_ = true;
    tvLogs_->selectNode(tvLogs_->nodeCount() >= index + 1 ? index + 1 : tvLogs_->nodeCount() > 0 ? 1 : 0);
    selectingLog_ = false;
    if (step == ShowStep::Open)
        tvtemplates_Click();
    else
        doc->updatetemplate();
    doc->modified(false);
}

void frmMain::followRewrite(const QString& file, const std::function<std::optional<int>(int)>& remap,
                            frmDocument* except, std::optional<int> savedLog)
{
    // Looked up only once another window on a file is found: most saves have none.
    std::optional<QString> rewritten;
    std::optional<FileStamp> stamp;
    for (const QPointer<frmDocument>& window : documents_) {
        frmDocument* doc = window.data();
        if (!doc || doc == except || doc->isUntitled())
            continue;
        if (!rewritten)
            rewritten = canonicalPath(file);
        if (canonicalPath(doc->boundFile()) != *rewritten)
            continue;
        if (!stamp)
            stamp = fileStamp(file);
        const int was = std::max(1, tagNumber(doc)) - 1;
        const std::optional<int> position = remap(was);
        if (position) {
            doc->setTag(QString::number(*position + 1));
            doc->setBoundStamp(*stamp);
            // Its log in the file is another window's save now, not what it read.
            if (savedLog && was == *savedLog)
                doc->setLogSavedElsewhere();
            continue;
        }
        const QString label = doc->inputvalue(4)->currentText();
        doc->unbind();
        doc->modified(true);
        ui::messageBox(QStringLiteral("The log \"") + label + QStringLiteral("\" is no longer in \"") + file +
                           QStringLiteral("\": another window changed that file. Its window keeps the log as the "
                                          "unsaved \"") +
                           doc->Caption() + QStringLiteral("\"."),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Log Removed"));
    }
    nameSharedLogs();
}

void frmMain::nameSharedLogs()
{
    QHash<QString, int> windowsOn;
    std::vector<std::pair<frmDocument*, QString>> bound;
    for (const QPointer<frmDocument>& window : documents_) {
        if (frmDocument* doc = window.data(); doc && !doc->isUntitled()) {
            bound.emplace_back(doc, canonicalPath(doc->boundFile()));
            ++windowsOn[bound.back().second];
        }
    }
    for (const auto& [doc, file] : bound)
        doc->setLogInCaption(windowsOn.value(file) > 1 ? doc->inputvalue(4)->currentText().trimmed() : QString());
}

ui::Answer frmMain::askChangedOnDisk(const QString& file, bool byWindow)
{
    ui::MessageRequest ask;
    const QString log = activeDocument ? activeDocument->inputvalue(4)->currentText().trimmed() : QString();
    ask.text = (byWindow ? QStringLiteral("The log \"") + log + QStringLiteral("\" was saved into \"") + file +
                               QStringLiteral("\" from another window after this window read it.")
                         : QStringLiteral("The file \"") + file +
                               QStringLiteral("\" was changed by another program after this log was read from it.")) +
               QStringLiteral("\n\nYes: overwrite it with this log\nNo: save this log to another file\nCancel: do not save");
    ask.title = QStringLiteral("File Changed");
    ask.buttons = ui::Buttons::YesNoCancel;
    ask.icon = ui::Icon::Exclamation;
    ask.defaultButton = 3;
    return ui::messageBox(ask);
}

bool frmMain::writeAndShow(const QString& file, std::optional<int> index, const QString& source, bool askWhenChanged)
{
    frmDocument* doc = activeDocument;
    DocumentFile document;
    QString why;
    // The read, the merge of this log and the rename are one step for other
    // programs writing the file: they wait for the lock.
    platform::file::FileLock lock;
    // A wait for the lock lets events run (its window has Cancel): the log's window may go.
    const QPointer<frmDocument> guard(doc);
    bool ready = lockDocument(lock, file, &why);
    if (!guard)
        return false;
    // Another program's changes to the file, and another window's save of this
    // log, are never written over unasked; a file moved away is not made anew.
    const FileStamp now = ready && askWhenChanged ? fileStamp(file) : FileStamp{};
    if (ready && askWhenChanged && !now.exists && doc->boundStamp().exists) {
        lock.unlock();
        return saveMovedDocument(file);
    }
    if (ready && askWhenChanged && (now != doc->boundStamp() || doc->logSavedElsewhere())) {
        lock.unlock();
        switch (askChangedOnDisk(file, now == doc->boundStamp())) {
        case ui::Answer::Yes:
            break;
        case ui::Answer::No:
            return saveToChosenFile();
        default:
            return false;
        }
        ready = lockDocument(lock, file, &why);
        if (!guard)
            return false;
    }
    const QString from = source.isEmpty() ? file : source;
    if (ready) {
        ready = QFileInfo::exists(from) ? document.open(from, &why) : document.create(from, &why);
        if (!ready && from != file)
            why = QStringLiteral("the logs of \"") + from + QStringLiteral("\" could not be read (") + why + u')';
    }
    // Save As composes the new file whole from the old one and replaces the target
    // in one rename: a failure leaves the target as it was.
    if (ready && from != file)
        document.setPath(file);
    const bool written = ready && writeDocument(*doc, document, index, &why);
    lock.unlock();
    if (!written) {
        showFailure(from == file ? QStringLiteral("Save") : QStringLiteral("Save As"),
                    fileMessage(QStringLiteral("The log could not be saved to"), file, why));
        return false;
    }
    // Replacing or appending a log leaves the others where they were; a copy
    // replaced whatever the target held, so windows on its old logs lose them.
    if (from == file)
        followRewrite(file, [](int p) { return std::optional<int>(p); }, doc, std::max(1, tagNumber(doc)) - 1);
    else
        followRewrite(file, [](int) { return std::optional<int>(); }, doc);
    // The log is shown back as it now stands in the file (the save drops empty
    // rows and formats numbers); its template is the one the window already has.
    showLog(document, std::max(1, tagNumber(doc)) - 1, ShowStep::Written);
    AddMRU(mnuMRU_, file, 4);
    return true;
}

bool frmMain::saveMovedDocument(const QString& file)
{
    frmDocument* doc = activeDocument;
    const QString held = doc->heldFile();
    const qsizetype logs = held.isEmpty() ? 0 : datasetLabels(held).size();
    ui::MessageRequest ask;
    ask.text = QStringLiteral("The file \"") + file +
               QStringLiteral("\" was moved or deleted after this log was read from it.\n\n") +
               (logs > 1 ? QStringLiteral("Save the whole document (its %1 logs, this one as it is now) under a name "
                                          "you choose?")
                               .arg(logs)
                         : QStringLiteral("Save this log under a name you choose?"));
    ask.title = QStringLiteral("File Moved or Deleted");
    ask.buttons = ui::Buttons::YesNo;
    ask.icon = ui::Icon::Exclamation;
    if (ui::messageBox(ask) != ui::Answer::Yes)
        return false;
    if (logs == 0)
        return saveToChosenFile();
    const QString chosen = fileToSave(QStringLiteral("Save As"));
    if (chosen.isEmpty())
        return false;
    // The document as the window knew it is the source, as for Save As.
    return writeAndShow(canonicalPath(chosen), std::max(1, tagNumber(doc)) - 1, held);
}

bool frmMain::saveToChosenFile()
{
    const QString file = fileToSave(QStringLiteral("Save"));
    if (file.isEmpty())
        return false;
    return writeAndShow(canonicalPath(file), std::nullopt);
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
    const bool listed = !file.isEmpty() && QFileInfo(file).isFile();
    listLogs(file, listed ? datasetLabels(file) : QStringList());
}

void frmMain::listLogs(const QString&, const QStringList& labels)
{
    const int number = tagNumber(activeDocument);
    // A click or a save lists the same logs again, at most one label changed or one
    // log added: the nodes are kept and only what differs is touched, so neither
    // costs more with more logs in the file.
    if (tvLogs_->nodeCount() > labels.size())
        tvLogs_->clearNodes();
    for (int k = 1; k <= labels.size(); ++k) {
        if (k <= tvLogs_->nodeCount())
            tvLogs_->setNodeText(k, labels[k - 1]);
        else
            tvLogs_->addNode(labels[k - 1]);
    }
    tvLogs_->selectNode(number >= 1 && number <= tvLogs_->nodeCount() ? number : 0);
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
    // A node past the file's logs names a new log that is only in its window: there
    // is nothing to load, and the window keeps the log it shows.
    if (const int saved = savedLogCount(doc); k > saved && (saved > 0 || isReadableDocument(boundFile(doc)))) {
        selectLogNode(tagNumber(doc));
        return;
    }
    if (offerSave(QString(), true) == SaveAnswer::Stop) {
        selectLogNode(tagNumber(doc));
        return;
    }
    // A file that can no longer be read leaves the window on its log: so does the list.
    if (!showLog(boundFile(doc), k - 1)) {
        selectLogNode(tagNumber(doc));
        return;
    }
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
    if (!doc || tvLogs_->nodeCount() == 0)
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
    const QString file = boundFile(doc);
    if (k > savedLogCount(doc)) {
        // A log never saved is only in the window and the list: the file stays as
        // it is, and the window shows the file's first log, or an empty one.
        if (isUntitled(doc)) {
            doc->cleardata();
            tvLogs_->clearNodes();
            doc->setTag(QStringLiteral("1"));
        } else if (!showLog(file, 0)) {
            return;
        }
        doc->modified(false);
        return;
    }
    if (!loadDatasetForDelete(file, k - 1))
        return;
    doc->bind(file, fileStamp(file));
    doc->setTag(QStringLiteral("1"));
    doc->modified(false);
    followRewrite(file, [deleted = k - 1](int p) { return positionAfterDelete(p, deleted); }, doc);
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
        file = fileToOpen(QStringLiteral("Open"));
        if (file.isEmpty())
            return false;
    }
    file = QFileInfo(file).absoluteFilePath();
    DocumentFile document;
    if (!openToShow(document, file))
        return false;
    file = document.path();
    lastPath = splitPath(file)[0];
    if (inNewWindow)
        LoadNewDoc();
    showLog(document, 0);
    AddMRU(mnuMRU_, file, 4);
    tellDropped(document);
    return true;
}

bool frmMain::openToShow(DocumentFile& document, const QString& file)
{
    QString why;
    if (document.open(file, &why))
        return true;
    const QString copy = refuseOpen(QStringLiteral("Open"), file, why, document.journal());
    if (copy.isEmpty())
        return false;
    if (document.open(copy, &why))
        return true;
    showFailure(QStringLiteral("Open"), fileMessage(QStringLiteral("Could not open"), copy, why));
    return false;
}

bool frmMain::mnuFileSave_Click()
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return false;
    QComboBox* name = doc->inputvalue(4);
    if (doc->isVisible())
        name->setFocus();
    if (name->currentText().trimmed().isEmpty()) {
        // Cancel, or no designation given, stops the save: a log is never written nameless.
        const QString given =
            ui::inputBox(QStringLiteral("Please enter a designation for this log."), {}, QStringLiteral("Log"));
        if (given.trimmed().isEmpty())
            return false;
        name->setEditText(given);
    }

    const QString file = boundFile(doc);
    if (file.isEmpty())
        return saveToChosenFile();
    return writeAndShow(file, std::max(0, tagNumber(doc) - 1), QString(), true);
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
    const QString chosen = fileToSave(QStringLiteral("Save As"));
    if (chosen.isEmpty())
        return false;
    const QString newFile = canonicalPath(chosen);
    // The same file under another spelling is a plain save, never a copy onto itself.
    if (newFile == canonicalPath(oldFile))
        return mnuFileSave_Click();
    return writeAndShow(newFile, position - 1, oldFile);
}

bool frmMain::mnuMRU_Click(int index)
{
    if (index < 0 || index >= mnuMRU_.size())
        return false;
    const QString file = recentFile(mnuMRU_[index]);
    if (!QFileInfo(file).isFile()) {
        showFailure(QStringLiteral("File Not Found"),
                    fileMessage(QStringLiteral("Could not open"), file,
                                QFileInfo(file).isDir() ? QStringLiteral("it is a folder, not a file")
                                                        : QStringLiteral("the file does not exist")));
        return false;
    }
    if (!activeWindow())
        LoadNewDoc();
    if (offerSave(QString(), true) == SaveAnswer::Stop)
        return false;
    DocumentFile document;
    if (!openToShow(document, file))
        return false;
    showLog(document, 0);
    tellDropped(document);
    return true;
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

frmDocument* frmMain::documentToCopy()
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return nullptr;
    const SaveAnswer answer = offerSave(QString(), false);
    if (answer == SaveAnswer::Stop)
        return nullptr;
    if (answer == SaveAnswer::Discard) {
        ui::messageBox(QStringLiteral("You must save the data before copying the log."));
        return nullptr;
    }
    return doc;
}

void frmMain::mnuRecordUseExist_Click()
{
    frmDocument* doc = documentToCopy();
    if (!doc)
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
    frmDocument* doc = documentToCopy();
    if (!doc)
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
    const QString baseFile = boundFile(doc);

    const QString other = fileToOpen(QStringLiteral("Select file to merge."));
    if (other.isEmpty())
        return false;
    // The file to merge is read first: one that cannot be is refused before the
    // user names the merged file.
    QString unreadable;
    if (!isReadableDocument(other, &unreadable)) {
        showFailure(QStringLiteral("Merge File Into Current"), unreadable);
        return false;
    }
    const QString target =
        fileToSave(QStringLiteral("Enter filename for merged file"), lastPath, proposeMergedName(lastPath));
    if (target.isEmpty())
        return false;
    // Logs of one name in both files would stand twice in the merged file.
    QStringList twice;
    const QStringList ours = datasetLabels(baseFile);
    for (const QString& label : datasetLabels(other))
        if (!label.trimmed().isEmpty() && ours.contains(label) && !twice.contains(label))
            twice << label;
    if (!twice.isEmpty()) {
        ui::MessageRequest ask;
        ask.text = QStringLiteral("\"") + other + QStringLiteral("\" has logs named as logs of this file: ") +
                   twice.join(QStringLiteral(", ")) +
                   QStringLiteral(".\nThe merged file will hold more than one log of each of these names.\n\n"
                                  "Merge anyway?");
        ask.title = QStringLiteral("Merge File Into Current");
        ask.buttons = ui::Buttons::YesNo;
        ask.icon = ui::Icon::Exclamation;
        ask.defaultButton = 2;
        if (ui::messageBox(ask) != ui::Answer::Yes)
            return false;
    }
    const QString merged = canonicalPath(target);
    QString error;
    if (!mergeDocuments(baseFile, other, merged, &error)) {
        showFailure(QStringLiteral("Merge File Into Current"), error);
        return false;
    }
    // Windows on the merged file follow their logs: the base file's keep their
    // places, the other file's come after the base's, any other file's are gone.
    const bool intoBase = !baseFile.isEmpty() && merged == canonicalPath(baseFile);
    const bool intoOther = merged == canonicalPath(other);
    const int baseCount = intoOther && !baseFile.isEmpty() ? int(datasetLabels(baseFile).size()) : 0;
    followRewrite(merged,
                  [&](int p) { return intoBase ? std::optional<int>(p)
                                      : intoOther ? std::optional<int>(p + baseCount) : std::nullopt; },
                  doc);
    // The log on screen is replaced only now, so only now do its unsaved changes go.
    if (answer == SaveAnswer::Discard)
        doc->modified(false);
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
    // The log on screen stays (it is not replaced), so after No it keeps its
    // unsaved changes and its mark; it follows its log to the new position.
    if (offerSave(QStringLiteral("  Unsaved data may be lost."), true) == SaveAnswer::Stop)
        return;
    const QString file = boundFile(doc);
    frmOrderLogs dialog(this);
    connect(&dialog, &frmOrderLogs::logMoved, this, [this, &file](int newPosition, int oldPosition) {
        followRewrite(file, [=](int p) { return std::optional<int>(positionAfterMove(p, oldPosition, newPosition)); },
                      nullptr);
    });
    dialog.setOrder(file);
    fillrecords(file);
    selectLogNode(tagNumber(doc));
}

} // namespace stratik
