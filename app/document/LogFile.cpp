/*
 * Reads and rearranges document files without a window: the functions load a file into a local
 * DocumentFile and report trouble by an empty list or by returning false through fail(). The two
 * that write, mergeDocuments and moveDataset, take the document lock before they read, and a swap
 * that fails discards the tree before anything is saved. The position helpers are plain arithmetic
 * on 0-based positions, for callers that must follow a log through a delete or a move.
 */
#include "document/LogFile.h"

#include "core/DocumentFile.h"
#include "core/modErrorHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace stratik {
namespace {

const QString kDataset = QStringLiteral("Dataset");

// The result is false in every case, so a caller can set the message and leave in one statement; a
// null error means that no reason is wanted.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

QStringList datasetLabels(const QString& file)
{
    DocumentFile document;
    return document.open(file) ? document.labels() : QStringList();
}

QStringList labelsUsingTemplate(const QString& file, const QString& templateName)
{
    DocumentFile document;
    QStringList labels;
    if (!document.open(file))
        return labels;
    for (int i = 0; i < document.count(); ++i) {
        const XmlNode dataset = document.dataset(i);
        if (dataset.childWithTag(QStringLiteral("Template")).attr(QStringLiteral("Name")) == templateName)
            labels << dataset.attr(QStringLiteral("Label"));
    }
    return labels;
}

bool isReadableDocument(const QString& file, QString* error)
{
    DocumentFile document;
    QString why;
    if (document.open(file, &why))
        return true;
    return fail(error, fileMessage(QStringLiteral("Could not open"), file, why));
}

bool mergeDocuments(const QString& baseFile, const QString& otherFile, const QString& target, QString* error)
{
    DocumentFile base, other;
    QString why;
    platform::file::FileLock lock;
    // The target is locked before either source is read, and lock lives until the function
    // returns, so it spans reading, merging and saving.
    if (!lockDocument(lock, target, &why))
        return fail(error, fileMessage(QStringLiteral("The merged file could not be written to"), target, why));
    if (baseFile.isEmpty() ? !base.create(target, &why) : !base.open(baseFile, &why))
        return fail(error, fileMessage(QStringLiteral("Could not read"), baseFile, why));
    // The other file is read on its own, never into the base's tree (a file
    // merged into itself).
    DocumentFile::forgetLastDocument();
    if (!other.open(otherFile, &why))
        return fail(error, fileMessage(QStringLiteral("Could not read"), otherFile, why));
    // Each swap leaves the empty slot in other where its log was, so the count and the positions
    // of other hold throughout the loop. A base of 2 logs and an other of 3 give 5, with the first
    // of other at position 2.
    const int count = other.count();
    for (int i = 0; i < count; ++i) {
        // A new last dataset of the base takes over the other file's log in place.
        XmlNode slot = base.root().newChild(kDataset);
        if (!slot || !slot.swapTree(other.dataset(i))) {
            base.discard();
            other.discard();
            logComponentError(QStringLiteral("Stratik.frmMain.mnuFileMerge_Click"), base.root().errorText());
            return fail(error, fileMessage(QStringLiteral("The logs could not be merged from"), otherFile,
                                           QStringLiteral("a log could not be copied")));
        }
    }
    DocumentFile merged = std::move(base);
    if (!merged.saveAs(target, &why))
        return fail(error, fileMessage(QStringLiteral("The merged file could not be written to"), target, why));
    return true;
}

QString proposeMergedName(const QString& folder)
{
    // Gaps are filled: with files 1 and 3 in the folder the answer is number 2. Only a name is
    // returned; nothing is created.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("merged file %1.stk").arg(n);
        if (!QFileInfo::exists(QDir(folder).filePath(name)))
            return name;
    }
}

bool moveDataset(const QString& file, int oldPosition, int newPosition, QString* error)
{
    DocumentFile document;
    QString why;
    platform::file::FileLock lock;
    if (!lockDocument(lock, file, &why) || !document.open(file, &why))
        return fail(error, fileMessage(QStringLiteral("The log order could not be changed in"), file, why));
    const int count = document.count();
    if (oldPosition < 0 || newPosition < 0 || oldPosition >= count || newPosition >= count)
        return fail(error, fileMessage(QStringLiteral("The log order could not be changed in"), file,
                                       QStringLiteral("it has no log at that position")));
    const int step = oldPosition < newPosition ? 1 : -1;
    // Exchanging neighbours one step at a time keeps the order of the logs between. Moving 0 to 2
    // in A B C D gives B A C D, then B C A D. Equal positions skip the loop, and the file is still
    // saved.
    for (int k = oldPosition; k != newPosition; k += step) {
        XmlNode here = document.dataset(k);
        if (!here.swapTree(document.dataset(k + step))) {
            document.discard();
            logComponentError(QStringLiteral("Stratik.frmOrderLogs.ccrpDL_ItemMoved"), document.root().errorText());
            return fail(error, fileMessage(QStringLiteral("The log order could not be changed in"), file,
                                           QStringLiteral("two logs could not be exchanged")));
        }
    }
    if (!document.save(&why))
        return fail(error, fileMessage(QStringLiteral("The log order could not be saved to"), file, why));
    return true;
}

std::optional<int> positionAfterDelete(int p, int deleted)
{
    if (p == deleted)
        return std::nullopt;
    return p > deleted ? p - 1 : p;
}

int positionAfterMove(int p, int oldPosition, int newPosition)
{
    // Moving 1 to 3 sends 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 sends 3 to 1, 1 to 2 and 2 to
    // 3.
    if (p == oldPosition)
        return newPosition;
    if (oldPosition < p && p <= newPosition)
        return p - 1;
    if (newPosition <= p && p < oldPosition)
        return p + 1;
    return p;
}

QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a file that does not exist, so in that case the folder alone
    // is resolved and the name appended. When the folder is missing too, the absolute path is
    // returned with its links unresolved.
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

} // namespace stratik
