#include "file/ReplaceFile.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {
namespace {

// Tests make one step fail as a full or failing disk would:
// STRATIK_FAIL_FILE_STEP="write:ENOSPC" (or fsync, close, rename; EIO, ENOSPC),
// limited to targets whose path contains STRATIK_FAIL_FILE_MATCH when that is set.
int injectedFault(const char* step, const std::string& target)
{
    const char* spec = std::getenv("STRATIK_FAIL_FILE_STEP");
    if (!spec || !*spec)
        return 0;
    const char* colon = std::strchr(spec, ':');
    if (!colon || std::string(spec, colon) != step)
        return 0;
    const char* match = std::getenv("STRATIK_FAIL_FILE_MATCH");
    if (match && *match && target.find(match) == std::string::npos)
        return 0;
    return std::strcmp(colon + 1, "EIO") == 0 ? EIO : ENOSPC;
}

bool failed(Failure* why, int error, const char* step)
{
    if (why) {
        why->error = error;
        why->text = std::string(std::strerror(error)) + " " + step;
    }
    errno = error;
    return false;
}

// Follows symbolic links to the file they name, so renaming replaces that file.
bool linkTarget(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size())
            return true;
        link.resize(static_cast<size_t>(n));
        const size_t slash = target.rfind('/');
        target = link[0] == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return false;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporaries are named "<target>.~<pid>~<random>", so one left by a killed
// process is known by its name and its process.
std::string temporaryPrefix(const std::string& target) { return target + ".~"; }

std::string newTemporaryName(const std::string& target)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    return temporaryPrefix(target) + std::to_string(::getpid()) + "~" + std::to_string(random() % 1000000000u);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

int writeAll(int fd, const void* bytes, std::size_t n)
{
    const char* p = static_cast<const char*>(bytes);
    while (n > 0) {
        const ssize_t written = ::write(fd, p, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        p += written;
        n -= static_cast<size_t>(written);
    }
    return 0;
}

} // namespace

void removeStaleTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path);
    const std::string prefix = nameOf(path) + ".~";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const size_t end = name.find('~', prefix.size());
        if (end == std::string::npos || end == prefix.size())
            continue;
        char* stop = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &stop, 10);
        if (stop != name.c_str() + end || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

ReplacingFile::~ReplacingFile() { abort(); }

void ReplacingFile::abort()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

bool ReplacingFile::open(const std::string& path, Failure* why, unsigned newFileMode)
{
    abort();
    if (path.empty())
        return failed(why, ENOENT, "(no file name)");
    if (!linkTarget(path, target_))
        return failed(why, errno, "while following the link");
    struct stat old;
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        if (why) {
            why->error = EINVAL;
            why->text = "Not a regular file";
        }
        errno = EINVAL;
        return false;
    }
    removeStaleTemporaries(target_);
    const mode_t mode = exists ? (old.st_mode & 07777) : (newFileMode & 0777 & ~currentUmask());
    // An unnamed temporary vanishes with a killed process; it gets a name only
    // just before the rename.
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) == 0)
        fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    if (fd_ < 0) {
        for (int tries = 0; fd_ < 0 && tries < 100; ++tries) {
            temp_ = newTemporaryName(target_);
            fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        if (fd_ < 0) {
            const int error = errno;
            temp_.clear();
            return failed(why, error, "while creating a temporary file beside it");
        }
    }
    ::fchmod(fd_, mode);
    return true;
}

bool ReplacingFile::adopt(const std::string& temp, const std::string& path, Failure* why)
{
    abort();
    if (!linkTarget(path, target_))
        return failed(why, errno, "while following the link");
    struct stat old;
    if (::stat(target_.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
        if (why) {
            why->error = EINVAL;
            why->text = "Not a regular file";
        }
        return false;
    }
    fd_ = ::open(temp.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0)
        return failed(why, errno, "while reopening the new file");
    temp_ = temp;
    return true;
}

bool ReplacingFile::write(const void* bytes, std::size_t n, Failure* why)
{
    int error = injectedFault("write", target_);
    if (!error && bytes && n)
        error = writeAll(fd_, bytes, n);
    if (error) {
        abort();
        return failed(why, error, "while writing the file");
    }
    return true;
}

bool ReplacingFile::commit(Failure* why)
{
    if (fd_ < 0)
        return failed(why, EBADF, "(the file was not opened)");
    int error = injectedFault("fsync", target_);
    if (!error && ::fsync(fd_) != 0)
        error = errno;
    if (error) {
        abort();
        return failed(why, error, "while syncing the file to disk");
    }
    if (temp_.empty()) {
        const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
        for (int tries = 0; tries < 100; ++tries) {
            const std::string name = newTemporaryName(target_);
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temp_ = name;
                break;
            }
            if (errno != EEXIST) {
                error = errno;
                break;
            }
        }
        if (temp_.empty()) {
            abort();
            return failed(why, error ? error : EEXIST, "while naming the new file");
        }
    }
    error = injectedFault("close", target_);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (!error && closed != 0)
        error = errno;
    if (error) {
        abort();
        return failed(why, error, "while closing the file");
    }
    error = injectedFault("rename", target_);
    if (!error && ::rename(temp_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error) {
        abort();
        return failed(why, error, "while replacing the file");
    }
    temp_.clear();
    return true;
}

bool replaceFile(const std::string& path, const void* bytes, std::size_t n, Failure* why, unsigned newFileMode)
{
    ReplacingFile file;
    return file.open(path, why, newFileMode) && file.write(bytes, n, why) && file.commit(why);
}

bool appendLine(const std::string& path, const std::string& line, Failure* why)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return failed(why, errno, "while opening the file");
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (why) {
            why->error = EINVAL;
            why->text = "Not a regular file";
        }
        return false;
    }
    std::string text;
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1)
        last = '\n';
    if (last != '\n')
        text = "\r\n";
    text += line;
    const char* step = "while writing the file";
    int error = injectedFault("write", path);
    if (!error)
        error = writeAll(fd, text.data(), text.size());
    if (!error) {
        step = "while syncing the file to disk";
        error = injectedFault("fsync", path);
        if (!error && ::fsync(fd) != 0)
            error = errno;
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

std::string temporaryNameFor(const std::string& target)
{
    std::string resolved;
    if (!linkTarget(target, resolved))
        resolved = target;
    removeStaleTemporaries(resolved);
    return newTemporaryName(resolved);
}

bool replaceWithTemporary(const std::string& temp, const std::string& target, Failure* why)
{
    ReplacingFile file;
    if (!file.adopt(temp, target, why)) {
        ::unlink(temp.c_str());
        return false;
    }
    return file.commit(why);
}

bool FileLock::lock(const std::string& path, int timeoutMs, Failure* why)
{
    unlock();
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT)
                return true;
            return failed(why, errno, "while opening the file to lock it");
        }
        struct stat info;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return failed(why, EINVAL, "(not a regular file)");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // A writer that renamed a new file over the one locked here has
            // released a file that is no longer at path: lock the new one.
            struct stat now;
            if (::stat(path.c_str(), &now) == 0 && now.st_ino == info.st_ino && now.st_dev == info.st_dev) {
                fd_ = fd;
                return true;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            return failed(why, error, "while locking the file");
        if (Clock::now() >= deadline)
            return failed(why, EWOULDBLOCK, "(another program keeps the file locked)");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void FileLock::unlock()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
}

} // namespace platform::file
