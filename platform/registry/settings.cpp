/*
 * Maps an application, section and key to a named value of one registry key under the current
 * user, and leaves storage and locking to the registry functions.
 */
#include "registry/settings.h"

#include "registry/registry.h"

namespace registry {
namespace {

// For "App" and "Main" this gives "Software\App\Main"; a "\" inside either name adds a further
// level.
std::string sectionPath(std::string_view app, std::string_view section)
{
    std::string path = "Software\\";
    path += app;
    path += '\\';
    path += section;
    return path;
}

} // namespace

std::string getSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue)
{
    if (key.empty()) return std::string(defaultValue);
    auto value = queryValue(Root::CurrentUser, sectionPath(app, section), key);
    return value ? *value : std::string(defaultValue);
}

bool saveSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value)
{
    // Empty names are skipped when a path is split, so an empty section would put the value in the
    // application's own key.
    if (app.empty() || section.empty() || key.empty()) return false;
    return setValue(Root::CurrentUser, sectionPath(app, section), key, value);
}

bool deleteSetting(std::string_view app, std::string_view section, std::string_view key)
{
    // An empty section would otherwise make the deletion below take the whole application.
    if (app.empty() || section.empty()) return false;
    if (key.empty()) return deleteTree(Root::CurrentUser, sectionPath(app, section));
    auto sectionKey = Key::open(Root::CurrentUser, sectionPath(app, section));
    return sectionKey && sectionKey->deleteValue(key);
}

} // namespace registry
