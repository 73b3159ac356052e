/*
 * Compares ZipCRC with known values and with zlib. The order of calls is reset(), any number of
 * update() calls, then result(), which may also be asked for in between.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "ZipCRC.h"

namespace {

uint32_t crcOf(const void* data, size_t n) {
    ZipCRC crc;
    crc.reset();
    crc.update(data, n);
    return crc.result();
}

TEST(ZipCRC, CheckValueAndTable) {
    // The published check value of CRC-32 for these nine digits.
    EXPECT_EQ(crcOf("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(ZipCRC::tableEntry(1), 0x77073096u);
    // Index 128 has just its top bit set: seven shifts bring it to the lowest place and the eighth
    // step leaves the polynomial itself.
    EXPECT_EQ(ZipCRC::tableEntry(128), 0xEDB88320u);
}

TEST(ZipCRC, NothingAndNullGiveZero) {
    ZipCRC crc;
    crc.reset();
    EXPECT_EQ(crc.result(), 0u);
    // Null is skipped even with a length of 100, and the register stays as it was.
    crc.update(nullptr, 100);
    EXPECT_EQ(crc.result(), 0u);
}

// Every length up to a few folds, at every alignment, against zlib; this covers
// the table path, the folded path and the hand-over between them.
TEST(ZipCRC, MatchesZlibAtAllLengthsAndAlignments) {
    std::mt19937 rng(7);
    std::vector<uint8_t> data(1200);
    for (auto& b : data) b = uint8_t(rng());
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t n = 0; n + offset <= 600; ++n)
            ASSERT_EQ(crcOf(data.data() + offset, n), crc32(0, data.data() + offset, uInt(n)))
                << "offset " << offset << " length " << n;
}

TEST(ZipCRC, PiecesGiveTheSameResultAsTheWhole) {
    std::mt19937 rng(11);
    std::vector<uint8_t> data(100000);
    for (auto& b : data) b = uint8_t(rng());
    const uint32_t whole = crcOf(data.data(), data.size());
    EXPECT_EQ(whole, crc32(0, data.data(), uInt(data.size())));
    // Sizes on both sides of a power of two, and an odd one above 4096, so updates start at many
    // different offsets.
    for (size_t piece : {1u, 3u, 64u, 127u, 128u, 4099u}) {
        ZipCRC crc;
        crc.reset();
        for (size_t at = 0; at < data.size(); at += piece)
            crc.update(data.data() + at, std::min(piece, data.size() - at));
        EXPECT_EQ(crc.result(), whole) << "piece " << piece;
    }
}

TEST(ZipCRC, ResultLeavesTheRegisterRunning) {
    ZipCRC crc;
    crc.reset();
    // Reading the result here must not close the sum.
    crc.update("12345", 5);
    (void)crc.result();
    crc.update("6789", 4);
    EXPECT_EQ(crc.result(), 0xCBF43926u);
}

} // namespace
