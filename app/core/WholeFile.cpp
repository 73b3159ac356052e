#include "core/WholeFile.h"

#include <file/ReplaceFile.h>
#include <text/xmlshape.h>

#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <unistd.h>

namespace stratik {

bool openRegularFile(QFile& file, const QString& path, QString* reason)
{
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

QString unclosedAtEndOfFile(const QString& path, bool* cutShort)
{
    QFile file;
    if (!openRegularFile(file, path))
        return {};
    return unclosedAtEnd(file.readAll(), cutShort);
}

} // namespace stratik
