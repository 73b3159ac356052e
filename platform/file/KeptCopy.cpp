// The copy of a file's old content that a write in place keeps until the new
// content is synced: beside the file as "<name>.stratik-kept", or, where its
// folder cannot take it, in the user's "~/.local/share/stratik/kept".
#include "Steps.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file::detail {
namespace {

// Read and write size of copyBytes: one 256 KiB buffer serves the whole copy, so memory use does
// not grow with the file.
constexpr size_t kChunk = 256 * 1024;

// Splits at the last slash without touching the disk: "a.txt" gives ".", "/a.txt" gives "/" and
// "/x/a.txt" gives "/x".
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Takes the first usable base: an absolute XDG_DATA_HOME, then a non-empty HOME, then the password
// entry of the effective user. An empty result means there was none. The results of mkdir are
// ignored, since folders that exist already fail with EEXIST; keepCopy learns from its own open
// whether the folder is there.
std::string userKeptFolder()
{
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        const passwd* user = home && *home ? nullptr : ::getpwuid(::geteuid());
        if (home && *home)
            base = std::string(home) + "/.local/share";
        else if (user && user->pw_dir && *user->pw_dir)
            base = std::string(user->pw_dir) + "/.local/share";
        else
            return {};
    }
    const std::string folder = base + "/stratik/kept";
    // Makes each parent in turn, as mkdir creates one level only. The search starts at 1 to skip
    // the root slash.
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
        ::mkdir(folder.substr(0, at).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

// A new private file in folder named after name; its descriptor, or -1 with errno.
int createCopyFile(int folder, const std::string& name, std::string& chosen)
{
    // O_EXCL makes a taken name fail with EEXIST, so an earlier copy is never overwritten and the
    // next number is tried. Any other error ends the search at once.
    for (int n = 1; n <= 100; ++n) {
        // Cutting the name at 200 bytes leaves room for the suffix: 200 + 13 + 4 for "-100" is
        // 217, below the usual limit of 255 bytes.
        chosen = name.substr(0, 200) + ".stratik-kept" + (n == 1 ? "" : "-" + std::to_string(n));
        const int fd = ::openat(folder, chosen.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Copies from's bytes to to; the fault hook of "keep-write" applies where target is given.
int copyBytes(int from, int to, const std::string* target)
{
    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (const int error = writeAll(to, buffer.data(), static_cast<size_t>(got), target ? "keep-write" : nullptr,
                                         target ? *target : std::string()))
            return error;
    }
}

} // namespace

// On success copy owns an open descriptor of the folder that holds the copy, which dropCopy must
// close. On failure it has been dropped already.
bool keepCopy(int folder, const std::string& name, const std::string& shown, KeptCopy& copy, Failure* why)
{
    const int source = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (source < 0)
        return failed(why, errno, "while reading the file to keep a copy of its old content");
    // A duplicate, so that dropCopy can close it without closing the caller's descriptor.
    copy.folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    copy.path = folderOf(shown);
    int fd = copy.folder >= 0 ? createCopyFile(copy.folder, name, copy.name) : -1;
    // Only a folder that refuses the new file leads to the user's own folder; a full disk, for
    // example, is reported as it is.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        if (copy.folder >= 0)
            ::close(copy.folder);
        copy.path = userKeptFolder();
        copy.folder = copy.path.empty() ? -1 : ::open(copy.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fd = copy.folder >= 0 ? createCopyFile(copy.folder, name, copy.name) : -1;
    }
    if (fd < 0) {
        // Saved before close can change it. With no user folder no call may have set errno, and
        // the failure still needs a non-zero error.
        const int error = errno ? errno : EACCES;
        ::close(source);
        // Not removed: copy.name is then only the last name tried, and a file of that name is not
        // ours.
        dropCopy(copy, false, shown);
        return failed(why, error, "while making a copy of the old content");
    }
    copy.path += "/" + copy.name;
    int error = copyBytes(source, fd, &shown);
    ::close(source);
    if (!error)
        error = syncStep(fd, "keep-fsync", shown);
    // A close can report a late write error; an earlier error is the one kept.
    if (::close(fd) != 0 && !error)
        error = errno;
    // Syncing the folder makes the copy's name last through a power cut. EINVAL is let pass, as
    // some file systems cannot sync a folder.
    if (!error && ::fsync(copy.folder) != 0 && errno != EINVAL)
        error = errno;
    if (error) {
        dropCopy(copy, true, shown);
        return failed(why, error, "while writing a copy of the old content");
    }
    return true;
}

// Overwrites fd from its start, then cuts it to the copy's length: with 10 old bytes and 25 new
// ones written, the first 10 are replaced and the other 15 cut off. The copy itself stays,
// whatever the result.
int restoreFromCopy(const KeptCopy& copy, int fd)
{
    const int source = ::openat(copy.folder, copy.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0)
        return errno;
    int error = ::lseek(fd, 0, SEEK_SET) < 0 ? errno : 0;
    if (!error)
        error = copyBytes(source, fd, nullptr);
    const off_t size = ::lseek(source, 0, SEEK_END);
    ::close(source);
    if (!error && ::ftruncate(fd, size) != 0)
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    return error;
}

// With remove false only the descriptor is closed and the file stays on disk. The folder is synced
// after a removal, so that the name does not come back after a power cut.
void dropCopy(KeptCopy& copy, bool remove, const std::string& target)
{
    if (copy.folder < 0)
        return;
    if (remove && !copy.name.empty() && !faultAt("keep-remove", target) &&
        ::unlinkat(copy.folder, copy.name.c_str(), 0) == 0)
        ::fsync(copy.folder);
    ::close(copy.folder);
    copy = {};
}

} // namespace platform::file::detail
