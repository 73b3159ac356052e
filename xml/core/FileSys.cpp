/*
 * Wraps POSIX calls and the platform file helpers, and turns their errors into log lines or caller
 * text. fileSize opens through openRegularFile, which refuses anything but a regular file, and
 * asks the open descriptor for its size. deleteFile first probes the path with canOpenForRead, and
 * writeFileQuiet hands the whole write to replaceFile. Error numbers are saved before logging,
 * since later calls may change errno.
 */
#include "core/FileSys.h"

#include "core/LogBase.h"
#include "core/StringBuffer.h"

#include <file/ReplaceFile.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string systemText(int code)
{
    StringBuffer text;
    text.appendSystemMessage(code);
    return text.getString();
}

void logSystemError(LogBase* log, int code)
{
    if (log) log->logError(systemText(code).c_str());
}

} // namespace

FileSys::~FileSys() = default;

int FileSys::openRegularFile(const char* path, bool* notRegular)
{
    if (notRegular) *notRegular = false;
    if (!path) {
        errno = ENOENT;
        return -1;
    }
    platform::file::Failure why;
    int fd = platform::file::openForReading(path, &why);
    if (fd < 0) {
        if (notRegular) *notRegular = why.text == platform::file::kNotRegularText;
        // Set last, so that callers can read the reason from errno as after a plain open.
        errno = why.error;
    }
    return fd;
}

long long FileSys::fileSize(const char* path, LogBase* log)
{
    bool notRegular = false;
    int fd = openRegularFile(path, &notRegular);
    if (fd < 0) {
        int code = path ? errno : ENOENT;
        if (log) {
            if (notRegular) log->logError(notRegularText);
            else logSystemError(log, code);
            log->logData("filename", path ? path : "");
            log->logError("Failed to open file");
        }
        return -1;
    }
    struct stat info;
    long long size = -1;
    if (::fstat(fd, &info) == 0) {
        // An empty file gives 0, which differs from the -1 of a failure.
        size = info.st_size;
    } else if (log) {
        logSystemError(log, errno);
        log->logData("filename", path);
        log->logError("Failed to get file size");
    }
    ::close(fd);
    return size;
}

bool FileSys::canOpenForRead(const char* path, StringBuffer* errorText)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one. The file type is not checked, so a readable folder passes
    // too.
    int fd = path && *path ? ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY) : -1;
    if (fd < 0) {
        if (errorText) errorText->appendSystemMessage(path && *path ? errno : ENOENT);
        return false;
    }
    ::close(fd);
    return true;
}

bool FileSys::deleteFile(const char* path, LogBase* log)
{
    if (!path || !*path) {
        if (log) log->logError("Cannot delete file, filename is null or empty");
        return false;
    }
    StringBuffer reason;
    // A file this process cannot open for reading is not deleted either; fail_reason then holds
    // the system's text for the open.
    if (!canOpenForRead(path, &reason)) {
        if (log) {
            log->logData("delete_filename", path);
            log->logData("fail_reason", reason.getString());
            log->logInfo("Cannot delete file, file does not exist");
        }
        return false;
    }
    if (::unlink(path) != 0) {
        int code = errno;
        if (log) {
            log->logInfo("Cannot delete file");
            log->logData("delete_filename", path);
            log->logInfo(("DeleteFile: " + systemText(code)).c_str());
        }
        return false;
    }
    return true;
}

bool FileSys::writeFileQuiet(const char* path, const void* bytes, std::size_t n, StringBuffer* errorText,
                             platform::file::Failure* failure)
{
    // An empty path returns here with errorText and failure untouched.
    if (!path || !*path) return false;
    platform::file::Failure why;
    // A file saved under its name is the caller's own: where a rename cannot keep
    // it, it is written in place behind a journal.
    platform::file::Options options;
    options.inPlace = true;
    // Null bytes count as length 0, so the file is replaced by an empty one.
    if (platform::file::replaceFile(path, bytes, bytes ? n : 0, &why, options)) return true;
    if (errorText) {
        // The system's text, or the writer's own words where it refused ("Not a regular file").
        const std::string system = why.error ? std::strerror(why.error) : "";
        // When the writer's text begins with the system's, only the system message is passed on.
        // The empty test matters because an empty prefix matches every text, which would send
        // error 0 to appendSystemMessage.
        if (!system.empty() && why.text.compare(0, system.size(), system) == 0)
            errorText->appendSystemMessage(why.error);
        else
            errorText->append(why.text.c_str());
    }
    if (failure) *failure = why;
    return false;
}
