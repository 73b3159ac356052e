/*
 * Tells the optional progress monitor about delivered bytes; without one, nothing happens.
 */
#include "DataSource.h"

#include "core/ProgressMonitor.h"

void DataSource::reportProgress(size_t n) {
    if (progress) progress->consume(uint32_t(n), nullptr);
}
