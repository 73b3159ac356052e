#pragma once
#include <file/ReplaceFile.h>
// The registry's in-memory tree and its file. Every call re-reads the file when
// another process replaced it; every change is written to a temporary file in the
// same folder and renamed over the registry, under an advisory lock so writers in
// different processes do not lose each other's changes.
#include "registry/registry.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace registry {

struct RegistryNode {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values; // in creation order
    std::vector<std::unique_ptr<RegistryNode>> children;      // in creation order

    RegistryNode* child(std::string_view childName) const;
    RegistryNode& childOrCreate(std::string_view childName);
    const std::string* value(std::string_view valueName) const;
    void setValue(std::string_view valueName, std::string_view text);
    bool removeValue(std::string_view valueName);
    bool removeChild(std::string_view childName);
};

class RegistryStore {
public:
    static RegistryStore& instance();

    // Runs read(root node) on the current contents; returns its result.
    template <class F>
    auto read(Root root, F&& readFn)
    {
        std::lock_guard lock(mutex_);
        refresh();
        return readFn(static_cast<const RegistryNode&>(roots_[static_cast<int>(root)]));
    }

    // Runs change(root node) on the current contents and saves them when it
    // returns true. False when change returned false or the file could not be written.
    template <class F>
    bool write(Root root, F&& changeFn)
    {
        std::lock_guard lock(mutex_);
        if (!beginWrite()) return false;
        const bool changed = changeFn(roots_[static_cast<int>(root)]);
        return endWrite(changed);
    }

private:
    RegistryStore();
    ~RegistryStore();

    void refresh();
    void load(int fd);
    void parse(std::string_view contents);
    std::string serialize() const;
    bool beginWrite();
    bool endWrite(bool changed);
    void forget();

    std::mutex mutex_;
    RegistryNode roots_[3];
    std::string path_;     // the file the tree was read from
    int loadedFd_ = -1;    // kept open so its inode cannot be reused by a later file
    dev_t loadedDevice_ = 0; // of that open file, which cannot change while it is open
    ino_t loadedInode_ = 0;
    off_t loadedSize_ = 0;
    struct timespec loadedMtime_ {};
    platform::file::FileLock lock_; // held during a write
    bool lockTimedOut_ = false;     // a write of this run waited for the lock in vain
    static constexpr int kLockWaitMs = 20000;
public:
    platform::file::Failure lastFailure_; // of the last write, read under no lock
};

// Splits a key path at "\" into names, skipping empty ones; false when a name holds
// a control character.
bool splitKeyPath(std::string_view path, std::vector<std::string_view>& names);

} // namespace registry
