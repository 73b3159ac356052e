#pragma once
// The component's own inflater for raw deflate data (no zlib or gzip wrapper).
// It is resumable: a call that is not marked final stops at a symbol or block
// boundary when its input runs short or the sink has no room, reports how many
// input bytes it used, and the caller passes the unused bytes again at the start
// of its next input.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "HuffmanTable.h"

class DataSink;

class InflateState2 {
public:
    InflateState2();
    virtual ~InflateState2();
    InflateState2(const InflateState2&) = delete;
    InflateState2& operator=(const InflateState2&) = delete;

    // Sets the destination (not owned) and forgets any stopped position.
    void setSink(DataSink* sink);
    static constexpr uint64_t kNoLimit = UINT64_MAX;
    // Caps the total output; a stream that inflates to more fails before the sink
    // gets more than maxBytes. kNoLimit (the default) caps nothing.
    void setOutputLimit(uint64_t maxBytes) { outputLimit_ = maxBytes; }

    // Decodes from input. Returns false on invalid data (consumed = -1; the state is
    // then unusable), else true with consumed = the whole length when the stream
    // has ended and all output reached the sink, or the bytes used so far when it
    // stopped. A final call whose input ends before the stream does fails.
    bool inflate(const uint8_t* input, size_t length, bool isFinal, int64_t& consumed);

    // True once the last block has ended and every byte reached the sink.
    bool isComplete() const { return complete_; }
    // The step at which the last call stopped; 0 when none.
    int resumeState() const { return resumeState_; }
    // Why the last call failed, for the caller's log ("" when it did not).
    const char* lastError() const { return error_; }
    // True when it failed because the output would pass the cap.
    bool overLimit() const { return overLimit_; }
    // Bytes produced so far.
    uint64_t totalOut() const { return slid_ + wp_; }

private:
    enum Kind { Between = -1, StoredData = 10, FixedData = 11, DynamicData = 12 };
    enum Step { Done, Short, Full, Error };
    struct Bits;

    bool run(const uint8_t* input, size_t length, bool isFinal, int64_t& consumed);
    Step readBlockHeader(Bits& br);
    Step readDynamicHeader(Bits& br);
    Step copyStored(Bits& br);
    Step copyStoredDirect(Bits& br);
    Step decodeHuffman(Bits& br, uint64_t& checkpoint, const uint8_t* input);
    bool makeRoom();
    bool flushAll();
    Step fail(const char* text);
    Step failOverLimit();

    DataSink* sink_ = nullptr;
    std::unique_ptr<uint8_t[]> window_;  // 32 KiB history plus room for new output
    size_t wp_ = 0;                      // write position in window_
    size_t handedOn_ = 0;                // bytes before this reached the sink
    uint64_t slid_ = 0;                  // bytes shifted out of the window so far
    uint64_t outputLimit_ = kNoLimit;

    int kind_ = Between;
    bool lastBlock_ = false;
    bool complete_ = false;
    bool failed_ = false;
    bool overLimit_ = false;
    int resumeState_ = 0;
    unsigned bitOffset_ = 0;             // bits already used of the first input byte
    uint32_t storedLeft_ = 0;
    const char* error_ = "";

    HuffmanTable dynLit_, dynDist_;
    const HuffmanTable* lit_ = nullptr;
    const HuffmanTable* dist_ = nullptr;
    unsigned litBits_ = 0, distBits_ = 0;
};
