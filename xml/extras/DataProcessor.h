#pragma once
// One stage of a data pipeline. A stage reads from its source (first stage) or from
// the ring that the previous stage writes into (it is itself a sink), works on the
// bytes and pushes the result into its output sink, a little per time slice.
#include <cstdint>

#include "MemoryDataSink.h"
#include "core/NorvaneObject.h"
#include "core/StringBuffer.h"

class DataSource;
class LogBase;

class DataProcessor : public MemoryDataSink, public NorvaneObject {
public:
    DataProcessor();                 // input ring of 50000 bytes, name "processor_<n>"
    ~DataProcessor() override;

    virtual const char* name() const = 0;
    // Called once before the first slice; false when the stage cannot run.
    virtual bool start() { return true; }
    // Called once after the last slice.
    virtual void finish() {}
    // One step of work: 0, or -1 when reading the source or writing the output failed.
    virtual int timeSlice() = 0;

    void setSource(DataSource* source) { source_ = source; }
    // Frees an owned work buffer and owns a new one of n bytes.
    void allocWorkBuffer(size_t n);
    // Frees an owned work buffer and reads into the caller's block instead.
    void useWorkBuffer(uint8_t* block, size_t n);
    // The source's end; true without a source.
    bool sourceAtEnd();
    const char* instanceName() const { return instanceName_.getString(); }
    // Bytes read, consumed or written so far, so the pipeline can tell a stalled run.
    uint64_t bytesMoved() const { return moved_; }

    DataSink* output = nullptr;      // set by the caller before the run
    LogBase* log = nullptr;          // set by the pipeline before every slice

protected:
    // Logs text (when a log is set) and returns -1.
    int failSlice(const char* text);

    DataSource* source_ = nullptr;
    uint8_t* workBuffer_ = nullptr;
    size_t workSize_ = 0;
    uint64_t moved_ = 0;

private:
    void dropWorkBuffer();

    StringBuffer instanceName_;
    bool ownsWorkBuffer_ = false;
};
