/*
 * Looks up server paths under the classes root and reads or creates company keys under the local
 * machine root. A ProgID is resolved in two steps, first to its CLSID text and then to the path
 * registered for that class. The writing side opens a key before it tries to create one, going
 * from company key to subkey to value. Failures come back as nullopt, false or -1, and most are
 * also logged through fail.
 */
#include "NV_Registry.h"

#include "core/LogBase.h"

using registry::Key;
using registry::Root;

namespace {
std::string companyPath(std::string_view company)
{
    return "Software\\" + std::string(company);
}
} // namespace

void NV_Registry::fail(const char* text, std::string_view what) const
{
    // The log is optional; without one the caller learns of a failure from the result alone.
    if (!log)
        return;
    log->logError(text);
    log->logData("key", std::string(what).c_str());
}

std::optional<std::string> NV_Registry::progIdServerPath(std::string_view progId) const
{
    // For the ProgID "Lib.Thing" this opens "Lib.Thing\CLSID", whose default value holds the class
    // identifier.
    std::optional<Key> key = Key::open(Root::ClassesRoot, std::string(progId) + "\\CLSID");
    if (!key) {
        fail("Failed to open ProgID key", progId);
        return std::nullopt;
    }
    std::optional<std::string> clsid = queryStringValue(*key, "");
    if (!clsid)
        return std::nullopt;
    return clsidServerPath(*clsid);
}

std::optional<std::string> NV_Registry::clsidServerPath(std::string_view clsid) const
{
    // An empty identifier would leave an empty component in the key path; it is turned down here
    // without a log entry.
    if (clsid.empty())
        return std::nullopt;
    std::optional<Key> key = Key::open(Root::ClassesRoot, "CLSID\\" + std::string(clsid) + "\\InprocServer32");
    if (!key) {
        fail("Failed to open CLSID key", clsid);
        return std::nullopt;
    }
    return queryStringValue(*key, "");
}

std::optional<std::string> NV_Registry::queryStringValue(const Key& key, std::string_view valueName) const
{
    std::optional<std::string> text = key.value(valueName);
    // An empty value counts as missing, so a text returned from here has at least one character.
    if (!text || text->empty()) {
        fail("Registry value not found", key.path() + " [" + std::string(valueName) + "]");
        return std::nullopt;
    }
    return text;
}

std::optional<Key> NV_Registry::openCompanyKey(std::string_view company) const
{
    // A missing key is not logged, since createCompanyKey calls this first and absence is normal
    // there.
    return Key::open(Root::LocalMachine, companyPath(company));
}

std::optional<Key> NV_Registry::createCompanyKey(std::string_view company) const
{
    if (std::optional<Key> key = openCompanyKey(company))
        return key;
    std::optional<Key> key = Key::create(Root::LocalMachine, companyPath(company));
    if (!key)
        fail("Failed to create company key", company);
    return key;
}

std::optional<Key> NV_Registry::openOrCreateKey(std::string_view company, std::string_view subkey) const
{
    // The company key must exist first because the subkey is opened or created relative to it.
    std::optional<Key> companyKey = createCompanyKey(company);
    if (!companyKey)
        return std::nullopt;
    if (std::optional<Key> key = companyKey->openSubKey(subkey))
        return key;
    std::optional<Key> key = companyKey->createSubKey(subkey);
    if (!key)
        fail("Failed to create registry key", subkey);
    return key;
}

bool NV_Registry::writeCompanyValue(std::string_view company, std::string_view subkey,
                                    std::string_view valueName, std::string_view text) const
{
    std::optional<Key> key = openOrCreateKey(company, subkey);
    // Without a key nothing is written; setStringValue answers 0 for success, hence the
    // comparison.
    return key && setStringValue(*key, valueName, text) == 0;
}

int NV_Registry::setStringValue(const Key& key, std::string_view valueName, std::string_view text) const
{
    if (key.setValue(valueName, text))
        return 0;
    fail("Failed to set registry value", key.path() + " [" + std::string(valueName) + "]");
    return -1;
}
