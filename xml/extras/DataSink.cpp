/*
 * Tells the optional progress monitor about accepted bytes; without one, nothing happens.
 */
#include "DataSink.h"

#include "core/ProgressMonitor.h"

void DataSink::reportProgress(size_t n) {
    if (progress) progress->consume(uint32_t(n), nullptr);
}
