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

#include <openssl/provider.h>
#include <unistd.h>

#include "BlowFish.h"
#include "ClsZip.h"
#include "ClsZipEntry.h"
#include "DataSink.h"
#include "HmacMD5.h"
#include "InflateState2.h"
#include "Rijndael.h"
#include "ZipCRC.h"
#include "ZipPipeline.h"
#include "core/DataBuffer.h"

namespace {

using Bytes = std::vector<uint8_t>;
// 104,857,600 bytes: within the 32-bit lengths passed to zlib and a multiple of 8, so randomBytes
// fills it completely.
constexpr size_t kSize = 100u << 20;

// Builds compressible text from a fixed seed, so every run of the program times the same bytes.
Bytes textLike(size_t n) {
    static const char* words[] = {"boring", "layer", "sand", "clay", "silty", "gravel", "sample", "depth",
                                  "<Dataset>", "</Dataset>", "name=\"value\"", "water", "the", "of", "and",
                                  "brown", "dense", "moist", "SP", "CL"};
    std::mt19937 rng(1);
    Bytes out;
    // The last round starts at n - 1 bytes at most and adds up to 12 for a word, 1 separator and 6
    // digits, so 32 spare bytes rule out a reallocation.
    out.reserve(n + 32);
    while (out.size() < n) {
        // The 20 is the length of words and has to change with it.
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
    // Fills whole 8-byte steps; a shorter tail would stay zero.
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint64_t v = rng();
        std::memcpy(&out[i], &v, 8);
    }
    return out;
}

// Repeats a 31-byte unit, so deflate's matches, up to 258 bytes long, overlap the output they are
// copied from.
Bytes repetitive(size_t n) {
    Bytes out(n);
    const char* unit = "<Layer depth=\"1.5\" soil=\"SP\"/>\n";
    size_t len = std::strlen(unit);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(unit[i % len]);
    return out;
}

// Makes the compressed input for benchInflate and serves as the timed peer in benchZip, so its
// level and window settings affect both.
Bytes deflateRaw(const Bytes& data) {
    z_stream zs{};
    // Negative window bits give a raw deflate stream, without zlib's header and checksum; the
    // inflating side has to use -15 too.
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, which lets the single Z_FINISH call below complete the
    // stream.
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
    // Keeps the smallest time, since interference from other processes can only lengthen a run.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < best) best = s;
    }
    return best;
}

// Takes seconds and divides by 2^20 for the MB figures: 100 MB in 0.5 s prints 200.0 MB/s. A ratio
// below 1 means the own code was faster.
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
        // A block that does not fit is refused whole, so at_ never passes the end and the
        // subtraction in freeSpace cannot wrap.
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
    // Bytes written so far; benchInflate reads it after the run as the length of the output.
    size_t at_ = 0;

private:
    // Borrowed: the buffer has to outlive the sink and be sized beforehand, since write never
    // enlarges it.
    Bytes& out_;
};

// Both inflaters get the same zlib-made stream and write into the same preallocated buffer, so
// neither time includes growing the output.
void benchInflate() {
    const std::pair<const char*, Bytes> inputs[] = {
        {"text-like", textLike(kSize)}, {"random", randomBytes(kSize)}, {"repetitive", repetitive(kSize)}};
    for (const auto& [name, data] : inputs) {
        const Bytes compressed = deflateRaw(data);
        Bytes out(data.size());
        size_t got = 0;
        double ours = timeIt([&] {
            // A new sink for each run puts the write position back to 0.
            FlatSink sink(out);
            InflateState2 inf;
            inf.setSink(&sink);
            int64_t consumed = 0;
            if (!inf.inflate(compressed.data(), compressed.size(), true, consumed)) std::printf("own inflate failed\n");
            got = sink.at_;
        });
        // Has to come before the peer's runs, which overwrite out.
        if (got != data.size() || out != data) std::printf("own inflate gave wrong bytes\n");
        double peer = timeIt([&] {
            z_stream zs{};
            inflateInit2(&zs, -15);
            zs.next_in = const_cast<Bytef*>(compressed.data());
            zs.avail_in = uInt(compressed.size());
            zs.next_out = out.data();
            zs.avail_out = uInt(out.size());
            // With the whole input and enough room for the output, one Z_FINISH call must reach
            // the end of the stream; anything else is reported.
            if (inflate(&zs, Z_FINISH) != Z_STREAM_END) std::printf("zlib inflate failed\n");
            inflateEnd(&zs);
        });
        report(std::string("inflate 100 MB ") + name, data.size(), ours, peer, "zlib");
    }
}

// Each digest is computed by both sides over the same random bytes, and the results of the last
// runs are compared, so a fast but wrong digest shows up in the output.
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
        // No key is given, and the result is compared with OpenSSL's plain MD5.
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

// One EVP pass over data; true when it produced out.size() bytes.
bool evp(const EVP_CIPHER* cipher, bool encrypt, const uint8_t* key, const Bytes& in, Bytes& out) {
    // The caller sizes out to at least in.size(); the IV is all zeros, and int lengths limit one
    // call to less than 2 GiB.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const uint8_t iv[16] = {};
    int n1 = 0, n2 = 0;
    bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, key, iv, encrypt ? 1 : 0) == 1;
    // Set after the init, as OpenSSL requires. Without padding the input has to be a whole number
    // of blocks, or the final call fails.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    ok = ok && EVP_CipherUpdate(ctx, out.data(), &n1, in.data(), int(in.size())) == 1 &&
         EVP_CipherFinal_ex(ctx, out.data() + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok && size_t(n1 + n2) == in.size();
}

// Whole-buffer encrypt and decrypt of 64 MB; the peer is OpenSSL's EVP on the
// same key and mode, unpadded (both sides get whole blocks).
void benchCiphers(bool software) {
    // 67,108,864 bytes, a whole number of both 16-byte AES and 8-byte Blowfish blocks.
    const size_t n = 64u << 20;
    const Bytes plain = randomBytes(n);
    Bytes theirs(n), back(n);
    const char* line = software ? " (software only)" : " (AES-NI allowed)";
    // Chosen before the cipher object exists, so that its key setup runs under the same setting as
    // the timed passes.
    Rijndael::allowHardware(!software);

    Rijndael aes;
    aes.setKeyLength(128);
    aes.setCbcMode();
    aes.setKeyText("benchmark", 0);
    uint8_t key[16];
    {
        // EVP takes raw key bytes, so the peer's 128-bit key is the MD5 of the same 9-character
        // text; the ciphertext comparison below depends on setKeyText arriving at the same key.
        HmacMD5 md5;
        md5.init();
        md5.update("benchmark", 9);
        md5.final(key);
    }
    Bytes ours(n);
    double t1 = timeIt([&] {
        // Repeated in each run because CBC chains every block to the one before; evp likewise
        // starts each run from its zero IV.
        aes.init(Rijndael::Cbc, 0);
        // The length is in bits, 536,870,912 here, and is widened to 64 bits before the
        // multiplication.
        aes.encryptBits(plain.data(), int64_t(n) * 8, ours.data());
    });
    double t2 = timeIt([&] { evp(EVP_aes_128_cbc(), true, key, plain, theirs); });
    if (ours != theirs) std::printf("AES-128-CBC differs from OpenSSL\n");
    report(std::string("AES-128-CBC encrypt 64 MB") + line, n, t1, t2, "OpenSSL EVP");
    t1 = timeIt([&] {
        aes.init(Rijndael::Cbc, 1);
        aes.decryptBits(ours.data(), int64_t(n) * 8, back.data());
    });
    t2 = timeIt([&] { evp(EVP_aes_128_cbc(), false, key, theirs, back); });
    report(std::string("AES-128-CBC decrypt 64 MB") + line, n, t1, t2, "OpenSSL EVP");
    if (software) return;

    // Blowfish: the component keeps block halves little-endian, OpenSSL big-endian;
    // the timing compares the same amount of work.
    OSSL_PROVIDER_load(nullptr, "legacy");
    // Once a provider is loaded explicitly, OpenSSL no longer loads the default one by itself, so
    // both are named.
    OSSL_PROVIDER_load(nullptr, "default");
    BlowFish bf;
    bf.setKeyLength(128);
    bf.setKeyText("benchmark", 0);
    DataBuffer in;
    in.setData(plain.data(), unsigned(n - 16));
    DataBuffer* enc = nullptr;
    t1 = timeIt([&] {
        // Each call returns a new buffer that this function owns. The previous one is freed first,
        // and the last stays alive as input for the decrypt runs.
        delete enc;
        enc = bf.encryptBuffer(in);
    });
    // Gives null when no loaded provider offers BF-ECB; the peer is then not run and its time
    // stays 0.
    const EVP_CIPHER* bfEcb = EVP_CIPHER_fetch(nullptr, "BF-ECB", nullptr);
    t2 = bfEcb ? timeIt([&] { evp(bfEcb, true, key, plain, theirs); }) : 0;
    report("Blowfish encrypt 64 MB", n, t1, t2, "OpenSSL EVP");
    DataBuffer* dec = nullptr;
    t1 = timeIt([&] {
        delete dec;
        dec = bf.decryptBuffer(*enc);
    });
    t2 = bfEcb ? timeIt([&] { evp(bfEcb, false, key, theirs, back); }) : 0;
    report("Blowfish decrypt 64 MB", n, t1, t2, "OpenSSL EVP");
    if (!dec || dec->getSize() != in.getSize()) std::printf("Blowfish round trip failed\n");
    delete enc;
    delete dec;
}

void benchZip() {
    const Bytes data = textLike(kSize);
    // Deflate: through the container (entry + zip pipeline + deflate stage) against
    // zlib's deflate at the same settings.
    size_t ourSize = 0;
    // Timed once on each side; the own figure covers creating the container and the entry as well
    // as compressing.
    double ours = timeIt(
        [&] {
            ClsZip zip;
            ClsZipEntry* entry = zip.appendData("x", data.data(), uint32_t(data.size()));
            DataBuffer out;
            entry->copyCompressed(out);
            ourSize = out.getSize();
            // The entry belongs to the caller and is freed while zip still exists.
            delete entry;
        },
        1);
    Bytes peerOut;
    double peer = timeIt([&] { peerOut = deflateRaw(data); }, 1);
    // Equal settings should give equal sizes, so a difference suggests that the two sides did not
    // do the same compression.
    if (ourSize != peerOut.size()) std::printf("zip deflate size differs from zlib\n");
    report("zip deflate 100 MB", data.size(), ours, peer, "zlib deflate");

    // Store: CRC-32, text check and copy through the pipeline, against zlib's crc32 and a copy.
    ours = timeIt([&] {
        DataBuffer out;
        ZipPipeline pipeline;
        // Switches the pipeline to storing; crc and text below are results that run hands back.
        pipeline.compress = false;
        pipeline.setSource(data.data(), data.size());
        pipeline.setDestinationBuffer(&out);
        uint32_t crc;
        bool text;
        pipeline.run(crc, text);
    });
    peer = timeIt([&] {
        Bytes copy(data.size());
        std::memcpy(copy.data(), data.data(), data.size());
        // volatile keeps the compiler from dropping a checksum that nothing reads.
        volatile uLong crc = crc32(0, data.data(), uInt(data.size()));
        (void)crc;
    });
    report("zip store 100 MB", data.size(), ours, peer, "zlib crc32+copy");
}

} // namespace

// With --software the program times only the software AES lines; main starts that
// pass as a child with OpenSSL's AES-NI switched off (OPENSSL_ia32cap is read at start).
int main(int argc, char** argv) {
    // The child stops here, so it neither repeats the other benchmarks nor starts a child of its
    // own.
    if (argc > 1 && std::strcmp(argv[1], "--software") == 0) {
        benchCiphers(true);
        return 0;
    }
    benchInflate();
    benchDigests();
    benchCiphers(false);
    // Empties the buffer first; with output going to a file or pipe, the child's lines would
    // otherwise appear ahead of these.
    std::fflush(stdout);
    // The shell applies the leading assignment to the child alone, so this process keeps its own
    // OpenSSL settings.
    const std::string child = std::string("OPENSSL_ia32cap=~0x200000200000000 ") + argv[0] + " --software";
    if (std::system(child.c_str()) != 0) std::printf("software cipher pass failed\n");
    benchZip();
    return 0;
}
