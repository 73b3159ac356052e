#pragma once
// A caller's handle on one entry of a ClsZip. It observes the entry, so once the
// container deletes the entry the handle answers "Object not initialized".
#include "ClsBase.h"
#include "Observer.h"

class DataBuffer;
class NV_ZipEntry;

class ClsZipEntry : public ClsBase, public Observer {
public:
    explicit ClsZipEntry(NV_ZipEntry* entry);

    // Appends the entry's plain data to out; false (logged) when they do not inflate.
    bool inflate(DataBuffer& out);
    // Appends the entry's raw deflate data to out; false (logged) on failure.
    bool copyCompressed(DataBuffer& out);
    // The observed entry, or null once it has been deleted.
    NV_ZipEntry* entry() const { return entry_; }

    void subjectDestroyed(int32_t eventValue) override { entry_ = nullptr; }

private:
    NV_ZipEntry* entry_;
};
