/*
 * Exercises the byte buffer: how it grows, pads, owns its block, loads a file and respects its
 * limits. A buffer either owns its block or borrows one, and a borrowed block is replaced by an
 * owned one as soon as an append needs to write. The capacity checks depend on the order of the
 * appends, as each growth starts from the previous capacity. Failures are checked for what they
 * leave behind: a failed load empties the buffer, while a failed growth leaves it unchanged.
 */
#include "core/DataBuffer.h"
#include "core/Logger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

TEST(DataBuffer, GrowthIsAtLeastTwentyThousandAndDoubles)
{
    DataBuffer b;
    b.append("12345", 5);
    EXPECT_EQ(b.capacity(), 20000u);
    std::vector<char> big(40000, 'x');
    b.append(big.data(), 30000);
    EXPECT_EQ(b.capacity(), 40000u); // doubling beats length + 20000 = 30005 + ...
    // 30005 + 10000 = 40005 exceeds 40000 by five bytes, so the capacity doubles again.
    b.append(big.data(), 10000);
    EXPECT_EQ(b.capacity(), 80000u);
    EXPECT_EQ(b.getSize(), 40005u);
    EXPECT_EQ(b.getData()[4], '5');
    // The exact variant leaves no spare room: 40005 + 40000 = 80005.
    b.appendExact(big.data(), 40000);
    EXPECT_EQ(b.capacity(), 80005u);
}

// Sizes are padded to multiples of 16, except under scheme 3, which adds nothing.
struct PadCase {
    unsigned int length;
    int scheme;
    unsigned int paddedLength;
};

class DataBufferPadding : public ::testing::TestWithParam<PadCase> {};

TEST_P(DataBufferPadding, AppendAndRemove)
{
    const PadCase& c = GetParam();
    DataBuffer b;
    std::vector<unsigned char> data(c.length, 0xAB);
    b.setData(data.data(), c.length);
    b.appendPadding(c.scheme);
    ASSERT_EQ(b.getSize(), c.paddedLength);
    unsigned int k = c.paddedLength - c.length;
    if (c.scheme == 0) {
        // Under scheme 0 every added byte holds the pad count. Aligned input therefore still gets
        // a full block, 32 becoming 48, so that there is always a count to read back.
        for (unsigned int i = c.length; i < c.paddedLength; ++i) EXPECT_EQ(b.getData()[i], k);
    }
    // Scheme 1 promises the count only in the last byte.
    if (c.scheme == 1 && k) {
        EXPECT_EQ(b.getData()[c.paddedLength - 1], k);
    }
    b.removePadding(c.scheme);
    // Scheme 2 stores no count that removal uses, so its 16 bytes stay 16 after the call.
    EXPECT_EQ(b.getSize(), c.scheme <= 1 ? c.length : c.paddedLength);
}

INSTANTIATE_TEST_SUITE_P(Schemes, DataBufferPadding,
                         ::testing::Values(PadCase{10, 0, 16}, PadCase{32, 0, 48}, PadCase{0, 0, 16},
                                           PadCase{10, 1, 16}, PadCase{31, 1, 32}, PadCase{10, 2, 16},
                                           PadCase{10, 3, 10}));

TEST(DataBuffer, RemovePaddingWithLargeCountEmpties)
{
    DataBuffer b;
    unsigned char bytes[] = {1, 2, 9};
    b.setData(bytes, 3);
    // The last byte claims 9 bytes of padding but only 3 exist; the size must drop to 0 and not
    // wrap below it.
    b.removePadding(0);
    EXPECT_EQ(b.getSize(), 0u);
    b.removePadding(0); // empty: left alone
    EXPECT_EQ(b.getSize(), 0u);
}

TEST(DataBuffer, OwnershipModes)
{
    unsigned char outside[4] = {1, 2, 3, 4};
    DataBuffer a;
    a.borrowData(outside, 4);
    EXPECT_TRUE(a.isBorrowed());
    a.append(outside, 2); // moves into an owned block; the borrowed one is left alone
    EXPECT_FALSE(a.isBorrowed());
    EXPECT_EQ(a.getSize(), 6u);

    DataBuffer b;
    // The block moves over and a is left without data or capacity, whereas copyFrom below makes a
    // separate block of the same capacity.
    b.takeFrom(a);
    EXPECT_EQ(a.getData(), nullptr);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(b.getSize(), 6u);

    DataBuffer c;
    c.copyFrom(b);
    EXPECT_EQ(c.capacity(), b.capacity());
    EXPECT_NE(c.getData(), b.getData());

    auto* heap = static_cast<unsigned char*>(std::malloc(3));
    // The buffer takes over the malloc block itself, not a copy, so the test does not free it.
    c.adoptData(heap, 3);
    EXPECT_EQ(c.getData(), heap);
    c.initZeroed(5);
    EXPECT_EQ(c.getSize(), 5u);
    EXPECT_EQ(c.getData()[4], 0);
}

TEST(DataBuffer, LoadFile)
{
    // The process id keeps test runs in parallel from sharing one file.
    std::string path = ::testing::TempDir() + "db_" + std::to_string(::getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite("\0\1\2\3", 1, 4, f);
    std::fclose(f);
    DataBuffer b;
    ASSERT_TRUE(b.loadFile(path.c_str(), nullptr));
    EXPECT_EQ(b.getSize(), 4u);
    EXPECT_EQ(b.getData()[3], 3);
    std::remove(path.c_str());

    Logger log;
    // The file was removed above, so the load fails, and the four bytes loaded earlier must not
    // remain.
    EXPECT_FALSE(b.loadFile(path.c_str(), &log));
    EXPECT_EQ(b.getSize(), 0u);
    StringBuffer out;
    log.renderText(out);
    std::string textOut = out.getString();
    EXPECT_NE(textOut.find("No such file or directory\r\nfilename: " + path + "\r\ncurrent_dir: "), std::string::npos);
    EXPECT_FALSE(b.loadFile(nullptr, &log));
    out.clear();
    log.renderText(out);
    EXPECT_NE(std::string(out.getString()).find("Cannot load binary data file, filename is NULL or empty"),
              std::string::npos);
}

TEST(DataBuffer, GrowingPastFourGigabytesThrowsAndKeepsTheBuffer)
{
    // A borrowed block stands for a buffer near the limit without the memory.
    unsigned char block[16] = {1, 2, 3};
    DataBuffer b;
    // Only 16 bytes really exist, so the buffer must refuse before copying. 0xFFFFFFF0 + 32 would
    // wrap to 16 in 32 bits and look like a small size.
    b.borrowData(block, 0xFFFFFFF0u);
    char more[32] = {};
    EXPECT_THROW(b.append(more, 32), std::bad_alloc);
    EXPECT_THROW(b.appendExact(more, 32), std::bad_alloc);
    EXPECT_EQ(b.getSize(), 0xFFFFFFF0u);
    EXPECT_EQ(b.getData(), block);
    EXPECT_TRUE(b.isBorrowed());
}

TEST(DataBuffer, ASinkStopsAtTheLimit)
{
    DataBuffer b;
    b.setLimit(10);
    // Room is the limit less the current size: 10 at first, then 10 - 8 = 2.
    EXPECT_EQ(b.room(), 10u);
    b.append("12345678", 8);
    EXPECT_EQ(b.room(), 2u);
    EXPECT_FALSE(b.limitReached());
    // The flag is set by this call and does not follow from the size, as two bytes of room are
    // still left.
    b.markLimitReached();
    EXPECT_TRUE(b.limitReached());
}
