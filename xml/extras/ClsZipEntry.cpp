/*
 * Forwards reading requests to an observed zip entry and logs their failures. The constructor
 * registers the handle with the entry, and subjectDestroyed later clears entry_, which is why both
 * operations test it first.
 */
#include "ClsZipEntry.h"

#include "NV_ZipEntry.h"

ClsZipEntry::ClsZipEntry(NV_ZipEntry* entry) : entry_(entry) {
    if (entry_) entry_->addObserver(this);
}

bool ClsZipEntry::inflate(DataBuffer& out) {
    log().enterContext("Inflate", true);
    bool ok = false;
    if (!entry_) {
        log().logError("Object not initialized");
    } else {
        // Set on each call because several handles may share the entry; its messages then go to
        // the handle in use.
        entry_->log = &log();
        ok = entry_->inflateTo(out);
        if (!ok) {
            log().logError("Invalid compressed data to inflate");
            log().logData("zip_entry", entry_->name.getString());
        }
    }
    log().leaveContext();
    return ok;
}

bool ClsZipEntry::copyCompressed(DataBuffer& out) {
    log().enterContext("Copy", true);
    bool ok = false;
    if (!entry_) {
        log().logError("Object not initialized");
    } else {
        entry_->log = &log();
        ok = entry_->copyCompressed(out);
        if (!ok) {
            log().logError("Cannot copy compressed data");
            log().logData("zip_entry", entry_->name.getString());
        }
    }
    log().leaveContext();
    return ok;
}
