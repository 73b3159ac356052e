/*
 * Drives all stages from one loop: each round gives the stages one time slice in list order, so
 * bytes that one stage writes into the next one's ring can be worked on in the same round. The
 * loop ends on a failed slice, when nothing is held and the first stage's source is at its end, or
 * after too many idle rounds.
 */
#include "DataPipeline.h"

#include "DataProcessor.h"
#include "core/LogBase.h"

namespace {
int pipelineCounter = 0;
constexpr int kMaxIdleRounds = 1000;
}

DataPipeline::DataPipeline() {
    name_.append("DataPipeline_");
    name_.appendInt(++pipelineCounter);
}

int DataPipeline::addProcessor(DataProcessor* stage) {
    stages_.push_back(stage);
    return int(stages_.size());
}

bool DataPipeline::run() {
    const size_t n = stages_.size();
    if (n == 0) return true;
    for (DataProcessor* stage : stages_) {
        stage->log = log;
        if (!stage->start()) {
            if (log) log->logError("A data pipeline stage failed to start.");
            return false;
        }
    }

    bool ok = true;
    uint64_t lastMoved = 0;
    for (int idle = 0;;) {
        int64_t held = 0;
        bool ended = false;
        uint64_t moved = 0;
        for (size_t i = 0; i < n && ok; ++i) {
            DataProcessor* stage = stages_[i];
            stage->log = log;
            try {
                if (stage->timeSlice() < 0) ok = false;
            } catch (...) {
                if (log) log->logError("Exception occured in data pipeline time slice.");
            }
            if (i == 0) ended = stage->sourceAtEnd();
            held += stage->heldBytes();
            moved += stage->bytesMoved();
        }
        if (!ok || (held == 0 && ended)) break;
        // bytesMoved() is a running count, so an unchanged sum means an idle round; a single moved
        // byte starts the count again at 0.
        idle = moved == lastMoved ? idle + 1 : 0;
        lastMoved = moved;
        if (idle >= kMaxIdleRounds) {
            if (log) log->logError("The data pipeline made no progress.");
            ok = false;
            break;
        }
    }
    // Reached after a failed slice too, but not when a stage failed to start.
    for (DataProcessor* stage : stages_) stage->finish();
    return ok;
}
