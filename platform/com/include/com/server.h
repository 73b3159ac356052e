#pragma once
// Helpers for component libraries (in-process servers) and their registration.
#include "com/com.h"

#include <string>

namespace com {

// The absolute path of the loaded library (or program) that holds address; "" when
// unknown. Components pass the address of one of their own functions.
std::string modulePath(const void* address);

// Loads the library and calls its DllRegisterServer (or DllUnregisterServer).
// Returns its HRESULT, or E_FAIL when the library or the export is missing; a
// readable reason goes to *error when given.
HRESULT registerServer(const std::string& libraryPath, bool unregister, std::string* error = nullptr);

// Registers the library unless clsid is already registered to this very file.
// S_OK when it registered it, S_FALSE when nothing was needed, else the failure
// of registerServer (with its reason in *error).
HRESULT ensureRegistered(const std::string& libraryPath, REFCLSID clsid, std::string* error = nullptr);

// The registry entries of one creatable class of an in-process server.
struct ClassRegistration {
    GUID clsid;
    std::string progId;                   // "Library.Class.1"
    std::string versionIndependentProgId; // "Library.Class"
    std::string description;              // the keys' default value, "Class Class"
    std::string threadingModel = "Apartment";
};

// Writes under HKEY_CLASSES_ROOT: <progId> and <versionIndependentProgId> (default value
// description, CLSID, CurVer on the latter), and CLSID\{clsid} (replaced whole) with
// ProgID, VersionIndependentProgID and InprocServer32 = modulePath with ThreadingModel.
// Returns the key CLSID\{clsid} path on success, "" when the registry cannot be written.
std::string registerClass(const ClassRegistration& entry, const std::string& modulePath);

// Removes what registerClass wrote; true when nothing of it remains.
bool unregisterClass(const ClassRegistration& entry);

} // namespace com
