#pragma once
// The file-backed registry: keys under three roots, each with a default value and
// named text values. Everything lives in one file, $STRATIK_REGISTRY (default
// $XDG_CONFIG_HOME/stratik/registry, that is ~/.config/stratik/registry), created
// when first written and replaced atomically on every write. Changes made by other
// processes are seen on the next call.
// Key paths use "\" between names; names compare without regard to ASCII case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

enum class Root { ClassesRoot, LocalMachine, CurrentUser };

// A key in the registry, addressed by root and path; cheap to copy. A Key made by
// open or create may later be deleted by someone else: its calls then fail.
class Key {
public:
    // The key when it exists; nullopt otherwise.
    static std::optional<Key> open(Root root, std::string_view path);
    // The key, created with its missing parents; nullopt when the path is invalid
    // (a name with a control character) or the file cannot be written.
    static std::optional<Key> create(Root root, std::string_view path);

    std::optional<Key> openSubKey(std::string_view path) const;
    std::optional<Key> createSubKey(std::string_view path) const;

    // The value (name "" is the default value); nullopt when the key or value is missing.
    std::optional<std::string> value(std::string_view name = {}) const;
    // Sets a value, creating the key again if it was deleted; false when the file
    // cannot be written.
    bool setValue(std::string_view name, std::string_view text) const;
    // Removes a value; false when it did not exist or the file cannot be written.
    bool deleteValue(std::string_view name) const;
    // Removes a subkey with everything below it; false when it did not exist.
    bool deleteSubTree(std::string_view path) const;

    // Names of the direct subkeys and of the values (the default value as ""), in
    // the order they were created.
    std::vector<std::string> subKeyNames() const;
    std::vector<std::string> valueNames() const;

    Root root() const { return root_; }
    // The path below the root, names joined with "\".
    const std::string& path() const { return path_; }

private:
    Key(Root root, std::string path) : root_(root), path_(std::move(path)) {}
    Root root_;
    std::string path_;
};

// True when the key exists.
bool keyExists(Root root, std::string_view path);
// The value of a key (name "" for the default); nullopt when missing.
std::optional<std::string> queryValue(Root root, std::string_view path, std::string_view name = {});
// Creates the key as needed and sets the value; false when the file cannot be written.
bool setValue(Root root, std::string_view path, std::string_view name, std::string_view text);
// Removes the key and everything below it; false when it did not exist.
bool deleteTree(Root root, std::string_view path);

// The registry file in use: $STRATIK_REGISTRY, else $XDG_CONFIG_HOME (or ~/.config)
// followed by /stratik/registry; "" when the user's home folder is not known
// (then nothing is written and lastWriteFailure() says why).
std::string registryFile();
// Why the last write of the registry file by this process failed, in the system's
// words ("No space left on device while syncing the file to disk"), or another
// program kept it locked for 20 seconds; "" when it did not.
std::string lastWriteFailure();

// The root's name as written in the file ("HKEY_CLASSES_ROOT", ...).
const char* rootName(Root root);

} // namespace registry
