/*
 * Gives the file writer its low-level steps: write and sync loops, error reporting, and path
 * helpers. Before its system call, a step asks the fault hooks, which read the environment anew
 * each time and answer with an error number, a kill or nothing. Errors travel back as plain errno
 * values with 0 for success, and failed() or refused() turns them into a Failure plus errno.
 */
#include "Steps.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::file::detail {
namespace {

// The fault asked for step at target: null when none, else its kind ("EIO", "KILL", "KILL@100").
const char* faultKind(const char* step, const std::string& target)
{
    const char* spec = std::getenv("STRATIK_FAIL_FILE_STEP");
    if (!spec || !*spec)
        return nullptr;
    const char* colon = std::strchr(spec, ':');
    // The whole text before the first colon must equal the step, so a longer step name that merely
    // begins with it does not match.
    if (!colon || std::string(spec, colon) != step)
        return nullptr;
    const char* match = std::getenv("STRATIK_FAIL_FILE_MATCH");
    if (match && *match && target.find(match) == std::string::npos)
        return nullptr;
    // Points into the environment's own string, so it must be used before that variable is
    // changed.
    return colon + 1;
}

int errorOf(const char* kind)
{
    // Any word other than EIO or EFBIG, even an empty one, ends up as ENOSPC.
    return std::strcmp(kind, "EIO") == 0 ? EIO : std::strcmp(kind, "EFBIG") == 0 ? EFBIG : ENOSPC;
}

} // namespace

int faultAt(const char* step, const std::string& target)
{
    const char* kind = faultKind(step, target);
    if (!kind)
        return 0;
    if (std::strncmp(kind, "KILL", 4) == 0)
        killNow();
    return errorOf(kind);
}

// Leaves -2 in *killAt when no kill is asked for. A kill request returns 0, so the caller must
// look at *killAt as well as the result.
int writeFaultAt(const char* step, const std::string& target, long long* killAt)
{
    *killAt = -2;
    const char* kind = faultKind(step, target);
    if (!kind)
        return 0;
    if (std::strcmp(kind, "KILL") == 0) {
        *killAt = -1;
        return 0;
    }
    if (std::strncmp(kind, "KILL@", 5) == 0) {
        *killAt = std::atoll(kind + 5);
        return 0;
    }
    return errorOf(kind);
}

void killNow()
{
    ::raise(SIGKILL);
    ::_exit(137);
}

bool failed(Failure* why, int error, const char* step)
{
    if (why) {
        why->error = error;
        why->text = std::string(std::strerror(error)) + " " + step;
    }
    // Set last, because building the text above may itself change errno.
    errno = error;
    return false;
}

bool refused(Failure* why, int error, const char* text)
{
    if (why) {
        why->error = error;
        why->text = text;
    }
    errno = error;
    return false;
}

int writeAll(int fd, const void* bytes, std::size_t n, const char* step, const std::string& target)
{
    long long killAt = -2;
    if (const int fault = step ? writeFaultAt(step, target, &killAt) : 0)
        return fault;
    std::size_t stopAt = n;
    if (killAt == -1) {
        stopAt = n / 2;
    } else if (killAt >= 0) {
        // The bytes this step has written so far in this process (a test's child).
        static std::map<std::string, unsigned long long> writtenBefore;
        unsigned long long& before = writtenBefore[step];
        const auto at = static_cast<unsigned long long>(killAt);
        // With killAt 100, 60 bytes written before and n = 64, 100 < 124 holds and stopAt becomes
        // 40.
        if (at < before + n)
            stopAt = at > before ? static_cast<std::size_t>(at - before) : 0;
        before += n;
    }
    const char* p = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < stopAt) {
        const ssize_t written = ::write(fd, p + done, stopAt - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 counts as a full disk; otherwise the loop could spin without
        // progress.
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(written);
    }
    // The second test matters for n = 0, where half of nothing equals n and the kill would be
    // missed.
    if (stopAt < n || killAt == -1)
        killNow();
    return 0;
}

int syncStep(int fd, const char* step, const std::string& target)
{
    if (const int fault = faultAt(step, target))
        return fault;
    return ::fsync(fd) == 0 ? 0 : errno;
}

bool unnamedTemporariesOff()
{
    const char* off = std::getenv("STRATIK_FILE_NO_TMPFILE");
    return off && *off;
}

mode_t currentUmask()
{
    // The mask can only be read by setting another, so the next call puts it back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

bool linkTarget(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        // A missing name also ends the walk with success, so a dangling link yields the path it
        // points to.
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        // A full buffer may mean a truncated link, so the link's own path is kept instead.
        if (n < 0 || static_cast<size_t>(n) >= link.size())
            return true;
        link.resize(static_cast<size_t>(n));
        const size_t slash = target.rfind('/');
        // A relative link is resolved against the link's folder: "/a/b" pointing to "c" gives
        // "/a/c".
        target = link[0] == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return false;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "x" gives ".", "/x" gives "/" and "/a/x" gives "/a".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool procAvailable() { return ::access("/proc/self/fd", X_OK) == 0; }

} // namespace platform::file::detail
