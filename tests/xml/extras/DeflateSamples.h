#pragma once
// Sample data and raw deflate streams made by zlib, for the inflate and deflate tests.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Word-like text with repeats, as XML and logs compress.
Bytes sampleText(size_t n, unsigned seed = 1);
// Incompressible bytes.
Bytes sampleRandom(size_t n, unsigned seed = 2);
// Random bytes followed by short copies at every distance from 1 to 32768.
Bytes sampleEveryDistance();

// Raw deflate (window bits -15, memory level 8) of data by zlib.
Bytes zlibDeflate(const Bytes& data, int level, int strategy);
// Raw inflate by zlib; false when zlib rejects the stream.
bool zlibInflate(const Bytes& compressed, Bytes& out);

// One dynamic block that inflates to zeros zero bytes (at least 1) at about 1030
// times its size, deflate's most: each 258 bytes cost two bits. A decompression bomb.
Bytes zeroBomb(uint64_t zeros);

// One dynamic block that inflates to head, unit repeated repeats times, then tail, at
// about 1030 times its size as zeroBomb does (unit of 1 to 4 bytes; the repeats are
// matches of 258 bytes at the unit's distance). A tree bomb when unit is "<a/>".
Bytes repeatBomb(const std::string& head, const std::string& unit, uint64_t repeats, const std::string& tail);

// Writes bits least significant first, as deflate packs them.
class BitWriter {
public:
    void bits(uint32_t value, unsigned n);
    // A Huffman code, sent most significant bit first.
    void code(uint32_t code, unsigned n);
    void alignToByte();
    Bytes take();

private:
    Bytes out_;
    uint32_t acc_ = 0;
    unsigned cnt_ = 0;
};
