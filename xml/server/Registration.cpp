/*
 * Writes and removes the registry entries through which COM finds the two classes and their type
 * library. Registration walks the class table, then writes the type library, and stops that work
 * at the first failure without undoing earlier keys. Finally it reads the registered server path
 * back and records it. Unregistration walks the same table, so both directions agree on the names.
 */
#include "Registration.h"

#include "NV_Registry.h"

#include <NorvaneXml.h>
#include <com/guid.h>
#include <com/server.h>
#include <registry/registry.h>

#include <initializer_list>
#include <utility>

using registry::Root;

namespace {

constexpr char kLibraryHelp[] = "Norvane Xml 2.8.0";

// One row drives both registering and unregistering a class; the pointers refer to constants and
// are not owned.
struct ClassScript {
    const GUID* clsid;
    const char* description;  // "NorvaneXml Class"
    const char* progId;       // version-independent ProgID
    bool control;             // adds the control and toolbox entries
};

constexpr ClassScript kClasses[] = {
    {&CLSID_NorvaneXml, "NorvaneXml Class", "NorvaneXml.NorvaneXml", false},
    {&CLSID_XmlFactory, "XmlFactory Class", "NorvaneXml.XmlFactory", true},
};

// Sets each (subkey, name, value) below base; false at the first write that fails.
bool writeAll(const std::string& base,
              std::initializer_list<std::pair<std::string, std::pair<std::string, std::string>>> values)
{
    // An empty subkey addresses base itself, which avoids a path ending in a backslash.
    for (const auto& [subkey, entry] : values) {
        std::string path = subkey.empty() ? base : base + "\\" + subkey;
        if (!registry::setValue(Root::ClassesRoot, path, entry.first, entry.second))
            return false;
    }
    return true;
}

bool createKey(const std::string& path) { return registry::Key::create(Root::ClassesRoot, path).has_value(); }

bool registerClass(const ClassScript& c, const std::string& libraryPath)
{
    // The versioned ProgID is derived, for example "NorvaneXml.XmlFactory" gives
    // "NorvaneXml.XmlFactory.1". unregisterComponent builds it the same way, so change both
    // together.
    const std::string progId1 = std::string(c.progId) + ".1";
    com::ClassRegistration entry{*c.clsid, progId1, c.progId, c.description};
    // The class key is replaced whole, so a second registration leaves one set of keys.
    const std::string classKey = com::registerClass(entry, libraryPath);
    if (classKey.empty())
        return false;
    bool ok = writeAll(classKey, {{"TypeLib", {"", com::guidToString(LIBID_NORVANEXMLLib)}}}) &&
              createKey(classKey + "\\Programmable");
    if (ok && c.control) {
        // The chain stops at the first failing write, and the keys before it stay.
        ok = createKey(progId1 + "\\Insertable") && createKey(classKey + "\\Control") &&
             createKey(classKey + "\\Insertable") &&
             writeAll(classKey, {{"ToolboxBitmap32", {"", libraryPath + ", 101"}},
                                 {"MiscStatus", {"", "0"}},
                                 {"MiscStatus\\1", {"", "132497"}},
                                 {"Version", {"", "1.0"}}});
    }
    return ok;
}

std::string folderOf(const std::string& path)
{
    // "/opt/nv/lib.so" gives "/opt/nv"; a bare file name gives an empty string.
    size_t slash = path.find_last_of("/\\:");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool registerTypeLibrary(const std::string& libraryPath)
{
    const std::string key = "TypeLib\\" + com::guidToString(LIBID_NORVANEXMLLib) + "\\1.0";
    // Old entries go first, so none from an earlier registration survive. The result is ignored.
    registry::deleteTree(Root::ClassesRoot, key);
    return writeAll(key, {{"", {"", kLibraryHelp}},
                          {"0\\linux64", {"", libraryPath}},
                          {"FLAGS", {"", "0"}},
                          {"HELPDIR", {"", folderOf(libraryPath)}}});
}

// Records which library the registry now points at, for installers and diagnostics.
void writeRegisteredDll()
{
    // The path is read back from the registry, not taken from the caller, so after a failed
    // registration it records whatever is registered then.
    NV_Registry reg;
    std::optional<std::string> path = reg.progIdServerPath("NorvaneXml.NorvaneXml");
    if (path)
        reg.writeCompanyValue("Norvane Software, Inc.", "NorvaneXml.NorvaneXml", "registered_dll", *path);
}

} // namespace

HRESULT registerComponent(const std::string& libraryPath)
{
    HRESULT hr = S_OK;
    if (libraryPath.empty())
        hr = E_FAIL;
    for (const ClassScript& c : kClasses)
        if (SUCCEEDED(hr) && !registerClass(c, libraryPath))
            hr = E_FAIL;
    if (SUCCEEDED(hr) && !registerTypeLibrary(libraryPath))
        hr = E_FAIL;
    writeRegisteredDll(); // its own failures do not count
    return hr;
}

HRESULT unregisterComponent()
{
    for (const ClassScript& c : kClasses)
        com::unregisterClass({*c.clsid, std::string(c.progId) + ".1", c.progId, c.description});
    // Removes the whole library key, not just the "1.0" branch that registration writes.
    registry::deleteTree(Root::ClassesRoot, "TypeLib\\" + com::guidToString(LIBID_NORVANEXMLLib));
    return S_OK;
}
