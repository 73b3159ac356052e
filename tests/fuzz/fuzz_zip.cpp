// Feeds arbitrary bytes to the zip container as the compressed data of an entry and
// reads them back every way the container offers: inflating, sizing, extracting.
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include "ClsZip.h"
#include "ClsZipEntry.h"
#include "NV_BuildZip.h"
#include "NV_ZipEntry.h"
#include "core/DataBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    DataBuffer compressed;
    compressed.setData(data, unsigned(size));
    ClsZip zip;
    ClsZipEntry* entry = zip.appendCompressed("fuzz.bin", compressed);
    if (!entry) abort();  // non-empty data with a name is always taken
    DataBuffer out;
    const bool inflated = entry->inflate(out);
    NV_ZipEntry* raw = entry->entry();
    const uint64_t size1 = raw->uncompressedSize();
    if (inflated && size1 != out.getSize()) abort();
    DataBuffer again;
    raw->copyCompressed(again);
    if (again.getSize() != size) abort();
    // Writing the records makes the data plain (inflating them) first.
    FILE* sink = std::tmpfile();
    uint64_t offset = 0;
    const bool written = raw->writeLocalRecord(sink, offset, nullptr);
    if (written != inflated) abort();
    std::fclose(sink);
    delete entry;
    return 0;
}
