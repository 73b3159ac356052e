#include "CupsLibrary.h"

#include <net/LateLibrary.h>

namespace draw {

const CupsLibrary* cupsLibrary(std::string* why) {
    // It stays loaded: Qt's print support may hold it too.
    return net::lateLibrary<CupsLibrary>("libcups.so.2", [](auto need, CupsLibrary& f) {
        need("cupsServer", f.server);
        need("ippPort", f.port);
        need("cupsEncryption", f.encryption);
        need("httpConnect2", f.connect);
        need("httpClose", f.close);
        need("cupsLastError", f.lastError);
        need("cupsLastErrorString", f.lastErrorString);
    }, why);
}

}  // namespace draw
