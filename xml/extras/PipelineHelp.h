#pragma once
// Ready-made pipelines from a memory block into an open file or a DataBuffer:
// deflate, store (CRC-32 and text check only) and inflate.
#include <cstddef>
#include <cstdint>
#include <cstdio>

class DataBuffer;
class DataProcessor;
class DataSink;
class LogBase;
class ProgressMonitor;

struct ZipStreamResult {
    uint32_t crc = 0;
    bool text = false;           // the first 800 bytes look like text
    uint64_t plainSize = 0;
    uint64_t compressedSize = 0; // bytes that reached the destination
};

class PipelineHelp {
public:
    virtual ~PipelineHelp() = default;

    // Each returns true when all bytes reached the destination (failures logged).
    bool deflateMemoryToFile(const void* data, size_t n, FILE* file, ZipStreamResult& result);
    bool deflateMemoryToMemory(const void* data, size_t n, DataBuffer& out, ZipStreamResult& result);
    bool storeMemoryToFile(const void* data, size_t n, FILE* file, ZipStreamResult& result);
    bool storeMemoryToMemory(const void* data, size_t n, DataBuffer& out, ZipStreamResult& result);
    // Raw deflate data in, plain bytes out; false (logged) for data that do not
    // inflate completely or would exceed maxOutput.
    bool inflateMemoryToFile(const void* data, size_t n, FILE* file);
    bool inflateMemoryToMemory(const void* data, size_t n, DataBuffer& out);

    ProgressMonitor* progress = nullptr;  // optional
    LogBase* log = nullptr;               // optional
    uint64_t maxOutput = 0xFFFFFFFFu;     // cap on inflated bytes
    int level = 6;                        // deflate level

private:
    bool compress(bool deflate, const void* data, size_t n, DataSink& sink, ZipStreamResult& result);
    bool inflateInto(const void* data, size_t n, DataSink& sink);
};
