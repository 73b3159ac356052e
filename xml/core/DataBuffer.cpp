/*
 * Holds raw bytes in one block that is either owned or borrowed from a caller, and fills it from
 * memory, COM values or a whole file. Growth goes through moveTo, which copies into a fresh owned
 * block, so a borrowed block is exchanged for an owned one the first time it must grow. Methods
 * that replace the content release the old block through drop, which frees it only when it is
 * owned. Lengths are added in 64 bits and checked before they are narrowed to the 32-bit fields.
 */
#include "core/DataBuffer.h"

#include "core/FileSys.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr unsigned int minimumGrowth = 20000;
constexpr unsigned int padBlock = 16;

// Logs the system text of an errno value, then "filename" and "current_dir".
void logFileError(LogBase* log, int code, const char* path)
{
    if (!log) return;
    StringBuffer text;
    text.appendSystemMessage(code);
    log->logError(text.getString());
    log->logData("filename", path);
    char dir[4096];
    // getcwd returns null when the path does not fit or cannot be found; an empty value is logged
    // then.
    log->logData("current_dir", ::getcwd(dir, sizeof dir) ? dir : "");
}

// A block of n bytes (at least one); std::bad_alloc when there is no memory.
unsigned char* newBlock(uint64_t n)
{
    // malloc(0) may return null, which would pass for a lack of memory, so an empty request still
    // asks for one byte.
    void* block = n <= UINT32_MAX ? std::malloc(n ? n : 1) : nullptr;
    if (!block) throw std::bad_alloc();
    return static_cast<unsigned char*>(block);
}

// The length after adding n bytes to length; std::bad_alloc past the 4 GiB limit.
unsigned int grownLength(unsigned int length, uint64_t n)
{
    // The 64-bit n makes the sum 64-bit: 4294967290 + 10 gives 4294967300 and throws, where a
    // 32-bit sum would wrap to 4.
    if (length + n > UINT32_MAX) throw std::bad_alloc();
    return static_cast<unsigned int>(length + n);
}

} // namespace

DataBuffer::DataBuffer() : borrowed_(0), data_(nullptr), length_(0), capacity_(0) {}

DataBuffer::~DataBuffer()
{
    drop();
}

void DataBuffer::drop()
{
    if (!borrowed_) std::free(data_);
    borrowed_ = 0;
    data_ = nullptr;
    length_ = capacity_ = 0;
}

// Needs newCapacity to be at least length_. The new block is obtained before any field changes, so
// a throw leaves the buffer intact; a borrowed block is left to its owner.
void DataBuffer::moveTo(unsigned int newCapacity)
{
    unsigned char* block = newBlock(newCapacity);
    if (length_) std::memcpy(block, data_, length_);
    if (!borrowed_) std::free(data_);
    borrowed_ = 0;
    data_ = block;
    capacity_ = newCapacity;
}

void DataBuffer::initZeroed(unsigned int n)
{
    drop();
    data_ = static_cast<unsigned char*>(std::calloc(n ? n : 1, 1));
    if (!data_) throw std::bad_alloc();
    length_ = capacity_ = n;
}

// The bytes must not lie inside this buffer, because growth frees the old block before they are
// copied.
unsigned int DataBuffer::append(const void* bytes, unsigned int n)
{
    if (!bytes || n == 0) return length_;
    uint64_t needed = grownLength(length_, n);
    // With an empty buffer, 10 bytes give max(10, 20000, 0) = 20000; with length and capacity at
    // 50000, one more byte gives max(50001, 70000, 100000) = 100000.
    if (needed > capacity_) {
        // At least 20000 more bytes and at least double, so long runs of appends stay linear.
        uint64_t grown = std::max({needed, uint64_t(length_) + minimumGrowth, uint64_t(capacity_) * 2});
        // The limit only trims the spare room: an append that itself needs more than limit_ still
        // grows, so producers have to check room() first.
        if (needed <= limit_) grown = std::min<uint64_t>(grown, limit_);
        moveTo(static_cast<unsigned int>(std::min<uint64_t>(grown, UINT32_MAX)));
    }
    std::memcpy(data_ + length_, bytes, n);
    length_ += n;
    return length_;
}

unsigned int DataBuffer::appendExact(const void* bytes, unsigned int n)
{
    if (!bytes || n == 0) return length_;
    if (uint64_t(length_) + n > capacity_) moveTo(grownLength(length_, n));
    std::memcpy(data_ + length_, bytes, n);
    length_ += n;
    return length_;
}

void DataBuffer::ensureCapacity(unsigned int n)
{
    if (capacity_ < n) moveTo(n);
}

void DataBuffer::setData(const void* bytes, unsigned int n)
{
    // Allocating before drop keeps the old content if memory runs out. With null bytes the length
    // still becomes n, but the content is not set.
    unsigned char* block = newBlock(n);
    drop();
    data_ = block;
    if (bytes && n) std::memcpy(data_, bytes, n);
    length_ = capacity_ = n;
}

// The copy is owned even when the other's block is borrowed; limit_ stays this buffer's own.
void DataBuffer::copyFrom(const DataBuffer& other)
{
    if (&other == this) return;
    unsigned char* block = newBlock(other.capacity_);
    drop();
    data_ = block;
    if (other.length_) std::memcpy(data_, other.data_, other.length_);
    length_ = other.length_;
    capacity_ = other.capacity_;
}

void DataBuffer::takeFrom(DataBuffer& other)
{
    if (&other == this) return;
    drop();
    // The borrowed flag travels with the block, and the other's fields are cleared below, so that
    // two destructors never free the same block.
    borrowed_ = other.borrowed_;
    data_ = other.data_;
    length_ = other.length_;
    capacity_ = other.capacity_;
    other.borrowed_ = 0;
    other.data_ = nullptr;
    other.length_ = other.capacity_ = 0;
}

void DataBuffer::borrowData(void* block, unsigned int n)
{
    // drop resets the flag, so it has to run before borrowed_ is set. The caller must keep the
    // block alive while this buffer refers to it.
    drop();
    borrowed_ = 1;
    data_ = static_cast<unsigned char*>(block);
    length_ = capacity_ = n;
}

// The block must come from malloc, since it is later released with std::free.
void DataBuffer::adoptData(void* block, unsigned int n)
{
    drop();
    data_ = static_cast<unsigned char*>(block);
    length_ = capacity_ = n;
}

void DataBuffer::appendBstr(BSTR text)
{
    UINT n = SysStringLen(text);
    if (n == 0) return;
    // Two bytes per code unit; the limit is checked here, before anything is written. A unit
    // 0x20AC is stored as AC 20.
    const unsigned int total = grownLength(length_, uint64_t(n) * 2);
    ensureCapacity(total);
    unsigned char* out = data_ + length_;
    for (UINT i = 0; i < n; ++i) {
        *out++ = static_cast<unsigned char>(text[i] & 0xFF);
        *out++ = static_cast<unsigned char>(text[i] >> 8);
    }
    length_ = total;
}

void DataBuffer::appendSafeArray(SAFEARRAY* array)
{
    if (!array || array->cbElements == 0 || array->cDims == 0 || !array->pvData) return;
    // Only the product of the bounds matters, not their order: 3 by 4 elements of 2 bytes give 24
    // bytes.
    uint64_t count = 1;
    for (USHORT d = 0; d < array->cDims; ++d) count *= array->rgsabound[d].cElements;
    uint64_t bytes = count * array->cbElements;
    // An array that would pass the 32-bit length is skipped without an exception, unlike in
    // append.
    if (bytes == 0 || bytes > UINT32_MAX - length_) return;
    append(array->pvData, static_cast<unsigned int>(bytes));
}

void DataBuffer::appendVariant(const VARIANT& value)
{
    const VARIANT* v = &value;
    // Follows a single level of reference to another VARIANT.
    if (v->vt == (VT_BYREF | VT_VARIANT)) {
        if (!v->pvarVal) return;
        v = v->pvarVal;
    }
    if (v->vt == VT_BSTR) appendBstr(v->bstrVal);
    else if (v->vt == (VT_BYREF | VT_BSTR)) appendBstr(v->pbstrVal ? *v->pbstrVal : nullptr);
    else if ((v->vt & VT_ARRAY) && (v->vt & VT_BYREF)) appendSafeArray(v->pparray ? *v->pparray : nullptr);
    else if (v->vt & VT_ARRAY) appendSafeArray(v->parray);
}

void DataBuffer::toVariant(VARIANT* out) const
{
    if (!out) return;
    VariantInit(out);
    // Set first, so that the early returns below hand back a valid null value. VariantInit does
    // not free what out held before.
    out->vt = VT_NULL;
    if (length_ == 0 || !data_) return;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, length_);
    if (!array) return;
    void* bytes = nullptr;
    if (SafeArrayAccessData(array, &bytes) == S_OK) {
        std::memcpy(bytes, data_, length_);
        SafeArrayUnaccessData(array);
    }
    out->vt = VT_ARRAY | VT_UI1;
    out->parray = array;
}

bool DataBuffer::loadFile(const char* path, LogBase* log)
{
    drop();
    if (!path || !*path) {
        if (log) log->logError("Cannot load binary data file, filename is NULL or empty");
        return false;
    }
    bool notRegular = false;
    int fd = FileSys::openRegularFile(path, &notRegular);
    if (fd < 0) {
        if (notRegular && log) log->logError(FileSys::notRegularText);
        logFileError(log, errno, path);
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        if (log) {
            StringBuffer text;
            text.appendLastError();
            log->logError(text.getString());
        }
        ::close(fd);
        return false;
    }
    // An empty file counts as success and leaves no block, so getData() is null.
    if (info.st_size == 0) {
        ::close(fd);
        return true;
    }
    // Checked while the size is still 64-bit; narrowing first would cut it to its low 32 bits.
    if (static_cast<uint64_t>(info.st_size) > UINT32_MAX) {
        if (log) {
            log->logData("filename", path);
            log->logError("File is too large");
        }
        ::close(fd);
        return false;
    }
    auto size = static_cast<unsigned int>(info.st_size);
    data_ = static_cast<unsigned char*>(std::malloc(size));
    if (!data_) {
        if (log) {
            log->logData("filename", path);
            log->logError("Out of memory");
        }
        ::close(fd);
        return false;
    }
    length_ = capacity_ = size;
    unsigned int received = 0;
    bool failed = false;
    // read may deliver less than asked for, so it is repeated until size bytes are in; a call
    // interrupted by a signal is simply retried.
    while (received < size) {
        ssize_t got = ::read(fd, data_ + received, size - received);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            logFileError(log, errno, path);
            failed = true;
            break;
        }
        // The file ended before the size fstat gave, which is reported as a failure below.
        if (got == 0) break;
        received += static_cast<unsigned int>(got);
    }
    ::close(fd);
    if (failed || received < size) {
        if (log) log->logError("Failed to read the entire file");
        return false;
    }
    return true;
}

void DataBuffer::appendPadding(int scheme)
{
    if (scheme < 0 || scheme > 2) return;
    // Between 1 and 16 bytes, so a full last block still gains one: length 20 gives 12 and ends at
    // 32, length 32 gives 16 and ends at 48.
    unsigned int k = padBlock - length_ % padBlock;
    unsigned char pad[padBlock];
    for (unsigned int i = 0; i < k; ++i)
        pad[i] = scheme == 0 ? static_cast<unsigned char>(k) : static_cast<unsigned char>(std::rand() & 0xFF);
    // Scheme 0 repeats the count in every pad byte and scheme 1 keeps it in the last byte only;
    // scheme 2 stores no count, so removePadding cannot undo it.
    if (scheme == 1) pad[k - 1] = static_cast<unsigned char>(k);
    appendExact(pad, k);
}

void DataBuffer::removePadding(int scheme)
{
    if ((scheme != 0 && scheme != 1) || length_ == 0) return;
    // The last byte is taken as the count, and the other pad bytes are not compared. Length 32
    // ending in 12 becomes 20; a count above the length empties the buffer.
    unsigned int k = data_[length_ - 1];
    length_ = k < length_ ? length_ - k : 0;
}
