#include "core/AttributeSet.h"

#include "core/XmlEscape.h"

#include <cstring>
#include <utility>

AttributeSet::AttributeSet() : lengths_(nullptr), bytes_(nullptr) {}

AttributeSet::~AttributeSet()
{
    delete lengths_;
    delete bytes_;
}

void AttributeSet::create()
{
    if (!lengths_) lengths_ = new ExtIntArray(6, 15);
    if (!bytes_) bytes_ = new StringBuffer(50);
}

bool AttributeSet::entry(int i, const char** name, int* nameLength, const char** value, int* valueLength) const
{
    if (i < 0 || i >= count()) return false;
    const int* lengths = lengths_->values();
    int offset = 0;
    for (int k = 0; k < 2 * i; ++k) offset += lengths[k];
    *name = bytes_->getString() + offset;
    *nameLength = lengths[2 * i];
    *value = *name + *nameLength;
    *valueLength = lengths[2 * i + 1];
    return true;
}

int AttributeSet::find(const char* name, int nameLength) const
{
    if (!name || nameLength <= 0 || !lengths_) return -1;
    const int* lengths = lengths_->values();
    const char* bytes = bytes_->getString();
    int n = lengths_->getSize();
    int offset = 0;
    for (int k = 0; k < n; k += 2) {
        if (lengths[k] == nameLength && std::memcmp(bytes + offset, name, nameLength) == 0) return k / 2;
        offset += lengths[k] + lengths[k + 1];
    }
    return -1;
}

void AttributeSet::add(const char* name, int nameLength, const char* value, int valueLength)
{
    if (!name || nameLength <= 0) return;
    if (!value) valueLength = 0;
    create();
    lengths_->append(nameLength);
    lengths_->append(valueLength);
    bytes_->appendBytes(name, nameLength);
    if (valueLength > 0) bytes_->appendBytes(value, valueLength);
}

void AttributeSet::remove(const char* name, int nameLength)
{
    if (!name || nameLength <= 0 || !lengths_) return;
    int offset = 0;
    int k = 0;
    while (k < lengths_->getSize()) {
        int* lengths = lengths_->values();
        int pair = lengths[k] + lengths[k + 1];
        if (lengths[k] == nameLength && std::memcmp(bytes_->getString() + offset, name, nameLength) == 0) {
            bytes_->removeRange(offset, pair);
            lengths_->removeAt(k);
            lengths_->removeAt(k);
            continue; // the next attribute now stands at the same index and offset
        }
        offset += pair;
        k += 2;
    }
}

void AttributeSet::removeAll()
{
    delete lengths_;
    delete bytes_;
    lengths_ = nullptr;
    bytes_ = nullptr;
}

void AttributeSet::swap(AttributeSet& other)
{
    std::swap(lengths_, other.lengths_);
    std::swap(bytes_, other.bytes_);
}

void AttributeSet::write(StringBuffer& out) const
{
    if (!lengths_) return;
    const int* lengths = lengths_->values();
    const char* p = bytes_->getString();
    int n = lengths_->getSize();
    for (int k = 0; k < n; k += 2) {
        out.appendChar(' ');
        out.appendBytes(p, lengths[k]);
        p += lengths[k];
        out.appendBytes("=\"", 2);
        appendEscaped(out, p, lengths[k + 1]);
        p += lengths[k + 1];
        out.appendChar('"');
    }
}

void AttributeSet::assign(const int* lengths, int lengthCount, const char* bytes, int byteCount)
{
    removeAll();
    if (lengthCount <= 0) return;
    lengths_ = new ExtIntArray(lengthCount, 15);
    std::memcpy(lengths_->values(), lengths, lengthCount * sizeof(int));
    lengths_->setSize(lengthCount);
    bytes_ = new StringBuffer(byteCount + 1);
    bytes_->appendBytes(bytes, byteCount);
}
