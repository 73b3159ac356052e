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

// Every inflate stops before its output passes inflateLimit: no more than its
// result can hold, and no more than kInflateRatio times the compressed size once
// past kInflateFloor. Honest data (text, XML, pictures) stays far below that
// ratio; runs of one repeated byte reach ~1000 (deflate's maximum), which is what a
// decompression bomb is made of.
constexpr uint64_t kInflateRatio = 100;
constexpr uint64_t kInflateFloor = uint64_t(64) << 20;  // 64 MiB
uint64_t inflateLimit(uint64_t compressedBytes, uint64_t resultCapacity);

// A tree takes about 180 bytes an element, however little text stands for it: 60 MB
// of "<a/>", which deflate packs into 58 KB, would be 15 million elements in 2.7 GB.
// What decompresses into a tree is held to kTreeElementsPerByte elements for each
// compressed byte once past kTreeFloorElements, which any input may reach. Honest XML
// stays below 2 (a document about 0.1, a grid of numbered rows about 1.6).
constexpr uint64_t kTreeElementsPerByte = 4;
constexpr uint64_t kTreeFloorElements = 262144;
uint64_t treeElementLimit(uint64_t compressedBytes);
// The elements XML text may hold, counted up to limit + 1: each begins with a '<'
// that no '/', '!' or '?' follows, so the parser builds no more than this count.
uint64_t elementStarts(const void* text, size_t n, uint64_t limit);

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
    // inflate completely or would pass inflateLimit (n, maxOutput, and for memory
    // the room out's limit leaves). out is marked limitReached when the limit stopped it.
    bool inflateMemoryToFile(const void* data, size_t n, FILE* file);
    bool inflateMemoryToMemory(const void* data, size_t n, DataBuffer& out);

    ProgressMonitor* progress = nullptr;  // optional
    LogBase* log = nullptr;               // optional
    uint64_t maxOutput = 0xFFFFFFFFu;     // cap on inflated bytes
    int level = 6;                        // deflate level

private:
    bool compress(bool deflate, const void* data, size_t n, DataSink& sink, ZipStreamResult& result);
    // overLimit is set when the limit stopped it.
    bool inflateInto(const void* data, size_t n, DataSink& sink, uint64_t capacity, bool& overLimit);
};
