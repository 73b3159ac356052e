// regsvr [-u] <library>: registers a component library (or unregisters it with -u)
// in the registry named by $STRATIK_REGISTRY.
#include "com/server.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    bool unregister = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0) unregister = true;
        else if (!library && argv[i][0] != '-') library = argv[i];
        else library = nullptr, i = argc;
    }
    if (!library) {
        std::fprintf(stderr, "usage: regsvr [-u] <library>\n");
        return 2;
    }
    std::string error;
    const HRESULT hr = com::registerServer(library, unregister, &error);
    if (FAILED(hr)) {
        std::fprintf(stderr, "regsvr: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
