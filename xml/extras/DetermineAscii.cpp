/*
 * Tallies byte values from the start of a stream and compares two groups of them. Without samples
 * the answer is text.
 */
#include "DetermineAscii.h"

#include <cstring>

void DetermineAscii::reset() {
    std::memset(counts_, 0, sizeof counts_);
    sampled_ = 0;
}

void DetermineAscii::sample(const void* data, size_t n) {
    if (!data || sampled_ >= limit_) return;
    const size_t take = n < size_t(limit_ - sampled_) ? n : size_t(limit_ - sampled_);
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < take; ++i) counts_[p[i]]++;
    sampled_ += int32_t(take);
}

bool DetermineAscii::isBinary() const {
    int64_t low = 0, text = 0;
    for (int b = 0; b < 256; ++b) {
        if (b <= 6 || b >= 128) low += counts_[b];
        else text += counts_[b];
    }
    // The division rounds down: 160 low against 640 text bytes is still text (160 > 160 fails),
    // 161 against 639 is binary (161 > 159).
    return low > text / 4;
}
