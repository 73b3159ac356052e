#include "DeflateSamples.h"

#include <zlib.h>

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
