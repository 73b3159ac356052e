#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "DataSink.h"
#include "DeflateSamples.h"
#include "InflateState2.h"

namespace {

// Takes everything, or at most `room` bytes per offer when room is set; a room
// schedule makes some offers find no space at all.
class CollectSink : public DataSink {
public:
    Bytes bytes;
    std::vector<int64_t> roomSchedule;
    size_t offers = 0;
    size_t largestWrite = 0;

    bool write(const void* data, size_t n) override {
        int64_t room = 0;
        freeSpaceNow(room);
        if (int64_t(n) > room) return false;
        auto p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
        largestWrite = std::max(largestWrite, n);
        return true;
    }
    int64_t heldBytes() override { return 0; }
    bool freeSpace(int64_t& n) override {
        ++offers;
        freeSpaceNow(n);
        return n > 0;
    }

private:
    void freeSpaceNow(int64_t& n) const {
        n = roomSchedule.empty() ? INT64_MAX : roomSchedule[offers % roomSchedule.size()];
    }
};

// Feeds the stream in pieces of `piece` bytes, handing back the unused bytes each
// time as a caller must; the last call is marked final.
bool inflatePieces(const Bytes& in, size_t piece, CollectSink& sink, const char** error = nullptr) {
    InflateState2 inf;
    inf.setSink(&sink);
    Bytes pending;
    size_t next = 0;
    for (int guard = 0; guard < 10000000; ++guard) {
        size_t take = std::min(piece, in.size() - next);
        pending.insert(pending.end(), in.begin() + next, in.begin() + next + take);
        next += take;
        const bool final = next == in.size();
        int64_t consumed = 0;
        bool ok = inf.inflate(pending.data(), pending.size(), final, consumed);
        if (!ok) {
            if (error) *error = inf.lastError();
            EXPECT_EQ(consumed, -1);
            return false;
        }
        if (inf.isComplete()) {
            EXPECT_EQ(consumed, int64_t(pending.size()));
            return true;
        }
        EXPECT_GE(consumed, 0);
        EXPECT_LE(consumed, int64_t(pending.size()));
        pending.erase(pending.begin(), pending.begin() + consumed);
    }
    ADD_FAILURE() << "inflate made no progress";
    return false;
}

bool inflateWhole(const Bytes& in, Bytes& out, const char** error = nullptr,
                  uint64_t limit = InflateState2::kNoLimit) {
    CollectSink sink;
    InflateState2 inf;
    inf.setSink(&sink);
    inf.setOutputLimit(limit);
    int64_t consumed = 0;
    bool ok = inf.inflate(in.data(), in.size(), true, consumed);
    if (error) *error = inf.lastError();
    out = sink.bytes;
    if (ok) {
        EXPECT_TRUE(inf.isComplete());
        EXPECT_EQ(consumed, int64_t(in.size()));
    } else {
        EXPECT_EQ(consumed, -1);
    }
    return ok;
}

struct StreamCase {
    const char* data;
    int level;
    int strategy;
};

const Bytes& dataNamed(const std::string& name) {
    static const Bytes text = sampleText(300000);
    static const Bytes random = sampleRandom(100000);
    static const Bytes distances = sampleEveryDistance();
    return name == "text" ? text : name == "random" ? random : distances;
}

class ZlibStreams : public testing::TestWithParam<StreamCase> {};

TEST_P(ZlibStreams, InflateWholeAndInPieces) {
    const Bytes& data = dataNamed(GetParam().data);
    const Bytes compressed = zlibDeflate(data, GetParam().level, GetParam().strategy);

    Bytes out;
    ASSERT_TRUE(inflateWhole(compressed, out));
    ASSERT_TRUE(out == data);

    for (size_t piece : {size_t(1000), size_t(7)}) {
        if (piece == 7 && data.size() > 200000) continue;  // byte trickles on the largest input cost too long
        CollectSink sink;
        ASSERT_TRUE(inflatePieces(compressed, piece, sink)) << "piece " << piece;
        ASSERT_TRUE(sink.bytes == data) << "piece " << piece;
    }
}

std::vector<StreamCase> allStreams() {
    std::vector<StreamCase> cases;
    for (const char* data : {"text", "random", "distances"})
        for (int level : {0, 1, 6, 9})
            for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED})
                cases.push_back({data, level, strategy});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Zlib, ZlibStreams, testing::ValuesIn(allStreams()),
                         [](const testing::TestParamInfo<StreamCase>& info) {
                             return std::string(info.param.data) + "_level" + std::to_string(info.param.level) +
                                    "_strategy" + std::to_string(info.param.strategy);
                         });

TEST(InflateState2, SinkWithLittleRoomGetsEverythingOverManyCalls) {
    Bytes data = sampleText(200000, 9);
    const Bytes noise = sampleRandom(150000, 9);
    data.insert(data.end(), noise.begin(), noise.end());
    for (int level : {0, 6}) {  // stored blocks take a path of their own
        const Bytes compressed = zlibDeflate(data, level, Z_DEFAULT_STRATEGY);
        for (const std::vector<int64_t>& schedule :
             {std::vector<int64_t>{0, 5000, 1, 0, 70000, 333}, std::vector<int64_t>{100000, 4096, 0, 8000}}) {
            CollectSink sink;
            sink.roomSchedule = schedule;
            ASSERT_TRUE(inflatePieces(compressed, compressed.size(), sink)) << level;
            EXPECT_TRUE(sink.bytes == data) << level;
        }
    }
}

TEST(InflateState2, StoredFixedAndDynamicBlocksInOneCall) {
    const Bytes a = sampleText(5000, 1), b = sampleText(5000, 2), c = sampleText(5000, 3);
    z_stream zs{};
    ASSERT_EQ(deflateInit2(&zs, 0, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(100000);
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    auto feed = [&](const Bytes& part, int flush) {
        zs.next_in = const_cast<Bytef*>(part.data());
        zs.avail_in = uInt(part.size());
        return deflate(&zs, flush);
    };
    ASSERT_EQ(feed(a, Z_BLOCK), Z_OK);
    ASSERT_EQ(deflateParams(&zs, 6, Z_FIXED), Z_OK);
    ASSERT_EQ(feed(b, Z_BLOCK), Z_OK);
    ASSERT_EQ(deflateParams(&zs, 6, Z_DEFAULT_STRATEGY), Z_OK);
    ASSERT_EQ(feed(c, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);

    Bytes expected = a;
    expected.insert(expected.end(), b.begin(), b.end());
    expected.insert(expected.end(), c.begin(), c.end());
    Bytes got;
    ASSERT_TRUE(inflateWhole(out, got));
    EXPECT_TRUE(got == expected);
}

TEST(InflateState2, LongOutputWrapsTheWindow) {
    // Back-references that reach across many window slides.
    Bytes data;
    const Bytes seed = sampleRandom(40000, 4);
    for (int i = 0; i < 30; ++i) data.insert(data.end(), seed.begin(), seed.begin() + 30000 + i * 97);
    Bytes got;
    ASSERT_TRUE(inflateWhole(zlibDeflate(data, 9, Z_DEFAULT_STRATEGY), got));
    EXPECT_TRUE(got == data);
}

TEST(InflateState2, EmptyStoredAndFixedStreams) {
    for (int level : {0, 6}) {
        Bytes got{1, 2, 3};
        ASSERT_TRUE(inflateWhole(zlibDeflate({}, level, Z_DEFAULT_STRATEGY), got));
        EXPECT_TRUE(got.empty());
    }
}

struct BadStream {
    const char* name;
    Bytes bytes;
    const char* error;
};

std::vector<BadStream> badStreams() {
    std::vector<BadStream> cases;
    {
        BitWriter w;
        w.bits(1, 1);
        w.bits(3, 2);  // block type 3
        cases.push_back({"BlockType3", w.take(), "invalid block type"});
    }
    {
        BitWriter w;
        w.bits(1, 1);
        w.bits(0, 2);
        w.alignToByte();
        w.bits(5, 16);
        w.bits(0x1234, 16);  // not the complement of 5
        cases.push_back({"StoredLengthCheck", w.take(), "stored block length check failed"});
    }
    {
        BitWriter w;  // fixed block: literal 'a', then a match at distance 2
        w.bits(1, 1);
        w.bits(1, 2);
        w.code(0x30 + 'a', 8);
        w.code(1, 7);  // length symbol 257: length 3
        w.code(1, 5);  // distance code 1: distance 2
        w.code(0, 7);  // end of block
        cases.push_back({"DistanceTooFar", w.take(), "distance too far back"});
    }
    {
        BitWriter w;  // fixed block with the unused length symbol 286
        w.bits(1, 1);
        w.bits(1, 2);
        w.code(0xC6, 8);
        cases.push_back({"InvalidLengthSymbol", w.take(), "invalid literal/length code"});
    }
    {
        BitWriter w;  // fixed block with the unused distance code 30
        w.bits(1, 1);
        w.bits(1, 2);
        w.code(0x30 + 'a', 8);
        w.code(1, 7);
        w.code(30, 5);
        cases.push_back({"InvalidDistanceCode", w.take(), "invalid distance code"});
    }
    {
        Bytes good = zlibDeflate(sampleText(20000), 6, Z_DEFAULT_STRATEGY);
        good.resize(good.size() / 2);
        cases.push_back({"TruncatedDynamic", good, "the compressed data end inside a block"});
        Bytes stored = zlibDeflate(sampleText(100), 0, Z_DEFAULT_STRATEGY);
        stored.resize(stored.size() - 10);
        cases.push_back({"TruncatedStored", stored, "the compressed data end inside a block"});
        cases.push_back({"Empty", Bytes{}, "the compressed data end inside a block"});
    }
    {
        BitWriter w;  // dynamic header whose code-length code is over-subscribed
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(0, 5);
        w.bits(0, 5);
        w.bits(15, 4);
        for (int i = 0; i < 19; ++i) w.bits(1, 3);
        cases.push_back({"OversubscribedCodeLengths", w.take(), "invalid code lengths code"});
    }
    return cases;
}

class BadStreams : public testing::TestWithParam<BadStream> {};

TEST_P(BadStreams, FailOnTheFinalCall) {
    Bytes out;
    const char* error = nullptr;
    EXPECT_FALSE(inflateWhole(GetParam().bytes, out, &error));
    EXPECT_STREQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Inflate, BadStreams, testing::ValuesIn(badStreams()),
                         [](const testing::TestParamInfo<BadStream>& info) { return info.param.name; });

TEST(InflateState2, TruncatedStreamStopsWhenNotFinal) {
    const Bytes data = sampleText(50000);
    Bytes compressed = zlibDeflate(data, 6, Z_DEFAULT_STRATEGY);
    const size_t half = compressed.size() / 2;
    CollectSink sink;
    InflateState2 inf;
    inf.setSink(&sink);
    int64_t consumed = 0;
    ASSERT_TRUE(inf.inflate(compressed.data(), half, false, consumed));
    EXPECT_FALSE(inf.isComplete());
    EXPECT_GT(consumed, 0);
    EXPECT_LE(consumed, int64_t(half));
    EXPECT_NE(inf.resumeState(), 0);
    ASSERT_TRUE(inf.inflate(compressed.data() + consumed, compressed.size() - consumed, true, consumed));
    EXPECT_TRUE(inf.isComplete());
    EXPECT_TRUE(sink.bytes == data);
}

TEST(InflateState2, OutputCapStopsABomb) {
    const Bytes zeros(10'000'000, 0);
    const Bytes compressed = zlibDeflate(zeros, 9, Z_DEFAULT_STRATEGY);
    ASSERT_LT(compressed.size(), 20000u);
    Bytes out;
    const char* error = nullptr;
    EXPECT_FALSE(inflateWhole(compressed, out, &error, 1'000'000));
    EXPECT_STREQ(error, "the inflated data exceed the allowed size");
    EXPECT_LE(out.size(), 1'000'000u);
    EXPECT_TRUE(inflateWhole(compressed, out, &error, 10'000'000));
    EXPECT_EQ(out.size(), zeros.size());
}

TEST(InflateState2, FailedStateStaysFailed) {
    CollectSink sink;
    InflateState2 inf;
    inf.setSink(&sink);
    const uint8_t bad[] = {0x07};
    int64_t consumed = 0;
    EXPECT_FALSE(inf.inflate(bad, 1, true, consumed));
    const Bytes good = zlibDeflate(sampleText(100), 6, Z_DEFAULT_STRATEGY);
    EXPECT_FALSE(inf.inflate(good.data(), good.size(), true, consumed));
    EXPECT_EQ(consumed, -1);
}

} // namespace
