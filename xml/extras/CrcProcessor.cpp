/*
 * Moves bytes to the output in slices while computing their CRC and counts, and sampling them for
 * text detection if asked. start resets the state and must come before the first slice. Each slice
 * draws either on the data source through the work buffer or on the ring, and writes no more than
 * the output has room for. The output's end mark is set only once nothing is left to pass on.
 */
#include "CrcProcessor.h"

#include <algorithm>

#include "DataSource.h"

bool CrcProcessor::start() {
    received_ = passedOn_ = 0;
    pending_ = nullptr;
    pendingCount_ = 0;
    ascii_.reset();
    crc_.reset();
    if (source_ && !workBuffer_) allocWorkBuffer(60000);
    return true;
}

int64_t CrcProcessor::heldBytes() { return int64_t((source_ ? pendingCount_ : 0) + ring.held()); }

int CrcProcessor::timeSlice() { return source_ ? sliceFromSource() : sliceFromRing(); }

bool CrcProcessor::passOn(const uint8_t* data, size_t n) {
    received_ += n;
    crc_.update(data, n);
    if (detectText) ascii_.sample(data, n);
    passedOn_ += n;
    moved_ += n;
    return output->write(data, n);
}

int CrcProcessor::sliceFromSource() {
    if (!output) return failSlice("The stage has no output.");
    bool ended = source_->atEnd();
    // A new read waits until the last one is fully written, because it reuses the same buffer. The
    // CRC is updated here, once per read, and not again for partial writes.
    if (pendingCount_ == 0 && !ended) {
        size_t got = 0;
        if (!source_->read(workBuffer_, workSize_, got)) return failSlice("Failed to read the data source.");
        // Asking again after the read lets the last bytes and the end mark go out in the same
        // slice.
        ended = source_->atEnd();
        received_ += got;
        moved_ += got;
        pending_ = workBuffer_;
        pendingCount_ = got;
        crc_.update(pending_, got);
        if (detectText) ascii_.sample(pending_, got);
    }
    if (pending_ && pendingCount_ > 0) {
        int64_t space = 0;
        output->freeSpace(space);
        // If 60000 bytes are pending and 10000 fit, 50000 stay pending and the next slice
        // continues with them without reading. Negative space counts as 0.
        const size_t k = std::min(pendingCount_, size_t(std::max<int64_t>(space, 0)));
        if (k > 0) {
            passedOn_ += k;
            moved_ += k;
            if (!output->write(pending_, k)) return failSlice("Failed to write to the data sink.");
            pending_ += k;
            pendingCount_ -= k;
        }
    }
    if (pendingCount_ == 0 && ended) output->endOfData = true;
    return 0;
}

int CrcProcessor::sliceFromRing() {
    if (!output) return failSlice("The stage has no output.");
    int64_t space = 0;
    output->freeSpace(space);
    const uint8_t *first, *second;
    size_t firstCount, secondCount;
    ring.peek(first, firstCount, second, secondCount);
    if (firstCount == 0) {
        if (endOfData) output->endOfData = true;
        return 0;
    }
    size_t room = size_t(std::max<int64_t>(space, 0));
    // The ring's contents may come as two runs that share one room: with runs of 100 and 50 and
    // room for 120, 100 and then 20 bytes are passed on.
    for (auto [run, count] : {std::pair{first, firstCount}, std::pair{second, secondCount}}) {
        const size_t k = std::min(count, room);
        if (k == 0) break;
        if (!passOn(run, k)) return failSlice("Failed to write to the data sink.");
        ring.consume(k);
        room -= k;
    }
    if (ring.held() == 0 && endOfData) output->endOfData = true;
    return 0;
}
