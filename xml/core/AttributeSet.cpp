#include "core/AttributeSet.h"

#include "core/BulkBlocks.h"
#include "core/StringBuffer.h"
#include "core/XmlEscape.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int firstLengths = 6;
constexpr int lengthStep = 15;
constexpr int firstBytes = 50;

constexpr std::size_t roundUp(std::size_t n) { return (n + 7) & ~std::size_t(7); }
} // namespace

AttributeSet::AttributeSet()
    : lengths_(nullptr), bytes_(nullptr), lengthCount_(0), lengthCapacity_(0), byteCount_(0), byteCapacity_(0)
{
}

AttributeSet::~AttributeSet()
{
    dropStorage();
}

void AttributeSet::operator delete(AttributeSet* set, std::destroying_delete_t)
{
    bool bulkPlaced = set->bulkPlaced_;
    set->~AttributeSet();
    if (bulkPlaced) bulk::release(set);
    else ::operator delete(set);
}

std::size_t AttributeSet::bulkSize(int lengthCount, int byteCount)
{
    return roundUp(sizeof(AttributeSet)) + roundUp(lengthCount * sizeof(int)) + roundUp(byteCount + 1);
}

AttributeSet* AttributeSet::placeInBulk(void* at, const int* lengths, int lengthCount, const char* bytes, int byteCount)
{
    auto* set = new (at) AttributeSet();
    set->bulkPlaced_ = true;
    char* storage = static_cast<char*>(at) + roundUp(sizeof(AttributeSet));
    set->lengths_ = reinterpret_cast<int*>(storage);
    set->bytes_ = storage + roundUp(lengthCount * sizeof(int));
    set->bulkStorage_ = true;
    std::memcpy(set->lengths_, lengths, lengthCount * sizeof(int));
    std::memcpy(set->bytes_, bytes, byteCount);
    set->lengthCount_ = set->lengthCapacity_ = lengthCount;
    set->byteCount_ = byteCount;
    set->byteCapacity_ = byteCount + 1;
    return set;
}

void AttributeSet::dropStorage()
{
    if (bulkStorage_) {
        if (lengths_) bulk::release(lengths_);
    } else {
        std::free(lengths_);
        std::free(bytes_);
    }
    lengths_ = nullptr;
    bytes_ = nullptr;
    bulkStorage_ = false;
    lengthCount_ = lengthCapacity_ = byteCount_ = byteCapacity_ = 0;
}

void AttributeSet::makeRoom(int lengthCount, int byteCount)
{
    if (lengthCount <= lengthCapacity_ && byteCount <= byteCapacity_ && !bulkStorage_) return;
    int newLengths = lengthCapacity_;
    if (newLengths == 0) newLengths = firstLengths;
    while (newLengths < lengthCount) newLengths += lengthStep;
    int newBytes = byteCapacity_ ? byteCapacity_ : firstBytes;
    while (newBytes < byteCount) newBytes *= 2;
    auto* lengths = static_cast<int*>(std::malloc(newLengths * sizeof(int)));
    auto* bytes = static_cast<char*>(std::malloc(newBytes));
    if (lengthCount_) std::memcpy(lengths, lengths_, lengthCount_ * sizeof(int));
    if (byteCount_) std::memcpy(bytes, bytes_, byteCount_);
    int keptLengths = lengthCount_, keptBytes = byteCount_;
    dropStorage();
    lengths_ = lengths;
    bytes_ = bytes;
    lengthCount_ = keptLengths;
    byteCount_ = keptBytes;
    lengthCapacity_ = newLengths;
    byteCapacity_ = newBytes;
}

bool AttributeSet::entry(int i, const char** name, int* nameLength, const char** value, int* valueLength) const
{
    if (i < 0 || i >= count()) return false;
    int offset = 0;
    for (int k = 0; k < 2 * i; ++k) offset += lengths_[k];
    *name = bytes_ + offset;
    *nameLength = lengths_[2 * i];
    *value = *name + *nameLength;
    *valueLength = lengths_[2 * i + 1];
    return true;
}

int AttributeSet::find(const char* name, int nameLength) const
{
    if (!name || nameLength <= 0) return -1;
    int offset = 0;
    for (int k = 0; k < lengthCount_; k += 2) {
        if (lengths_[k] == nameLength && std::memcmp(bytes_ + offset, name, nameLength) == 0) return k / 2;
        offset += lengths_[k] + lengths_[k + 1];
    }
    return -1;
}

void AttributeSet::add(const char* name, int nameLength, const char* value, int valueLength)
{
    if (!name || nameLength <= 0) return;
    if (!value || valueLength < 0) valueLength = 0;
    makeRoom(lengthCount_ + 2, byteCount_ + nameLength + valueLength + 1);
    lengths_[lengthCount_++] = nameLength;
    lengths_[lengthCount_++] = valueLength;
    std::memcpy(bytes_ + byteCount_, name, nameLength);
    byteCount_ += nameLength;
    if (valueLength) std::memcpy(bytes_ + byteCount_, value, valueLength);
    byteCount_ += valueLength;
}

void AttributeSet::remove(const char* name, int nameLength)
{
    if (!name || nameLength <= 0) return;
    int offset = 0;
    int k = 0;
    while (k < lengthCount_) {
        int pair = lengths_[k] + lengths_[k + 1];
        if (lengths_[k] == nameLength && std::memcmp(bytes_ + offset, name, nameLength) == 0) {
            std::memmove(bytes_ + offset, bytes_ + offset + pair, byteCount_ - offset - pair);
            byteCount_ -= pair;
            std::memmove(lengths_ + k, lengths_ + k + 2, (lengthCount_ - k - 2) * sizeof(int));
            lengthCount_ -= 2;
            continue; // the next attribute now stands at the same index and offset
        }
        offset += pair;
        k += 2;
    }
}

void AttributeSet::removeAll()
{
    dropStorage();
}

void AttributeSet::write(StringBuffer& out) const
{
    const char* p = bytes_;
    for (int k = 0; k < lengthCount_; k += 2) {
        out.appendChar(' ');
        out.appendBytes(p, lengths_[k]);
        p += lengths_[k];
        out.appendBytes("=\"", 2);
        appendEscaped(out, p, lengths_[k + 1]);
        p += lengths_[k + 1];
        out.appendChar('"');
    }
}
