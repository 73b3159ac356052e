#pragma once
// File handling of the component: sizes, existence, deleting and whole-file writes.
// Reports go to the LogBase passed in (may be null) or to a caller's error text.
#include <cstddef>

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
    // Replaces the file by exactly n bytes through the program's one writer (which
    // keeps the old file whole when a step fails, and keeps its owner, mode,
    // attributes and hard links, writing it in place behind a journal where a
    // rename cannot); false with the system text in errorText and, when given, the
    // error number and the failed step in *failure. A path that is a symbolic link
    // writes the link's final target; the link stays.
    bool writeFileQuiet(const char* path, const void* bytes, std::size_t n, StringBuffer* errorText,
                        platform::file::Failure* failure = nullptr);
};
