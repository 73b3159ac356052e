#include "DeflateSamples.h"

#include <zlib.h>

#include <algorithm>
#include <random>
#include <stdexcept>

Bytes sampleText(size_t n, unsigned seed) {
    static const char* words[] = {"boring", "layer", "sand", "clay", "silty", "gravel", "sample",
                                  "depth", "<Dataset>", "</Dataset>", "attribute=\"value\"", "water",
                                  "the", "of", "and", "brown", "dense", "moist", "SP", "CL"};
    std::mt19937 rng(seed);
    Bytes out;
    out.reserve(n + 32);
    while (out.size() < n) {
        const char* w = words[rng() % 20];
        while (*w) out.push_back(uint8_t(*w++));
        out.push_back(rng() % 9 ? ' ' : '\n');
        if (rng() % 50 == 0)
            for (int i = 0; i < 4; ++i) out.push_back(uint8_t('0' + rng() % 10));
    }
    out.resize(n);
    return out;
}

Bytes sampleRandom(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto& b : out) b = uint8_t(rng());
    return out;
}

Bytes sampleEveryDistance() {
    Bytes out = sampleRandom(32768, 5);
    std::mt19937 rng(6);
    for (size_t d = 1; d <= 32768; ++d) {
        size_t len = 4 + rng() % 6;
        size_t from = out.size() - d;
        for (size_t i = 0; i < len; ++i) out.push_back(out[from + i]);
        out.push_back(uint8_t(rng()));
    }
    return out;
}

Bytes zlibDeflate(const Bytes& data, int level, int strategy) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) throw std::runtime_error("deflateInit2");
    Bytes out(deflateBound(&zs, uLong(data.size())) + 64);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

bool zlibInflate(const Bytes& compressed, Bytes& out) {
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = uInt(compressed.size());
    out.clear();
    int rc;
    do {
        uint8_t chunk[65536];
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    } while (rc == Z_OK);
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

namespace {

// The canonical Huffman codes of RFC 1951 for code lengths (0: unused).
std::vector<uint32_t> canonicalCodes(const std::vector<unsigned>& lengths) {
    unsigned counts[16] = {};
    for (unsigned n : lengths) ++counts[n];
    counts[0] = 0;
    uint32_t next[16] = {};
    for (unsigned bits = 1, code = 0; bits < 16; ++bits) {
        code = (code + counts[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<uint32_t> codes(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i]) codes[i] = next[lengths[i]]++;
    return codes;
}

} // namespace

Bytes repeatBomb(const std::string& head, const std::string& unit, uint64_t repeats, const std::string& tail) {
    if (unit.empty() || unit.size() > 4) throw std::invalid_argument("repeatBomb: a unit of 1 to 4 bytes");
    // Literal/length codes: length 258 (285) in one bit; the bytes used and the end of
    // block share the other half, all of one length, padded with unused bytes so the
    // code is complete.
    std::vector<unsigned> lit(286, 0);
    std::vector<unsigned> symbols{256};
    for (unsigned char c : head + unit + tail)
        if (std::find(symbols.begin(), symbols.end(), c) == symbols.end()) symbols.push_back(c);
    unsigned bits = 0;
    while ((1u << bits) < symbols.size()) ++bits;
    for (unsigned c = 0; symbols.size() < (1u << bits); ++c)
        if (std::find(symbols.begin(), symbols.end(), c) == symbols.end()) symbols.push_back(c);
    for (unsigned symbol : symbols) lit[symbol] = 1 + bits;
    lit[285] = 1;
    // Distance codes 0-3 are distances 1-4 without extra bits: the unit's in one bit,
    // another one bit long to complete the code.
    const unsigned distance = unsigned(unit.size()) - 1;
    std::vector<unsigned> dist(4, 0);
    dist[distance] = 1;
    dist[distance == 0 ? 1 : 0] = 1;

    BitWriter w;
    w.bits(1, 1);                   // last block
    w.bits(2, 2);                   // dynamic codes
    w.bits(286 - 257, 5);
    w.bits(4 - 1, 5);
    // Every length is sent as itself, in two bits: 0, 1 and the literals' length, and a
    // fourth, unused, that completes the code.
    const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::vector<unsigned> clLengths(19, 0);
    clLengths[0] = clLengths[1] = clLengths[1 + bits] = 2;
    clLengths[1 + bits == 2 ? 3 : 2] = 2;
    w.bits(19 - 4, 4);
    for (unsigned symbol : order) w.bits(clLengths[symbol], 3);
    const std::vector<uint32_t> clCodes = canonicalCodes(clLengths);
    for (unsigned n : lit) w.code(clCodes[n], 2);
    for (unsigned n : dist) w.code(clCodes[n], 2);

    const std::vector<uint32_t> litCodes = canonicalCodes(lit);
    const std::vector<uint32_t> distCodes = canonicalCodes(dist);
    const auto literal = [&](unsigned char c) { w.code(litCodes[c], lit[c]); };
    for (unsigned char c : head) literal(c);
    uint64_t left = unit.size() * repeats;
    if (left > 0) {
        for (unsigned char c : unit) literal(c);
        left -= unit.size();
    }
    const uint64_t matchesOf258 = left / 258;
    for (uint64_t i = 0; i < matchesOf258; ++i) {
        w.code(litCodes[285], 1);
        w.code(distCodes[distance], 1);
    }
    size_t at = (258 * matchesOf258) % unit.size();  // where in the unit the next byte stands
    for (left -= 258 * matchesOf258; left > 0; --left, at = (at + 1) % unit.size()) literal(unit[at]);
    for (unsigned char c : tail) literal(c);
    w.code(litCodes[256], lit[256]);
    return w.take();
}

void BitWriter::bits(uint32_t value, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        acc_ |= ((value >> i) & 1u) << cnt_;
        if (++cnt_ == 8) {
            out_.push_back(uint8_t(acc_));
            acc_ = 0;
            cnt_ = 0;
        }
    }
}

void BitWriter::code(uint32_t code, unsigned n) {
    for (unsigned i = n; i-- > 0;) bits((code >> i) & 1u, 1);
}

void BitWriter::alignToByte() {
    if (cnt_) bits(0, 8 - cnt_);
}

Bytes BitWriter::take() {
    alignToByte();
    return std::move(out_);
}

Bytes zeroBomb(uint64_t zeros) {
    BitWriter w;
    w.bits(1, 1);   // last block
    w.bits(2, 2);   // dynamic codes
    w.bits(29, 5);  // 286 literal/length codes
    w.bits(1, 5);   // 2 distance codes
    w.bits(14, 4);  // 18 code-length codes
    // Code-length code: 18 (a run of zeros) in 1 bit, lengths 1 and 2 in 2 bits.
    const unsigned order[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
    for (unsigned symbol : order) w.bits(symbol == 18 ? 1 : symbol == 1 || symbol == 2 ? 2 : 0, 3);
    const auto length1 = [&] { w.code(2, 2); };
    const auto length2 = [&] { w.code(3, 2); };
    const auto zeroRun = [&](unsigned n) { w.code(0, 1); w.bits(n - 11, 7); };
    // Literal 0 and end of block in 2 bits, length 258 in 1; two distance codes of 1 bit.
    length2();                 // literal 0
    zeroRun(138);              // literals 1-138
    zeroRun(117);              // literals 139-255
    length2();                 // end of block
    zeroRun(28);               // lengths 257-284 unused
    length1();                 // 285: length 258
    length1();                 // distance 1
    length1();                 // distance 2 (unused; keeps the code complete)

    w.code(2, 2);  // literal 0
    uint64_t left = zeros - 1;
    for (; left >= 258; left -= 258) {
        w.code(0, 1);  // length 258
        w.code(0, 1);  // distance 1
    }
    for (; left > 0; --left) w.code(2, 2);
    w.code(3, 2);  // end of block
    return w.take();
}
