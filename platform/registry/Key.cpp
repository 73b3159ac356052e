/*
 * Turns key paths into walks over the registry's node tree, anew on every call: a Key holds just a
 * root and a path, so it stays usable when the tree is reloaded. Reads and changes run as
 * callbacks inside RegistryStore, which holds its mutex meanwhile; a callback must therefore not
 * call the store again, and must copy out what it returns. A change callback returns true only
 * when it altered the tree, since that result decides whether the file is written.
 */
#include "registry/registry.h"

#include "RegistryStore.h"

namespace registry {
namespace {

// An empty path gives the root itself; a missing name or a control character in the path gives
// null.
const RegistryNode* find(const RegistryNode& root, std::string_view path)
{
    std::vector<std::string_view> names;
    if (!splitKeyPath(path, names)) return nullptr;
    const RegistryNode* node = &root;
    for (auto name : names) {
        node = node->child(name);
        if (!node) return nullptr;
    }
    return node;
}

// created is only ever set to true here, so the caller starts it as false. The path is split
// before the walk, so an invalid one adds no nodes.
RegistryNode* findOrCreate(RegistryNode& root, std::string_view path, bool& created)
{
    std::vector<std::string_view> names;
    if (!splitKeyPath(path, names)) return nullptr;
    RegistryNode* node = &root;
    for (auto name : names) {
        RegistryNode* next = node->child(name);
        if (!next) {
            next = &node->childOrCreate(name);
            created = true;
        }
        node = next;
    }
    return node;
}

// Drops empty names, so "\a\\b\" becomes "a\b".
std::string normalized(std::string_view path)
{
    std::vector<std::string_view> names;
    splitKeyPath(path, names);
    std::string out;
    for (auto name : names) {
        if (!out.empty()) out += '\\';
        out += name;
    }
    return out;
}

std::string joined(const std::string& base, std::string_view sub)
{
    const std::string tail = normalized(sub);
    if (base.empty()) return tail;
    if (tail.empty()) return base;
    return base + '\\' + tail;
}

bool validPath(std::string_view path)
{
    std::vector<std::string_view> names;
    return splitKeyPath(path, names);
}

} // namespace

std::optional<Key> Key::open(Root root, std::string_view path)
{
    if (!keyExists(root, path)) return std::nullopt;
    return Key(root, normalized(path));
}

std::optional<Key> Key::create(Root root, std::string_view path)
{
    if (!validPath(path)) return std::nullopt;
    if (!keyExists(root, path)) {
        const bool ok = RegistryStore::instance().write(root, [&](RegistryNode& node) {
            bool created = false;
            findOrCreate(node, path, created);
            return created;
        });
        // write also returns false when another process made the key after the check above,
        // because then nothing was created; the second look tells that from a failed save.
        if (!ok && !keyExists(root, path)) return std::nullopt;
    }
    return Key(root, normalized(path));
}

std::optional<Key> Key::openSubKey(std::string_view path) const { return open(root_, joined(path_, path)); }

std::optional<Key> Key::createSubKey(std::string_view path) const
{
    if (!validPath(path)) return std::nullopt;
    return create(root_, joined(path_, path));
}

std::optional<std::string> Key::value(std::string_view name) const { return queryValue(root_, path_, name); }

bool Key::setValue(std::string_view name, std::string_view text) const
{
    return registry::setValue(root_, path_, name, text);
}

bool Key::deleteValue(std::string_view name) const
{
    return RegistryStore::instance().write(root_, [&](RegistryNode& node) {
        // find keeps a missing key from being created; the cast is allowed because node itself is
        // not const here.
        auto* key = const_cast<RegistryNode*>(find(node, path_));
        return key && key->removeValue(name);
    });
}

bool Key::deleteSubTree(std::string_view path) const
{
    // An empty subpath would join to this key's own path and delete the key itself.
    if (normalized(path).empty()) return false;
    return deleteTree(root_, joined(path_, path));
}

std::vector<std::string> Key::subKeyNames() const
{
    return RegistryStore::instance().read(root_, [&](const RegistryNode& node) {
        std::vector<std::string> names;
        if (const RegistryNode* key = find(node, path_))
            for (const auto& child : key->children) names.push_back(child->name);
        return names;
    });
}

std::vector<std::string> Key::valueNames() const
{
    return RegistryStore::instance().read(root_, [&](const RegistryNode& node) {
        std::vector<std::string> names;
        if (const RegistryNode* key = find(node, path_))
            for (const auto& value : key->values) names.push_back(value.first);
        return names;
    });
}

bool keyExists(Root root, std::string_view path)
{
    return RegistryStore::instance().read(root, [&](const RegistryNode& node) { return find(node, path) != nullptr; });
}

std::optional<std::string> queryValue(Root root, std::string_view path, std::string_view name)
{
    return RegistryStore::instance().read(root, [&](const RegistryNode& node) -> std::optional<std::string> {
        const RegistryNode* key = find(node, path);
        if (!key) return std::nullopt;
        const std::string* text = key->value(name);
        if (!text) return std::nullopt;
        return *text;
    });
}

bool setValue(Root root, std::string_view path, std::string_view name, std::string_view text)
{
    if (!validPath(path)) return false;
    // write gives false both for an unchanged value and for a failed save. Reading back tells them
    // apart: after a failed save the store has reloaded the old file, so a new text is not found
    // there. Setting "5" over "5" writes nothing and still returns true.
    return RegistryStore::instance().write(root, [&](RegistryNode& node) {
        bool created = false;
        RegistryNode* key = findOrCreate(node, path, created);
        const std::string* old = key->value(name);
        if (old && *old == text && !created) return false; // unchanged: nothing to write
        key->setValue(name, text);
        return true;
    }) || queryValue(root, path, name) == std::string(text);
}

bool deleteTree(Root root, std::string_view path)
{
    std::vector<std::string_view> names;
    // With no names the path means the root, which cannot be removed.
    if (!splitKeyPath(path, names) || names.empty()) return false;
    return RegistryStore::instance().write(root, [&](RegistryNode& node) {
        RegistryNode* parent = &node;
        // Stops one name short: for "a\b\c" it goes to a, then b, and c is removed from b.
        for (size_t i = 0; i + 1 < names.size(); ++i) {
            parent = parent->child(names[i]);
            if (!parent) return false;
        }
        return parent->removeChild(names.back());
    });
}

} // namespace registry
