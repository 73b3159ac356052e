#pragma once
// A zip entry whose data live in memory, plain or already raw-deflated.
#include "NV_ZipEntry.h"
#include "core/DataBuffer.h"

class NV_DataEntry : public NV_ZipEntry {
public:
    // compressed: the data given later are raw deflate data. The entry's time is now.
    explicit NV_DataEntry(bool compressed);
    ~NV_DataEntry() override = default;

    bool writeLocalRecord(FILE* file, uint64_t& offset, ProgressMonitor* progress) override;
    bool writeCentralRecord(FILE* file, uint64_t& offset) override;
    uint64_t compressedSize() override;
    uint64_t uncompressedSize() override;
    bool copyCompressed(DataBuffer& out) override;
    bool inflateTo(DataBuffer& out) override;
    int extractToFile(const char* folder, bool dropPath, LogBase* log, ProgressMonitor* progress,
                      uint64_t sizeCap = 0xFFFFFFFFu) override;
    void replaceData(void* bytes, uint32_t n, bool adopt) override;
    void appendData(const void* bytes, uint32_t n) override;
    bool isValid() override { return true; }
    uint64_t getFileTime() override { return fileTimeFromDos(dosDate_, dosTime_); }
    void setFileTime(uint64_t fileTime) override { dosFromFileTime(fileTime, dosDate_, dosTime_); }
    uint64_t progressSize() override;

    // Replaces the data; compressed: they are raw deflate data.
    void setContent(void* bytes, uint32_t n, bool adopt, bool compressed);
    bool isCompressed() const { return compressed_; }
    uint16_t dosDate() const { return dosDate_; }
    uint16_t dosTime() const { return dosTime_; }
    const DataBuffer& data() const { return data_; }

private:
    bool makePlain();

    DataBuffer data_;
    bool compressed_;
    uint64_t plainSize_ = 0;
    bool plainSizeValid_ = false;
    bool compressedSizeValid_ = false;
    uint16_t dosDate_ = 0;
    uint16_t dosTime_ = 0;
};
