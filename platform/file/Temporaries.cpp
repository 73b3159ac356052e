// The writer's temporaries: names no other program makes, carrying a mark made
// from the rest of the name, so that a clean-up removes only what this writer
// left behind (never a look-alike such as GNU's numbered backup "doc.stk.~9~").
#include "Steps.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <tuple>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file::detail {
namespace {

constexpr const char* kWord = ".stratik~";
// Room for "." + the word + pid + the random part + the mark in a 255-byte name.
constexpr size_t kMaxNamePart = 180;

uint32_t markOf(const std::string& name, const std::string& pid, const std::string& random)
{
    // FNV-1a over the parts, each ended by a NUL.
    uint32_t hash = 2166136261u;
    for (const std::string* part : {&name, &pid, &random}) {
        for (const char c : *part)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        hash *= 16777619u;
    }
    return hash;
}

std::string hex(uint64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*" PRIx64, digits, value);
    return text;
}

// Splits ".<name>.stratik~<pid>~<random>~<mark>"; false for any other name or a
// mark that does not match.
bool parse(const std::string& temporary, pid_t* pid)
{
    const size_t word = temporary.rfind(kWord);
    if (temporary.size() < 2 || temporary[0] != '.' || word == std::string::npos || word < 1)
        return false;
    const std::string name = temporary.substr(1, word - 1);
    const size_t pidAt = word + std::char_traits<char>::length(kWord);
    const size_t randomAt = temporary.find('~', pidAt);
    const size_t markAt = randomAt == std::string::npos ? randomAt : temporary.find('~', randomAt + 1);
    if (markAt == std::string::npos || temporary.size() - markAt - 1 != 8)
        return false;
    const std::string pidText = temporary.substr(pidAt, randomAt - pidAt);
    const std::string random = temporary.substr(randomAt + 1, markAt - randomAt - 1);
    if (pidText.empty() || pidText.size() > 9 || random.size() != 16 ||
        pidText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (temporary.substr(markAt + 1) != hex(markOf(name, pidText, random), 8))
        return false;
    *pid = static_cast<pid_t>(std::stol(pidText));
    return *pid > 0;
}

} // namespace

std::string temporaryName(const std::string& name)
{
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    uint64_t value;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        value = random();
    }
    const std::string part = name.substr(0, kMaxNamePart);
    const std::string pid = std::to_string(::getpid());
    const std::string randomText = hex(value, 16);
    return "." + part + kWord + pid + "~" + randomText + "~" + hex(markOf(part, pid, randomText), 8);
}

void removeLeftTemporaries(int folder)
{
    // Once a run for each folder: temporaries are left only by a killed process,
    // and listing a large folder on every save would cost each save.
    // A folder is known by its device, inode and birth time (a folder made anew
    // may get the inode of one removed).
    static std::mutex mutex;
    static std::set<std::tuple<uint64_t, uint64_t, int64_t, uint32_t>> cleaned;
    struct statx here {};
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &here) != 0)
        return;
    const uint64_t device = (uint64_t(here.stx_dev_major) << 32) | here.stx_dev_minor;
    const bool born = here.stx_mask & STATX_BTIME;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!cleaned.insert({device, here.stx_ino, born ? here.stx_btime.tv_sec : 0, born ? here.stx_btime.tv_nsec : 0})
                 .second)
            return;
    }
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        pid_t pid = 0;
        if (name[0] != '.' || !parse(name, &pid) || pid == ::getpid())
            continue;
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || info.st_nlink != 1)
            continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(folder, name.c_str(), 0);
    }
    ::closedir(dir);
}

} // namespace platform::file::detail
