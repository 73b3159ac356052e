/*
 * Both overloads turn stat data into a stamp, and a failed stat or anything but a regular file
 * gives the default one.
 */
#include "core/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

namespace stratik {

FileStamp fileStamp(const struct stat& info)
{
    FileStamp stamp;
    if (!S_ISREG(info.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    // Widened before multiplying; 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = info.st_ino;
    return stamp;
}

FileStamp fileStamp(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? fileStamp(info) : FileStamp{};
}

} // namespace stratik
