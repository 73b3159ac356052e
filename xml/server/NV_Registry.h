#pragma once
// Registry look-ups of the component's own registration: where a class's server
// library is registered, and company values under HKEY_LOCAL_MACHINE\Software.
#include <optional>
#include <string>
#include <string_view>

class NV_Registry {
public:
    virtual ~NV_Registry() = default;

    // The server path registered for a ProgID (via its CLSID); nullopt when a key or value is missing.
    std::optional<std::string> progIdServerPath(std::string_view progId) const;
    // The InprocServer32 path of a class identifier text; nullopt for an empty text or a missing key.
    std::optional<std::string> clsidServerPath(std::string_view clsid) const;
    // Writes HKEY_LOCAL_MACHINE\Software\company\subkey [valueName] = text, creating the
    // keys; true when the value was written.
    bool writeCompanyValue(std::string_view company, std::string_view subkey, std::string_view valueName,
                           std::string_view text) const;
};
