#include <gtest/gtest.h>
#include <zlib.h>

#include "CrcProcessor.h"
#include "DataBufferSink.h"
#include "DataPipeline.h"
#include "DeflateProcessor.h"
#include "DeflateSamples.h"
#include "MemDealer.h"
#include "MemoryDataSource.h"
#include "core/DataBuffer.h"

namespace {

Bytes bytesOf(const DataBuffer& b) { return Bytes(b.getData(), b.getData() + b.getSize()); }

struct DeflateRun {
    Bytes out;
    uint32_t crc = 0;
    bool binary = false;
    uint64_t read = 0, written = 0;
};

// Source -> deflate -> [optional pass-through stage with a 50000-byte ring] -> buffer.
DeflateRun deflateThroughPipeline(const Bytes& data, bool narrowSink) {
    MemoryDataSource source;
    source.data = data.data();
    source.size = data.size();
    DataBuffer out;
    DataBufferSink sink;
    sink.target = &out;
    DeflateProcessor deflate;
    CrcProcessor passThrough;
    deflate.setSource(&source);
    deflate.allocWorkBuffer(60000);
    DataPipeline pipeline;
    pipeline.addProcessor(&deflate);
    if (narrowSink) {
        deflate.output = &passThrough;
        passThrough.output = &sink;
        passThrough.ring.init(777);
        pipeline.addProcessor(&passThrough);
    } else {
        deflate.output = &sink;
    }
    EXPECT_TRUE(pipeline.run());
    return {bytesOf(out), deflate.finalCrc(), deflate.isBinary(), deflate.bytesRead(), deflate.bytesWritten()};
}

struct Sample {
    const char* name;
    Bytes data;
};

class DeflateSamplesTest : public testing::TestWithParam<Sample> {};

TEST_P(DeflateSamplesTest, GivesExactlyZlibsRawDeflateAtLevel6) {
    const Bytes& data = GetParam().data;
    const Bytes expected = zlibDeflate(data, 6, Z_DEFAULT_STRATEGY);
    for (bool narrow : {false, true}) {
        DeflateRun run = deflateThroughPipeline(data, narrow);
        EXPECT_TRUE(run.out == expected) << (narrow ? "narrow sink" : "wide sink");
        EXPECT_EQ(run.crc, uint32_t(crc32(0, data.data(), uInt(data.size()))));
        EXPECT_EQ(run.read, data.size());
        EXPECT_EQ(run.written, expected.size());
    }
    Bytes back;
    ASSERT_TRUE(zlibInflate(expected, back));
    EXPECT_TRUE(back == data);
}

INSTANTIATE_TEST_SUITE_P(
    Deflate, DeflateSamplesTest,
    testing::Values(Sample{"Empty", {}}, Sample{"OneByte", {'x'}}, Sample{"Text", sampleText(200000)},
                    Sample{"Random", sampleRandom(150000)}, Sample{"OneChunk", sampleText(60000)},
                    Sample{"OneChunkAndOneByte", sampleText(60001)}),
    [](const testing::TestParamInfo<Sample>& info) { return info.param.name; });

TEST(DeflateProcessor, ReadsThePreviousStagesRing) {
    const Bytes data = sampleText(180000, 4);
    MemoryDataSource source;
    source.data = data.data();
    source.size = data.size();
    DataBuffer out;
    DataBufferSink sink;
    sink.target = &out;
    CrcProcessor first;
    DeflateProcessor deflate;
    first.setSource(&source);
    first.output = &deflate;
    first.detectText = true;
    deflate.output = &sink;
    DataPipeline pipeline;
    pipeline.addProcessor(&first);
    pipeline.addProcessor(&deflate);
    ASSERT_TRUE(pipeline.run());
    EXPECT_TRUE(bytesOf(out) == zlibDeflate(data, 6, Z_DEFAULT_STRATEGY));
    EXPECT_EQ(deflate.finalCrc(), first.finalCrc());
    EXPECT_EQ(deflate.isBinary(), first.isBinary());
    EXPECT_FALSE(deflate.isBinary());
}

TEST(DeflateProcessor, TextVerdictMatchesTheStoreStage) {
    for (const Bytes& data : {sampleText(5000), sampleRandom(5000)}) {
        MemoryDataSource source;
        source.data = data.data();
        source.size = data.size();
        DataBuffer out;
        DataBufferSink sink;
        sink.target = &out;
        CrcProcessor store;
        store.setSource(&source);
        store.output = &sink;
        store.detectText = true;
        DataPipeline pipeline;
        pipeline.addProcessor(&store);
        ASSERT_TRUE(pipeline.run());
        DeflateRun run = deflateThroughPipeline(data, false);
        EXPECT_EQ(run.binary, store.isBinary());
        EXPECT_EQ(run.crc, store.finalCrc());
    }
}

TEST(MemDealer, LedgerOnlyWhenTracking) {
    MemDealer* dealer = MemDealer::instance();
    ASSERT_TRUE(dealer);
    void* untracked = dealer->alloc(10);
    EXPECT_EQ(dealer->free(untracked), 0u);
    EXPECT_EQ(dealer->outstandingBytes(), 0u);

    dealer->setTracking(true);
    void* a = dealer->alloc(10);
    void* b = dealer->alloc(20);
    EXPECT_EQ(dealer->free(a), 10u);
    EXPECT_EQ(dealer->outstandingBytes(), 20u);
    EXPECT_EQ(dealer->trackedBlocks(), 1);
    void* stranger = std::malloc(8);
    EXPECT_EQ(dealer->free(stranger), 0u);  // not in the ledger: released, counts unchanged
    EXPECT_EQ(dealer->outstandingBytes(), 20u);
    EXPECT_EQ(dealer->free(b), 20u);
    EXPECT_EQ(dealer->trackedBlocks(), 0);

    // The compressor's memory goes through the dealer and all of it comes back.
    {
        DeflateRun run = deflateThroughPipeline(sampleText(1000), false);
        EXPECT_FALSE(run.out.empty());
    }
    EXPECT_EQ(dealer->outstandingBytes(), 0u);
    dealer->setTracking(false);
}

TEST(MemDealer, CompressorAllocatesThroughIt) {
    MemDealer* dealer = MemDealer::instance();
    dealer->setTracking(true);
    const Bytes data = sampleText(1000);
    MemoryDataSource source;
    source.data = data.data();
    source.size = data.size();
    DataBuffer out;
    DataBufferSink sink;
    sink.target = &out;
    auto* deflate = new DeflateProcessor;
    deflate->setSource(&source);
    deflate->output = &sink;
    ASSERT_TRUE(deflate->start());
    EXPECT_GT(dealer->outstandingBytes(), 100000u);  // zlib's window and hash tables
    delete deflate;
    EXPECT_EQ(dealer->outstandingBytes(), 0u);
    dealer->setTracking(false);
}

} // namespace
