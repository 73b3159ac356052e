#pragma once
// File handling of the component: sizes, existence, deleting, unique and temporary
// names, whole-file writes, and opening streams while making missing folders.
// Reports go to the LogBase passed in (may be null) or to a caller's error text.
#include <cstddef>
#include <cstdio>

class LogBase;
class StringBuffer;
namespace platform::file {
struct Failure;
}

class FileSys {
public:
    virtual ~FileSys();

    // Opens a regular file for reading (O_CLOEXEC): a FIFO, device, socket or folder is
    // refused at once, without blocking. The descriptor, or -1 with errno set (EINVAL
    // and *notRegular true when the path is no regular file).
    static int openRegularFile(const char* path, bool* notRegular);
    static constexpr const char* notRegularText = "Not a regular file";

    // Size of the file in bytes; -1 (reason logged) when it cannot be opened or sized.
    static long long fileSize(const char* path, LogBase* log);
    // True when the file opens for reading; otherwise the system text goes to errorText.
    bool canOpenForRead(const char* path, StringBuffer* errorText);
    // True when the file was deleted; the reason is logged otherwise.
    bool deleteFile(const char* path, LogBase* log);
    // A new, empty file in the temporary folder, created exclusively; out receives its path.
    bool makeTempFileName(const char* name, StringBuffer& out);
    // A new, empty file in directory named after name and the thread id ("_2", "_3"
    // when taken), created exclusively; out receives its path. False when none can be made.
    bool makeUniqueFileName(const char* name, const char* directory, StringBuffer& out);
    // Replaces the file by exactly n bytes through the program's one writer (which
    // keeps the old file whole when a step fails, and keeps its owner, mode,
    // attributes and hard links, writing it in place behind a journal where a
    // rename cannot); false with the system text in errorText and, when given, the
    // error number and the failed step in *failure. A path that is a symbolic link
    // writes the link's final target; the link stays.
    bool writeFileQuiet(const char* path, const void* bytes, std::size_t n, StringBuffer* errorText,
                        platform::file::Failure* failure = nullptr);
};

// Makes one folder the current directory, creating it when missing.
bool setOrMakeDirectory(const char* name, LogBase* log);
// Creates every folder of a path and makes the last one the current directory.
bool makeDirectoryPath(const char* path, LogBase* log);
// Opens a stream; null when it cannot be opened. A file in the way is never
// deleted, moved aside or made writable: writers replace files through writeFileQuiet.
FILE* openFileByMode(const char* path, const char* mode);
// openFileByMode, creating the missing folders of the path; the current directory
// is left as it was. Null (reason logged) on failure.
FILE* openFileMakingDirs(const char* path, const char* mode, LogBase* log);
