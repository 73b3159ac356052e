#pragma once
// Moves one zip entry's bytes from memory to a file or a DataBuffer, deflated or
// stored, and yields the CRC-32 and text flag that the zip records carry.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "PipelineHelp.h"

class DataBuffer;
class LogBase;
class ProgressMonitor;

class ZipPipeline {
public:
    virtual ~ZipPipeline() = default;

    // Borrows the block (not freed by the pipeline).
    void setSource(const void* bytes, size_t n);
    // Destinations: an open file (written at its position, not closed), a path
    // (replaced whole through the program's writer), or a DataBuffer to append to.
    void setDestinationFile(FILE* file) { file_ = file; }
    void setDestinationPath(const char* path) { path_ = path; }
    void setDestinationBuffer(DataBuffer* buffer) { buffer_ = buffer; toMemory_ = true; }

    // Deflates (compress set) or stores the source into the destination; true with
    // the CRC-32 and text flag when all bytes arrived (failures logged).
    bool run(uint32_t& crc, bool& text);
    uint64_t compressedSize() const { return result_.compressedSize; }
    uint64_t plainSize() const { return result_.plainSize; }

    bool compress = true;
    int level = 6;                       // deflate level
    LogBase* log = nullptr;
    ProgressMonitor* progress = nullptr;

private:
    const void* source_ = nullptr;
    size_t sourceSize_ = 0;
    FILE* file_ = nullptr;
    const char* path_ = nullptr;
    DataBuffer* buffer_ = nullptr;
    bool toMemory_ = false;
    ZipStreamResult result_;
};
