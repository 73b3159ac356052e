/*
 * Reads, merges, reorders and copies document files, where each Dataset child of the root is one
 * log. The XML operations load a fresh tree through loadDocument(), change it in memory and save
 * as the last step, so an earlier failure leaves the files untouched. Copying works on raw bytes
 * and does not parse them. Failures come back as false or an empty result, with the reason in the
 * caller's error string if one was passed.
 */
#include "main/LogFile.h"

#include "core/XmlNode.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace stratik {
namespace {

const QString kDataset = QStringLiteral("Dataset");

// Returns false in every case, so a caller can record the reason and leave in one statement.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// A null node means failure. create() receives error to report its own trouble; a missing path, a
// folder or a failed load gets the message built here.
XmlNode loadDocument(const QString& file, QString* error)
{
    XmlNode root = XmlNode::create(error);
    if (!root)
        return {};
    if (!QFileInfo(file).isFile() || !root.loadFile(file)) {
        fail(error, QStringLiteral("The file \"") + file + QStringLiteral("\" could not be read as a Stratik document."));
        return {};
    }
    return root;
}

} // namespace

// An unreadable file gives the same empty list as a document without logs; isReadableDocument()
// tells the two apart.
QStringList datasetLabels(const QString& file)
{
    QStringList labels;
    const XmlNode root = loadDocument(file, nullptr);
    if (!root)
        return labels;
    const int count = root.countWithTag(kDataset);
    for (int i = 0; i < count; ++i)
        labels << root.nthChildWithTag(kDataset, i).attr(QStringLiteral("Label"));
    return labels;
}

bool isReadableDocument(const QString& file, QString* error)
{
    return !loadDocument(file, error).isNull();
}

bool mergeDocuments(const QString& baseFile, const QString& otherFile, const QString& target, QString* error)
{
    XmlNode base;
    if (baseFile.isEmpty()) {
        base = XmlNode::create(error);
        // With no base file the merge starts from a new, empty document. If create() failed, error
        // was already handed to it, so only a failure on an existing node copies that node's text.
        if (!base || !base.setTag(QStringLiteral("Document")) ||
            !base.addAttribute(QStringLiteral("Title"), QStringLiteral("Stratik")) ||
            !base.addAttribute(QStringLiteral("Version"), QString::fromLatin1(versionText())))
            return base ? fail(error, base.errorText()) : false;
    } else if (!(base = loadDocument(baseFile, error))) {
        return false;
    }
    const XmlNode other = loadDocument(otherFile, error);
    if (!other)
        return false;
    const int count = other.countWithTag(kDataset);
    for (int i = 0; i < count; ++i) {
        // A new last dataset of the base takes over the other file's log in place.
        XmlNode slot = base.newChild(kDataset);
        if (!slot || !slot.swapTree(other.nthChildWithTag(kDataset, i)))
            return fail(error, QStringLiteral("The logs of \"") + otherFile + QStringLiteral("\" could not be merged.\n") +
                                   base.errorText());
    }
    // Just target is written. The swaps changed other in memory, and that tree is dropped here.
    return base.save(target, error);
}

QString proposeMergedName(const QString& folder)
{
    // Takes the lowest free number: with files 1 and 3 present it proposes 2. The result is a bare
    // name without the folder, and nothing reserves it.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("merged file %1.stk").arg(n);
        if (!QFileInfo::exists(QDir(folder).filePath(name)))
            return name;
    }
}

bool moveDataset(const QString& file, int oldPosition, int newPosition, QString* error)
{
    XmlNode root = loadDocument(file, error);
    if (!root)
        return false;
    const int count = root.countWithTag(kDataset);
    if (oldPosition < 0 || newPosition < 0 || oldPosition >= count || newPosition >= count)
        return fail(error, QStringLiteral("The file \"") + file + QStringLiteral("\" has no log at that position."));
    const int step = oldPosition < newPosition ? 1 : -1;
    // Swapping neighbours step by step keeps the remaining logs in order: moving 0 to 2 in A B C
    // gives B A C, then B C A. Equal positions skip the loop, yet the file is still saved.
    for (int k = oldPosition; k != newPosition; k += step) {
        XmlNode here = root.nthChildWithTag(kDataset, k);
        if (!here.swapTree(root.nthChildWithTag(kDataset, k + step)))
            return fail(error, root.errorText());
    }
    return root.save(file, error);
}

QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so its folder is resolved
    // instead and the name appended. If the folder is missing too, the plain absolute path has to
    // do.
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

bool copyDocumentFile(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("The file \"") + from + QStringLiteral("\" could not be read: ") +
                               source.errorString());
    const QByteArray bytes = source.readAll();
    QSaveFile out(to);
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a short or
    // failed write leaves an existing target as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(error, QStringLiteral("The file \"") + to + QStringLiteral("\" could not be written: ") +
                               out.errorString());
    return true;
}

} // namespace stratik
