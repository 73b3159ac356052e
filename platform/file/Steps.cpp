#include "Steps.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::file::detail {

int faultAt(const char* step, const std::string& target, bool* killHalfway)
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
    const char* kind = colon + 1;
    if (std::strcmp(kind, "KILL") == 0) {
        if (!killHalfway)
            killNow();
        *killHalfway = true;
        return 0;
    }
    return std::strcmp(kind, "EIO") == 0 ? EIO : std::strcmp(kind, "EFBIG") == 0 ? EFBIG : ENOSPC;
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
    bool killHalfway = false;
    if (const int fault = step ? faultAt(step, target, &killHalfway) : 0)
        return fault;
    const char* p = static_cast<const char*>(bytes);
    const std::size_t stopAt = killHalfway ? n / 2 : n;
    std::size_t done = 0;
    while (done < stopAt) {
        const ssize_t written = ::write(fd, p + done, stopAt - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(written);
    }
    if (killHalfway)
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
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace platform::file::detail
