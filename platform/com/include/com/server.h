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

} // namespace com
