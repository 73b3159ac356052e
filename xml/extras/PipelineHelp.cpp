/*
 * Runs a memory block through one deflate or store stage into a file or buffer, and inflates raw
 * deflate data back under an output cap. The four compressing methods only choose a sink and share
 * compress, which builds a single-stage pipeline and reads the checksum and counts off the stage
 * afterwards. The two inflating methods share inflateInto, which drives the inflater directly and
 * sets its limit before feeding it any data.
 */
#include "PipelineHelp.h"

#include "CrcProcessor.h"
#include "DataBufferSink.h"
#include "DataPipeline.h"
#include "DeflateProcessor.h"
#include "FileDataSink.h"
#include "InflateState2.h"
#include "MemoryDataSource.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kWorkBuffer = 60000;
}

// Takes the larger of floor and ratio, then the capacity if that is smaller. The ratio takes over
// above 671088 bytes: 1,000,000 compressed bytes may give 100,000,000, while 1,000 may still give
// 67,108,864.
uint64_t inflateLimit(uint64_t compressedBytes, uint64_t resultCapacity) {
    const uint64_t byRatio =
        compressedBytes > kInflateFloor / kInflateRatio ? compressedBytes * kInflateRatio : kInflateFloor;
    return std::min(resultCapacity, byRatio);
}

// Up to 65536 compressed bytes the floor applies; 100,000 bytes allow 400,000 elements.
uint64_t treeElementLimit(uint64_t compressedBytes) {
    return compressedBytes > kTreeFloorElements / kTreeElementsPerByte ? compressedBytes * kTreeElementsPerByte
                                                                        : kTreeFloorElements;
}

uint64_t elementStarts(const void* text, size_t n, uint64_t limit) {
    if (!text) return 0;
    const char* at = static_cast<const char*>(text);
    const char* const end = at + n;
    uint64_t count = 0;
    // Reaching limit + 1 already proves that the limit is passed, so the rest of the text is not
    // scanned. A '<' that is the last character counts nothing.
    while (count <= limit && at < end && (at = static_cast<const char*>(std::memchr(at, '<', size_t(end - at))))) {
        ++at;
        if (at < end && *at != '/' && *at != '!' && *at != '?') ++count;
    }
    return count;
}

bool PipelineHelp::compress(bool deflate, const void* data, size_t n, DataSink& sink, ZipStreamResult& result) {
    MemoryDataSource source;
    source.data = static_cast<const uint8_t*>(data);
    source.size = data ? n : 0;
    source.progress = progress;
    DeflateProcessor deflater;
    deflater.level = level;
    CrcProcessor store;
    // Only the chosen stage joins the pipeline. Both are declared before it and so outlive it.
    DataProcessor& stage = deflate ? static_cast<DataProcessor&>(deflater) : store;
    store.detectText = true;
    stage.setSource(&source);
    stage.allocWorkBuffer(kWorkBuffer);
    stage.output = &sink;
    DataPipeline pipeline;
    pipeline.log = log;
    pipeline.addProcessor(&stage);
    const bool ok = pipeline.run();
    if (deflate) {
        result = {deflater.finalCrc(), !deflater.isBinary(), deflater.bytesRead(), deflater.bytesWritten()};
    } else {
        result = {store.finalCrc(), !store.isBinary(), store.bytesReceived(), store.bytesPassedOn()};
    }
    // A run that succeeds but took in fewer bytes than the source holds is still a failure. The
    // result is filled in either way.
    return ok && result.plainSize == source.size;
}

bool PipelineHelp::deflateMemoryToFile(const void* data, size_t n, FILE* file, ZipStreamResult& result) {
    FileDataSink sink;
    sink.file = file;
    return compress(true, data, n, sink, result);
}

bool PipelineHelp::deflateMemoryToMemory(const void* data, size_t n, DataBuffer& out, ZipStreamResult& result) {
    DataBufferSink sink;
    sink.target = &out;
    return compress(true, data, n, sink, result);
}

bool PipelineHelp::storeMemoryToFile(const void* data, size_t n, FILE* file, ZipStreamResult& result) {
    FileDataSink sink;
    sink.file = file;
    return compress(false, data, n, sink, result);
}

bool PipelineHelp::storeMemoryToMemory(const void* data, size_t n, DataBuffer& out, ZipStreamResult& result) {
    DataBufferSink sink;
    sink.target = &out;
    return compress(false, data, n, sink, result);
}

bool PipelineHelp::inflateInto(const void* data, size_t n, DataSink& sink, uint64_t capacity, bool& overLimit) {
    InflateState2 inflater;
    inflater.setSink(&sink);
    inflater.setOutputLimit(inflateLimit(data ? n : 0, std::min(maxOutput, capacity)));
    int64_t consumed = 0;
    overLimit = false;
    // The input is handed over in one piece, and isComplete also rejects data that stop before the
    // deflate stream ends.
    if (!inflater.inflate(static_cast<const uint8_t*>(data), data ? n : 0, true, consumed) || !inflater.isComplete()) {
        overLimit = inflater.overLimit();
        if (log) {
            log->logError("Failed to inflate the compressed data.");
            log->logData("reason", *inflater.lastError() ? inflater.lastError() : "the destination is full");
        }
        return false;
    }
    return true;
}

bool PipelineHelp::inflateMemoryToFile(const void* data, size_t n, FILE* file) {
    FileDataSink sink;
    sink.file = file;
    // Inflating uses no source object, so progress is attached to the sink here, not to the source
    // as in compress.
    sink.progress = progress;
    bool overLimit = false;
    return inflateInto(data, n, sink, InflateState2::kNoLimit, overLimit);
}

bool PipelineHelp::inflateMemoryToMemory(const void* data, size_t n, DataBuffer& out) {
    DataBufferSink sink;
    sink.target = &out;
    // The buffer is held to the same limit while it fills, so it never grows
    // (doubling) past what the inflate may give.
    const unsigned int ownLimit = out.limit();
    // With 1,000 compressed bytes, ample room and the default maxOutput, cap is 67,108,864; if out
    // already holds 500 bytes, its temporary limit becomes 67,109,364.
    const uint64_t cap = inflateLimit(data ? n : 0, std::min<uint64_t>(maxOutput, out.room()));
    out.setLimit(unsigned(out.getSize() + cap));
    bool overLimit = false;
    const bool ok = inflateInto(data, n, sink, cap, overLimit);
    // The caller's limit comes back after a failure too.
    out.setLimit(ownLimit);
    if (overLimit) out.markLimitReached();
    return ok;
}
