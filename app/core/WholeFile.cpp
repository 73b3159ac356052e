/*
 * Opens and reads regular files, copies one to another path and reports damage in XML bytes.
 * Opening runs through openChecked, which hands back a bare descriptor or turns the failure into
 * words for the user. openRegularFile passes that descriptor to a QFile, while readRegularFile
 * reads from it directly and closes it on its way out. The XML checks work on bytes already in
 * memory and bring marked UTF-16 to UTF-8 before the scan.
 */
#include "core/WholeFile.h"

#include <file/ReplaceFile.h>
#include <text/xmlshape.h>

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <unistd.h>

namespace stratik {

namespace {

bool fail(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

// The descriptor of path opened for reading after the checks of openRegularFile,
// or -1 with the reason; *opened (when given) takes the status of the file opened.
// The path is looked at (missing, a folder) only when the open fails, to say why:
// an open that succeeds costs no more calls than it must.
int openChecked(const QString& path, QString* reason, QString* journal, struct stat* opened = nullptr)
{
    // Emptied before the open, so a name found here afterwards comes from this call and belongs to
    // a save whose old content could not be put back.
    if (journal)
        journal->clear();
    platform::file::Failure why;
    const int fd = platform::file::openForReading(QFile::encodeName(path).toStdString(), &why, opened);
    if (fd >= 0)
        return fd;
    auto refuse = [reason](const QString& words) {
        fail(reason, words);
        return -1;
    };
    const QFileInfo info(path);
    // QFileInfo does not count a link with a missing target as existing, so the second test lets
    // it through to be judged by the error of the open itself.
    if (!info.exists() && !info.isSymLink())
        return refuse(QStringLiteral("the file does not exist"));
    if (info.isDir())
        return refuse(QStringLiteral("it is a folder, not a file"));
    const QString kept = QString::fromLocal8Bit(why.journal.c_str());
    // Tested ahead of the general journal case, which would call the old content whole. *journal
    // stays empty here: the damaged journal is named only in the reason.
    if (!kept.isEmpty() && why.error == EBADMSG)
        return refuse(QStringLiteral("a save of it was cut short, and the journal that holds its old content, \"") +
                                kept + QStringLiteral("\", is damaged (removing that journal opens the file as it now stands)"));
    if (!kept.isEmpty()) {
        if (journal)
            *journal = kept;
        return refuse(QStringLiteral("a save of it was cut short, and its old content, kept whole in \"") + kept +
                                QStringLiteral("\", could not be put back (") +
                                QString::fromLocal8Bit(std::strerror(why.error)) + u')');
    }
    if (why.error == EWOULDBLOCK)
        return refuse(QStringLiteral("another program is saving it and has not finished"));
    if (why.error == ENOENT)
        return refuse(QStringLiteral("the file does not exist"));
    if (why.text == platform::file::kNotRegularText)
        return refuse(QStringLiteral("it is a FIFO, device or socket, not a file"));
    return refuse(QStringLiteral("the file cannot be read (") + QString::fromLocal8Bit(why.text.c_str()) + u')');
}

} // namespace

bool openRegularFile(QFile& file, const QString& path, QString* reason, QString* journal)
{
    const int fd = openChecked(path, reason, journal);
    if (fd < 0)
        return false;
    // After a successful open the QFile owns the descriptor and closes it; after a failed one it
    // is still ours, hence the close below.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(reason, QStringLiteral("the file cannot be read (") + file.errorString() + u')');
    }
    return true;
}

bool readRegularFile(const QString& path, QByteArray& bytes, FileStamp* stamp, QString* reason, QString* journal)
{
    bytes.clear();
    struct stat status {};
    const int fd = openChecked(path, reason, journal, &status);
    if (fd < 0)
        return false;
    // Takes the error by value, since the close may change errno before the message is made.
    // Clearing bytes keeps part of a file from reaching the caller.
    auto failed = [&](int error) {
        ::close(fd);
        bytes.clear();
        return fail(reason, QStringLiteral("the file cannot be read (") + QString::fromLocal8Bit(std::strerror(error)) +
                                u')');
    };
    // The stamp of the file opened (it is regular: the open checked that).
    const FileStamp opened = fileStamp(status);
    if (!opened.exists)
        return failed(EIO);
    // Set before the reading, from the status taken at the open and not from a second look at the
    // path; it stays set if a read then fails.
    if (stamp)
        *stamp = opened;
    // Room for one byte more than the file holds: a read that stops short of it with
    // the file's size read is at its end, and no read is made to find that. A file
    // that grows meanwhile is read to its end.
    if (opened.size < 0 || opened.size >= std::numeric_limits<qsizetype>::max() / 2)
        return failed(EFBIG);
    try {
        bytes.resize(qsizetype(opened.size) + 1);
        qsizetype have = 0;
        for (;;) {
            // A read into no room would return 0 and pass for the end of the file. A file of 100
            // bytes that grew fills its 101, and the buffer becomes 4197.
            if (have == bytes.size())
                bytes.resize(have + std::max<qsizetype>(have / 2, 4096));
            const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return failed(errno);
            if (n == 0)
                break;
            // Compared before have moves on. With 101 bytes of room, one read giving 100 ends the
            // loop for a file of 100; if it shrank to 60, another read must return 0.
            const bool shortOfRoom = have + n < bytes.size();
            have += n;
            if (shortOfRoom && have == opened.size)
                break;
        }
        bytes.resize(have);
    } catch (const std::bad_alloc&) {
        return failed(ENOMEM);
    }
    ::close(fd);
    return true;
}

bool copyToNewFile(const QString& from, const QString& to, QString* reason)
{
    QFile source;
    QString why;
    if (!openRegularFile(source, from, &why)) {
        if (reason)
            *reason = QStringLiteral("\"") + from + QStringLiteral("\" could not be read: ") + why;
        return false;
    }
    const QByteArray bytes = source.readAll();
    // readAll returns whatever it got before an error, so its result alone does not show a
    // failure. Checking here means a failed read never touches the target.
    if (source.error() != QFileDevice::NoError) {
        if (reason)
            *reason = QStringLiteral("\"") + from + QStringLiteral("\" could not be read: ") + source.errorString();
        return false;
    }
    platform::file::Options options;
    options.onlyNew = true;
    platform::file::Failure failure;
    if (platform::file::replaceFile(QFile::encodeName(to).toStdString(), bytes.constData(), size_t(bytes.size()),
                                    &failure, options))
        return true;
    if (reason)
        *reason = QStringLiteral("\"") + to + QStringLiteral("\" could not be written: ") +
                  QString::fromLocal8Bit(failure.text.c_str());
    return false;
}

QString unclosedAtEnd(const QByteArray& xml, bool* cutShort)
{
    // A UTF-16 byte order mark picks the decoder; bytes without one go to the scan as they are.
    const bool le = xml.startsWith("\xFF\xFE"), be = xml.startsWith("\xFE\xFF");
    text::XmlDamage damage;
    if (le || be) {
        QStringDecoder decode(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QByteArray utf8 = QString(decode(xml)).toUtf8();
        damage = text::findXmlDamage({utf8.constData(), size_t(utf8.size())});
    } else {
        damage = text::findXmlDamage({xml.constData(), size_t(xml.size())});
    }
    if (cutShort)
        *cutShort = damage.cutShort();
    return QString::fromStdString(text::describe(damage));
}

DocumentShape documentShape(const QByteArray& xml)
{
    DocumentShape shape;
    const bool le = xml.startsWith("\xFF\xFE"), be = xml.startsWith("\xFE\xFF");
    const QByteArray utf8 =
        le || be ? QString(QStringDecoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE)(xml)).toUtf8() : xml;
    // One walk finds both: a large document is not read through twice.
    text::ControlCharacter control;
    const text::XmlDamage damage = text::findXmlDamage({utf8.constData(), size_t(utf8.size())}, true, &control);
    shape.damage = QString::fromStdString(text::describe(damage));
    shape.cutShort = damage.cutShort();
    // A line of 0 counts as none found. The code is padded to four hexadecimal digits, so 11 is
    // written U+000b.
    if (control.line)
        shape.dropped = QStringLiteral("a control character (U+%1) at line %2, which no box of a log holds")
                            .arg(control.code, 4, 16, QLatin1Char('0'))
                            .arg(control.line);
    return shape;
}

// A file that cannot be opened gives an empty text and leaves *cutShort as the caller set it, so
// give it a value before the call.
QString unclosedAtEndOfFile(const QString& path, bool* cutShort)
{
    QFile file;
    if (!openRegularFile(file, path))
        return {};
    return unclosedAtEnd(file.readAll(), cutShort);
}

} // namespace stratik
