/*
 * Takes an exclusive flock on a file, polling until it is free, the time is up or the caller gives
 * up. lock works on the file itself and checks after each success that the path still leads to
 * what it locked, while lockCreating makes a lock file and keeps one descriptor through the wait.
 * Both first release a lock already held.
 */
#include "Steps.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {
using namespace detail;
namespace {

using Clock = std::chrono::steady_clock;

enum class Wait { Locked, Busy, Failed };

// Tries to lock fd once; Busy while another holder has it.
Wait tryLock(int fd, Failure* why)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Wait::Locked;
    // An interrupted call counts as busy, so it is tried again within the same time limit.
    if (errno == EWOULDBLOCK || errno == EINTR)
        return Wait::Busy;
    failed(why, errno, "while locking the file");
    return Wait::Failed;
}

// Sleeps a moment before the next try; false (with *why set) when the time is up
// or the caller gave up.
bool waitAgain(Clock::time_point started, int timeoutMs, Failure* why, const FileLock::KeepWaiting& keepWaiting,
               Clock::time_point& asked)
{
    const auto now = Clock::now();
    const int waited = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count());
    // Reached only after a failed try, so a timeout of 0 still gives one attempt.
    if (waited >= timeoutMs)
        return refused(why, EWOULDBLOCK, "Another program keeps the file locked");
    // The lock is tried about every 5 ms, but the callback is asked at most every 100 ms, and not
    // at all in a shorter wait.
    if (keepWaiting && now - asked >= std::chrono::milliseconds(100)) {
        asked = now;
        if (!keepWaiting(waited))
            return refused(why, ECANCELED, "Waiting for the lock was cancelled");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

} // namespace

bool FileLock::lock(const std::string& path, int timeoutMs, Failure* why, const KeepWaiting& keepWaiting)
{
    unlock();
    if (path.find('\0') != std::string::npos)
        return refused(why, EINVAL, "The file name holds a NUL character");
    const auto started = Clock::now();
    auto asked = started;
    for (;;) {
        // Kept apart from why, so that a missing file, which counts as success, leaves no error
        // there.
        Failure opening;
        const int fd = openRegular(path, O_RDONLY, 0, &opening, "while opening the file to lock it");
        // With no file there is nothing to lock: the result is true while fd_ stays -1.
        if (fd < 0 && opening.error == ENOENT)
            return true;
        if (fd < 0)
            return refused(why, opening.error, opening.text.c_str());
        const Wait state = tryLock(fd, why);
        if (state == Wait::Locked) {
            // A writer that renamed a new file over the one locked here has
            // released a file that is no longer at path: lock the new one.
            struct stat locked {}, now {};
            if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &now) == 0 && now.st_ino == locked.st_ino &&
                now.st_dev == locked.st_dev) {
                fd_ = fd;
                return true;
            }
            ::close(fd);
            // Goes straight to the new file, without the sleep and time check of a busy one.
            continue;
        }
        ::close(fd);
        if (state == Wait::Failed || !waitAgain(started, timeoutMs, why, keepWaiting, asked))
            return false;
    }
}

bool FileLock::lockCreating(const std::string& path, int timeoutMs, Failure* why)
{
    unlock();
    const int fd = openRegular(path, O_RDWR | O_CREAT, 0600, why, "while opening the lock file");
    if (fd < 0)
        return false;
    const auto started = Clock::now();
    auto asked = started;
    for (;;) {
        const Wait state = tryLock(fd, why);
        if (state == Wait::Locked) {
            fd_ = fd;
            return true;
        }
        // With an empty callback the caller can't cancel this wait; a lock, an error or the time
        // limit ends it.
        if (state == Wait::Failed || !waitAgain(started, timeoutMs, why, {}, asked)) {
            ::close(fd);
            return false;
        }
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
