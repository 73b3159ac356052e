#include "Steps.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {
using namespace detail;

int detail::openRegular(const std::string& path, int flags, mode_t mode, Failure* why, const char* step,
                        struct stat* opened)
{
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return failed(why, errno, step), -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refused(why, EINVAL, kNotRegularText), -1;
    }
    // The status flags are those of the open (F_SETFL ignores the others): no call to read them back.
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (opened)
        *opened = info;
    return fd;
}

int openForReading(const std::string& path, Failure* why, struct stat* opened)
{
    if (path.find('\0') != std::string::npos)
        return refused(why, EINVAL, "The file name holds a NUL character"), -1;
    // Looked at before it is opened: opening a device may do something, and
    // opening a FIFO waits for a writer. A path that is no link needs one look.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return failed(why, errno, "while opening the file"), -1;
    const bool link = S_ISLNK(info.st_mode);
    if (link && ::stat(path.c_str(), &info) != 0)
        return failed(why, errno, "while opening the file"), -1;
    if (!S_ISREG(info.st_mode))
        return refused(why, EINVAL, kNotRegularText), -1;
    // Nothing reads a file whose save was cut short: its journal goes first.
    std::string target = path;
    if (link && !linkTarget(path, target))
        return failed(why, errno, "while following the link"), -1;
    const std::string folderPath = folderOf(target);
    int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 && errno == EACCES)
        folder = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        const bool readable = recoverJournal(folder, nameOf(target), target, why);
        ::close(folder);
        if (!readable)
            return -1;
    }
    return openRegular(path, O_RDONLY, 0, why, "while opening the file", opened);
}

} // namespace platform::file
