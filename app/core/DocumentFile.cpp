#include "core/DocumentFile.h"

#include "core/WholeFile.h"
#include "core/modErrorHandler.h"
#include "version.h"

#include <ui/Dialogs.h>

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <cerrno>
#include <future>
#include <memory>
#include <optional>

namespace stratik {
namespace {

const QString kDataset = QStringLiteral("Dataset");
constexpr int kDocumentLockWaitMs = 20000;
const QString kDocument = QStringLiteral("Document");

bool fail(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

// The tree of the document last read or written, while that file is unchanged
// on disk: a click on a log or a save then reads nothing again. Every change
// of a tree ends in save(), which replaces this, or in discard(), which clears it.
struct LastDocument {
    QString path;
    FileStamp stamp;
    XmlNode root;
    quint64 tree = 0;
    QString dropped;
    // The labels of that tree, once asked for: a click on a log lists them again.
    std::optional<QStringList> labels;
};

LastDocument& lastDocument()
{
    static LastDocument last;
    return last;
}

void remember(const QString& path, const FileStamp& stamp, const XmlNode& root, quint64 tree,
              const QString& dropped = {})
{
    LastDocument& last = lastDocument();
    last.path = path;
    last.stamp = stamp;
    last.root = root;
    last.tree = tree;
    last.dropped = dropped;
    last.labels.reset();
}

quint64 newTreeNumber()
{
    static quint64 last = 0;
    return ++last;
}

} // namespace

void DocumentFile::forgetLastDocument() { remember({}, {}, {}, 0); }

void DocumentFile::discard()
{
    root_ = XmlNode();
    tree_ = 0;
    forgetLastDocument();
}

bool DocumentFile::open(const QString& path, QString* reason)
{
    path_ = path;
    root_ = XmlNode();
    tree_ = 0;
    journal_.clear();
    dropped_.clear();
    const LastDocument& last = lastDocument();
    if (last.root && last.path == path && last.stamp.exists && fileStamp(path) == last.stamp) {
        stamp_ = last.stamp;
        root_ = last.root;
        tree_ = last.tree;
        dropped_ = last.dropped;
        return true;
    }
    // Checked before the parser sees it: a FIFO would block it, and a save cut
    // short is undone first.
    // Read once: the check below and the parser see the same bytes, and a large
    // document is not read from disk a second time. The stamp is the file read's.
    QString why;
    QByteArray bytes;
    if (!readRegularFile(path, bytes, &stamp_, &why, &journal_))
        return fail(reason, why);

    // The shape check and the parse read the same bytes apart: the check runs
    // on a pool thread beside the parse, so the open waits for the longer of the
    // two, not both. With no thread free it runs here first.
    auto check = std::make_shared<std::packaged_task<DocumentShape()>>([bytes] { return documentShape(bytes); });
    std::future<DocumentShape> shapeCheck = check->get_future();
    if (!QThreadPool::globalInstance()->tryStart([check] { (*check)(); }))
        (*check)();
    QString createError;
    XmlNode root = XmlNode::create(&createError);
    if (!root)
        return fail(reason, QStringLiteral("the XML component is not available (") + createError + u')');
    if (!root.loadBytes(bytes)) {
        // The component parsed bytes, not a file: the log names the file.
        logComponentError(QStringLiteral("Stratik.DocumentFile.open"),
                          QStringLiteral("filename: ") + path + u'\n' + root.errorText());
        return fail(reason, QStringLiteral("it is not an XML file, or its XML is damaged"));
    }
    // A file cut short or broken inside may parse as anything; one the parser
    // reads otherwise than it stands would change at its next save.
    const DocumentShape shape = shapeCheck.get();
    if (!shape.damage.isEmpty())
        return fail(reason, (shape.cutShort ? QStringLiteral("the document is cut short (")
                                            : QStringLiteral("the document is damaged (")) +
                                shape.damage + u')');
    const QString tag = root.tag();
    if (tag != kDocument)
        return fail(reason, QStringLiteral("it is not a Stratik document (its root element is \"") + tag +
                                QStringLiteral("\", not \"Document\")"));
    root_ = std::move(root);
    tree_ = newTreeNumber();
    dropped_ = shape.dropped;
    remember(path_, stamp_, root_, tree_, dropped_);
    return true;
}

bool DocumentFile::create(const QString& path, QString* reason)
{
    path_ = path;
    stamp_ = fileStamp(path);
    QString createError;
    XmlNode root = XmlNode::create(&createError);
    if (!root)
        return fail(reason, QStringLiteral("the XML component is not available (") + createError + u')');
    if (!root.setTag(kDocument) || !root.addAttribute(QStringLiteral("Title"), QStringLiteral("Stratik")) ||
        !root.addAttribute(QStringLiteral("Version"), QString::fromLatin1(versionText()))) {
        logComponentError(QStringLiteral("Stratik.DocumentFile.create"), root.errorText());
        return fail(reason, QStringLiteral("the new document could not be built"));
    }
    root_ = std::move(root);
    tree_ = newTreeNumber();
    return true;
}

int DocumentFile::count() const { return root_.countWithTag(kDataset); }

XmlNode DocumentFile::dataset(int position) const { return root_.nthChildWithTag(kDataset, position); }

QStringList DocumentFile::labels() const
{
    // Kept with the tree they were read from: a tree changed keeps its number
    // only until save() or discard(), which both drop the kept tree.
    LastDocument& last = lastDocument();
    const bool kept = tree_ != 0 && last.tree == tree_ && last.root;
    if (kept && last.labels)
        return *last.labels;
    QStringList labels;
    const int n = root_.numChildren();
    for (int i = 0; i < n; ++i) {
        const XmlNode child = root_.child(i);
        if (child.tag() == kDataset)
            labels << child.attr(QStringLiteral("Label"));
    }
    if (kept)
        last.labels = labels;
    return labels;
}

bool DocumentFile::save(QString* reason)
{
    if (!root_)
        return fail(reason, QStringLiteral("there is nothing to write"));
    // Until the tree is on disk it is not the file's, nor the tree it was.
    forgetLastDocument();
    tree_ = 0;
    if (isReadOnlyFile(path_))
        return fail(reason, QStringLiteral("the file is read-only"));
    QString why;
    if (!root_.save(path_, &why)) {
        logComponentError(QStringLiteral("Stratik.DocumentFile.save"), root_.errorText());
        const QFileInfo folder(QFileInfo(path_).absolutePath());
        if (!folder.isDir())
            return fail(reason, QStringLiteral("its folder does not exist"));
        return fail(reason, QStringLiteral("the file could not be written (") +
                                (why.isEmpty() ? QStringLiteral("the XML component gave no reason") : why) + u')');
    }
    stamp_ = fileStamp(path_);
    tree_ = newTreeNumber();
    remember(path_, stamp_, root_, tree_);
    return true;
}

bool DocumentFile::saveAs(const QString& path, QString* reason)
{
    path_ = path;
    return save(reason);
}

bool lockDocument(platform::file::FileLock& lock, const QString& path, QString* reason)
{
    // A wait of more than a moment shows itself, with Cancel.
    ui::ProgressWindow waiting(QStringLiteral("Waiting for the File"), kDocumentLockWaitMs, 300);
    const QString text = QStringLiteral("Another program keeps \"") + path +
                         QStringLiteral("\" locked. Waiting for it to finish (at most 20 seconds)...");
    platform::file::Failure why;
    if (lock.lock(QFile::encodeName(path).toStdString(), kDocumentLockWaitMs, &why,
                  [&](int waitedMs) { return waiting.step(waitedMs, text); }))
        return true;
    if (why.error == ECANCELED)
        return fail(reason, QStringLiteral("waiting for another program to release it was cancelled"));
    if (why.error == EWOULDBLOCK)
        return fail(reason, QStringLiteral("another program kept it locked for 20 seconds"));
    return fail(reason, QStringLiteral("it could not be locked for writing (") + QString::fromLocal8Bit(why.text) + u')');
}

bool isReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // The mode bits only: "writable by this user" is always true for root.
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

QString fileMessage(const QString& what, const QString& path, const QString& reason)
{
    return what + QStringLiteral(" \"") + path + QStringLiteral("\": ") + reason + u'.';
}

} // namespace stratik
