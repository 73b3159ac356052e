#pragma once
// The one writer of the program and its components. A save keeps what the file
// is, not only its bytes:
// - Normally the new content goes into a temporary in the target's folder (an
//   unnamed one where the file system has them), takes the old file's owner,
//   group, mode, ACLs and extended attributes, is synced and renamed over the
//   target, and the folder is synced.
// - Where that cannot keep the file (other hard links, an owner the saver may not
//   give it back to, a folder the saver cannot write, a mount point), a caller
//   saving the user's own document may have it written in place behind a
//   rollback journal: the old content is kept whole and synced in
//   "<name>.stratik-journal" beside it (or in the user's own folder), marked
//   complete with the file's identity, size and checksum before the first byte
//   of the file is overwritten, and removed once the new content is synced.
//   Anything else (an extraction) gets a new file under the name instead.
// A failure at any step leaves the old content whole and no temporary behind.
// A save cut short by a crash leaves the journal, and the next open or save of
// the file (openForReading, ReplacingFile::open) puts the old content back first.
#include <cstddef>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace platform::file {

namespace detail {
// The rollback journal of a file written in place, from before its first byte is
// overwritten until its new content is synced.
struct Journal {
    int folder = -1;    // the journal's folder
    int fd = -1;        // the journal, locked while its save runs
    std::string name;   // its name in folder once complete
    std::string temp;   // its temporary name there while it has one
    std::string path;   // and its whole path, for messages
    std::size_t headerLength = 0;  // where the old content starts in it
    unsigned long long size = 0;   // the old content's length
    bool complete = false;         // renamed into place: the file may be overwritten
};
} // namespace detail

// Why a write, read or lock failed: the system's error number and the failure in
// words, with the step ("No space left on device while syncing the file to disk").
struct Failure {
    int error = 0;
    std::string text;
    // A file refused because a save of it was cut short and its old content could
    // not be put back: the journal that holds that content whole.
    std::string journal;
};

// The words for a target that is a FIFO, device, socket or folder.
inline constexpr const char* kNotRegularText = "Not a regular file";

struct Options {
    unsigned newFileMode = 0666;  // a new file's mode, less the umask
    bool forceMode = false;       // the file gets exactly newFileMode, also when it had another
    bool onlyNew = false;         // an existing target is refused (EEXIST), never replaced
    bool followLinks = true;      // false: a symbolic link as the target is refused
    // A save of the user's own file, which keeps what the file is: where a
    // rename cannot (see above), the file is written in place behind a journal.
    // False: a new file of the saver's takes the name there, and an existing
    // file's bytes are never written (a mount point, which cannot be renamed
    // over, is refused).
    bool inPlace = false;
};

// Replaces path by exactly n bytes. A path that is a symbolic link writes the file
// the link points to (the link stays). A target that is not a regular file, a
// read-only file and a name holding a NUL are refused and left alone. The
// file's journal is looked at first, as openForReading does (a journal that
// cannot be put back does not stop the save, which leaves none behind). True on
// success; false with *why set.
bool replaceFile(const std::string& path, const void* bytes, std::size_t n, Failure* why = nullptr,
                 const Options& options = {});

// The same in steps, for a writer that streams its content: open() chooses the way
// and returns with fd() ready for the new content from its start; write() (or
// the descriptor) takes it; commit() makes it the file's. Destroying an
// uncommitted ReplacingFile leaves the old content as it was.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    bool open(const std::string& path, Failure* why = nullptr, const Options& options = {});
    // The file name (no "/") in the folder open as folderFd (not taken over);
    // shownPath names it in messages.
    bool openAt(int folderFd, const std::string& name, const std::string& shownPath, Failure* why = nullptr,
                const Options& options = {});
    int fd() const { return fd_; }
    // True when the file is written in place (see above).
    bool inPlace() const { return way_ == Way::InPlace; }
    bool write(const void* bytes, std::size_t n, Failure* why = nullptr);
    // For a writer that opens the file by name itself (a PDF engine): a name that
    // opens what fd() is; the file then ends where that writer left it.
    std::string nameForOtherWriter();
    // When another writer's output fell short, the system's reason for it, learnt
    // by trying to extend the file; 0 when the file can grow.
    int whyWritingStops();
    bool commit(Failure* why = nullptr);
    // Drops the new content; the target keeps its old content.
    void abort();

private:
    enum class Way { None, Create, Rename, InPlace };
    bool start(Failure* why);
    bool startTemporary(Failure* why, bool* tryInPlace);
    bool startInPlace(Failure* why);
    bool commitRename(Failure* why);
    bool commitInPlace(Failure* why);
    // Gives up after a failed step; the old content goes back in place.
    bool fail(Failure* why, int error, const char* step);
    // Puts the old content back from the journal where writing in place began;
    // false when it stays in the journal (which the next open puts back).
    bool undoInPlace();
    void closeAll();

    std::string shown_;   // the target as named in messages and fault hooks
    int folder_ = -1;     // the target's folder
    std::string name_;    // the target's name in it
    int fd_ = -1;         // where the new content goes
    std::string temp_;    // the temporary's name in folder_; empty while unnamed
    detail::Journal journal_;
    struct stat old_ {};
    bool exists_ = false;
    bool external_ = false;  // another writer fills fd() by name
    bool touched_ = false;   // writing in place has begun
    Way way_ = Way::None;
    Options options_;
};

// Appends a whole line to a text file (created when missing): line is preceded
// by a line break (CR LF) when the file does not end with one, and is written and
// synced whole or not at all (a failed append is cut off again). A target that is
// not a regular file is refused. True on success; false with *why set.
bool appendLine(const std::string& path, const std::string& line, Failure* why = nullptr);

// Opens a regular file for reading without blocking on a FIFO or a device: the
// descriptor (blocking, close-on-exec), or -1 with *why set (kNotRegularText for
// a FIFO, device, socket or folder; EINVAL for a name holding a NUL).
// The file's journal is looked at first, so that nothing reads a file whose save
// was cut short: a complete journal of this file has its old content put back
// (and goes); one whose save is still running is waited for; one of another
// file is left alone; an empty one, or one of a save that never touched the
// file, goes. A journal whose old content cannot be put back (a file this user
// may only read, a damaged journal) refuses the file: -1 with why->journal
// naming the journal (EBADMSG for a damaged one). *opened (when given) takes the
// status of the file opened.
int openForReading(const std::string& path, Failure* why = nullptr, struct stat* opened = nullptr);

// The old content a journal holds (see openForReading), checked whole against
// its size and checksum. False with *why set.
bool journalContent(const std::string& journal, std::string* content, Failure* why = nullptr);

// The exclusive advisory lock of a file, held from lock() to unlock() or the
// end of the object. A writer that reads a file, changes it and replaces it
// holds it across the three, so writers in other processes take turns.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { unlock(); }

    // Asked about every tenth of a second while another holder keeps the lock,
    // with the milliseconds waited so far; returning false gives up (ECANCELED).
    using KeepWaiting = std::function<bool(int waitedMs)>;

    // Locks the file now at path, waiting at most timeoutMs for another holder.
    // A missing file is not locked and gives true (there is nothing to read back).
    // False with *why set when the file cannot be opened or stays locked.
    bool lock(const std::string& path, int timeoutMs = 20000, Failure* why = nullptr,
              const KeepWaiting& keepWaiting = {});
    // The same for a lock file of its own, created (0600) when missing.
    bool lockCreating(const std::string& path, int timeoutMs = 20000, Failure* why = nullptr);
    void unlock();
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A private log appended to many times a second (the program's error log and its
// traces). The file stays open between appends, and is opened again when another
// path is given or the file at the path was removed or replaced meanwhile (the
// open file keeps its inode, so a new file never has the same one). It is only
// ever a regular file of this user with no other link, readable by the user alone
// (created 0600, an existing one made so): a symbolic or hard link, a FIFO or
// another user's file in its place gets nothing. Appends are not synced.
class AppendingLog {
public:
    AppendingLog() = default;
    AppendingLog(const AppendingLog&) = delete;
    AppendingLog& operator=(const AppendingLog&) = delete;
    ~AppendingLog() { close(); }

    // Appends n bytes at the end of the log at path. True on success; false with
    // *why set when the log cannot be opened as said above or written.
    bool append(const std::string& path, const void* bytes, std::size_t n, Failure* why = nullptr);
    void close();

private:
    bool openAt(const std::string& path, Failure* why);

    int fd_ = -1;
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace platform::file
