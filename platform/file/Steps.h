#pragma once
// What the writer's parts share: the fault hooks of the tests, failures in words,
// whole writes, and the kept attributes of a file.
#include "file/ReplaceFile.h"

#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace platform::file::detail {

// Tests make one step fail as a full or failing disk would, or kill the process
// there: STRATIK_FAIL_FILE_STEP="<step>:<ENOSPC|EIO|EFBIG|KILL>", limited to
// targets whose path contains STRATIK_FAIL_FILE_MATCH when that is set. The
// error number to fail with, or 0. KILL kills the process at once, except for a
// write step, which gets *killHalfway set to write half its bytes first.
int faultAt(const char* step, const std::string& target, bool* killHalfway = nullptr);
void killNow();

// Sets *why (the system's words, a space, the step) and errno; false.
bool failed(Failure* why, int error, const char* step);
// The same with words of its own in place of the system's.
bool refused(Failure* why, int error, const char* text);

// Opens path with flags (and mode when it creates) without waiting on a FIFO or
// taking a terminal: the descriptor, made blocking again, or -1 with *why set
// (kNotRegularText, EINVAL, when it is no regular file).
int openRegular(const std::string& path, int flags, mode_t mode, Failure* why, const char* step);

// Writes all n bytes (EINTR retried); 0 or the error number. The step (may be
// null) names the fault hook, which may stop the write (or the process) half-way.
int writeAll(int fd, const void* bytes, std::size_t n, const char* step, const std::string& target);
// Syncs fd through the fault hook of step; 0 or the error number.
int syncStep(int fd, const char* step, const std::string& target);

// True when tests ask for named temporaries only, as on a file system without
// unnamed ones (STRATIK_FILE_NO_TMPFILE set).
bool unnamedTemporariesOff();

mode_t currentUmask();

// Why a file cannot be replaced by rename and keep what it is; null when it can.
const char* reasonToWriteInPlace(int folder, const std::string& name, const struct stat& old);
// Gives the temporary fd the owner, group, mode, ACLs and extended attributes of
// the old file (name in folder); false when one of them cannot be kept.
bool keepAttributes(int fd, int folder, const std::string& name, const struct stat& old);

// Gives fd exactly mode, with no ACL beside it (a private file); false on failure.
bool setExactMode(int fd, mode_t mode);

// A name for a temporary of the file name, new each call: hidden, with the
// program's word, this process, a random part and a mark made from them.
std::string temporaryName(const std::string& name);
// Removes, once per folder and run, the temporaries of this writer left there by
// processes that are gone: only names it makes, with their mark, owned by this
// user, with one link.
void removeLeftTemporaries(int folder);

// Keeps the old content of name in folder (shown as shown) in a synced, private
// copy beside it, or in the user's own folder when the file's folder cannot take
// it. False with *why set when no copy could be made.
bool keepCopy(int folder, const std::string& name, const std::string& shown, KeptCopy& copy, Failure* why);
// Puts the kept content back into fd (the file written in place), synced; 0 or
// the error number.
int restoreFromCopy(const KeptCopy& copy, int fd);
// Removes the copy (its folder synced) and forgets it; leaves it when remove is false.
void dropCopy(KeptCopy& copy, bool remove, const std::string& target);

} // namespace platform::file::detail
