/*
 * Turns deflate code lengths into a two-level decoding table. The lengths are checked first, then
 * canonical codes are assigned, sub-tables are sized for codes longer than the first level, and
 * finally all slots are filled. A decoder indexes the first level with the next lookupBits bits
 * and follows a link entry for longer codes.
 */
#include "HuffmanTable.h"

namespace {

constexpr unsigned kMaxBits = 15;
constexpr unsigned kMaxRootBits = 10;

// Packs the bits to consume, the operation and a 16-bit value: 10, 19 and 1024 give 0x0400130A.
uint32_t makeEntry(uint32_t bits, uint32_t op, uint32_t value) { return bits | op << 8 | value << 16; }

// Deflate sends the first bit of a code lowest in the stream, so table indexes need the code
// mirrored: 110 becomes 011.
uint32_t reverseBits(uint32_t code, unsigned len) {
    uint32_t r = 0;
    for (unsigned i = 0; i < len; ++i, code >>= 1) r = (r << 1) | (code & 1);
    return r;
}

} // namespace

int HuffmanTable::buildHuffmanTable(const uint8_t* lengths, unsigned count, unsigned numSimple,
                                    const uint16_t* base, const uint8_t* extra, unsigned baseCount,
                                    unsigned& lookupBits) {
    unsigned lenCount[kMaxBits + 1] = {};
    // A length above 15 is tallied in slot 0 to keep the index in range; the next loop then
    // rejects the table.
    for (unsigned s = 0; s < count; ++s) lenCount[lengths[s] <= kMaxBits ? lengths[s] : 0]++;
    for (unsigned s = 0; s < count; ++s)
        if (lengths[s] > kMaxBits) return Oversubscribed;

    unsigned maxLen = 0;
    for (unsigned len = 1; len <= kMaxBits; ++len)
        if (lenCount[len]) maxLen = len;
    singleCode_ = false;
    if (count > 320) return Oversubscribed;
    // Without any codes, a single invalid entry serves the zero-bit lookup.
    if (maxLen == 0) {
        lookupBits = 0;
        entries_.assign(1, makeEntry(0, Invalid, 0));
        return Ok;
    }

    // Counts the unused codes at each length. Lengths 1, 2, 2 leave 1 and then 0, a full set;
    // three codes of length 1 give 2 - 3 = -1 and are refused.
    int left = 1;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
        left = (left << 1) - int(lenCount[len]);
        if (left < 0) return Oversubscribed;
    }
    singleCode_ = maxLen == 1 && lenCount[1] == 1;

    unsigned root = lookupBits < maxLen ? lookupBits : maxLen;
    if (root > kMaxRootBits) root = kMaxRootBits;
    lookupBits = root;
    const uint32_t rootSize = 1u << root;

    // With numSimple 257, symbols 0 to 255 are literals, 256 ends the block and 257 uses base[0].
    // With numSimple 0, every symbol goes to the base and extra tables.
    auto entryFor = [&](unsigned sym, uint32_t bits) {
        if (sym + 1 < numSimple) return makeEntry(bits, Literal, sym);
        if (sym + 1 == numSimple) return makeEntry(bits, EndOfBlock, 0);
        unsigned i = sym - numSimple;
        if (i >= baseCount) return makeEntry(bits, Invalid, 0);
        return makeEntry(bits, extra[i], base[i]);
    };

    // Canonical codes, first by length then by symbol.
    uint32_t nextCode[kMaxBits + 2] = {};
    // Lengths 2, 1, 3, 3 give first codes 0, 10 and 110 for lengths 1, 2 and 3.
    for (unsigned len = 1, code = 0; len <= kMaxBits; ++len) {
        code = (code + (len > 1 ? lenCount[len - 1] : 0)) << 1;
        nextCode[len] = code;
    }
    uint32_t codes[320];
    {
        uint32_t next[kMaxBits + 2];
        for (unsigned len = 0; len <= kMaxBits; ++len) next[len] = nextCode[len];
        for (unsigned s = 0; s < count && s < 320; ++s)
            if (lengths[s]) codes[s] = reverseBits(next[lengths[s]]++, lengths[s]);
    }

    // First pass: the width of each sub-table, by first-level prefix.
    uint8_t subBits[1u << kMaxRootBits] = {};
    // Codes that share their first root bits share a sub-table, which must be wide enough for the
    // longest of them.
    for (unsigned s = 0; s < count; ++s) {
        unsigned len = lengths[s];
        if (len > root) {
            uint32_t prefix = codes[s] & (rootSize - 1);
            if (len - root > subBits[prefix]) subBits[prefix] = uint8_t(len - root);
        }
    }
    uint32_t subOffset[1u << kMaxRootBits];
    uint32_t size = rootSize;
    for (uint32_t p = 0; p < rootSize; ++p)
        if (subBits[p]) {
            subOffset[p] = size;
            size += 1u << subBits[p];
        }

    // Slots that no code fills stay invalid, so an incomplete set cannot decode to a stray symbol.
    entries_.assign(size, makeEntry(root, Invalid, 0));
    for (uint32_t p = 0; p < rootSize; ++p)
        if (subBits[p]) {
            entries_[p] = makeEntry(root, 16u + subBits[p], subOffset[p]);
            for (uint32_t i = 0; i < (1u << subBits[p]); ++i)
                entries_[subOffset[p] + i] = makeEntry(subBits[p], Invalid, 0);
        }

    for (unsigned s = 0; s < count; ++s) {
        unsigned len = lengths[s];
        if (!len) continue;
        if (len <= root) {
            uint32_t e = entryFor(s, len);
            // The bits above a short code can be anything, so its entry is repeated: code 01 of
            // length 2 with root 4 fills slots 1, 5, 9 and 13.
            for (uint32_t i = codes[s]; i < rootSize; i += 1u << len) entries_[i] = e;
        } else {
            uint32_t prefix = codes[s] & (rootSize - 1);
            // The link entry already accounts for the root bits, so only the rest is counted here.
            uint32_t e = entryFor(s, len - root);
            uint32_t width = 1u << subBits[prefix];
            for (uint32_t i = codes[s] >> root; i < width; i += 1u << (len - root))
                entries_[subOffset[prefix] + i] = e;
        }
    }
    return left > 0 ? Incomplete : Ok;
}
