#include "core/WholeFile.h"

#include <file/ReplaceFile.h>
#include <text/xmlshape.h>

#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace stratik {

bool openRegularFile(QFile& file, const QString& path, QString* reason, QString* journal)
{
    if (journal)
        journal->clear();
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return fail(QStringLiteral("the file does not exist"));
    if (info.isDir())
        return fail(QStringLiteral("it is a folder, not a file"));
    platform::file::Failure why;
    const int fd = platform::file::openForReading(QFile::encodeName(path).toStdString(), &why);
    if (fd < 0) {
        const QString kept = QString::fromLocal8Bit(why.journal.c_str());
        if (!kept.isEmpty() && why.error == EBADMSG)
            return fail(QStringLiteral("a save of it was cut short, and the journal that holds its old content, \"") +
                        kept + QStringLiteral("\", is damaged (removing that journal opens the file as it now stands)"));
        if (!kept.isEmpty()) {
            if (journal)
                *journal = kept;
            return fail(QStringLiteral("a save of it was cut short, and its old content, kept whole in \"") + kept +
                        QStringLiteral("\", could not be put back (") + QString::fromLocal8Bit(std::strerror(why.error)) +
                        u')');
        }
        if (why.error == EWOULDBLOCK)
            return fail(QStringLiteral("another program is saving it and has not finished"));
        if (why.text == platform::file::kNotRegularText)
            return fail(QStringLiteral("it is a FIFO, device or socket, not a file"));
        if (why.error == ENOENT)
            return fail(QStringLiteral("the file does not exist"));
        return fail(QStringLiteral("the file cannot be read (") + QString::fromLocal8Bit(why.text.c_str()) + u')');
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(QStringLiteral("the file cannot be read (") + file.errorString() + u')');
    }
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
    if (control.line)
        shape.dropped = QStringLiteral("a control character (U+%1) at line %2, which no box of a log holds")
                            .arg(control.code, 4, 16, QLatin1Char('0'))
                            .arg(control.line);
    return shape;
}

QString unclosedAtEndOfFile(const QString& path, bool* cutShort)
{
    QFile file;
    if (!openRegularFile(file, path))
        return {};
    return unclosedAtEnd(file.readAll(), cutShort);
}

} // namespace stratik
