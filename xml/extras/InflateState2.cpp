/*
 * Decodes raw deflate data block by block into a sliding window and passes the output on to a
 * sink. run drives it: between blocks it reads a header, which sets kind_, then copyStored or
 * decodeHuffman works until the block ends, the input runs short or the sink is full. makeRoom
 * hands window bytes to the sink and slides the window, keeping 32 KiB as history; long stored
 * runs may go to the sink directly. A stopped call reports a checkpoint, a bit position in the
 * input, from which the next call resumes.
 */
#include "InflateState2.h"

#include <algorithm>
#include <cstring>

#include "DataSink.h"

namespace {

constexpr size_t kWindow = 32768;                 // the longest distance deflate can refer back
constexpr size_t kBufSize = kWindow + (1u << 17); // history plus new output between slides
constexpr size_t kSlack = 16;                     // match copies may overshoot by up to 15 bytes
constexpr size_t kMaxMatch = 258;
// The highest write position at which a whole match still fits: 163840 - 258 = 163582. What a copy
// overshoots lands in kSlack.
constexpr size_t kRoomLimit = kBufSize - kMaxMatch;
constexpr size_t kDirectStored = 4096;            // stored runs from this size skip the window copy
constexpr unsigned kLitLookupBits = 10;
constexpr unsigned kDistLookupBits = 8;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the symbol itself. Symbol 29 reaches furthest: 24577 plus 13 extra bits gives at most
// 24577 + 8191 = 32768, exactly kWindow.
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic header sends the lengths of the code length code; lengths left off
// at the end stay 0.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The codes deflate prescribes for block type 1. Symbols 286 and 287 and distances 30 and 31 are
// included because the codes are complete only with them; they lie beyond the base tables, so the
// builder makes them invalid.
struct FixedTables {
    HuffmanTable lit, dist;
    unsigned litBits = 9, distBits = 5;
    FixedTables() {
        uint8_t lens[288];
        std::fill(lens, lens + 144, 8);
        std::fill(lens + 144, lens + 256, 9);
        std::fill(lens + 256, lens + 280, 7);
        std::fill(lens + 280, lens + 288, 8);
        lit.buildHuffmanTable(lens, 288, 257, kLengthBase, kLengthExtra, 29, litBits);
        std::fill(lens, lens + 32, 5);
        dist.buildHuffmanTable(lens, 32, 0, kDistBase, kDistExtra, 30, distBits);
    }
};

const FixedTables& fixedTables() {
    static const FixedTables tables;
    return tables;
}

inline uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;  // the component is built for little-endian machines
}

// Source and target may overlap, so no step is wider than dist and each reads only bytes already
// written. Wide steps may pass the end (length 17 at distance 20 writes 32 bytes, 15 too many),
// but wp grows by len alone and later output covers the excess.
inline void copyMatch(uint8_t* win, size_t& wp, size_t dist, unsigned len) {
    uint8_t* dst = win + wp;
    const uint8_t* src = dst - dist;
    wp += len;
    if (dist >= 16) {
        uint8_t* stop = dst + len;
        do {
            std::memcpy(dst, src, 16);
            dst += 16;
            src += 16;
        } while (dst < stop);
    } else if (dist >= 8) {
        uint8_t* stop = dst + len;
        do {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        } while (dst < stop);
    } else if (dist == 1) {
        std::memset(dst, *src, len);
    } else {
        // Distances 2 to 7 must read their own output byte by byte: distance 3 and length 7 after
        // abc give abcabca.
        for (unsigned i = 0; i < len; ++i) dst[i] = src[i];
    }
}

} // namespace

// Little-endian bit input over the caller's bytes. Bits above cnt may already hold
// the next input bits; every refill ORs the same bytes at the same places.
struct InflateState2::Bits {
    const uint8_t* in;
    const uint8_t* end;
    uint64_t buf = 0;
    unsigned cnt = 0;

    void refillFast() {  // needs 8 readable bytes; leaves 56 to 63 bits
        // With cnt = 13, six whole bytes fit: in moves by (63 - 13) >> 3 = 6 and cnt becomes 13 |
        // 56 = 61. The 3 bits of the seventh byte that also land in buf stay above cnt and are
        // ORed in again, unchanged, next time.
        buf |= load64(in) << cnt;
        in += (63 - cnt) >> 3;
        cnt |= 56;
    }
    void refill() {
        if (end - in >= 8) {
            refillFast();
            return;
        }
        // This loop can fill buf to 64 bits, a count refillFast could not shift by. The two never
        // meet: fewer than 8 bytes are left here, and in only moves forward.
        while (cnt <= 56 && in < end) {
            buf |= uint64_t(*in++) << cnt;
            cnt += 8;
        }
    }
    uint32_t peek(unsigned n) const { return uint32_t(buf & ((uint64_t(1) << n) - 1)); }
    void drop(unsigned n) {
        buf >>= n;
        cnt -= n;
    }
    // Takes n bits or, when the input is too short, none. Fields read before are not put back; run
    // returns to its checkpoint instead.
    bool get(unsigned n, uint32_t& v) {
        refill();
        if (cnt < n) return false;
        v = peek(n);
        drop(n);
        return true;
    }
    // Bits fetched minus bits still held. After a first refillFast, 7 bytes and 56 held bits give
    // position 0.
    uint64_t pos(const uint8_t* start) const { return uint64_t(in - start) * 8 - cnt; }

    // One code through a two-level table, checking that the input holds it.
    // Returns 1 with the entry, 0 when the input is too short, -1 for an invalid code.
    int decode(const uint32_t* t, unsigned rootBits, uint32_t& entry) {
        refill();
        // Near the end of the input this may look up bits that are not there, so the entry counts
        // only once its length is checked against cnt. That check precedes the one for invalid
        // codes, or a code cut off by the end could be reported as an error.
        uint32_t e = t[peek(rootBits)];
        unsigned used = 0;
        if (HuffmanTable::isSubTable(e)) {
            used = HuffmanTable::bits(e);
            e = t[HuffmanTable::value(e) + ((buf >> used) & ((1u << (HuffmanTable::op(e) - 16)) - 1))];
        }
        if (used + HuffmanTable::bits(e) > cnt) return 0;
        if (HuffmanTable::op(e) == HuffmanTable::Invalid) return -1;
        drop(used + HuffmanTable::bits(e));
        entry = e;
        return 1;
    }
};

InflateState2::InflateState2() : window_(new uint8_t[kBufSize + kSlack]) { fixedTables(); }

InflateState2::~InflateState2() = default;

void InflateState2::setSink(DataSink* sink) {
    sink_ = sink;
    resumeState_ = 0;
    bitOffset_ = 0;
}

bool InflateState2::inflate(const uint8_t* input, size_t length, bool isFinal, int64_t& consumed) {
    try {
        return run(input, length, isFinal, consumed);
    } catch (...) {
        fail("unexpected exception while inflating");
        consumed = -1;
        return false;
    }
}

// Keeps the pointer, not a copy, so text must outlive the object, as string literals do. Nothing
// resets failed_, so each later call fails at once.
InflateState2::Step InflateState2::fail(const char* text) {
    error_ = text;
    failed_ = true;
    return Error;
}

InflateState2::Step InflateState2::failOverLimit() {
    overLimit_ = true;
    return fail("the inflated data exceed the allowed size");
}

// Each round handles one header or the rest of one block, and kind_ carries the place from call to
// call. Done starts the next round; Full, and Short on a call that is not final, end the call
// successfully with a position to resume from.
bool InflateState2::run(const uint8_t* input, size_t length, bool isFinal, int64_t& consumed) {
    consumed = -1;
    if (failed_) return false;
    if (complete_) {
        consumed = int64_t(length);
        return true;
    }
    if (!sink_) {
        fail("no sink to inflate into");
        return false;
    }
    if (!input) length = 0;
    resumeState_ = 0;
    Bits br{input, input + length};
    // The caller passes a partly used byte again, so its used bits are dropped first. On an empty
    // input the offset is kept for the next call.
    if (length > 0 && bitOffset_) {
        br.refill();
        br.drop(bitOffset_);
    }
    uint64_t checkpoint = br.pos(input);

    for (;;) {
        Step step;
        if (kind_ == Between) {
            // The stream is complete only when the sink has taken everything. Until then each call
            // comes back here and tries again, even without input.
            if (lastBlock_) {
                if (!flushAll()) {
                    if (failed_) return false;
                    resumeState_ = 36;
                    step = Full;
                } else {
                    complete_ = true;
                    consumed = int64_t(length);
                    return true;
                }
            } else {
                // When the input ends inside a header, nothing of it is kept: kind_ is still
                // Between, and the next call reads the header again from its first bit.
                checkpoint = br.pos(input);
                resumeState_ = 1;
                step = readBlockHeader(br);
            }
        } else if (kind_ == StoredData) {
            step = copyStored(br);
            // Copied stored bytes must not be read twice, so the checkpoint moves after the step,
            // not before it.
            checkpoint = br.pos(input);
        } else {
            step = decodeHuffman(br, checkpoint, input);
        }

        switch (step) {
        case Done:
            continue;
        case Error:
            return false;
        case Short:
            if (isFinal) {
                fail("the compressed data end inside a block");
                return false;
            }
            [[fallthrough]];
        case Full:
            // A checkpoint at bit 83 gives consumed = 10 and bitOffset_ = 3: the caller passes
            // byte 10 again and its low 3 bits are skipped.
            if (length > 0) {
                consumed = int64_t(checkpoint >> 3);
                bitOffset_ = unsigned(checkpoint & 7);
            } else {
                consumed = 0;
            }
            return true;
        }
    }
}

InflateState2::Step InflateState2::readBlockHeader(Bits& br) {
    uint32_t head;
    if (!br.get(3, head)) return Short;
    const bool final = head & 1;
    switch (head >> 1) {
    case 0: {
        // in stands on a byte boundary, so cnt & 7 is what is left of the current byte: 53 bits
        // held after the 3 header bits make it 5.
        br.drop(br.cnt & 7);  // to the next byte boundary
        uint32_t len, nlen;
        if (!br.get(16, len) || !br.get(16, nlen)) return Short;
        if (nlen != (~len & 0xFFFF)) return fail("stored block length check failed");
        storedLeft_ = len;
        kind_ = StoredData;
        break;
    }
    case 1: {
        const FixedTables& fixed = fixedTables();
        lit_ = &fixed.lit;
        dist_ = &fixed.dist;
        litBits_ = fixed.litBits;
        distBits_ = fixed.distBits;
        kind_ = FixedData;
        break;
    }
    case 2: {
        Step step = readDynamicHeader(br);
        if (step != Done) return step;
        kind_ = DynamicData;
        break;
    }
    default:
        return fail("invalid block type");
    }
    lastBlock_ = final;
    return Done;
}

// The lengths of the two codes are themselves Huffman coded. A small code is read first, then with
// it one run of nlit + ndist lengths, from which both tables are built.
InflateState2::Step InflateState2::readDynamicHeader(Bits& br) {
    uint32_t hlit, hdist, hclen;
    if (!br.get(5, hlit) || !br.get(5, hdist) || !br.get(4, hclen)) return Short;
    const unsigned nlit = hlit + 257, ndist = hdist + 1, nclen = hclen + 4;
    if (nlit > 288 || ndist > 32) return fail("too many length or distance codes");

    uint8_t clens[19] = {};
    for (unsigned i = 0; i < nclen; ++i) {
        uint32_t v;
        if (!br.get(3, v)) return Short;
        clens[kCodeLengthOrder[i]] = uint8_t(v);
    }
    HuffmanTable& codeLengths = dynDist_;  // reused: the distance table is built last
    unsigned clBits = 7;
    // With numSimple 20 all 19 symbols count as literals, so an entry's value is the symbol
    // itself. All-zero lengths pass as Ok but leave only an invalid entry, which decode refuses
    // below.
    if (codeLengths.buildHuffmanTable(clens, 19, 20, nullptr, nullptr, 0, clBits) != HuffmanTable::Ok)
        return fail("invalid code lengths code");

    // The 5-bit counts allow at most 31 + 257 = 288 and 31 + 1 = 32 lengths, 320 together. They
    // share one array because a repeat may run from the first set into the second.
    uint8_t lens[320];
    const unsigned total = nlit + ndist;
    unsigned n = 0;
    while (n < total) {
        uint32_t e;
        int r = br.decode(codeLengths.data(), clBits, e);
        if (r == 0) return Short;
        if (r < 0) return fail("invalid code lengths code");
        const unsigned sym = HuffmanTable::value(e);
        if (sym < 16) {
            lens[n++] = uint8_t(sym);
            continue;
        }
        uint32_t extra;
        unsigned repeat;
        uint8_t value = 0;
        // 16 repeats the previous length 3 to 6 times, 17 gives 3 to 10 zeros, 18 gives 11 to 138
        // zeros.
        if (sym == 16) {
            if (!br.get(2, extra)) return Short;
            repeat = 3 + extra;
            value = n ? lens[n - 1] : 0;
        } else if (sym == 17) {
            if (!br.get(3, extra)) return Short;
            repeat = 3 + extra;
        } else {
            if (!br.get(7, extra)) return Short;
            repeat = 11 + extra;
        }
        if (n + repeat > total) return fail("code length repeat past the end");
        std::memset(lens + n, value, repeat);
        n += repeat;
    }
    // Without a code for symbol 256 the block could never end.
    if (lens[256] == 0) return fail("no end-of-block code");

    litBits_ = kLitLookupBits;
    int r = dynLit_.buildHuffmanTable(lens, nlit, 257, kLengthBase, kLengthExtra, 29, litBits_);
    // An incomplete code passes only with a single symbol, which must then be 256: a block without
    // content.
    if (r == HuffmanTable::Oversubscribed || (r == HuffmanTable::Incomplete && !dynLit_.singleCode()))
        return fail("invalid literal/length code");
    distBits_ = kDistLookupBits;
    r = dynDist_.buildHuffmanTable(lens + nlit, ndist, 0, kDistBase, kDistExtra, 30, distBits_);
    // Incomplete is accepted here, as a block may use one distance or none. With none, distBits_
    // becomes 0, the lookup mask is 0 and a distance lookup finds the invalid entry.
    if (r == HuffmanTable::Oversubscribed) return fail("invalid distance code");
    lit_ = &dynLit_;
    dist_ = &dynDist_;
    return Done;
}

// Stored bytes take one of three routes: out of the bit buffer, straight to the sink, or from the
// input into the window. storedLeft_ counts what remains, so a stopped copy goes on in the next
// call.
InflateState2::Step InflateState2::copyStored(Bits& br) {
    uint8_t* const win = window_.get();
    while (storedLeft_ > 0) {
        if (wp_ >= kBufSize) {
            if (!makeRoom()) return Error;
            if (wp_ >= kBufSize) {
                resumeState_ = 29;
                return Full;
            }
        }
        size_t n = std::min<size_t>(storedLeft_, kBufSize - wp_);
        for (; n && br.cnt >= 8; --n, --storedLeft_) {  // bytes already in the bit buffer
            win[wp_++] = uint8_t(br.buf);
            br.drop(8);
        }
        // Bits still held mean that the window is full or the block has ended, and the loop sorts
        // out which. At the end of a block they belong to the next header.
        if (br.cnt) continue;
        // If they stayed, the next refill would OR different bytes onto them.
        br.buf = 0;  // its bits above cnt are copied from the input below
        if (storedLeft_ >= kDirectStored) {
            const uint32_t before = storedLeft_;
            const Step step = copyStoredDirect(br);
            if (step != Done) return step;
            // An unchanged count means the sink takes no long run now, so the window copy below
            // must do the work.
            if (storedLeft_ != before) continue;
        }
        n = std::min<size_t>(storedLeft_, kBufSize - wp_);
        const size_t take = std::min<size_t>(n, size_t(br.end - br.in));
        std::memcpy(win + wp_, br.in, take);
        br.in += take;
        wp_ += take;
        storedLeft_ -= uint32_t(take);
        if (take < n) {
            resumeState_ = 14;
            return Short;
        }
    }
    kind_ = Between;
    return Done;
}

// Stored bytes go straight from the input to the sink once the window's own bytes
// have been handed on; the window copies them only as history (its last 32 KiB).
// Does nothing when the sink cannot take a worthwhile run now.
InflateState2::Step InflateState2::copyStoredDirect(Bits& br) {
    uint8_t* const win = window_.get();
    int64_t space = 0;
    // Earlier output must reach the sink first, and all of it, or the bytes would arrive out of
    // order.
    if (handedOn_ < wp_) {
        if (!sink_->freeSpace(space) || space < int64_t(wp_ - handedOn_)) return Done;
        if (slid_ + wp_ > outputLimit_) return failOverLimit();
        if (!sink_->write(win + handedOn_, wp_ - handedOn_)) return fail("the destination refused the inflated data");
        handedOn_ = wp_;
    }
    space = 0;
    if (!sink_->freeSpace(space) || space <= 0) return Done;
    const size_t direct = std::min({size_t(storedLeft_), size_t(br.end - br.in), size_t(space)});
    if (direct < kDirectStored) return Done;
    if (slid_ + wp_ + direct > outputLimit_) return failOverLimit();
    if (!sink_->write(br.in, direct)) return fail("the destination refused the inflated data");
    // The run alone fills the history. From slid_ = 0 and wp_ = 1000, direct = 100000 gives slid_
    // = 68232 and wp_ = 32768; their sum, the total output, is 101000 as it must be.
    if (direct >= kWindow) {
        std::memcpy(win, br.in + direct - kWindow, kWindow);
        slid_ += wp_ + direct - kWindow;
        wp_ = kWindow;
    } else {
        if (wp_ + direct > kBufSize) {  // keep the last 32 KiB, then append
            std::memmove(win, win + wp_ - kWindow, kWindow);
            slid_ += wp_ - kWindow;
            wp_ = kWindow;
        }
        std::memcpy(win + wp_, br.in, direct);
        wp_ += direct;
    }
    handedOn_ = wp_;
    br.in += direct;
    storedLeft_ -= uint32_t(direct);
    return Done;
}

// Works on local copies of the reader and write position, stored back at out. While 8 input bytes
// remain, the fast loop takes bits without checking cnt; after that each field is checked. A
// symbol cut short writes nothing, so it can be read again from checkpoint.
InflateState2::Step InflateState2::decodeHuffman(Bits& br, uint64_t& checkpoint, const uint8_t* input) {
    const uint32_t* const lt = lit_->data();
    const uint32_t* const dt = dist_->data();
    const unsigned litBits = litBits_, distBits = distBits_;
    const uint64_t litMask = (uint64_t(1) << litBits) - 1, distMask = (uint64_t(1) << distBits) - 1;
    const bool fixed = kind_ == FixedData;
    uint8_t* const win = window_.get();
    Bits b = br;
    size_t wp = wp_;
    Step result;

    for (;;) {
        if (wp > kRoomLimit) {
            // makeRoom works on wp_ and may lower it, so the local copy is written back before and
            // read again after.
            wp_ = wp;
            if (!makeRoom()) return Error;
            if (wp_ > kRoomLimit) {
                br = b;
                checkpoint = b.pos(input);
                resumeState_ = fixed ? 30 : 33;
                return Full;
            }
            wp = wp_;
        }

        // Fast path: eight readable input bytes guarantee the 48 bits of the
        // longest length-distance pair after one refill.
        while (b.end - b.in >= 8 && wp <= kRoomLimit) {
            // The 48 bits are 15 for the length code, 5 extra, 15 for the distance code and 13
            // extra; the refill gives at least 56.
            b.refillFast();
            uint32_t e = lt[b.buf & litMask];
            if (HuffmanTable::isSubTable(e)) {
                b.drop(HuffmanTable::bits(e));
                e = lt[HuffmanTable::value(e) + (b.buf & ((1u << (HuffmanTable::op(e) - 16)) - 1))];
            }
            b.drop(HuffmanTable::bits(e));
            uint32_t op = HuffmanTable::op(e);
            if (op == HuffmanTable::Literal) {
                win[wp++] = uint8_t(HuffmanTable::value(e));
                continue;
            }
            if (op > 13) {
                if (op == HuffmanTable::EndOfBlock) {
                    result = Done;
                    goto blockEnd;
                }
                result = fail("invalid literal/length code");
                goto out;
            }
            unsigned len = HuffmanTable::value(e) + b.peek(op);
            b.drop(op);
            e = dt[b.buf & distMask];
            if (HuffmanTable::isSubTable(e)) {
                b.drop(HuffmanTable::bits(e));
                e = dt[HuffmanTable::value(e) + (b.buf & ((1u << (HuffmanTable::op(e) - 16)) - 1))];
            }
            b.drop(HuffmanTable::bits(e));
            op = HuffmanTable::op(e);
            if (op > 13) {
                result = fail("invalid distance code");
                goto out;
            }
            size_t dist = HuffmanTable::value(e) + b.peek(op);
            b.drop(op);
            // Keeps matches inside written bytes. Before the first slide wp is the whole output so
            // far; a slide leaves at least 32768 bytes, the longest distance.
            if (dist > wp) {
                result = fail("distance too far back");
                goto out;
            }
            copyMatch(win, wp, dist, len);
        }
        // The fast loop may have stopped for lack of room, which must be made before another
        // symbol is decoded.
        if (wp > kRoomLimit) continue;

        // Near the end of the input: one symbol at a time, each field checked.
        checkpoint = b.pos(input);
        uint32_t e;
        int r = b.decode(lt, litBits, e);
        if (r <= 0) {
            result = r == 0 ? Short : fail("invalid literal/length code");
            resumeState_ = fixed ? 15 : 22;
            goto out;
        }
        uint32_t op = HuffmanTable::op(e);
        if (op == HuffmanTable::Literal) {
            win[wp++] = uint8_t(HuffmanTable::value(e));
            continue;
        }
        if (op == HuffmanTable::EndOfBlock) {
            result = Done;
            goto blockEnd;
        }
        uint32_t lenExtra, distExtra;
        if (!b.get(op, lenExtra)) {
            result = Short;
            goto out;
        }
        const unsigned len = HuffmanTable::value(e) + lenExtra;
        r = b.decode(dt, distBits, e);
        if (r <= 0) {
            result = r == 0 ? Short : fail("invalid distance code");
            goto out;
        }
        op = HuffmanTable::op(e);
        if (op > 13) {
            result = fail("invalid distance code");
            goto out;
        }
        if (!b.get(op, distExtra)) {
            result = Short;
            goto out;
        }
        size_t dist = HuffmanTable::value(e) + distExtra;
        if (dist > wp) {
            result = fail("distance too far back");
            goto out;
        }
        copyMatch(win, wp, dist, len);
    }

blockEnd:
    kind_ = Between;
out:
    wp_ = wp;
    br = b;
    return result;
}

// Hands waiting output to the sink as far as it has room, then slides the window. False means
// failure; true does not promise room, so callers look at wp_ again.
bool InflateState2::makeRoom() {
    if (wp_ > handedOn_) {
        if (slid_ + wp_ > outputLimit_) {
            failOverLimit();
            return false;
        }
        int64_t space = 0;
        if (sink_->freeSpace(space) && space > 0) {
            size_t n = std::min<size_t>(wp_ - handedOn_, size_t(space));
            if (!sink_->write(window_.get() + handedOn_, n)) {
                fail("the destination refused the inflated data");
                return false;
            }
            handedOn_ += n;
        }
    }
    // A byte may leave only when the sink has it and it is older than the last 32 KiB. With wp_ =
    // 163840 and handedOn_ = 100000 the shift is min(100000, 131072) = 100000, leaving wp_ = 63840
    // and handedOn_ = 0.
    size_t shift = std::min(handedOn_, wp_ > kWindow ? wp_ - kWindow : 0);
    if (shift) {
        std::memmove(window_.get(), window_.get() + shift, wp_ - shift);
        wp_ -= shift;
        handedOn_ -= shift;
        slid_ += shift;
    }
    return true;
}

// False with failed_ unset means that the sink is full for now. A slide lowers both positions
// equally, so comparing them afterwards is valid.
bool InflateState2::flushAll() { return makeRoom() && handedOn_ == wp_; }
