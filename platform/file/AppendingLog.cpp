/*
 * Keeps one log file open between appends and reopens it when the path no longer leads to that
 * file. append compares the path's device and inode with those openAt stored; on a mismatch openAt
 * closes the old descriptor and checks the new file before taking it over. After a failed openAt
 * nothing is open, so the next append tries again.
 */
#include "Steps.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {
using namespace detail;

void AppendingLog::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool AppendingLog::openAt(const std::string& path, Failure* why)
{
    close();
    if (path.find('\0') != std::string::npos)
        return refused(why, EINVAL, "The file name holds a NUL character");
    // Never through a link planted in its place: the lines would land in the link's
    // target (and a hard link is that target under another name).
    const int fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0600, why, "while opening the file");
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || info.st_nlink != 1) {
        ::close(fd);
        return refused(why, EPERM, "The log is not a file of this user alone");
    }
    // The mode given to the open applies to a new file only, so an existing 0644 log is cut to
    // 0600 here.
    if ((info.st_mode & 077) && ::fchmod(fd, 0600) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(why, error, "while making the log private");
    }
    fd_ = fd;
    path_ = path;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return true;
}

bool AppendingLog::append(const std::string& path, const void* bytes, std::size_t n, Failure* why)
{
    struct stat now {};
    // A log renamed or deleted meanwhile fails this test, so the lines go to the file now at path,
    // not to the old one.
    const bool same = fd_ >= 0 && path == path_ && ::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
                      now.st_dev == device_ && now.st_ino == inode_;
    if (!same && !openAt(path, why))
        return false;
    if (const int error = writeAll(fd_, bytes, n, nullptr, path))
        return failed(why, error, "while writing the file");
    return true;
}

} // namespace platform::file
