#include "core/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

namespace stratik {

namespace {

FileStamp stampOf(const struct stat& info)
{
    FileStamp stamp;
    if (!S_ISREG(info.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = info.st_ino;
    return stamp;
}

} // namespace

FileStamp fileStamp(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? stampOf(info) : FileStamp{};
}

FileStamp fileStamp(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? stampOf(info) : FileStamp{};
}

} // namespace stratik
