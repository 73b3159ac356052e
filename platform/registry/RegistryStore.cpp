#include "RegistryStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry {
namespace {

constexpr const char* kRootNames[3] = {"HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"};
constexpr std::string_view kHeader = "; Stratik registry\n";

bool equalsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

void appendQuoted(std::string& out, std::string_view s)
{
    out.push_back('"');
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out.push_back(c);
        }
    }
    out.push_back('"');
}

// Reads a quoted string at s[i]; advances i past it. False when malformed.
bool readQuoted(std::string_view s, size_t& i, std::string& out)
{
    if (i >= s.size() || s[i] != '"') return false;
    for (++i; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            ++i;
            return true;
        }
        if (c == '\\' && i + 1 < s.size()) {
            const char e = s[++i];
            out.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e == '0' ? '\0' : e);
        } else {
            out.push_back(c);
        }
    }
    return false;
}

void serializeNode(const RegistryNode& node, const std::string& path, std::string& out)
{
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& [name, text] : node.values) {
        if (name.empty()) out += '@';
        else appendQuoted(out, name);
        out += '=';
        appendQuoted(out, text);
        out += '\n';
    }
    for (const auto& child : node.children) serializeNode(*child, path + '\\' + child->name, out);
}


// Makes the folders above file that are missing; false with the reason and the
// folder that could not be made (a home the user may not write, say).
bool makeParentDirectories(const std::string& file, platform::file::Failure& why)
{
    for (size_t pos = file.find('/', 1); pos != std::string::npos; pos = file.find('/', pos + 1)) {
        const std::string folder = file.substr(0, pos);
        if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        const int error = errno;
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))  // there, if not ours to make
            continue;
        why = {error, std::string(std::strerror(error)) + " while making the folder \"" + folder + "\""};
        return false;
    }
    return true;
}

} // namespace

RegistryNode* RegistryNode::child(std::string_view childName) const
{
    for (const auto& c : children)
        if (equalsAsciiNoCase(c->name, childName)) return c.get();
    return nullptr;
}

RegistryNode& RegistryNode::childOrCreate(std::string_view childName)
{
    if (RegistryNode* existing = child(childName)) return *existing;
    children.push_back(std::make_unique<RegistryNode>());
    children.back()->name = std::string(childName);
    return *children.back();
}

const std::string* RegistryNode::value(std::string_view valueName) const
{
    for (const auto& [name, text] : values)
        if (equalsAsciiNoCase(name, valueName)) return &text;
    return nullptr;
}

void RegistryNode::setValue(std::string_view valueName, std::string_view text)
{
    for (auto& [name, existing] : values)
        if (equalsAsciiNoCase(name, valueName)) {
            existing = std::string(text);
            return;
        }
    values.emplace_back(std::string(valueName), std::string(text));
}

bool RegistryNode::removeValue(std::string_view valueName)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        if (equalsAsciiNoCase(it->first, valueName)) {
            values.erase(it);
            return true;
        }
    return false;
}

bool RegistryNode::removeChild(std::string_view childName)
{
    for (auto it = children.begin(); it != children.end(); ++it)
        if (equalsAsciiNoCase((*it)->name, childName)) {
            children.erase(it);
            return true;
        }
    return false;
}

bool splitKeyPath(std::string_view path, std::vector<std::string_view>& names)
{
    names.clear();
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view name = path.substr(start, end - start);
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return true;
}

std::string lastWriteFailure() { return RegistryStore::instance().lastFailure_.text; }

std::string registryFile()
{
    if (const char* env = std::getenv("STRATIK_REGISTRY"); env && *env) return env;
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // Never a shared place such as /tmp: the file holds the mail password.
            const passwd* pw = getpwuid(getuid());
            home = pw && pw->pw_dir && *pw->pw_dir == '/' ? pw->pw_dir : nullptr;
        }
        if (!home || *home != '/') return {};
        config = std::string(home) + "/.config";
    }
    return config + "/stratik/registry";
}

const char* rootName(Root root) { return kRootNames[static_cast<int>(root)]; }

RegistryStore& RegistryStore::instance()
{
    static RegistryStore* store = new RegistryStore; // never destroyed: used until the process ends
    return *store;
}

RegistryStore::RegistryStore() = default;

RegistryStore::~RegistryStore() { forget(); }

void RegistryStore::forget()
{
    for (auto& root : roots_) {
        root.values.clear();
        root.children.clear();
    }
    if (loadedFd_ >= 0) ::close(loadedFd_);
    loadedFd_ = -1;
    loadedDevice_ = 0;
    loadedInode_ = 0;
    loadedSize_ = 0;
    loadedMtime_ = {};
}

// Re-reads the file when it is not the one the tree came from. Files are only
// ever replaced by rename, and the loaded one is kept open, so a different inode
// means a different file; size and time catch edits made in place.
void RegistryStore::refresh()
{
    const std::string path = registryFile();
    if (path != path_) {
        forget();
        path_ = path;
    }
    struct stat current;
    if (::stat(path_.c_str(), &current) != 0) {
        forget();
        return;
    }
    if (loadedFd_ >= 0 && loadedInode_ == current.st_ino && loadedDevice_ == current.st_dev &&
        current.st_size == loadedSize_ && current.st_mtim.tv_sec == loadedMtime_.tv_sec &&
        current.st_mtim.tv_nsec == loadedMtime_.tv_nsec)
        return;
    // Never waits on a FIFO planted in the file's place.
    const int fd = path_.empty() ? -1 : platform::file::openForReading(path_);
    forget();
    if (fd < 0) return;
    load(fd);
}

void RegistryStore::load(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return;
    }
    std::string contents;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        contents.append(buffer, static_cast<size_t>(n));
    }
    parse(contents);
    loadedFd_ = fd;
    loadedDevice_ = st.st_dev;
    loadedInode_ = st.st_ino;
    loadedSize_ = st.st_size;
    loadedMtime_ = st.st_mtim;
}

// Reads the text form; lines that do not parse are skipped, so a damaged file
// still gives every key it holds intact.
void RegistryStore::parse(std::string_view contents)
{
    RegistryNode* current = nullptr;
    std::vector<std::string_view> names;
    while (!contents.empty()) {
        size_t eol = contents.find('\n');
        std::string_view line = contents.substr(0, eol);
        contents.remove_prefix(eol == std::string_view::npos ? contents.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            current = nullptr;
            const size_t close = line.rfind(']');
            if (close == std::string_view::npos || close == 0) continue;
            if (!splitKeyPath(line.substr(1, close - 1), names) || names.empty()) continue;
            for (int r = 0; r < 3; ++r)
                if (equalsAsciiNoCase(names[0], kRootNames[r])) current = &roots_[r];
            if (!current) continue;
            for (size_t i = 1; i < names.size(); ++i) current = &current->childOrCreate(names[i]);
            continue;
        }
        if (!current) continue;
        size_t i = 0;
        std::string name, text;
        if (line[0] == '@') i = 1;
        else if (!readQuoted(line, i, name)) continue;
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        if (!readQuoted(line, i, text)) continue;
        current->setValue(name, text);
    }
}

std::string RegistryStore::serialize() const
{
    std::string out(kHeader);
    for (int r = 0; r < 3; ++r) {
        const RegistryNode& root = roots_[r];
        if (root.values.empty() && root.children.empty()) continue;
        serializeNode(root, kRootNames[r], out);
    }
    return out;
}

bool RegistryStore::beginWrite()
{
    lastFailure_ = {};
    path_ = registryFile();
    if (path_.empty()) {
        lastFailure_ = {ENOENT,
                        "The user's home folder is not known (HOME is not set), so there is no place for the settings",
                        {}};
        return false;
    }
    if (!makeParentDirectories(path_, lastFailure_))
        return false;
    // Another process holding the lock for ever must not stop this one for ever:
    // a run waits once, as long as for a document, and once that wait has run
    // out, its later writes (a start-up makes a dozen) try without waiting, so the
    // failure is told as soon as the one wait ends.
    platform::file::Failure why;
    const int timeoutMs = lockTimedOut_ ? 0 : kLockWaitMs;
    bool locked = lock_.lockCreating(path_ + ".lock", timeoutMs, &why);
    // In a folder this user cannot write the file itself is the lock (it is then
    // written in place).
    if (!locked && (why.error == EACCES || why.error == EPERM || why.error == EROFS))
        locked = lock_.lock(path_, timeoutMs, &why);
    if (!locked) {
        lockTimedOut_ = lockTimedOut_ || why.error == EWOULDBLOCK;
        lastFailure_ = {why.error,
                        why.error == EWOULDBLOCK ? "Another program keeps the registry locked (\"" + path_ + ".lock\")"
                                                 : why.text + " (\"" + path_ + ".lock\")",
                        {}};
        return false;
    }
    refresh();
    return true;
}

bool RegistryStore::endWrite(bool changed)
{
    bool ok = changed;
    if (changed) {
        const std::string data = serialize();
        // Always private, whatever mode an editor or installer gave the file: it
        // may hold the mail password.
        platform::file::Options options;
        options.newFileMode = 0600;
        options.forceMode = true;
        options.inPlace = true;  // the user's own file: a hard link to it stays one
        ok = platform::file::replaceFile(path_, data.data(), data.size(), &lastFailure_, options);
        // On success the next refresh adopts the new file; on failure it reloads the
        // old one, dropping the change that could not be saved.
        forget();
        refresh();
    }
    lock_.unlock();
    return ok;
}

} // namespace registry
