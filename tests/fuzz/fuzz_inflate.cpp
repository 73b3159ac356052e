// Feeds arbitrary bytes to the component's inflate, whole and in two pieces, and
// checks it against zlib: whatever zlib inflates, ours must give back byte for byte.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DataSink.h"
#include "InflateState2.h"

namespace {

// The output limit for both decoders, 4 MiB. They must share it, or a long stream would pass in
// one and fail in the other.
constexpr size_t kCap = 4u << 20;

class VectorSink : public DataSink {
public:
    std::vector<uint8_t> bytes;
    bool write(const void* data, size_t n) override {
        auto p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    int64_t heldBytes() override { return 0; }
    bool freeSpace(int64_t& n) override {
        n = 1 << 20;
        return true;
    }
};

// Inflates data in two calls cut at split, which must not exceed size.
bool ours(const uint8_t* data, size_t size, size_t split, std::vector<uint8_t>& out) {
    VectorSink sink;
    InflateState2 inf;
    inf.setSink(&sink);
    inf.setOutputLimit(kCap);
    int64_t consumed = 0;
    std::vector<uint8_t> pending(data, data + split);
    if (!inf.inflate(pending.data(), pending.size(), false, consumed)) return false;
    if (consumed < 0 || size_t(consumed) > pending.size()) abort();
    if (!inf.isComplete()) {
        // Input the first call left unused is sent again in front of the rest: with 10 bytes
        // pending and 7 consumed, the last 3 come first.
        pending.erase(pending.begin(), pending.begin() + consumed);
        pending.insert(pending.end(), data + split, data + size);
        if (!inf.inflate(pending.data(), pending.size(), true, consumed)) return false;
        if (!inf.isComplete()) abort();  // a final call either completes or fails
    }
    out = std::move(sink.bytes);
    return true;
}

bool zlibs(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    z_stream zs{};
    // Negative window bits select raw deflate, without zlib header or checksum.
    if (inflateInit2(&zs, -15) != Z_OK) return false;
    // The spare byte lets a stream one byte over the limit finish, so the size check below can
    // reject it.
    out.resize(kCap + 1);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    int rc = inflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return rc == Z_STREAM_END && out.size() <= kCap;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Computed before the first byte is dropped, so split can be one too large: of 5 bytes it may
    // be 5 while 4 remain, hence the clamp below.
    const size_t split = data[0] % (size + 1);
    data += 1;
    size -= 1;
    static std::vector<uint8_t> a, b;
    const bool okOurs = ours(data, size, split > size ? size : split, a);
    if (zlibs(data, size, b)) {
        if (!okOurs || a != b) abort();
    }
    return 0;
}
