// The rollback journal of a file written in place, kept as trusted stores keep
// theirs: the old content whole under a header naming the file it belongs to
// (its path and inode), its length, its modification time and a checksum,
// written under a temporary name, synced and renamed into place before the
// file's first byte is overwritten. What a kill at each step leaves:
// - while the journal is written or synced: an unnamed temporary, gone with
//   the process (or a hidden named one, which the next write or open in its
//   folder removes); the file is untouched;
// - once it is renamed into place, until it is removed: a complete journal,
//   whose old content the next open or save of the file puts back;
// - after its removal: the new file.
// The journal stays locked while its save runs, so that an open waits for a
// running save instead of undoing it.
#include "Steps.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform::file::detail {
namespace {

constexpr const char* kSuffix = ".stratik-journal";
constexpr const char* kMagic = "Stratik journal 1\n";
constexpr const char* kNote =
    "The old content of a file whose save was cut short follows; Stratik puts it back when the file is next opened.\n";
constexpr size_t kChunk = 256 * 1024;
constexpr size_t kMaxHeader = 64 * 1024;
constexpr int kRunningSaveWaitMs = 20000;

// FNV-1a, 64 bits: the journal is checked against damage, not against an adversary.
struct Checksum {
    uint64_t value = 14695981039346656037ull;
    void add(const char* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            value = (value ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    }
};

uint64_t checksumOf(const std::string& text)
{
    Checksum sum;
    sum.add(text.data(), text.size());
    return sum.value;
}

std::string hex16(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

long long modifiedNs(const struct stat& info)
{
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

struct Header {
    std::string path;  // the file the journal belongs to
    unsigned long long device = 0, inode = 0;
    unsigned long long size = 0;  // of its old content
    long long modified = 0;       // its modification time when the journal was made (ns)
    uint64_t checksum = 0;        // of its old content
    size_t length = 0;            // of the header: where the old content starts
};

// A path on one line: control characters and '%' as %XX.
std::string escaped(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f || b == '%') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", b);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

bool unescaped(const std::string& text, std::string& path)
{
    path.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            path += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        path += static_cast<char>(std::strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
        i += 2;
    }
    return true;
}

// The header's text; its length does not depend on the checksum.
std::string headerText(const Header& h)
{
    std::string text = std::string(kMagic) + kNote + "file=" + escaped(h.path) + "\ndevice=" +
                       std::to_string(h.device) + "\ninode=" + std::to_string(h.inode) +
                       "\nsize=" + std::to_string(h.size) + "\nmodified=" + std::to_string(h.modified) +
                       "\nchecksum=" + hex16(h.checksum) + "\n";
    return text + "header=" + hex16(checksumOf(text)) + "\n\n";
}

// Reads the header at the start of fd; false when it is not a whole header.
bool readHeader(int fd, Header& h)
{
    std::string head(kMaxHeader, '\0');
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    if (got <= 0)
        return false;
    head.resize(static_cast<size_t>(got));
    const size_t end = head.find("\n\n");
    const size_t sumAt = head.rfind("header=", end);
    if (end == std::string::npos || sumAt == std::string::npos || head.compare(0, std::strlen(kMagic), kMagic) != 0)
        return false;
    if (head.substr(sumAt, end - sumAt) != "header=" + hex16(checksumOf(head.substr(0, sumAt))))
        return false;
    auto field = [&](const char* key) -> std::string {
        const std::string mark = std::string("\n") + key + "=";
        const size_t at = head.find(mark);
        if (at == std::string::npos || at > sumAt)
            return {};
        const size_t from = at + mark.size();
        return head.substr(from, head.find('\n', from) - from);
    };
    h.device = std::strtoull(field("device").c_str(), nullptr, 10);
    h.inode = std::strtoull(field("inode").c_str(), nullptr, 10);
    h.size = std::strtoull(field("size").c_str(), nullptr, 10);
    h.modified = std::strtoll(field("modified").c_str(), nullptr, 10);
    h.checksum = std::strtoull(field("checksum").c_str(), nullptr, 16);
    h.length = end + 2;
    return unescaped(field("file"), h.path) && !h.path.empty() && h.inode != 0;
}

// Whether the journal's old content is whole: its length and checksum.
bool contentWhole(int fd, const Header& h, std::string* content)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || static_cast<unsigned long long>(info.st_size) != h.length + h.size)
        return false;
    std::vector<char> buffer(kChunk);
    Checksum sum;
    for (unsigned long long done = 0; done < h.size;) {
        const size_t want = static_cast<size_t>(std::min<unsigned long long>(buffer.size(), h.size - done));
        const ssize_t got = ::pread(fd, buffer.data(), want, static_cast<off_t>(h.length + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        sum.add(buffer.data(), static_cast<size_t>(got));
        if (content)
            content->append(buffer.data(), static_cast<size_t>(got));
        done += static_cast<unsigned long long>(got);
    }
    return sum.value == h.checksum;
}

// Copies size bytes from offset from of the journal to the start of fd, cuts fd
// there and syncs it; 0 or the error number.
int copyBack(int journal, size_t from, unsigned long long size, int fd)
{
    std::vector<char> buffer(kChunk);
    for (unsigned long long done = 0; done < size;) {
        const size_t want = static_cast<size_t>(std::min<unsigned long long>(buffer.size(), size - done));
        const ssize_t got = ::pread(journal, buffer.data(), want, static_cast<off_t>(from + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : EIO;
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::pwrite(fd, buffer.data() + put, static_cast<size_t>(got - put),
                                       static_cast<off_t>(done + static_cast<unsigned long long>(put)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            put += n;
        }
        done += static_cast<unsigned long long>(got);
    }
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        return errno;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// The folder open as folder, by its path with links resolved.
std::string canonicalFolder(int folder, const std::string& shown)
{
    if (procAvailable()) {
        std::string path(4096, '\0');
        const ssize_t n = ::readlink(procPath(folder).c_str(), path.data(), path.size());
        if (n > 0 && static_cast<size_t>(n) < path.size() && path[0] == '/')
            return path.substr(0, static_cast<size_t>(n));
    }
    if (char* real = ::realpath(folderOf(shown).c_str(), nullptr)) {
        std::string path = real;
        std::free(real);
        return path;
    }
    return folderOf(shown);
}

// The user's own folder for journals ("~/.local/share/stratik/journals"), made
// (0700) when create is set; "" when there is none.
std::string userJournalFolder(bool create)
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
    const std::string folder = base + "/stratik/journals";
    if (create) {
        for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
            ::mkdir(folder.substr(0, at).c_str(), 0700);
        ::mkdir(folder.c_str(), 0700);
    }
    return folder;
}

// The journal's name in the user's folder: found again by the file's path.
std::string userJournalName(const std::string& filePath, const std::string& name)
{
    return hex16(checksumOf(filePath)) + "-" + name.substr(0, 100) + kSuffix;
}

// Gives the journal the file's group and mode (read bits), and its access ACL,
// where the saver can: whoever may read the file may read its old content.
void shareAsTheFile(int fd, int folder, const std::string& name, const struct stat& old)
{
    ::fchown(fd, ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1), old.st_gid);
    ::fchmod(fd, (old.st_mode & 0444) | S_IRUSR);
    const int source = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (source < 0)
        return;
    std::vector<char> acl(4096);
    const ssize_t n = ::fgetxattr(source, "system.posix_acl_access", acl.data(), acl.size());
    if (n > 0)
        ::fsetxattr(fd, "system.posix_acl_access", acl.data(), static_cast<size_t>(n), 0);
    ::close(source);
}

// Starts the journal finalName in folder (taken over) under a temporary, locked;
// 0 or the error number.
int startJournal(int folder, const std::string& finalName, const std::string& folderPath, Journal& journal)
{
    journal.folder = folder;
    journal.name = finalName;
    journal.path = folderPath + "/" + finalName;
    if (folder < 0)
        return errno ? errno : EACCES;
    if (!unnamedTemporariesOff() && procAvailable())
        journal.fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    for (int tries = 0; journal.fd < 0 && tries < 100; ++tries) {
        journal.temp = temporaryName(finalName);
        journal.fd = ::openat(folder, journal.temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (journal.fd < 0)
            journal.temp.clear();
        if (journal.fd < 0 && errno != EEXIST)
            break;
    }
    if (journal.fd < 0)
        return errno;
    return ::flock(journal.fd, LOCK_EX) == 0 ? 0 : errno;
}

// Writes the header and the old content of source into the journal; 0 or the
// error number (EAGAIN when the file changed meanwhile).
int fillJournal(Journal& journal, int source, Header& h, const std::string& target)
{
    const std::string placeholder = headerText(h);
    if (const int error = writeAll(journal.fd, placeholder.data(), placeholder.size(), "journal-write", target))
        return error;
    std::vector<char> buffer(kChunk);
    Checksum sum;
    unsigned long long copied = 0;
    for (;;) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        sum.add(buffer.data(), static_cast<size_t>(got));
        copied += static_cast<unsigned long long>(got);
        if (const int error = writeAll(journal.fd, buffer.data(), static_cast<size_t>(got), "journal-write", target))
            return error;
    }
    struct stat after {};
    if (::fstat(source, &after) != 0)
        return errno;
    if (copied != h.size || static_cast<unsigned long long>(after.st_size) != h.size || modifiedNs(after) != h.modified)
        return EAGAIN;
    h.checksum = sum.value;
    const std::string header = headerText(h);
    if (header.size() != placeholder.size() || ::pwrite(journal.fd, header.data(), header.size(), 0) != ssize_t(header.size()))
        return errno ? errno : EIO;
    journal.headerLength = header.size();
    journal.size = h.size;
    return 0;
}

// Renames the synced journal into place: from here the file may be overwritten.
int markComplete(Journal& journal, const std::string& target)
{
    if (const int fault = faultAt("journal-rename", target))
        return fault;
    if (journal.temp.empty()) {
        int error = EEXIST;
        for (int tries = 0; journal.temp.empty() && tries < 100 && error == EEXIST; ++tries) {
            const std::string name = temporaryName(journal.name);
            if (::linkat(AT_FDCWD, procPath(journal.fd).c_str(), journal.folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                journal.temp = name;
            else
                error = errno;
        }
        if (journal.temp.empty())
            return error;
    }
    if (::renameat(journal.folder, journal.temp.c_str(), journal.folder, journal.name.c_str()) != 0)
        return errno;
    journal.temp.clear();
    journal.complete = true;
    // The rename is part of the folder: it must be on disk before the file is touched.
    return syncStep(journal.folder, "journal-dirsync", target);
}

// Refuses a file for its journal: why->journal names it when it holds the old content.
bool refusedFor(Failure* why, int error, const std::string& text, const std::string& journal)
{
    refused(why, error, text.c_str());
    if (why)
        why->journal = journal;
    return false;
}

using Clock = std::chrono::steady_clock;

// Locks the journal (open as fd) against its save while that runs; false when
// the save still runs after the wait.
bool lockAgainstItsSave(int fd)
{
    const auto started = Clock::now();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            Clock::now() - started > std::chrono::milliseconds(kRunningSaveWaitMs))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

enum class Found { None, Handled, Refused };

// Looks at one place a journal of the file may be (jname in jfolder, shown as
// jpath) and acts on it; the file is name in folder, at file, named filePath.
Found recoverFrom(int jfolder, const std::string& jname, const std::string& jpath, int folder,
                  const std::string& name, const struct stat& file, const std::string& filePath, bool byPath,
                  Failure* why)
{
    for (int tries = 0; tries < 50; ++tries) {
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(jfolder, jname.c_str(), O_RDWR | flags);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            fd = ::openat(jfolder, jname.c_str(), O_RDONLY | flags);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENAMETOOLONG || errno == ENOTDIR || errno == ELOOP || errno == ENXIO)
                return Found::None;
            const int error = errno;
            refusedFor(why, error,
                       "A save of the file was cut short, and its journal \"" + jpath + "\" cannot be read (" +
                           std::strerror(error) + ")",
                       jpath);
            return Found::Refused;
        }
        struct stat locked {}, now {};
        if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            ::close(fd);
            return Found::None;
        }
        if (!lockAgainstItsSave(fd)) {
            ::close(fd);
            refused(why, EWOULDBLOCK, ("Another program is saving the file (its journal \"" + jpath + "\" is in use)").c_str());
            return Found::Refused;
        }
        // The save that held it may have removed or replaced it meanwhile.
        if (::fstatat(jfolder, jname.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != locked.st_ino ||
            now.st_dev != locked.st_dev) {
            ::close(fd);
            continue;
        }
        Header h;
        const bool empty = now.st_size == 0;
        if (!empty && !readHeader(fd, h)) {
            ::close(fd);
            refusedFor(why, EBADMSG, "A save of the file was cut short, and its journal \"" + jpath + "\" is damaged",
                       jpath);
            return Found::Refused;
        }
        if (!empty && (h.inode != file.st_ino || (byPath && h.path != filePath))) {
            ::close(fd);
            return Found::None;  // another file's: not this file's to undo
        }
        const bool untouched = empty || (static_cast<unsigned long long>(file.st_size) == h.size &&
                                         modifiedNs(file) == h.modified);
        if (!untouched) {
            if (!contentWhole(fd, h, nullptr)) {
                ::close(fd);
                refusedFor(why, EBADMSG,
                           "A save of the file was cut short, and its journal \"" + jpath + "\" is damaged", jpath);
                return Found::Refused;
            }
            const int out = ::openat(folder, name.c_str(), O_WRONLY | flags);
            struct stat target {};
            int error = out < 0 ? errno : ::fstat(out, &target) != 0 ? errno : target.st_ino != h.inode ? EAGAIN : 0;
            if (!error)
                error = copyBack(fd, h.length, h.size, out);
            if (out >= 0)
                ::close(out);
            if (error) {
                ::close(fd);
                refusedFor(why, error,
                           "A save of the file was cut short; its old content is kept whole in \"" + jpath +
                               "\" and could not be put back (" + std::strerror(error) + ")",
                           jpath);
                return Found::Refused;
            }
        }
        // Put back, or never needed: the journal has served.
        if (::unlinkat(jfolder, jname.c_str(), 0) == 0)
            ::fsync(jfolder);
        ::close(fd);
        return Found::Handled;
    }
    return Found::None;
}

// Calls act(folder, name, path, byPath) for each place the file's journal may
// be: beside it, and in the user's own folder (found by the file's path).
template <typename Act>
bool eachPlace(int folder, const std::string& name, const std::string& shown, bool createUserFolder, Act act)
{
    if (!act(folder, name + kSuffix, folderOf(shown) + "/" + name + kSuffix, false))
        return false;
    const std::string user = userJournalFolder(createUserFolder);
    struct stat info {};
    if (user.empty() || ::stat(user.c_str(), &info) != 0)
        return true;
    const int userFolder = ::open(user.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (userFolder < 0)
        return true;
    const std::string filePath = canonicalFolder(folder, shown) + "/" + name;
    const std::string userName = userJournalName(filePath, name);
    const bool ok = act(userFolder, userName, user + "/" + userName, true);
    ::close(userFolder);
    return ok;
}

} // namespace

bool makeJournal(int folder, const std::string& name, const std::string& shown, const struct stat& old,
                 Journal& journal, Failure* why)
{
    const int source = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (source < 0)
        return failed(why, errno, "while reading the file to keep its old content");
    struct stat opened {};
    if (::fstat(source, &opened) != 0 || opened.st_ino != old.st_ino || opened.st_dev != old.st_dev) {
        ::close(source);
        return failed(why, EAGAIN, "(the file was replaced while it was being saved)");
    }
    Header h;
    h.path = canonicalFolder(folder, shown) + "/" + name;
    h.device = opened.st_dev;
    h.inode = opened.st_ino;
    h.size = static_cast<unsigned long long>(opened.st_size);
    h.modified = modifiedNs(opened);
    // Beside the file; in the user's own folder when the file's folder cannot take it.
    bool beside = true;
    std::string where = folderOf(shown);
    int error = startJournal(::fcntl(folder, F_DUPFD_CLOEXEC, 0), name + kSuffix, where, journal);
    if (error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG) {
        closeJournal(journal);
        beside = false;
        where = userJournalFolder(true);
        const int userFolder = where.empty() ? -1 : ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (userFolder >= 0)
            removeLeftTemporaries(userFolder);
        error = where.empty() ? ENOENT : startJournal(userFolder, userJournalName(h.path, name), where, journal);
        if (where.empty())
            where = "the user's own folder, as no home folder is known";
    }
    where = " in \"" + where + "\"";
    const char* step = "while making the journal of the old content";
    if (!error) {
        error = fillJournal(journal, source, h, shown);
        step = error == EAGAIN ? "(the file changed while it was being saved)" : "while writing the journal of the old content";
    }
    ::close(source);
    if (!error) {
        error = syncStep(journal.fd, "journal-fsync", shown);
        step = "while syncing the journal of the old content";
    }
    if (!error && beside)
        shareAsTheFile(journal.fd, folder, name, old);
    if (!error) {
        error = markComplete(journal, shown);
        step = "while marking the journal of the old content complete";
    }
    if (error) {
        if (journal.complete) {
            // Complete but not surely on disk: the file was not touched, so it goes.
            ::unlinkat(journal.folder, journal.name.c_str(), 0);
            journal.complete = false;
        }
        const std::string text = std::string(step) + (error == EAGAIN ? "" : where);
        closeJournal(journal);
        return failed(why, error, text.c_str());
    }
    return true;
}

int putBack(const Journal& journal, int fd)
{
    if (journal.fd < 0 || !journal.complete)
        return EBADF;
    return copyBack(journal.fd, journal.headerLength, journal.size, fd);
}

int removeJournal(Journal& journal, const std::string& target)
{
    if (!journal.complete) {
        closeJournal(journal);
        return 0;
    }
    int error = faultAt("journal-remove", target);
    if (!error && ::unlinkat(journal.folder, journal.name.c_str(), 0) != 0)
        error = errno;
    if (!error) {
        ::fsync(journal.folder);
    } else if (::ftruncate(journal.fd, 0) == 0 && ::fsync(journal.fd) == 0) {
        error = 0;  // an empty journal puts nothing back: the next open removes it
    }
    if (!error)
        journal.complete = false;
    closeJournal(journal);
    return error;
}

void closeJournal(Journal& journal)
{
    if (!journal.temp.empty() && journal.folder >= 0)
        ::unlinkat(journal.folder, journal.temp.c_str(), 0);
    if (journal.fd >= 0)
        ::close(journal.fd);
    if (journal.folder >= 0)
        ::close(journal.folder);
    journal = {};
}

bool recoverJournal(int folder, const std::string& name, const std::string& shown, Failure* why)
{
    struct stat file {};
    if (::fstatat(folder, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode))
        return true;
    removeLeftTemporaries(folder);
    // The file as just looked at serves the first place; a recovery there changes
    // it, so the next place looks again.
    bool looked = true;
    return eachPlace(folder, name, shown, false, [&](int jfolder, const std::string& jname, const std::string& jpath,
                                                     bool byPath) {
        struct stat now = file;
        if (!std::exchange(looked, false) && ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            return true;
        const std::string filePath = byPath ? canonicalFolder(folder, shown) + "/" + name : std::string();
        return recoverFrom(jfolder, jname, jpath, folder, name, now, filePath, byPath, why) != Found::Refused;
    });
}

void removeStaleJournals(int folder, const std::string& name, const std::string& shown)
{
    eachPlace(folder, name, shown, false,
              [&](int jfolder, const std::string& jname, const std::string&, bool byPath) {
                  const int fd = ::openat(jfolder, jname.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                  struct stat locked {}, now {};
                  if (fd < 0)
                      return true;
                  Header h;
                  // A journal of a save still running, or (found by path) another file's, stays.
                  const bool ours = ::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
                                    ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                                    ::fstatat(jfolder, jname.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                                    now.st_ino == locked.st_ino &&
                                    (!byPath || !readHeader(fd, h) ||
                                     h.path == canonicalFolder(folder, shown) + "/" + name);
                  if (ours && ::unlinkat(jfolder, jname.c_str(), 0) == 0)
                      ::fsync(jfolder);
                  ::close(fd);
                  return true;
              });
}

} // namespace platform::file::detail

namespace platform::file {

bool journalContent(const std::string& journal, std::string* content, Failure* why)
{
    using namespace detail;
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failed(why, errno, "while opening the journal");
    Header h;
    std::string bytes;
    const bool whole = readHeader(fd, h) && contentWhole(fd, h, &bytes);
    ::close(fd);
    if (!whole)
        return refused(why, EBADMSG, "The journal is damaged");
    if (content)
        *content = std::move(bytes);
    return true;
}

} // namespace platform::file
