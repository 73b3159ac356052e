#pragma once
// libcups, loaded when a job on a real printer first asks the print service something:
// the program starts without it and the twenty-odd libraries it pulls in (TLS,
// Kerberos, Avahi). Qt's own print support loads the same library when it needs it.
#include <cups/cups.h>

#include <string>

namespace draw {

struct CupsLibrary {
    const char* (*server)();
    int (*port)();
    http_encryption_t (*encryption)();
    http_t* (*connect)(const char*, int, http_addrlist_t*, int, http_encryption_t, int, int, int*);
    void (*close)(http_t*);
    ipp_status_t (*lastError)();
    const char* (*lastErrorString)();
};

// The library's functions, loaded on the first call; null (with why set) when it
// cannot be loaded.
const CupsLibrary* cupsLibrary(std::string* why = nullptr);

}  // namespace draw
