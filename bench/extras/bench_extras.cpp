// Times the component's own inflate, CRC-32 and MD5 against zlib and OpenSSL on
// the same inputs and prints each figure with its ratio to the peer.
#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "DataSink.h"
#include "HmacMD5.h"
#include "InflateState2.h"
#include "ZipCRC.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kSize = 100u << 20;

Bytes textLike(size_t n) {
    static const char* words[] = {"boring", "layer", "sand", "clay", "silty", "gravel", "sample", "depth",
                                  "<Dataset>", "</Dataset>", "name=\"value\"", "water", "the", "of", "and",
                                  "brown", "dense", "moist", "SP", "CL"};
    std::mt19937 rng(1);
    Bytes out;
    out.reserve(n + 32);
    while (out.size() < n) {
        const char* w = words[rng() % 20];
        while (*w) out.push_back(uint8_t(*w++));
        out.push_back(rng() % 9 ? ' ' : '\n');
        if (rng() % 20 == 0)
            for (int i = 0; i < 6; ++i) out.push_back(uint8_t('0' + rng() % 10));
    }
    out.resize(n);
    return out;
}

Bytes randomBytes(size_t n) {
    std::mt19937_64 rng(2);
    Bytes out(n);
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint64_t v = rng();
        std::memcpy(&out[i], &v, 8);
    }
    return out;
}

Bytes repetitive(size_t n) {
    Bytes out(n);
    const char* unit = "<Layer depth=\"1.5\" soil=\"SP\"/>\n";
    size_t len = std::strlen(unit);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(unit[i % len]);
    return out;
}

Bytes deflateRaw(const Bytes& data) {
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, uLong(data.size())));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Best of a few runs, in seconds.
double timeIt(const std::function<void()>& fn, int runs = 3) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < best) best = s;
    }
    return best;
}

void report(const std::string& what, size_t bytes, double ours, double peer, const char* peerName) {
    const double mb = double(bytes) / (1 << 20);
    std::printf("%-34s own %8.1f MB/s  %-14s %8.1f MB/s  time ratio own/peer %.2f\n", what.c_str(), mb / ours,
                peerName, mb / peer, ours / peer);
}

// Copies into a buffer reserved beforehand, as zlib's own output buffer is.
class FlatSink : public DataSink {
public:
    explicit FlatSink(Bytes& out) : out_(out) {}
    bool write(const void* data, size_t n) override {
        if (at_ + n > out_.size()) return false;
        std::memcpy(out_.data() + at_, data, n);
        at_ += n;
        return true;
    }
    int64_t heldBytes() override { return 0; }
    bool freeSpace(int64_t& n) override {
        n = int64_t(out_.size() - at_);
        return n > 0;
    }
    size_t at_ = 0;

private:
    Bytes& out_;
};

void benchInflate() {
    const std::pair<const char*, Bytes> inputs[] = {
        {"text-like", textLike(kSize)}, {"random", randomBytes(kSize)}, {"repetitive", repetitive(kSize)}};
    for (const auto& [name, data] : inputs) {
        const Bytes compressed = deflateRaw(data);
        Bytes out(data.size());
        size_t got = 0;
        double ours = timeIt([&] {
            FlatSink sink(out);
            InflateState2 inf;
            inf.setSink(&sink);
            int64_t consumed = 0;
            if (!inf.inflate(compressed.data(), compressed.size(), true, consumed)) std::printf("own inflate failed\n");
            got = sink.at_;
        });
        if (got != data.size() || out != data) std::printf("own inflate gave wrong bytes\n");
        double peer = timeIt([&] {
            z_stream zs{};
            inflateInit2(&zs, -15);
            zs.next_in = const_cast<Bytef*>(compressed.data());
            zs.avail_in = uInt(compressed.size());
            zs.next_out = out.data();
            zs.avail_out = uInt(out.size());
            if (inflate(&zs, Z_FINISH) != Z_STREAM_END) std::printf("zlib inflate failed\n");
            inflateEnd(&zs);
        });
        report(std::string("inflate 100 MB ") + name, data.size(), ours, peer, "zlib");
    }
}

void benchDigests() {
    const Bytes data = randomBytes(kSize);
    uint32_t a = 0, b = 0;
    double ours = timeIt([&] {
        ZipCRC crc;
        crc.reset();
        crc.update(data.data(), data.size());
        a = crc.result();
    });
    double peer = timeIt([&] { b = uint32_t(crc32(0, data.data(), uInt(data.size()))); });
    if (a != b) std::printf("CRC-32 differs from zlib\n");
    report("CRC-32 100 MB", data.size(), ours, peer, "zlib crc32");

    uint8_t d1[16], d2[16];
    ours = timeIt([&] {
        HmacMD5 md5;
        md5.init();
        md5.update(data.data(), data.size());
        md5.final(d1);
    });
    peer = timeIt([&] {
        unsigned len = 0;
        EVP_Digest(data.data(), data.size(), d2, &len, EVP_md5(), nullptr);
    });
    if (std::memcmp(d1, d2, 16) != 0) std::printf("MD5 differs from OpenSSL\n");
    report("MD5 100 MB", data.size(), ours, peer, "OpenSSL MD5");
}

} // namespace

int main() {
    benchInflate();
    benchDigests();
    return 0;
}
