#pragma once
// The registry scripts of the component's classes and type library.
#include <com/com.h>

#include <string>

// Writes both classes and the type library with libraryPath as their server, then
// records the registered library path; returns the first failure, else S_OK.
HRESULT registerComponent(const std::string& libraryPath);
// Removes both classes' keys and the type library's registration.
HRESULT unregisterComponent();
