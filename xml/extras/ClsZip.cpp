/*
 * Adds entries to an in-memory zip and gives out handles on them. Both ways of adding go through
 * append, which checks the arguments, has the NV_BuildZip object create the entry and wraps it in
 * a new ClsZipEntry. Failures are logged inside a named log context and reported as null.
 */
#include "ClsZip.h"

#include "ClsZipEntry.h"
#include "NV_BuildZip.h"
#include "NV_DataEntry.h"
#include "core/DataBuffer.h"

ClsZip::ClsZip() : builder_(new NV_BuildZip) {}

ClsZip::~ClsZip() { delete builder_; }

NV_BuildZip* ClsZip::builder() {
    if (!builder_) builder_ = new NV_BuildZip;
    return builder_;
}

ClsZipEntry* ClsZip::append(const char* context, const char* name, const void* bytes, uint32_t length,
                            bool compressed) {
    log().enterContext(context, true);
    ClsZipEntry* handle = nullptr;
    try {
        // The order of the tests decides the message: null bytes with length 0 are reported as a
        // bad length. The empty-name test reads the first character, so it relies on the null test
        // before it.
        if (!name) {
            log().logError("null parameter");
        } else if (length == 0) {
            log().logError("Data length must be > 0");
        } else if (!bytes) {
            log().logError("null parameter");
        } else if (!*name) {
            log().logError("No filename was provided");
        } else {
            NV_DataEntry* entry = compressed ? builder()->addCompressedEntry(name, bytes, length, false)
                                             : builder()->addEntry(name, bytes, length, false);
            handle = new ClsZipEntry(entry);
        }
    } catch (...) {
        log().logError("Unexpected exception");
        handle = nullptr;
    }
    log().leaveContext();
    return handle;
}

ClsZipEntry* ClsZip::appendData(const char* name, const void* bytes, uint32_t length) {
    return append("AppendData", name, bytes, length, false);
}

ClsZipEntry* ClsZip::appendCompressed(const char* name, const DataBuffer& compressed) {
    // An empty buffer has size 0 and is therefore refused by the length test in append.
    return append("AppendCompressed", name, compressed.getData(), compressed.getSize(), true);
}

ClsZipEntry* ClsZip::getEntryByIndex(int index) {
    log().enterContext("GetEntryByIndex", true);
    ClsZipEntry* handle = nullptr;
    if (!builder_) {
        log().logError("No zip file has been opened.");
    } else if (index < 0 || index >= builder_->count()) {
        log().logDataInt("index", index);
        // For a container without entries this logs -1.
        log().logDataInt("max_index", builder_->count() - 1);
        log().logError("Bad index");
    } else if (NV_ZipEntry* entry = builder_->entryAt(index)) {
        // Each call makes another handle, so one entry can have several, each to be deleted by its
        // caller.
        handle = new ClsZipEntry(entry);
    } else {
        log().logDataInt("index", index);
        log().logError("No zip entry found at the given index");
    }
    log().leaveContext();
    return handle;
}
