#pragma once
// Replacing a file whole: the new content goes into a temporary file in the
// target's folder, is synced and renamed over the target, so a failure at any
// step leaves the old file byte-identical and no temporary behind.
#include <cstddef>
#include <string>

namespace platform::file {

// Why a replacement or a lock failed: the step, the system's error number and
// its text ("No space left on device while syncing the file").
struct Failure {
    int error = 0;
    std::string text;
};

// Replaces path by exactly n bytes. A path that is a symbolic link replaces the
// file the link points to (in that file's folder; the link stays). An existing
// target that is not a regular file (a FIFO, device, folder) is refused with
// "Not a regular file" and left alone. A new file gets newFileMode less the
// umask; a replaced one keeps its mode. True on success; false with *why set.
bool replaceFile(const std::string& path, const void* bytes, std::size_t n, Failure* why = nullptr,
                 unsigned newFileMode = 0666);

// The same in steps, for a writer that streams its content: open() makes the
// temporary and returns its descriptor, the caller writes through write() (or
// the descriptor), commit() syncs and renames it over the target. Destroying an
// uncommitted ReplacingFile removes the temporary.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    bool open(const std::string& path, Failure* why = nullptr, unsigned newFileMode = 0666);
    int fd() const { return fd_; }
    bool write(const void* bytes, std::size_t n, Failure* why = nullptr);
    bool commit(Failure* why = nullptr);
    // Takes over a temporary written by someone else (see temporaryNameFor).
    bool adopt(const std::string& temp, const std::string& path, Failure* why = nullptr);
    // Drops the temporary; the target stays as it was.
    void abort();

private:
    std::string target_;
    std::string temp_;  // empty while the temporary is unnamed (O_TMPFILE)
    int fd_ = -1;
};

// Appends a whole line to a text file (created when missing): line is preceded
// by a line break (CR LF) when the file does not end with one, and is written and
// synced whole or not at all (a failed append is cut off again). A target that is
// not a regular file is refused. True on success; false with *why set.
bool appendLine(const std::string& path, const std::string& line, Failure* why = nullptr);

// For a writer that cannot write through a descriptor (a PDF engine opening its
// own file): a new temporary name beside target, recognisable as in use by this
// process, and the last step, which syncs temp and renames it over target (temp
// is removed when that fails). The same refusals and reasons as replaceFile.
std::string temporaryNameFor(const std::string& target);
bool replaceWithTemporary(const std::string& temp, const std::string& target, Failure* why = nullptr);

// Deletes temporaries of earlier replacements of path whose process is gone
// (a save killed half-way). replaceFile and ReplacingFile::open call it.
void removeStaleTemporaries(const std::string& path);

// The exclusive advisory lock of a file, held from lock() to unlock() or the
// end of the object. A writer that reads a file, changes it and replaces it
// holds it across the three, so writers in other processes take turns.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { unlock(); }

    // Locks the file now at path, waiting at most timeoutMs for another holder.
    // A missing file is not locked and gives true (there is nothing to read back).
    // False with *why set when the file cannot be opened or stays locked.
    bool lock(const std::string& path, int timeoutMs = 20000, Failure* why = nullptr);
    void unlock();
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace platform::file
