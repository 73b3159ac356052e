#pragma once
// Registry look-ups of the component's own registration: where a class's server
// library is registered, and company values under HKEY_LOCAL_MACHINE\Software.
// Thin members over the project's registry; failures are written to the optional log.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <registry/registry.h>

class LogBase;

class NV_Registry {
public:
    explicit NV_Registry(LogBase* log = nullptr) : log(log) {}
    virtual ~NV_Registry() = default;

    // The server path registered for a ProgID (via its CLSID); nullopt when a key or value is missing.
    std::optional<std::string> progIdServerPath(std::string_view progId) const;
    // The InprocServer32 path of a class identifier text; nullopt for an empty text or a missing key.
    std::optional<std::string> clsidServerPath(std::string_view clsid) const;
    // The named value of key ("" for the default); nullopt when missing or empty.
    std::optional<std::string> queryStringValue(const registry::Key& key, std::string_view valueName) const;
    // HKEY_LOCAL_MACHINE\Software\company when it exists; nullopt otherwise.
    std::optional<registry::Key> openCompanyKey(std::string_view company) const;
    // The company key, created when missing; nullopt when it cannot be created.
    std::optional<registry::Key> createCompanyKey(std::string_view company) const;
    // Software\company\subkey, each created when missing; nullopt on failure.
    std::optional<registry::Key> openOrCreateKey(std::string_view company, std::string_view subkey) const;
    // Writes HKEY_LOCAL_MACHINE\Software\company\subkey [valueName] = text, creating the
    // keys; true when the value was written.
    bool writeCompanyValue(std::string_view company, std::string_view subkey, std::string_view valueName,
                           std::string_view text) const;
    // Sets a text value of key: 0 when written, -1 on failure.
    int setStringValue(const registry::Key& key, std::string_view valueName, std::string_view text) const;

    // Kept for callers that pass it on; the file-backed registry has no access rights.
    uint32_t accessMask = 0xF003F;  // KEY_ALL_ACCESS
    LogBase* log;

private:
    void fail(const char* text, std::string_view what) const;
};
