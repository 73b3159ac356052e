#pragma once
// A two-level lookup table for one canonical Huffman code, read least significant
// bit first as deflate sends it.
//
// Each entry is 32 bits: bits 0-7 the number of code bits at this level, bits 8-15
// the operation, bits 16-31 the value. Operations: 0-13 a base value followed by
// that many extra bits; 15 end of block; 16 a literal; 16 + n (n >= 1) a pointer
// to a sub-table of n index bits at offset value; 99 an invalid code.
#include <cstdint>
#include <vector>

class HuffmanTable {
public:
    enum Op : uint8_t { EndOfBlock = 15, Literal = 16, Invalid = 99 };
    enum Result { Ok = 0, Incomplete = 1, Oversubscribed = 2 };

    static uint32_t bits(uint32_t e) { return e & 0xFF; }
    static uint32_t op(uint32_t e) { return (e >> 8) & 0xFF; }
    static uint32_t value(uint32_t e) { return e >> 16; }
    static bool isSubTable(uint32_t e) { return op(e) > Literal && op(e) < Invalid; }

    // Builds the table from count code lengths (0 = unused symbol). Symbols below
    // numSimple - 1 are literals, symbol numSimple - 1 ends the block, later ones
    // take base[s - numSimple] and extra[s - numSimple] (baseCount entries; beyond
    // them the symbol is invalid). lookupBits is the requested first-level width and
    // receives the width used. Returns Ok, Incomplete (built; unused codes are
    // invalid) or Oversubscribed (no table). All-zero lengths give Ok, lookup bits
    // 0 and a table whose only entry is invalid.
    int buildHuffmanTable(const uint8_t* lengths, unsigned count, unsigned numSimple,
                          const uint16_t* base, const uint8_t* extra, unsigned baseCount,
                          unsigned& lookupBits);

    // True when exactly one symbol has a code (of length 1).
    bool singleCode() const { return singleCode_; }
    const uint32_t* data() const { return entries_.data(); }

private:
    std::vector<uint32_t> entries_;
    bool singleCode_ = false;
};
