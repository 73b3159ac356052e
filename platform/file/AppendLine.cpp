/*
 * Adds one line to the end of a file, creating the file when needed, and reports success only once
 * the data is synced and the descriptor closed. The size read at the start locates the last byte
 * and is also the length the file is cut back to when a write or sync fails.
 */
#include "Steps.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {
using namespace detail;

bool appendLine(const std::string& path, const std::string& line, Failure* why)
{
    if (path.find('\0') != std::string::npos)
        return refused(why, EINVAL, "The file name holds a NUL character");
    const int fd = openRegular(path, O_RDWR | O_APPEND | O_CREAT, 0666, why, "while opening the file");
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return failed(why, errno, "while opening the file");
    }
    std::string text;
    // An empty file, or a last byte that can't be read, counts as ending in a newline.
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1)
        last = '\n';
    // After a file ending in "abc" the new line starts on its own row; its own line ending must
    // come from the caller.
    if (last != '\n')
        text = "\r\n";
    text += line;
    const char* step = "while writing the file";
    int error = writeAll(fd, text.data(), text.size(), "write", path);
    if (!error) {
        step = "while syncing the file to disk";
        error = syncStep(fd, "fsync", path);
    }
    if (error) {
        // Whatever part of the line reached the file goes again.
        while (::ftruncate(fd, info.st_size) != 0 && errno == EINTR) {
        }
        ::close(fd);
        return failed(why, error, step);
    }
    if (::close(fd) != 0)
        return failed(why, errno, "while closing the file");
    return true;
}

} // namespace platform::file
