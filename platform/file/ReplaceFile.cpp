// The writer: it looks at the target once, chooses its way before writing
// anything (a replacement by rename that keeps what the file is, or a write in
// place behind a rollback journal) and syncs the file and its folder.
#include "Steps.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {
using namespace detail;
namespace {

// Whether this user may change the file: the mode alone for root, whom
// permissions never stop.
bool writableByMe(int folder, const std::string& name, const struct stat& old)
{
    // An access check would let root through even at mode 0444; here 0444 & 0222 is 0, so the file
    // counts as read-only.
    if (::geteuid() == 0)
        return (old.st_mode & 0222) != 0;
    // AT_EACCESS asks for the effective user, the one an open for writing is checked against.
    return ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

// An object that goes away without a commit undoes its save. After a commit closeAll has reset the
// state, and nothing is left to undo.
ReplacingFile::~ReplacingFile() { abort(); }

// Releases everything and deletes a named temporary, but puts no old content back: where an
// in-place write must be undone, undoInPlace comes first.
void ReplacingFile::closeAll()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Needs folder_ still open. Once a rename has used the temporary, commitRename clears temp_ so
    // that nothing is unlinked here.
    if (!temp_.empty() && folder_ >= 0)
        ::unlinkat(folder_, temp_.c_str(), 0);
    if (folder_ >= 0)
        ::close(folder_);
    closeJournal(journal_);
    fd_ = folder_ = -1;
    temp_.clear();
    way_ = Way::None;
    exists_ = external_ = touched_ = false;
}

// True when the old content stands or there was nothing to undo. False means the journal could not
// be played back or removed.
bool ReplacingFile::undoInPlace()
{
    if (way_ != Way::InPlace || !journal_.complete)
        return true;
    // The order matters: the journal is removed only after putBack succeeded, or at once when no
    // byte of the file was touched. A failed putBack leaves it on disk.
    const bool whole = (!touched_ || putBack(journal_, fd_) == 0) && removeJournal(journal_, shown_) == 0;
    closeJournal(journal_);  // one that could not serve stays complete, for the next open
    touched_ = false;
    return whole;
}

void ReplacingFile::abort()
{
    undoInPlace();
    closeAll();
}

// Common end of a step that failed after the start: undoes, closes, then reports. It returns false
// so that callers can return its result directly.
bool ReplacingFile::fail(Failure* why, int error, const char* step)
{
    // Copied now, because undoInPlace closes journal_ before the message is built.
    const std::string journal = journal_.path;
    // Called apart from abort, which throws away the answer that decides on the extra text below.
    const bool whole = undoInPlace();
    abort();
    failed(why, error, step);
    if (!whole && why)
        why->text += " (the old content is kept whole in \"" + journal + "\", which puts it back when the file is next opened)";
    // Set last, since the closing and undoing above may have changed errno.
    errno = error;
    return false;
}

// Resolves the path to a folder descriptor and a name, then hands over to start. Later steps work
// relative to that descriptor, so a folder renamed meanwhile does not lead them elsewhere.
bool ReplacingFile::open(const std::string& path, Failure* why, const Options& options)
{
    // Drops a save still under way, so one object can serve several files in turn.
    abort();
    options_ = options;
    if (path.empty())
        return refused(why, ENOENT, "No file name was given");
    if (path.find('\0') != std::string::npos)
        return refused(why, EINVAL, "The file name holds a NUL character");
    std::string target = path;
    // With followLinks the link stays and its target is replaced. Without it start sees the link
    // itself and refuses it as not regular.
    if (options.followLinks && !linkTarget(path, target))
        return failed(why, errno, "while following the link");
    shown_ = target;
    name_ = nameOf(target);
    if (name_.empty() || name_ == "." || name_ == "..")
        return refused(why, EISDIR, kNotRegularText);
    const std::string folder = folderOf(target);
    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be searched but not read still opens with O_PATH, which is enough for the
    // *at calls. It cannot be synced, hence the EBADF that commitRename lets pass.
    if (folder_ < 0 && errno == EACCES)
        folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return failed(why, errno, "while opening its folder");
    return start(why);
}

// Like open, for a caller that holds the folder already. The name must be a single component, so
// it cannot lead out of that folder, and a link is never followed.
bool ReplacingFile::openAt(int folderFd, const std::string& name, const std::string& shownPath, Failure* why,
                           const Options& options)
{
    abort();
    options_ = options;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return refused(why, EINVAL, "Not a file name");
    shown_ = shownPath;
    name_ = name;
    // A duplicate: closeAll closes this one, and the caller keeps its own.
    folder_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (folder_ < 0)
        return failed(why, errno, "while opening its folder");
    return start(why);
}

// Looks at the target, refuses what may not be written, and picks the way. Returning true means
// fd_ is open for write; on false everything has been closed.
bool ReplacingFile::start(Failure* why)
{
    // Looks at the name itself, not through a link. ENOENT alone means a new file; any other error
    // leaves unknown what is there.
    exists_ = ::fstatat(folder_, name_.c_str(), &old_, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists_ && errno != ENOENT) {
        const int error = errno;
        closeAll();
        return failed(why, error, "while looking at the file");
    }
    const char* refusal = !exists_                       ? nullptr
                          : !S_ISREG(old_.st_mode)       ? kNotRegularText
                          : options_.onlyNew             ? "The file exists already"
                          : !writableByMe(folder_, name_, old_) ? "The file is read-only"
                                                         : nullptr;
    if (refusal) {
        // Follows the order of the tests above, so the code matches the text: a folder gives
        // EINVAL even when onlyNew is set.
        const int error = !S_ISREG(old_.st_mode) ? EINVAL : options_.onlyNew ? EEXIST : EACCES;
        closeAll();
        return refused(why, error, refusal);
    }
    removeLeftTemporaries(folder_);
    if (exists_) {
        // A save cut short before is undone first; a running one is waited for.
        Failure journal;
        if (!recoverJournal(folder_, name_, shown_, &journal) && journal.error == EWOULDBLOCK) {
            closeAll();
            return refused(why, journal.error, journal.text.c_str());
        }
        // Looked at again, because recovery may have changed the file and waiting gave others time
        // to replace it. The choice below and the inode check in startInPlace rest on this old_.
        if (::fstatat(folder_, name_.c_str(), &old_, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old_.st_mode)) {
            const int error = errno ? errno : EAGAIN;
            closeAll();
            return failed(why, error, "(the file was replaced while it was being saved)");
        }
    }
    const bool renameLosesIt = exists_ && reasonToWriteInPlace(folder_, name_, old_);
    if (renameLosesIt && options_.inPlace)
        return startInPlace(why);
    // Without inPlace a rename may part hard links or change the owner, but the kernel does not
    // rename over a mount point, so this case ends here.
    if (renameLosesIt && isMountPoint(folder_, name_, old_)) {
        closeAll();
        return refused(why, EBUSY, "The file is a mount point, which only its own content can be written into");
    }
    // Tells a failure that a write in place may get round from one that ends the save. In the
    // first case startTemporary leaves folder_ open for startInPlace.
    bool tryInPlace = false;
    if (startTemporary(why, &tryInPlace))
        return true;
    if (!tryInPlace)
        return false;
    if (!options_.inPlace) {
        closeAll();
        return false;
    }
    if (why)
        *why = {};  // the way that failed is not this one's failure
    return startInPlace(why);
}

// Opens the new file in the target's own folder, as a rename cannot cross file systems, and gives
// it the attributes and mode it will have under the final name.
bool ReplacingFile::startTemporary(Failure* why, bool* tryInPlace)
{
    way_ = exists_ ? Way::Rename : Way::Create;
    // An unnamed temporary vanishes with a killed process; it gets a name only
    // just before the rename.
    if (!unnamedTemporariesOff() && procAvailable())
        fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // Runs only when no unnamed file could be had. A taken name is tried again with another, up to
    // 100 times; other errors stop at once.
    for (int tries = 0; fd_ < 0 && tries < 100; ++tries) {
        temp_ = temporaryName(name_);
        fd_ = ::openat(folder_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int error = errno;
        temp_.clear();
        // A folder this user cannot write: the file itself may still be written.
        *tryInPlace = exists_ && (error == EACCES || error == EPERM);
        if (!*tryInPlace)
            closeAll();
        return failed(why, error, "while creating a temporary file beside it");
    }
    // Where the old file's owner or attributes cannot be kept, a save of the
    // user's file writes it in place; anything else makes a new file of its own.
    const bool kept = exists_ && keepAttributes(fd_, folder_, name_, old_);
    // Gives up the temporary but not the save: fd_ and temp_ are reset so that startInPlace begins
    // with only folder_ open.
    if (exists_ && !kept && options_.inPlace) {
        ::close(fd_);
        fd_ = -1;
        if (!temp_.empty())
            ::unlinkat(folder_, temp_.c_str(), 0);
        temp_.clear();
        *tryInPlace = true;
        return false;
    }
    // keepAttributes has set the old mode already, so only a forced mode is left to apply.
    if (kept && !options_.forceMode)
        return true;
    // A forced mode is set exactly, whatever the umask. Otherwise the umask is taken off by hand,
    // since fchmod ignores it: 0666 with umask 022 gives 0644.
    const bool set = options_.forceMode ? setExactMode(fd_, options_.newFileMode & 07777)
                                        : ::fchmod(fd_, options_.newFileMode & 0777 & ~currentUmask()) == 0;
    if (!set)
        return fail(why, errno, "while setting the new file's permissions");
    return true;
}

// Opens the existing file without cutting it and has its journal made before any byte changes, so
// that undoInPlace has something to put back.
bool ReplacingFile::startInPlace(Failure* why)
{
    way_ = Way::InPlace;
    // Opened first: a file that cannot be written (a read-only mount) costs no journal.
    fd_ = ::openat(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        return fail(why, errno, "while opening the file to write it in place");
    struct stat now {};
    // The name may have passed to another file since start looked; the same inode and device show
    // that this is still the file that was checked.
    if (::fstat(fd_, &now) != 0 || now.st_ino != old_.st_ino || now.st_dev != old_.st_dev)
        return fail(why, EAGAIN, "(the file was replaced while it was being saved)");
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    // makeJournal fills in why itself, and nothing has been written yet, so closing is enough.
    if (!makeJournal(folder_, name_, shown_, old_, journal_, why)) {
        closeAll();
        return false;
    }
    if (options_.forceMode && !setExactMode(fd_, options_.newFileMode & 07777))
        return fail(why, errno, "while setting the file's permissions");
    return true;
}

// Appends at the current offset and may be called repeatedly. A failure ends the whole save: fd_
// is closed, and later calls give EBADF.
bool ReplacingFile::write(const void* bytes, std::size_t n, Failure* why)
{
    if (fd_ < 0)
        return failed(why, EBADF, "(the file was not opened)");
    // Set before writing, because a write that fails may still have changed part of the file.
    touched_ = touched_ || way_ == Way::InPlace;
    // Null bytes count as no bytes, whatever n says.
    if (const int error = writeAll(fd_, bytes ? bytes : "", bytes ? n : 0, "write", shown_))
        return fail(why, error, "while writing the file");
    return true;
}

// Gives a path by which other code can write into the open file. It needs a successful open first,
// and commit must still follow.
std::string ReplacingFile::nameForOtherWriter()
{
    // The other writer has its own file offset, so ours no longer tells the length; commitInPlace
    // then leaves out the cut.
    external_ = true;
    touched_ = touched_ || way_ == Way::InPlace;
    if (procAvailable() || temp_.empty())
        return procPath(fd_);
    return folderOf(shown_) + "/" + temp_;
}

// Finds the cause of a failed write by trying one: 64 KiB go to the end of the file and are cut
// off again. The result is 0 if they fit, or an errno value. With 1000 bytes in the file and only
// 4096 of the block taken, it is ENOSPC, and the file is cut back to 1000.
int ReplacingFile::whyWritingStops()
{
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return EBADF;
    static const std::vector<char> block(64 * 1024);
    // pwrite leaves the file offset alone, which commitInPlace later reads as the new length.
    const ssize_t written = ::pwrite(fd_, block.data(), block.size(), info.st_size);
    const int error = written < 0 ? errno : static_cast<size_t>(written) < block.size() ? ENOSPC : 0;
    while (::ftruncate(fd_, info.st_size) != 0 && errno == EINTR) {
    }
    return error;
}

bool ReplacingFile::commit(Failure* why)
{
    if (fd_ < 0)
        return failed(why, EBADF, "(the file was not opened)");
    return way_ == Way::InPlace ? commitInPlace(why) : commitRename(why);
}

// Syncs the new file, gives it a name if it has none, closes it, renames it over the target and
// syncs the folder. Up to the rename a failure leaves the old file as it was.
bool ReplacingFile::commitRename(Failure* why)
{
    // Before the rename: otherwise a power cut could leave the final name on a file whose content
    // never reached the disk.
    if (const int error = syncStep(fd_, "fsync", shown_))
        return fail(why, error, "while syncing the file to disk");
    bool placed = false;
    // An empty temp_ means the file was opened with O_TMPFILE and has no name yet. The proc path
    // is a link to it, hence AT_SYMLINK_FOLLOW in both calls.
    if (temp_.empty()) {
        const std::string proc = procPath(fd_);
        if (options_.onlyNew) {
            // The unnamed file takes the name only while nobody has it.
            if (::linkat(AT_FDCWD, proc.c_str(), folder_, name_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                if (errno != EEXIST)
                    return fail(why, errno, "while naming the new file");
                abort();
                return refused(why, EEXIST, "The file exists already");
            }
            placed = true;
        } else {
            // linkat cannot replace an existing name, so the file first gets a temporary one for
            // the rename below. Starting at EEXIST lets the loop begin; any other error ends it.
            int error = EEXIST;
            for (int tries = 0; temp_.empty() && tries < 100 && error == EEXIST; ++tries) {
                const std::string name = temporaryName(name_);
                if (::linkat(AT_FDCWD, proc.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    temp_ = name;
                else
                    error = errno;
            }
            if (temp_.empty())
                return fail(why, error, "while naming the new file");
        }
    }
    int error = faultAt("close", shown_);
    const int closed = ::close(fd_);
    // Cleared whether or not close succeeded, so that closeAll does not close the same number
    // again.
    fd_ = -1;
    if (!error && closed != 0)
        error = errno;
    if (error)
        return fail(why, error, "while closing the file");
    if (!placed) {
        error = faultAt("rename", shown_);
        // RENAME_NOREPLACE makes the check and the rename one step, so a file created since start
        // is not overwritten but reported as EEXIST.
        if (!error && options_.onlyNew && ::renameat2(folder_, temp_.c_str(), folder_, name_.c_str(), RENAME_NOREPLACE) != 0)
            error = errno;
        else if (!error && !options_.onlyNew && ::renameat(folder_, temp_.c_str(), folder_, name_.c_str()) != 0)
            error = errno;
        if (error == EEXIST) {
            abort();
            return refused(why, EEXIST, "The file exists already");
        }
        if (error)
            return fail(why, error, "while replacing the file");
        // The temporary name is gone now; closeAll must not unlink it.
        temp_.clear();
    }
    // The rename is part of the folder: without this a power cut may undo it.
    error = syncStep(folder_, "dirsync", shown_);
    // The file is new and whole: a journal it left before has nothing to undo.
    removeStaleJournals(folder_, name_, shown_);
    closeAll();
    // EBADF comes from a folder opened with O_PATH and EINVAL from file systems that cannot sync
    // one. For other errors the result is false although the new file is already in place.
    if (error && error != EBADF && error != EINVAL)
        return failed(why, error, "while syncing its folder");
    return true;
}

// Cuts the file to what was written, syncs it, and only then removes the journal.
bool ReplacingFile::commitInPlace(Failure* why)
{
    if (!external_) {
        // write starts at offset 0, so the offset is the new length: 40 bytes written over 100
        // leave the end at 40, and the old 60 are cut off.
        const off_t end = ::lseek(fd_, 0, SEEK_CUR);
        int error = end < 0 ? errno : faultAt("truncate", shown_);
        if (!error && ::ftruncate(fd_, end) != 0)
            error = errno;
        if (error)
            return fail(why, error, "while cutting the file to its new length");
    }
    // Must come before the journal goes: a power cut in between could otherwise leave half-written
    // content and nothing to restore it from.
    if (const int error = syncStep(fd_, "fsync", shown_))
        return fail(why, error, "while syncing the file to disk");
    // The new content is on disk: the journal has served. One left whole would
    // put the old content back at the next open, so that is no success.
    const std::string journal = journal_.path;
    if (const int error = removeJournal(journal_, shown_)) {
        // closeAll and not fail, because fail would try to put the old content back over the new,
        // which is already synced.
        closeAll();
        return failed(why, error,
                      ("while removing the journal \"" + journal +
                       "\" after the file was saved; until it is removed, opening the file puts the old content back")
                          .c_str());
    }
    removeStaleJournals(folder_, name_, shown_);
    closeAll();
    return true;
}

// The whole save in one call. The first step that fails skips the rest and has filled in why; the
// destructor then clears up what is left. With n at 0 the file becomes empty.
bool replaceFile(const std::string& path, const void* bytes, std::size_t n, Failure* why, const Options& options)
{
    ReplacingFile file;
    return file.open(path, why, options) && file.write(bytes, n, why) && file.commit(why);
}

} // namespace platform::file
