#pragma once
// A stage that passes bytes through unchanged, computing their CRC-32, counting
// them and, when asked, deciding whether they are text.
#include "DataProcessor.h"
#include "DetermineAscii.h"
#include "ZipCRC.h"

class CrcProcessor : public DataProcessor {
public:
    const char* name() const override { return "CrcProcessor"; }
    bool start() override;
    void finish() override { finalCrc_ = crc_.result(); }
    int timeSlice() override;
    int64_t heldBytes() override;

    bool detectText = false;                    // set before the run
    uint32_t finalCrc() const { return finalCrc_; }
    uint64_t bytesReceived() const { return received_; }
    uint64_t bytesPassedOn() const { return passedOn_; }
    bool isBinary() const { return ascii_.isBinary(); }

private:
    int sliceFromSource();
    int sliceFromRing();
    bool passOn(const uint8_t* data, size_t n);

    uint64_t received_ = 0;
    uint64_t passedOn_ = 0;
    const uint8_t* pending_ = nullptr;
    size_t pendingCount_ = 0;
    DetermineAscii ascii_;
    uint32_t finalCrc_ = 0;
    ZipCRC crc_;
};
