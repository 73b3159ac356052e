/*
 * Supplies what the stages share: the input ring, a numbered name, error logging and a work buffer
 * that is either owned or borrowed.
 */
#include "DataProcessor.h"

#include "DataSource.h"
#include "core/LogBase.h"

namespace {
int stageCounter = 0;
}

DataProcessor::DataProcessor() {
    ring.init(50000);
    instanceName_.append("processor_");
    instanceName_.appendInt(++stageCounter);
}

DataProcessor::~DataProcessor() { dropWorkBuffer(); }

void DataProcessor::dropWorkBuffer() {
    if (ownsWorkBuffer_) delete[] workBuffer_;
    workBuffer_ = nullptr;
    workSize_ = 0;
    ownsWorkBuffer_ = false;
}

void DataProcessor::allocWorkBuffer(size_t n) {
    // Dropping first leaves the stage with no buffer and no ownership if new throws.
    dropWorkBuffer();
    workBuffer_ = new uint8_t[n];
    workSize_ = n;
    ownsWorkBuffer_ = true;
}

void DataProcessor::useWorkBuffer(uint8_t* block, size_t n) {
    // This also clears the ownership flag, so the caller's block is not freed here and must
    // outlive its use.
    dropWorkBuffer();
    workBuffer_ = block;
    workSize_ = n;
}

bool DataProcessor::sourceAtEnd() { return !source_ || source_->atEnd(); }

int DataProcessor::failSlice(const char* text) {
    if (log) log->logError(text);
    return -1;
}
