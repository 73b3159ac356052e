#pragma once
// Runs a chain of stages in rounds of time slices until the source is used up and
// no stage holds bytes. It refers to its stages and never frees them.
#include <vector>

#include "core/StringBuffer.h"

class DataProcessor;
class LogBase;

class DataPipeline {
public:
    DataPipeline();                          // name "DataPipeline_<n>"
    virtual ~DataPipeline() = default;

    // Appends a stage; returns the new count.
    int addProcessor(DataProcessor* stage);
    // Runs every stage to the end. False (logged) when a stage would not start or
    // failed, or when no byte moved for many rounds (a sink that refuses data).
    bool run();

    const char* name() const { return name_.getString(); }
    LogBase* log = nullptr;                  // optional, handed to the stages

private:
    std::vector<DataProcessor*> stages_;
    StringBuffer name_;
};
