// What a replacement must keep of the file it replaces, and when it cannot.
#include "Steps.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform::file::detail {
namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

bool inMyGroups(gid_t gid)
{
    if (gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = ::getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<size_t>(i)] == gid)
            return true;
    return false;
}

// The names of the extended attributes of the file open as fd.
std::vector<std::string> attributeNames(int fd)
{
    std::vector<char> list;
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0)
            return {};
        list.resize(static_cast<size_t>(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return {};
    }
    std::vector<std::string> names;
    for (size_t at = 0; at < list.size();) {
        const size_t end = std::strlen(list.data() + at);
        if (end)
            names.emplace_back(list.data() + at, end);
        at += end + 1;
    }
    return names;
}

bool readAttribute(int fd, const std::string& name, std::vector<char>& value)
{
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

} // namespace

bool isMountPoint(int folder, const std::string& name, const struct stat& old)
{
    struct statx info {};
    if (::statx(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &info) == 0 &&
        (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    struct stat here {};
    return ::fstat(folder, &here) == 0 && here.st_dev != old.st_dev;
}

const char* reasonToWriteInPlace(int folder, const std::string& name, const struct stat& old)
{
    if (old.st_nlink > 1)
        return "the file has other names (hard links)";
    if (::geteuid() != 0 && (old.st_uid != ::geteuid() || !inMyGroups(old.st_gid)))
        return "the file's owner or group could not be given back";
    if (isMountPoint(folder, name, old))
        return "the file is a mount point";
    return nullptr;
}

bool keepAttributes(int fd, int folder, const std::string& name, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // Read through the file itself (checked regular before; no link followed): a
    // file that cannot be opened may have attributes that cannot be read either.
    const int source = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    bool ok = source >= 0 && ::fstat(source, &opened) == 0 && opened.st_ino == old.st_ino &&
              opened.st_dev == old.st_dev;
    const std::vector<std::string> names = ok ? attributeNames(source) : std::vector<std::string>{};
    bool hadAcl = false;
    std::vector<char> value;
    for (const std::string& attribute : names) {
        hadAcl = hadAcl || attribute == kAccessAcl;
        if (!readAttribute(source, attribute, value) ||
            ::fsetxattr(fd, attribute.c_str(), value.data(), value.size(), 0) != 0) {
            ok = false;
            break;
        }
    }
    if (source >= 0)
        ::close(source);
    // A default ACL of the folder gives a new file one that the old did not have.
    if (ok && !hadAcl && ::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP &&
        errno != EOPNOTSUPP)
        ok = false;
    // Last: a change of owner clears the set-id bits, and the mode sets the ACL's mask.
    return ok && ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool setExactMode(int fd, mode_t mode)
{
    if (::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP)
        return false;
    return ::fchmod(fd, mode) == 0;
}

} // namespace platform::file::detail
