/*
 * Keeps an element's attributes as one run of bytes plus an array of end offsets, and writes them
 * out as escaped XML. Adding goes through makeRoom, which grows both arrays on the heap; lookup,
 * removal and writing walk the offsets two at a time, name then value. A set can also start in a
 * bulk block with its data right behind it. Two flags tell where the set and its data lie and
 * decide how each is given back, so code that moves the data must keep them true.
 */
#include "core/AttributeSet.h"

#include "core/BulkBlocks.h"
#include "core/StringBuffer.h"
#include "core/XmlEscape.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int firstPieces = 6;
constexpr int firstBytes = 50;

constexpr std::size_t roundUp(std::size_t n) { return (n + 7) & ~std::size_t(7); }

// Doubles from the first size until the need is met; needs past INT_MAX throw.
int grownSize(int current, int first, long long needed)
{
    if (needed > INT_MAX) throw std::bad_alloc();
    // Counted in 64 bits, so doubling cannot overflow before the cap: from 50 bytes, a need of 120
    // gives 200.
    long long size = current > 0 ? current : first;
    while (size < needed) size *= 2;
    return static_cast<int>(size < INT_MAX ? size : INT_MAX);
}
} // namespace

AttributeSet::AttributeSet()
    : ends_(nullptr), bytes_(nullptr), pieceCount_(0), pieceCapacity_(0), byteCount_(0), byteCapacity_(0)
{
}

AttributeSet::~AttributeSet()
{
    dropStorage();
}

void AttributeSet::operator delete(AttributeSet* set, std::destroying_delete_t)
{
    // A destroying delete must run the destructor itself, and the flag is read first because the
    // object is gone afterwards. The destructor gives back the data, then this gives back the
    // set's own memory, in a bulk block a separate piece.
    bool bulkPlaced = set->bulkPlaced_;
    set->~AttributeSet();
    if (bulkPlaced) bulk::release(set);
    else ::operator delete(set);
}

std::size_t AttributeSet::bulkSize(int pieceCount, int byteCount)
{
    // Each part is rounded up to 8 bytes so that the next starts aligned, and placeInBulk must lay
    // them out the same way. Two pieces with 9 bytes of text take 8 for the offsets and 16 for the
    // text, beyond the set itself.
    return roundUp(sizeof(AttributeSet)) + roundUp(pieceCount * sizeof(int)) + roundUp(byteCount + 1);
}

AttributeSet* AttributeSet::placeInBulk(void* at, const int* ends, int pieceCount, const char* bytes, int byteCount)
{
    auto* set = new (at) AttributeSet();
    set->bulkPlaced_ = true;
    char* storage = static_cast<char*>(at) + roundUp(sizeof(AttributeSet));
    set->ends_ = reinterpret_cast<int*>(storage);
    set->bytes_ = storage + roundUp(pieceCount * sizeof(int));
    set->bulkStorage_ = true;
    std::memcpy(set->ends_, ends, pieceCount * sizeof(int));
    std::memcpy(set->bytes_, bytes, byteCount);
    set->pieceCount_ = set->pieceCapacity_ = pieceCount;
    set->byteCount_ = byteCount;
    set->byteCapacity_ = byteCount + 1;
    return set;
}

bool AttributeSet::giveBackPlaced(bulk::ReleaseBatch& batch)
{
    // Once makeRoom has moved the data to the heap, the destructor must still free it and the
    // block is owed only the set's piece, so such a set has to be deleted the ordinary way.
    if (!bulkPlaced_ || !bulkStorage_) return false;
    batch.release(this, 2); // the set and its data, in one block
    return true;
}

void AttributeSet::dropStorage()
{
    if (bulkStorage_) {
        // Offsets and bytes count as one piece, so one release covers both.
        if (ends_) bulk::release(ends_);
    } else {
        std::free(ends_);
        std::free(bytes_);
    }
    ends_ = nullptr;
    bytes_ = nullptr;
    bulkStorage_ = false;
    pieceCount_ = pieceCapacity_ = byteCount_ = byteCapacity_ = 0;
}

void AttributeSet::makeRoom(long long pieceCount, long long byteCount)
{
    // Data in a bulk block is moved out even when it would fit, so additions go to heap storage.
    if (pieceCount <= pieceCapacity_ && byteCount <= byteCapacity_ && !bulkStorage_) return;
    const int newPieces = grownSize(pieceCapacity_, firstPieces, pieceCount);
    const int newBytes = grownSize(byteCapacity_, firstBytes, byteCount);
    auto* ends = static_cast<int*>(std::malloc(newPieces * sizeof(int)));
    auto* bytes = static_cast<char*>(std::malloc(newBytes));
    // Both blocks are in hand before the set is touched, so a failure here changes nothing.
    if (!ends || !bytes) {
        std::free(ends);
        std::free(bytes);
        throw std::bad_alloc();
    }
    if (pieceCount_) std::memcpy(ends, ends_, pieceCount_ * sizeof(int));
    if (byteCount_) std::memcpy(bytes, bytes_, byteCount_);
    // dropStorage zeroes the counts, so they are saved across it.
    int keptPieces = pieceCount_, keptBytes = byteCount_;
    dropStorage();
    ends_ = ends;
    bytes_ = bytes;
    pieceCount_ = keptPieces;
    byteCount_ = keptBytes;
    pieceCapacity_ = newPieces;
    byteCapacity_ = newBytes;
}

bool AttributeSet::entry(int i, const char** name, int* nameLength, const char** value, int* valueLength) const
{
    if (i < 0 || i >= count()) return false;
    const int start = pieceStart(2 * i);
    *name = bytes_ + start;
    *nameLength = ends_[2 * i] - start;
    *value = bytes_ + ends_[2 * i];
    *valueLength = ends_[2 * i + 1] - ends_[2 * i];
    return true;
}

int AttributeSet::find(const char* name, int nameLength) const
{
    if (!name || nameLength <= 0) return -1;
    // Steps over the values, so a value equal to the name is not a match.
    for (int k = 0; k < pieceCount_; k += 2) {
        const int start = pieceStart(k);
        if (ends_[k] - start == nameLength && std::memcmp(bytes_ + start, name, nameLength) == 0) return k / 2;
    }
    return -1;
}

void AttributeSet::add(const char* name, int nameLength, const char* value, int valueLength)
{
    if (!name || nameLength <= 0) return;
    // A null value is stored as an empty one: its end equals the name's end.
    if (!value || valueLength < 0) valueLength = 0;
    makeRoom(pieceCount_ + 2LL, 1LL + byteCount_ + nameLength + valueLength);
    std::memcpy(bytes_ + byteCount_, name, nameLength);
    byteCount_ += nameLength;
    ends_[pieceCount_++] = byteCount_;
    if (valueLength) std::memcpy(bytes_ + byteCount_, value, valueLength);
    byteCount_ += valueLength;
    ends_[pieceCount_++] = byteCount_;
}

void AttributeSet::remove(const char* name, int nameLength)
{
    if (!name || nameLength <= 0) return;
    // One pass: kept attributes slide down over the removed ones.
    int kept = 0;      // pieces kept so far
    int written = 0;   // bytes kept so far
    int start = 0;
    for (int k = 0; k < pieceCount_; k += 2) {
        // Both ends are read before their slots can be rewritten; kept never passes k, so offsets
        // still to be read stay intact.
        const int nameEnd = ends_[k], valueEnd = ends_[k + 1];
        const bool match = nameEnd - start == nameLength && std::memcmp(bytes_ + start, name, nameLength) == 0;
        if (!match) {
            const int pair = valueEnd - start;
            if (written != start) std::memmove(bytes_ + written, bytes_ + start, pair);
            ends_[kept++] = written + (nameEnd - start);
            ends_[kept++] = written + pair;
            written += pair;
        }
        // start follows the old layout, written the new one. Removing b from a=1 b=2 c=3 moves the
        // bytes of c and 3 from offset 4 to 2 and leaves the ends 1, 2, 3, 4.
        start = valueEnd;
    }
    pieceCount_ = kept;
    byteCount_ = written;
}

void AttributeSet::removeAll()
{
    dropStorage();
}

void AttributeSet::write(StringBuffer& out, const DeclaredEntities* kept) const
{
    if (kept) {
        writeKeeping(out, *kept);
        return;
    }
    // Written in one loop, with no call per piece, into room for the most the set
    // can take, then cut to what it took: a file's worth of short attributes spent
    // more in appending each bit than in the bytes. The most is every byte written
    // as "&quot;"; a long set is sized first rather than given six times its size.
    const long long most = byteCount_ <= 65536 ? 6LL * byteCount_ : escapedSize(bytes_, byteCount_);
    // Four bytes per attribute cover the space, the equals sign and the quotes. For a name a with
    // value xy, 22 bytes are reserved, 7 written and 15 cut off again.
    const long long bound = 4LL * count() + most;
    char* const first = out.extend(bound);
    char* to = first;
    int start = 0;
    for (int k = 0; k < pieceCount_; k += 2) {
        *to++ = ' ';
        for (int i = start; i < ends_[k]; ++i) *to++ = bytes_[i];
        *to++ = '=';
        *to++ = '"';
        to = writeEscaped(to, bytes_ + ends_[k], ends_[k + 1] - ends_[k]);
        *to++ = '"';
        start = ends_[k + 1];
    }
    out.shorten(static_cast<int>(bound - (to - first)));
}

void AttributeSet::writeKeeping(StringBuffer& out, const DeclaredEntities& kept) const
{
    int start = 0;
    for (int k = 0; k < pieceCount_; k += 2) {
        out.appendChar(' ');
        out.appendBytes(bytes_ + start, ends_[k] - start);
        out.appendBytes("=\"", 2);
        appendEscaped(out, bytes_ + ends_[k], ends_[k + 1] - ends_[k], &kept);
        out.appendChar('"');
        start = ends_[k + 1];
    }
}
