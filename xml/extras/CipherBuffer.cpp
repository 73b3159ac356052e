/*
 * Owns one heap block; reserving discards the old contents, so 17 gives 32 zeroed bytes.
 */
#include "CipherBuffer.h"

void CipherBuffer::reserve(uint32_t n) {
    clear();
    blockSize = int32_t((n + 15) & ~15u);
    data = new uint8_t[size_t(blockSize)]();
}

void CipherBuffer::clear() {
    delete[] data;
    data = nullptr;
    length = 0;
    blockSize = 0;
}
