#pragma once
// An in-memory zip container: entries added as plain or raw-deflated bytes, handed
// out as ClsZipEntry handles (the caller deletes a handle; the container owns the
// entries).
#include "ClsBase.h"

class ClsZipEntry;
class DataBuffer;
class NV_BuildZip;

class ClsZip : public ClsBase {
public:
    ClsZip();
    ~ClsZip() override;

    // A new plain entry holding a copy of the bytes, or null (logged) for a null
    // name or bytes, a length of 0 or an empty name.
    ClsZipEntry* appendData(const char* name, const void* bytes, uint32_t length);
    // A new entry holding a copy of raw deflate data, or null (logged) as above.
    ClsZipEntry* appendCompressed(const char* name, const DataBuffer& compressed);
    // A handle on the index-th entry, or null (logged) when there is none.
    ClsZipEntry* getEntryByIndex(int index);

    NV_BuildZip* builder();

private:
    ClsZipEntry* append(const char* context, const char* name, const void* bytes, uint32_t length, bool compressed);

    NV_BuildZip* builder_;
};
