#include "core/FileSys.h"

#include "core/LogBase.h"
#include "core/StringBuffer.h"

#include <file/ReplaceFile.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr size_t maxTempDirLength = 600;
constexpr size_t maxDirPathLength = 260;
constexpr int maxNameTries = 100000;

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

std::string currentDirectory()
{
    char dir[4096];
    return ::getcwd(dir, sizeof dir) ? dir : "";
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

bool FileSys::makeTempFileName(const char* name, StringBuffer& out)
{
    const char* dir = std::getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    if (std::strlen(dir) > maxTempDirLength) return false;
    return makeUniqueFileName(name, dir, out);
}

bool FileSys::makeUniqueFileName(const char* name, const char* directory, StringBuffer& out)
{
    std::string dir = directory ? directory : "";
    if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
    char tag[16];
    std::snprintf(tag, sizeof tag, "%x", static_cast<unsigned>(::syscall(SYS_gettid)));
    std::string whole = name ? name : "";
    size_t dot = whole.rfind('.');
    bool hasExtension = dot != std::string::npos;
    std::string stem = hasExtension ? whole.substr(0, dot) : whole;
    std::string extension = hasExtension ? whole.substr(dot) : "";

    std::string candidate = hasExtension ? dir + stem + tag + extension : dir + tag;
    for (int counter = 2; counter < maxNameTries; ++counter) {
        // Created exclusively (no link followed), so the name is ours once made.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            out.setString(candidate.c_str());
            return true;
        }
        if (errno != EEXIST) break;
        candidate = dir + stem + tag + "_" + std::to_string(counter) + extension;
    }
    out.setString(candidate.c_str());
    return false;
}

bool FileSys::writeFileQuiet(const char* path, const void* bytes, std::size_t n, StringBuffer* errorText,
                             platform::file::Failure* failure)
{
    if (!path || !*path) return false;
    platform::file::Failure why;
    // A file saved under its name is the caller's own: where a rename cannot keep
    // it, it is written in place behind a journal.
    platform::file::Options options;
    options.inPlace = true;
    if (platform::file::replaceFile(path, bytes, bytes ? n : 0, &why, options)) return true;
    if (errorText) {
        // The system's text, or the writer's own words where it refused ("Not a regular file").
        const std::string system = why.error ? std::strerror(why.error) : "";
        if (!system.empty() && why.text.compare(0, system.size(), system) == 0)
            errorText->appendSystemMessage(why.error);
        else
            errorText->append(why.text.c_str());
    }
    if (failure) *failure = why;
    return false;
}

bool setOrMakeDirectory(const char* name, LogBase* log)
{
    if (!name || !*name || std::strchr(name, '\\') || std::strchr(name, ':')) {
        if (log) {
            log->logInfo("Cannot set directory, bad path");
            log->logData("path", name ? name : "null");
        }
        return false;
    }
    if (::chdir(name) == 0) return true;
    if (::mkdir(name, 0777) == 0 && ::chdir(name) == 0) return true;
    int code = errno;
    if (log) {
        log->logError("Failed to create directory");
        log->logData("path", name);
        log->logError(("CreateDirectory: " + systemText(code)).c_str());
    }
    return false;
}

bool makeDirectoryPath(const char* path, LogBase* log)
{
    if (!path || !*path) {
        if (log) log->logError("Directory path is missing");
        return false;
    }
    if (::chdir(path) == 0) return true;
    if (std::strlen(path) > maxDirPathLength) {
        if (log) {
            log->logError("Directory path is too long");
            log->logData("path", path);
        }
        return false;
    }
    std::string walk(path);
    for (char& c : walk)
        if (c == '\\') c = '/';
    size_t at = 0;
    if (walk[0] == '/') {
        if (::chdir("/") != 0) {
            if (log) {
                log->logError("Failed to set directory to root directory");
                log->logData("directory", "/");
            }
            return false;
        }
        at = 1;
    }
    while (at < walk.size()) {
        size_t end = walk.find('/', at);
        if (end == std::string::npos) end = walk.size();
        if (end > at && !setOrMakeDirectory(walk.substr(at, end - at).c_str(), log)) return false;
        at = end + 1;
    }
    return true;
}

FILE* openFileByMode(const char* path, const char* mode)
{
    if (!path || !*path || !mode) return nullptr;
    return std::fopen(path, mode);
}

FILE* openFileMakingDirs(const char* path, const char* mode, LogBase* log)
{
    if (FILE* file = openFileByMode(path, mode)) return file;
    if (!path) return nullptr;
    if (std::strlen(path) > maxDirPathLength) {
        if (log) {
            log->logError("File path is too long");
            log->logData("path", path);
        }
        return nullptr;
    }
    std::string converted(path);
    for (char& c : converted)
        if (c == '\\') c = '/';
    size_t last = converted.rfind('/');
    if (last == std::string::npos) return nullptr;
    if (last + 1 == converted.size()) {
        if (log) log->logError("Failed to create file (B)");
        return nullptr;
    }
    std::string remembered = currentDirectory();
    std::string directory = last == 0 ? "/" : converted.substr(0, last);
    // A relative path is made relative to the directory the caller was in.
    bool made = makeDirectoryPath(directory.c_str(), log);
    if (!remembered.empty() && ::chdir(remembered.c_str()) != 0) made = false;
    if (!made) {
        if (log) log->logError("Failed to create file (C)");
        return nullptr;
    }
    return openFileByMode(converted.c_str(), mode);
}
