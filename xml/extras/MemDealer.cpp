/*
 * Hands out malloc blocks and, while tracking is on, records them in two parallel arrays, where
 * one index holds a block and its size.
 */
#include "MemDealer.h"

#include <cstdlib>
#include <new>

MemDealer* MemDealer::instance() {
    static MemDealer* dealer = nullptr;
    if (!dealer) dealer = new (std::nothrow) MemDealer;
    return dealer;
}

void* MemDealer::alloc(size_t n) {
    // Asking for 0 bytes still takes one, so null can only mean failure.
    void* block = std::malloc(n ? n : 1);
    if (block && tracking_) {
        outstanding_ += n;
        blocks_.append(block);
        sizes_.append(int(n));
    }
    return block;
}

size_t MemDealer::free(void* block) {
    size_t size = 0;
    if (tracking_) {
        for (int i = 0; i < blocks_.getSize(); ++i)
            if (blocks_.elementAt(i) == block) {
                size = size_t(sizes_.elementAt(i));
                blocks_.removeAt(i);
                sizes_.removeAt(i);
                outstanding_ -= size;
                break;
            }
    }
    std::free(block);
    return size;
}
