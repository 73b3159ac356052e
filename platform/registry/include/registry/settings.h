#pragma once
// Per-user settings: text values by application, section and key, kept under
// HKEY_CURRENT_USER\Software\<application>\<section>.
#include <string>
#include <string_view>

namespace registry {

// The program's own application name and section.
inline constexpr std::string_view kSettingsApp = "Quarne Software";
inline constexpr std::string_view kSettingsSection = "Stratik";

// The stored value, or defaultValue when it is missing.
std::string getSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {});
// Stores the value; false when the registry file cannot be written.
bool saveSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value);
// Removes one key, or the whole section when key is empty; false when nothing was there.
bool deleteSetting(std::string_view app, std::string_view section, std::string_view key = {});

} // namespace registry
