/*
 * Compresses a stream in small steps through one fixed output block. Each time slice takes input
 * from the source or the ring, runs deflate when the output block is empty, and offers the result
 * to the output sink. The CRC and the text sample are taken from the uncompressed bytes. start()
 * must succeed before the first slice, and finish() fixes the CRC that finalCrc() returns.
 */
#include "DeflateProcessor.h"

#include <zlib.h>

#include <algorithm>

#include "DataSource.h"
#include "MemDealer.h"
#include "core/LogBase.h"

namespace {

constexpr size_t kOutSize = 25000;

voidpf dealerAlloc(voidpf, uInt items, uInt size) {
    MemDealer* dealer = MemDealer::instance();
    // The product is formed in size_t, so two large 32-bit counts do not wrap on a 64-bit build. A
    // null result makes zlib report that it is out of memory.
    return dealer ? dealer->alloc(size_t(items) * size) : nullptr;
}

void dealerFree(voidpf, voidpf block) {
    if (MemDealer* dealer = MemDealer::instance()) dealer->free(block);
}

} // namespace

DeflateProcessor::DeflateProcessor() : out_(new uint8_t[kOutSize]) {}

DeflateProcessor::~DeflateProcessor() {
    endStream();
    delete[] out_;
}

void DeflateProcessor::endStream() {
    if (!stream_) return;
    deflateEnd(stream_);
    delete stream_;
    stream_ = nullptr;
}

bool DeflateProcessor::start() {
    endStream();
    stream_ = new z_stream{};
    stream_->zalloc = dealerAlloc;
    stream_->zfree = dealerFree;
    if (deflateInit2(stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        delete stream_;
        stream_ = nullptr;
        failSlice("zip error");
        return false;
    }
    stream_->data_type = Z_UNKNOWN;
    crc_.reset();
    ascii_.reset();
    produced_ = handed_ = inputPending_ = 0;
    input_ = nullptr;
    totalRead_ = totalWritten_ = 0;
    finishing_ = ended_ = crcFixed_ = false;
    if (source_ && !workBuffer_) allocWorkBuffer(60000);
    return true;
}

void DeflateProcessor::finish() {
    // A second call keeps the first result; start() clears the flag for the next run.
    if (crcFixed_) return;
    finalCrc_ = crc_.result();
    crcFixed_ = true;
}

// The extra 1 keeps the pipeline running while zlib may still have bytes inside. With all input
// taken and 300 output bytes waiting, the result is 301 before the stream end and 300 after it.
int64_t DeflateProcessor::heldBytes() {
    return (ended_ ? 0 : 1) + int64_t(source_ ? inputPending_ : 0) + int64_t(ring.held()) +
           int64_t(produced_ - handed_);
}

// Refills out_ from its start, so it may be called only when the previous output has been handed
// on. Z_BUF_ERROR just means that no progress was possible this time and is not a failure. Input
// that did not fit stays with the caller, who moves on by consumed.
bool DeflateProcessor::compress(const uint8_t* in, size_t n, int flush, size_t& consumed) {
    stream_->next_in = const_cast<Bytef*>(in);
    stream_->avail_in = uInt(std::min<size_t>(n, 0x40000000));
    stream_->next_out = out_;
    stream_->avail_out = uInt(kOutSize);
    const uInt offered = stream_->avail_in;
    const int rc = deflate(stream_, flush);
    if (rc == Z_STREAM_END) ended_ = true;
    else if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
    consumed = offered - stream_->avail_in;
    produced_ = kOutSize - stream_->avail_out;
    handed_ = 0;
    moved_ += consumed + produced_;
    return true;
}

// Writes no more than the sink has room for. The rest stays in out_ for the next slice, and a full
// sink is no error.
int DeflateProcessor::handOn() {
    if (handed_ >= produced_) return 0;
    int64_t space = 0;
    output->freeSpace(space);
    const size_t k = std::min(produced_ - handed_, size_t(std::max<int64_t>(space, 0)));
    if (k == 0) return 0;
    if (!output->write(out_ + handed_, k)) return failSlice("Failed to write to the data sink.");
    handed_ += k;
    totalWritten_ += k;
    moved_ += k;
    if (handed_ == produced_) handed_ = produced_ = 0;
    return 0;
}

int DeflateProcessor::timeSlice() {
    if (!stream_ || !output) return failSlice("zip error");
    if (source_) {
        if (inputPending_ == 0) {
            if (source_->atEnd()) {
                finishing_ = true;
            } else {
                size_t got = 0;
                if (!source_->read(workBuffer_, workSize_, got)) return failSlice("Failed to read the data source.");
                totalRead_ += got;
                crc_.update(workBuffer_, got);
                ascii_.sample(workBuffer_, got);
                input_ = workBuffer_;
                inputPending_ = got;
                moved_ += got;
                // Checking again right after the read lets a short last chunk be compressed with
                // Z_FINISH at once. A file of exactly the buffer size does not show its end yet;
                // the next read then gives 0 bytes and sets the flag.
                if (source_->atEnd()) finishing_ = true;
            }
        }
        // Once finishing, deflate is called even without input, because its remaining output can
        // take several blocks until it reports the stream end.
        if (produced_ == 0 && (inputPending_ > 0 || (finishing_ && !ended_))) {
            size_t consumed = 0;
            if (!compress(input_, inputPending_, finishing_ ? Z_FINISH : Z_NO_FLUSH, consumed))
                return failSlice("zip error");
            input_ += consumed;
            inputPending_ -= consumed;
        }
        if (handOn() < 0) return -1;
        if (produced_ == 0 && inputPending_ == 0 && source_->atEnd() && ended_) output->endOfData = true;
        return 0;
    }

    // Reading the ring that the previous stage fills.
    const uint8_t *first, *second;
    size_t firstCount, secondCount;
    ring.peek(first, firstCount, second, secondCount);
    // When the held bytes wrap around the ring, the first part goes in without a flush and only
    // the last part with Z_FINISH, since no input may follow that.
    finishing_ = endOfData && secondCount == 0;
    if (produced_ == 0 && (firstCount > 0 || (finishing_ && !ended_))) {
        size_t consumed = 0;
        if (!compress(first, firstCount, finishing_ ? Z_FINISH : Z_NO_FLUSH, consumed)) return failSlice("zip error");
        // Only the consumed bytes are counted, and before the ring releases them; the others are
        // peeked again in a later slice.
        crc_.update(first, consumed);
        ascii_.sample(first, consumed);
        totalRead_ += consumed;
        ring.consume(consumed);
    }
    if (handOn() < 0) return -1;
    if (ended_ && produced_ == 0) output->endOfData = true;
    return 0;
}
