#pragma once
// The 24 bytes that describe enciphered data: "norvane", a 0, the algorithm
// (1 Rijndael, 2 Blowfish, 3 Twofish), the mode (1 ECB, else CBC), 1, 0, the plain
// length, the key length in bits and 0, integers little-endian.
#include <cstddef>
#include <cstdint>

class CryptHeader {
public:
    static constexpr size_t kSize = 24;
    static constexpr char kMagic[8] = "norvane";

    CryptHeader();                       // magic, algorithm 0, mode 0, byte 10 = 1
    virtual ~CryptHeader() = default;

    // True when data start with the seven letters of the magic.
    static bool startsWithMagic(const uint8_t* data, size_t n);
    // Reads the first 24 bytes; false (header unchanged) when fewer are given.
    bool read(const uint8_t* data, size_t n);
    // Writes the 24 bytes to out.
    void write(uint8_t* out) const;
    size_t size() const { return kSize; }

    uint8_t algorithm = 0;
    uint8_t mode = 0;
    uint8_t flag10 = 1;
    uint8_t flag11 = 0;
    uint32_t plainLength = 0;
    uint32_t keyBits = 0;
    uint32_t reserved = 0;
};
