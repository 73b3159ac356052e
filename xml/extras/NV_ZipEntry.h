#pragma once
// One entry of the in-memory zip container: its name, method, CRC and sizes, and
// the operations that write its zip records or hand out its data. Handles observe
// it, so they learn when it is deleted.
#include <cstdint>
#include <cstdio>

#include "Subject.h"
#include "core/StringBuffer.h"

class DataBuffer;
class LogBase;
class NV_BuildZip;
class ProgressMonitor;

class NV_ZipEntry : public Subject {
public:
    NV_ZipEntry() = default;
    ~NV_ZipEntry() override;

    // Writes the local record and the data at the file's position; offset grows by
    // the bytes written. False (logged) on failure.
    virtual bool writeLocalRecord(FILE* file, uint64_t& offset, ProgressMonitor* progress) { return false; }
    // Writes the central-directory record; offset grows by the bytes written.
    virtual bool writeCentralRecord(FILE* file, uint64_t& offset) { return false; }
    virtual uint64_t compressedSize() { return 0; }
    virtual uint64_t uncompressedSize() { return 0; }
    // Appends the raw deflate form of the data to out.
    virtual bool copyCompressed(DataBuffer& out) { return false; }
    // Appends the plain data to out.
    virtual bool inflateTo(DataBuffer& out) { return false; }
    // Writes the plain data to folder/<name> (only the file part with dropPath),
    // never outside folder: no link in the entry's path is followed. Returns 1, or
    // 0 (logged, naming the entry) for an unsafe name, a size above sizeCap, a
    // target that is a link, a read-only file or no regular file, a name another
    // entry of the container was extracted to, or a failed write; a file that was
    // there keeps its content whenever 0 is returned.
    virtual int extractToFile(const char* folder, bool dropPath, LogBase* log, ProgressMonitor* progress,
                              uint64_t sizeCap = 0xFFFFFFFFu) { return 0; }
    // Replaces the data by plain bytes (adopt: takes the malloc() block).
    virtual void replaceData(void* bytes, uint32_t n, bool adopt) {}
    // Appends plain bytes.
    virtual void appendData(const void* bytes, uint32_t n) {}
    virtual bool isValid() { return false; }
    // The entry's time as a file time (100 ns units since 1601, local time).
    virtual uint64_t getFileTime();
    virtual void setFileTime(uint64_t fileTime) {}
    virtual bool isDirectoryEntry() { return false; }
    virtual uint64_t progressSize() { return 10; }

    StringBuffer name;
    uint16_t method = 8;            // 8 deflate, 0 stored
    int level = 6;
    LogBase* log = nullptr;         // the log of the handle using the entry
    uint32_t crc = 0;
    uint64_t lastCompressedSize = 0;
    int levelOfCompressedSize = 6;
    uint64_t localOffset = 0;
    bool text = false;
    StringBuffer* comment = nullptr;  // owned; written to the central record when set
    NV_ZipEntry* next = nullptr;      // the builder's list
    NV_BuildZip* container = nullptr; // the builder holding the entry
};

// DOS date and time of a local time, and back, through the 64-bit file time.
uint64_t fileTimeFromDos(uint16_t date, uint16_t time);
void dosFromFileTime(uint64_t fileTime, uint16_t& date, uint16_t& time);
// The current local time as a file time.
uint64_t localFileTimeNow();
