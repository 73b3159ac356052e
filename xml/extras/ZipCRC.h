#pragma once
// CRC-32 as zip entries carry it: reflected polynomial 0x04C11DB7, initial value
// and final XOR 0xFFFFFFFF.
#include <cstddef>
#include <cstdint>

class ZipCRC {
public:
    ZipCRC();
    virtual ~ZipCRC() = default;

    // Starts a new computation (register = 0xFFFFFFFF).
    void reset() { reg_ = 0xFFFFFFFFu; }
    // Adds n bytes; a null data pointer is ignored.
    void update(const void* data, size_t n);
    // The CRC of the bytes so far; updating may go on afterwards.
    uint32_t result() const { return reg_ ^ 0xFFFFFFFFu; }

    // Entry i of the shared byte table (entry 1 is 0x77073096).
    static uint32_t tableEntry(unsigned i);

private:
    uint32_t reg_ = 0xFFFFFFFFu;
};
