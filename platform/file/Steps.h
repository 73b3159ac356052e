#pragma once
// What the writer's parts share: the fault hooks of the tests, failures in words,
// whole writes, and the kept attributes of a file.
#include "file/ReplaceFile.h"

#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace platform::file::detail {

// Tests make one step fail as a full or failing disk would, or kill the process
// there: STRATIK_FAIL_FILE_STEP="<step>:<ENOSPC|EIO|EFBIG|KILL|KILL@n>", limited
// to targets whose path contains STRATIK_FAIL_FILE_MATCH when that is set. The
// error number to fail with, or 0; KILL kills the process at once.
int faultAt(const char* step, const std::string& target);
// The same for a step that writes: KILL there kills the process once half of its
// first write is written, KILL@n once n bytes of the step's writes in this
// process are (*killAt is set to that count, or -1 for half the first write).
int writeFaultAt(const char* step, const std::string& target, long long* killAt);
void killNow();

// Sets *why (the system's words, a space, the step) and errno; false.
bool failed(Failure* why, int error, const char* step);
// The same with words of its own in place of the system's.
bool refused(Failure* why, int error, const char* text);

// Opens path with flags (and mode when it creates) without waiting on a FIFO or
// taking a terminal: the descriptor, made blocking again, or -1 with *why set
// (kNotRegularText, EINVAL, when it is no regular file). *opened (when given)
// takes the status of the file opened.
int openRegular(const std::string& path, int flags, mode_t mode, Failure* why, const char* step,
                struct stat* opened = nullptr);

// Writes all n bytes (EINTR retried); 0 or the error number. The step (may be
// null) names the fault hook, which may stop the write (or the process) half-way.
int writeAll(int fd, const void* bytes, std::size_t n, const char* step, const std::string& target);
// Syncs fd through the fault hook of step; 0 or the error number.
int syncStep(int fd, const char* step, const std::string& target);

// True when tests ask for named temporaries only, as on a file system without
// unnamed ones (STRATIK_FILE_NO_TMPFILE set).
bool unnamedTemporariesOff();

mode_t currentUmask();

// The file a path names once symbolic links are followed (false with errno ELOOP
// for a loop); the folder and name parts of a path.
bool linkTarget(const std::string& path, std::string& target);
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
// The path that /proc gives for an open descriptor.
std::string procPath(int fd);
bool procAvailable();

// Whether the file (checked regular) is a mount point, which a rename cannot replace.
bool isMountPoint(int folder, const std::string& name, const struct stat& old);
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

// The rollback journal of a file written in place (Journal.cpp).
// Keeps the old content of name in folder (shown as shown, as it stood at old)
// whole in a journal beside it, or in the user's own folder when its folder
// cannot take it: synced, readable as the file is, locked, and renamed into
// place (complete) before it returns. False with *why set (naming where the
// journal was going) when none could be made; the file is then untouched.
bool makeJournal(int folder, const std::string& name, const std::string& shown, const struct stat& old,
                 Journal& journal, Failure* why);
// Puts the journal's old content back into fd (the file written in place), cut
// to its length and synced; 0 or the error number.
int putBack(const Journal& journal, int fd);
// Removes the journal after its save (its folder synced) and forgets it: 0, or
// the error number when it could not go (it is then emptied, which leaves it
// inert, where it can be).
int removeJournal(Journal& journal, const std::string& target);
// Forgets the journal, leaving a complete one where it is.
void closeJournal(Journal& journal);
// Looks for the journal of name in folder (shown as shown) before the file is
// read or saved, as openForReading says. True when the file may be read as it
// stands; false with *why set (why->journal naming the journal) when not.
bool recoverJournal(int folder, const std::string& name, const std::string& shown, Failure* why);
// Removes what journal the file name in folder left that no save is running on,
// once a save has replaced the file whole.
void removeStaleJournals(int folder, const std::string& name, const std::string& shown);

} // namespace platform::file::detail
