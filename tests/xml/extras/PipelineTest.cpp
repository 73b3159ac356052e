/*
 * Exercises the streaming pipeline's sources, stages and sinks, then the limits on inflating data
 * and on the number of XML elements. The pipeline tests build a chain by hand: a source feeds a
 * stage, the stage's output is a sink or the next stage, and each stage is added to a DataPipeline
 * before run() moves the bytes. The links are plain pointers to locals of the test, so they have
 * to be set before run() and stay alive through it. The later tests go through PipelineHelp with
 * input that inflates far, and compare the element count of a text with the tree parsed from it.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <stdexcept>
#include <vector>

#include "CrcProcessor.h"
#include "DataBufferSink.h"
#include "DataPipeline.h"
#include "DeflateSamples.h"
#include "DetermineAscii.h"
#include "FileDataSink.h"
#include "FileDataSource.h"
#include "MemoryDataSink.h"
#include "MemoryDataSource.h"
#include "PipelineHelp.h"
#include "RecordingLog.h"
#include "WatchedChild.h"
#include "core/DataBuffer.h"
#include "core/TreeNode.h"

namespace {

// Copies the content out so that two whole contents can be compared with ==; at size 0 both
// pointers are equal and the result is empty.
Bytes bytesOf(const DataBuffer& b) { return Bytes(b.getData(), b.getData() + b.getSize()); }

// A sink that never has room.
class FullSink : public DataSink {
public:
    // An empty write still succeeds, so what a stage sees is lack of room and not a broken sink.
    bool write(const void*, size_t n) override { return n == 0; }
    int64_t heldBytes() override { return 0; }
    // Answers as the full MemoryDataSink does further down: false, with a room of 0.
    bool freeSpace(int64_t& n) override {
        n = 0;
        return false;
    }
};

// Throws out of its first slice. A second slice would end the output normally, so the call counter
// shows whether the pipeline came back to the stage after the exception.
class ThrowingStage : public DataProcessor {
public:
    const char* name() const override { return "ThrowingStage"; }
    int timeSlice() override {
        // The counter goes up before the throw, so the slice that failed is counted too.
        if (++calls == 1) throw std::runtime_error("boom");
        output->endOfData = true;
        return 0;
    }
    int calls = 0;
};

TEST(DataPipeline, EmptySourceEndsAtOnce) {
    MemoryDataSource source;
    DataBuffer out;
    DataBufferSink sink;
    sink.target = &out;
    CrcProcessor stage;
    stage.setSource(&source);
    stage.output = &sink;
    // Text detection is switched on so that it also has to cope with an input of no bytes.
    stage.detectText = true;
    DataPipeline pipeline;
    pipeline.addProcessor(&stage);
    EXPECT_TRUE(pipeline.run());
    EXPECT_EQ(stage.finalCrc(), 0u);
    EXPECT_EQ(stage.bytesReceived(), 0u);
    EXPECT_EQ(stage.bytesPassedOn(), 0u);
    EXPECT_EQ(out.getSize(), 0u);
    // The end mark has to reach the sink even though no data came before it.
    EXPECT_TRUE(sink.endOfData);
}

// A 60000-byte chunk meets a 50000-byte ring: it is passed on over several rounds
// and the bytes reach the end of the chain unchanged.
TEST(DataPipeline, ChunkLargerThanTheNextRingPassesOverRounds) {
    // With chunks of 60000 this gives four full ones and a last one of 10001 bytes, so a short
    // final chunk is covered as well.
    const Bytes data = sampleRandom(250001);
    MemoryDataSource source;
    source.data = data.data();
    source.size = data.size();
    DataBuffer out;
    DataBufferSink sink;
    sink.target = &out;
    CrcProcessor first, second;
    first.setSource(&source);
    first.allocWorkBuffer(60000);
    first.output = &second;
    second.output = &sink;
    DataPipeline pipeline;
    pipeline.addProcessor(&first);
    pipeline.addProcessor(&second);
    ASSERT_TRUE(pipeline.run());
    EXPECT_TRUE(bytesOf(out) == data);
    // zlib serves as the independent reference. Both stages must arrive at its value, since the
    // same bytes go through each of them.
    const uint32_t expected = uint32_t(crc32(0, data.data(), uInt(data.size())));
    EXPECT_EQ(first.finalCrc(), expected);
    EXPECT_EQ(second.finalCrc(), expected);
    EXPECT_EQ(first.bytesPassedOn(), data.size());
    EXPECT_EQ(second.bytesReceived(), data.size());
    EXPECT_TRUE(sink.endOfData);
}

TEST(DataPipeline, StopsWhenTheSinkFails) {
    const Bytes data = sampleText(1000);
    MemoryDataSource source;
    source.data = data.data();
    source.size = data.size();
    FileDataSink sink;  // no file: refuses every write
    CrcProcessor stage;
    stage.setSource(&source);
    stage.output = &sink;
    RecordingLog log;
    DataPipeline pipeline;
    pipeline.log = &log;
    pipeline.addProcessor(&stage);
    EXPECT_FALSE(pipeline.run());
    // back() on an empty vector is undefined, so the test has to stop here if nothing was logged.
    ASSERT_FALSE(log.errors.empty());
    EXPECT_EQ(log.errors.back(), "Failed to write to the data sink.");
}

TEST(DataPipeline, StopsWhenNothingMovesAnyMore) {
    const Bytes data = sampleText(1000);
    MemoryDataSource source;
    source.data = data.data();
    source.size = data.size();
    FullSink sink;
    CrcProcessor stage;
    stage.setSource(&source);
    stage.output = &sink;
    RecordingLog log;
    DataPipeline pipeline;
    pipeline.log = &log;
    pipeline.addProcessor(&stage);
    // The sink refuses the bytes without ever ending the stream, so the pipeline itself has to
    // notice the standstill; otherwise run() would loop for ever.
    EXPECT_FALSE(pipeline.run());
    ASSERT_FALSE(log.errors.empty());
    EXPECT_EQ(log.errors.back(), "The data pipeline made no progress.");
}

TEST(DataPipeline, ExceptionInASliceIsLoggedAndTheRunGoesOn) {
    DataBuffer out;
    DataBufferSink sink;
    sink.target = &out;
    ThrowingStage stage;
    stage.output = &sink;
    RecordingLog log;
    DataPipeline pipeline;
    pipeline.log = &log;
    pipeline.addProcessor(&stage);
    // An exception in a slice does not make the run fail: the result is true, and the log entry is
    // the trace it leaves.
    EXPECT_TRUE(pipeline.run());
    EXPECT_EQ(stage.calls, 1);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "Exception occured in data pipeline time slice.");
}

TEST(MemoryDataSink, TakesOnlyTheFreeRoomAndWraps) {
    MemoryDataSink sink;
    sink.ring.init(10);
    const char* text = "abcdefghijkl";
    // The ring holds 10, so a to j are taken and k and l are refused. False means that not
    // everything was taken, not that nothing was.
    EXPECT_FALSE(sink.write(text, 12));
    EXPECT_EQ(sink.heldBytes(), 10);
    EXPECT_EQ(sink.total, 10);
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int64_t room = -1;
    EXPECT_FALSE(sink.freeSpace(room));
    EXPECT_EQ(room, 0);
    sink.ring.consume(10);
    // The ring is empty again and its write position is back at the start, so these bytes fill
    // places 0 to 7. Consuming 6 then leaves g and h at places 6 and 7.
    EXPECT_TRUE(sink.write("abcdefgh", 8));
    sink.ring.consume(6);
    EXPECT_TRUE(sink.write("XYZW", 4));  // runs to the end of the block and wraps to its start
    const uint8_t *first, *second;
    size_t firstCount, secondCount;
    sink.ring.peek(first, firstCount, second, secondCount);
    // X and Y went to places 8 and 9, Z and W to 0 and 1. The unread bytes therefore come as two
    // spans, 6 to 9 and then 0 to 1.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first), firstCount), "ghXY");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second), secondCount), "ZW");
    // The total counts accepted bytes, 10 + 8 + 4; the two refused ones are left out and consuming
    // takes nothing off.
    EXPECT_EQ(sink.total, 22);
}

TEST(DetermineAscii, LooksOnlyAtTheFirst800BytesHoweverChunked) {
    Bytes data = sampleText(800);
    const Bytes binary = sampleRandom(5000);
    data.insert(data.end(), binary.begin(), binary.end());
    // 799 makes the second chunk cross the 800-byte mark after one byte, 801 makes the first chunk
    // run one byte past it, and the last size hands over everything in one call.
    for (size_t piece : {size_t(1), size_t(799), size_t(801), data.size()}) {
        DetermineAscii ascii;
        for (size_t at = 0; at < data.size(); at += piece)
            ascii.sample(data.data() + at, std::min(piece, data.size() - at));
        EXPECT_FALSE(ascii.isBinary()) << piece;
    }
    DetermineAscii ascii;
    // The same random bytes are found binary when they come first, so the results above are due to
    // the 800-byte window and not to a detector that accepts anything.
    ascii.sample(binary.data(), binary.size());
    EXPECT_TRUE(ascii.isBinary());
}

TEST(MemoryDataSource, OwnBlockIsDeliveredOnceWithoutCopy) {
    Bytes block = sampleText(100);
    MemoryDataSource source;
    source.data = block.data();
    source.size = block.size();
    size_t got = 0;
    // The destination is the very block the source points at. The full length must still be
    // reported, and this one read uses the source up.
    EXPECT_TRUE(source.read(block.data(), block.size(), got));
    EXPECT_EQ(got, block.size());
    EXPECT_TRUE(source.atEnd());
    // A read after the end returns false here and sets the count back to 0, whereas FileDataSource
    // below answers true with 0 bytes.
    EXPECT_FALSE(source.read(block.data(), block.size(), got));
    EXPECT_EQ(got, 0u);
}

TEST(FileDataSource, AtEndOnceTheFileIsRead) {
    FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    std::fputs("hello", f);
    // Moves back to the start so that the read finds the text; C also requires a repositioning
    // between writing and reading on one stream.
    std::rewind(f);
    FileDataSource source;
    source.file = f;
    char buffer[16];
    size_t got = 0;
    EXPECT_FALSE(source.atEnd());
    EXPECT_TRUE(source.read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 5u);
    EXPECT_TRUE(source.atEnd());
    // Asked twice because the question must not change the state of the source.
    EXPECT_TRUE(source.atEnd());
    EXPECT_TRUE(source.read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
    std::fclose(f);
}

} // namespace

namespace {

TEST(PipelineHelp, InflatingStopsAtTheBuffersLimit) {
    // A small input that inflates far: the output stops at the limit the owner set.
    std::vector<char> zeros(1 << 20, 0);
    DataBuffer compressed;
    ZipStreamResult result;
    PipelineHelp help;
    ASSERT_TRUE(help.deflateMemoryToMemory(zeros.data(), zeros.size(), compressed, result));
    DataBuffer plain;
    // The limit belongs to the buffer and not to PipelineHelp: 1 MiB of zeros meets room for 4096
    // bytes.
    plain.setLimit(4096);
    EXPECT_FALSE(help.inflateMemoryToMemory(compressed.getData(), compressed.getSize(), plain));
    // This flag tells a stop at the limit from a failure on damaged data, since both make the call
    // return false.
    EXPECT_TRUE(plain.limitReached());
    EXPECT_LE(plain.getSize(), 4096u);

    // The same stream goes through into a buffer without a limit of its own, so the refusal above
    // came from the 4096.
    DataBuffer whole;
    ASSERT_TRUE(help.inflateMemoryToMemory(compressed.getData(), compressed.getSize(), whole));
    EXPECT_EQ(whole.getSize(), zeros.size());
    EXPECT_FALSE(whole.limitReached());
}

// A decompression bomb of 1 GiB in 1 MB: the pipeline's inflate stops at 100 times
// the compressed size, before it holds more, into memory and into a file.
constexpr uint64_t kBombZeros = uint64_t(1) << 30;
// Leaves room for the roughly 100 MB the ratio allows plus working memory, yet stays far below the
// 1024 MiB of the full output.
constexpr uint64_t kMemoryBound = uint64_t(400) << 20;

TEST(PipelineHelp, ABombStopsAtTheRatioBeforeItIsHeld) {
    const Bytes bomb = zeroBomb(kBombZeros);
    const uint64_t allowed = bomb.size() * kInflateRatio;
    // If the ratio gave less than the floor, the floor would set the limit and the test would say
    // nothing about the ratio.
    ASSERT_GT(allowed, kInflateFloor);
    // The exit code carries the verdict out of the child: 1 the bomb inflated fully, 2 it failed
    // for a reason other than the limit, 3 the buffer held or reserved more than allowed, 0 as
    // expected.
    const WatchedRun toMemory = runWatched(
        [&] {
            DataBuffer plain;
            PipelineHelp help;
            if (help.inflateMemoryToMemory(bomb.data(), bomb.size(), plain)) return 1;
            if (!plain.limitReached()) return 2;
            return plain.getSize() <= allowed && plain.capacity() <= allowed ? 0 : 3;
        },
        kMemoryBound, 120000);
    EXPECT_FALSE(toMemory.overLimit) << "it held more than " << (kMemoryBound >> 20) << " MB";
    EXPECT_FALSE(toMemory.timedOut);
    EXPECT_EQ(toMemory.exitCode, 0);
    std::printf("peak memory of a refused bomb into memory: %llu MB\n",
                static_cast<unsigned long long>(toMemory.peakGrowth >> 20));

    // The output allowed before the stop is discarded here instead of filling a disk.
    FILE* sink = std::fopen("/dev/null", "wb");
    ASSERT_NE(sink, nullptr);
    RecordingLog log;
    PipelineHelp help;
    help.log = &log;
    EXPECT_FALSE(help.inflateMemoryToFile(bomb.data(), bomb.size(), sink));
    std::fclose(sink);
    // There is no buffer to ask for limitReached(), so the reason is read from the log.
    // RecordingLog joins name and value with an equals sign, and comparing the whole list also
    // rules out further items.
    EXPECT_EQ(log.data, std::vector<std::string>{"reason=the inflated data exceed the allowed size"});
}

// Below the floor any ratio passes (a blank picture, a run of spaces): 64 MiB of
// zeros inflate from 65 KB; one byte more does not.
TEST(PipelineHelp, UpToTheFloorAnyRatioInflates) {
    for (const uint64_t zeros : {kInflateFloor, kInflateFloor + 1}) {
        const Bytes stream = zeroBomb(zeros);
        // About 65 KB times 100 is some 6.5 MB, far below 64 MiB, so it is the floor that lets the
        // first stream through.
        ASSERT_LT(stream.size() * kInflateRatio, kInflateFloor);
        DataBuffer plain;
        PipelineHelp help;
        EXPECT_EQ(help.inflateMemoryToMemory(stream.data(), stream.size(), plain), zeros == kInflateFloor) << zeros;
        EXPECT_EQ(plain.limitReached(), zeros != kInflateFloor) << zeros;
    }
    Bytes small(100000, 0), inflated;
    ASSERT_TRUE(zlibInflate(zeroBomb(small.size()), inflated));
    EXPECT_TRUE(inflated == small) << "zlib agrees with the bomb's stream";
}

// The tree bound: any input may give 262144 elements, and past them each compressed
// byte 4 more. Counted without building anything: 262144 elements are allowed to the
// last one, one more is over, and the count stops one past the limit.
TEST(PipelineHelp, TheTreeBoundCountsElementsToTheLimit) {
    EXPECT_EQ(treeElementLimit(0), kTreeFloorElements);
    // The limit is the larger of the floor and four times the size: 65536 bytes give exactly
    // 262144, and one byte more gives 262148.
    EXPECT_EQ(treeElementLimit(kTreeFloorElements / 4), kTreeFloorElements);
    EXPECT_EQ(treeElementLimit(kTreeFloorElements / 4 + 1), kTreeFloorElements + 4);
    EXPECT_EQ(treeElementLimit(1000000), 4000000u);
    for (const uint64_t elements : {kTreeFloorElements, kTreeFloorElements + 1, kTreeFloorElements + 1000}) {
        std::string text = "<r>";
        // Starts at 1 because the root is already one of the elements.
        for (uint64_t i = 1; i < elements; ++i) text += "<a/>";
        text += "</r>";
        const uint64_t counted = elementStarts(text.data(), text.size(), kTreeFloorElements);
        // With 1000 elements too many the count is still 262145: it breaks off as soon as the
        // limit is passed.
        EXPECT_EQ(counted, std::min(elements, kTreeFloorElements + 1)) << elements;
    }
    EXPECT_EQ(elementStarts(nullptr, 10, 5), 0u);
    // A lone opening bracket with no name after it starts no element.
    EXPECT_EQ(elementStarts("<", 1, 5), 0u);
}

// The elements a tree of nodes holds, the node itself included.
uint64_t elementsOf(const TreeNode* node) {
    uint64_t n = 1;
    // Recursion goes as deep as the tree, which stays shallow here: the texts below have at most
    // 40 pieces after the root.
    for (int i = 0; i < node->numChildren(); ++i) n += elementsOf(node->getChild(i));
    return n;
}

// Whatever markup a text holds (elements with and without attributes, end tags,
// comments, processing instructions, CDATA sections, a DOCTYPE, a '<' in text or an
// attribute, a text cut anywhere), the count never falls short of the elements the
// parser builds from it, so a text within the bound never builds more.
TEST(PipelineHelp, TheElementCountNeverFallsShortOfTheTreeBuilt) {
    // Some pieces hide a tag inside a comment, an instruction or a CDATA section. Counting such a
    // tag is allowed, as a count that is too high does no harm to the bound.
    const char* const pieces[] = {"<a>",           "</a>",          "<b x=\"1\" y='<'/>", "<c/>",      "text",
                                  "<!-- <d> -->",  "<?pi <e?>",     "<![CDATA[<f>]]>",     "a < b",     "<",
                                  "<!DOCTYPE r>",  "</",            "<g\n/>",              "&lt;h&gt;", "<i j=k>"};
    // The fixed seed gives the same 300 texts on every run, so a failure can be repeated.
    std::mt19937 random(74);
    for (int round = 0; round < 300; ++round) {
        std::string text = "<root>";
        const int count = 1 + int(random() % 40);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        // About half the texts get their end tag. The others are cut at a length from 0 to the
        // full size, so an empty text can occur too.
        if (random() % 2) text += "</root>";
        else text.resize(random() % (text.size() + 1));  // cut short anywhere
        // High enough that the count is not cut off, while one past the limit still fits into 64
        // bits.
        const uint64_t counted = elementStarts(text.data(), text.size(), UINT64_MAX - 1);
        // The parser may return null for a broken text, which counts as 0 elements built.
        TreeNode* tree = TreeNode::parseBytes(text.data(), int(text.size()), nullptr);
        const uint64_t built = tree ? elementsOf(tree) : 0;
        delete tree;
        EXPECT_GE(counted, built) << text;
        // At 0 the subtraction below would wrap round to the largest value.
        if (counted > 0) {
            // With the limit one below the true count, stopping one past the limit must give that
            // same count.
            EXPECT_EQ(elementStarts(text.data(), text.size(), counted - 1), counted) << text;
        }
    }
}

}  // namespace
