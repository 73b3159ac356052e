#pragma once
// A pipeline stage that compresses the bytes passing through into raw deflate data
// (zlib: window bits -15, memory level 8, default strategy) and on the way computes
// their CRC-32 and whether they are text.
#include "DataProcessor.h"
#include "DetermineAscii.h"
#include "ZipCRC.h"

struct z_stream_s;

class DeflateProcessor : public DataProcessor {
public:
    DeflateProcessor();
    ~DeflateProcessor() override;

    const char* name() const override { return "DeflateProcessor"; }
    // A new compressor; false (logged) when zlib cannot set it up.
    bool start() override;
    void finish() override;
    int timeSlice() override;
    int64_t totalBytes() override { return int64_t(totalRead_); }
    // Work still to do: 1 until the stream ended, plus input and output not yet passed on.
    int64_t heldBytes() override;

    int level = 6;                                  // set before the run
    uint32_t finalCrc() const { return finalCrc_; }
    bool isBinary() const { return ascii_.isBinary(); }
    uint64_t bytesRead() const { return totalRead_; }
    uint64_t bytesWritten() const { return totalWritten_; }

private:
    bool compress(const uint8_t* in, size_t n, int flush, size_t& consumed);
    int handOn();
    void endStream();

    z_stream_s* stream_ = nullptr;
    uint8_t* out_;
    size_t produced_ = 0;
    size_t handed_ = 0;
    const uint8_t* input_ = nullptr;
    size_t inputPending_ = 0;
    bool finishing_ = false;
    bool ended_ = false;
    bool crcFixed_ = false;
    ZipCRC crc_;
    uint32_t finalCrc_ = 0;
    DetermineAscii ascii_;
    uint64_t totalRead_ = 0;
    uint64_t totalWritten_ = 0;
};
