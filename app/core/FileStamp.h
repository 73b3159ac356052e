#pragma once
// What a file looked like when the program last read or wrote it, so that a
// change made by another program can be told apart from the program's own.
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>

namespace stratik {

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;   // modification time, nanoseconds since the epoch
    quint64 inode = 0;       // a file renamed over the old one has a new inode
    bool operator==(const FileStamp&) const = default;
};

// The stamp of path now; exists is false when there is no such file.
FileStamp fileStamp(const QString& path);
// The stamp of a file whose status is info (as stat gives it, for a file already
// open, say); exists is false when it is no regular file.
FileStamp fileStamp(const struct stat& info);

} // namespace stratik
