/*
 * Keeps a growable byte text in one block with its length counted apart, so 0 bytes may sit inside
 * it, though methods that take a plain C string stop at the first one. A block is a heap block, a
 * 200-byte spare from the thread's pool or a piece of a bulk block; dropBlock tells them apart by
 * bulkBlock_ and capacity_, so these two must always describe block_. Growth through growFor,
 * ensureCapacity and prepend ends in reallocate, which may move the text, so pointers into it do
 * not outlast a change.
 */
#include "core/StringBuffer.h"

#include "core/CritSec.h"
#include "core/ExtPtrArray.h"
#include "core/FileSys.h"
#include "core/BulkBlocks.h"
#include "core/LogBase.h"
#include "core/WideText.h"
#include "core/XmlEscape.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::size_t wideLength(const char16_t* wide)
{
    std::size_t n = 0;
    if (wide)
        while (wide[n]) ++n;
    return n;
}

// A text's block holds its bytes and the NUL: lengths past this are refused.
constexpr long long maxCapacity = 0x7FFFFFFF;

// Narrows a size worked out in long long to the int the fields use; a size too big for a block
// ends in bad_alloc rather than a wrapped int.
int checkedCapacity(long long n)
{
    if (n < 0 || n > maxCapacity) throw std::bad_alloc();
    return static_cast<int>(n);
}

constexpr int pooledSize = 200;
constexpr int poolLimit = 100;
constexpr int maxGrowthStep = 500000;
constexpr int maxPathLength = 999;
constexpr int largeBlock = 4096; // above the small blocks: plain heap blocks

// Stack of spare 200-byte blocks. One per thread, so a caller on another thread
// can never corrupt it; a block may be given back on any thread. The lock is never
// destroyed: buffers held by other static objects are given back while the
// program's statics are destroyed, in an order no file controls.
CritSec& poolLock = *new CritSec;
struct BlockPool {
    char* blocks[poolLimit];
    int count = 0;
    bool closed = false; // buffers freed after the thread's end free their blocks directly
    ~BlockPool()
    {
        while (count > 0) std::free(blocks[--count]);
        closed = true;
    }
};
thread_local BlockPool pool;

// Only a request of exactly 200 bytes is served from the calling thread's pool, the last block
// given back going out first; other sizes go to malloc. The bytes are not cleared, so the caller
// must write the NUL.
char* takeBlock(int size)
{
    if (size == pooledSize) {
        poolLock.enter();
        char* block = pool.count > 0 ? pool.blocks[--pool.count] : nullptr;
        poolLock.leave();
        if (block) return block;
    }
    auto* block = static_cast<char*>(std::malloc(size));
    if (!block) throw std::bad_alloc();
    return block;
}

// capacity must be the block's true size, since it alone decides whether the block is stacked as a
// 200-byte spare; a wrong 200 would hand a shorter block to a later takeBlock. A full or closed
// pool passes the block to free.
void giveBackBlock(char* block, int capacity)
{
    if (!block) return;
    if (capacity == pooledSize) {
        poolLock.enter();
        bool kept = !pool.closed && pool.count < poolLimit;
        if (kept) pool.blocks[pool.count++] = block;
        poolLock.leave();
        if (kept) return;
    }
    std::free(block);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool equalBytes(const char* a, const char* b, int n, bool caseSensitive)
{
    if (caseSensitive) return std::memcmp(a, b, n) == 0;
    for (int i = 0; i < n; ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// First place of [piece, piece+n) in [text, end), or null.
const char* findPiece(const char* text, const char* end, const char* piece, int n, bool caseSensitive)
{
    for (const char* p = text; p + n <= end; ++p)
        if (equalBytes(p, piece, n, caseSensitive)) return p;
    return nullptr;
}

} // namespace

// ---- construction ----

StringBuffer::StringBuffer() : block_(takeBlock(pooledSize)), capacity_(pooledSize), length_(0), step_(200)
{
    block_[0] = 0;
}

StringBuffer::StringBuffer(int capacity) : length_(0)
{
    step_ = capacity > 0 ? capacity : 200;
    capacity_ = step_;
    block_ = takeBlock(capacity_);
    block_[0] = 0;
}

StringBuffer::StringBuffer(const char* text) : length_(0), step_(200)
{
    int n = text ? static_cast<int>(std::strlen(text)) : 0;
    // Sized exactly: "abc" takes 4 bytes, and a first extend(1) then needs 5 and grows to 205.
    capacity_ = text ? n + 1 : 4;
    block_ = takeBlock(capacity_);
    if (n) std::memcpy(block_, text, n);
    setLength(n);
}

// Takes no block: the object is unusable until placeInBulk sets block_, capacity_ and the text.
// The serial is passed in, so none is drawn from the counter here.
StringBuffer::StringBuffer(std::nullptr_t, int serial)
    : NorvaneObject(serial), block_(nullptr), capacity_(0), length_(0), step_(200)
{
}

StringBuffer::StringBuffer(const char* bytes, int n) : length_(0), step_(200)
{
    if (!bytes || n < 0) n = 0;
    capacity_ = n + 1;
    block_ = takeBlock(capacity_);
    if (n) std::memcpy(block_, bytes, n);
    setLength(n);
}

StringBuffer::StringBuffer(const char16_t* wide) : StringBuffer(wide, wideLength(wide)) {}

StringBuffer::StringBuffer(const char16_t* wide, std::size_t n) : length_(0), step_(200)
{
    if (!wide) n = 0;
    // BSTRs of many megabytes cross here, nearly always ASCII: sized for that and
    // converted in one pass; from a first unit that is not, the rest is measured
    // and converted on its own.
    capacity_ = wide ? checkedCapacity(static_cast<long long>(n) + 1) : 4;
    block_ = takeBlock(capacity_);
    const std::size_t ascii = n ? widetext::writeAscii(wide, n, block_) : 0;
    std::size_t bytes = ascii;
    if (ascii < n) {
        bytes += widetext::bytesNeeded(wide + ascii, n - ascii);
        const long long wanted = static_cast<long long>(bytes) + 1;
        char* block = wanted <= maxCapacity ? static_cast<char*>(std::realloc(block_, static_cast<size_t>(wanted))) : nullptr;
        if (!block) {
            // A constructor that throws gets no destructor call, so the block is freed here; a
            // failed realloc has left it valid.
            std::free(block_);
            throw std::bad_alloc();
        }
        block_ = block;
        capacity_ = static_cast<int>(wanted);
        widetext::writeBytes(wide + ascii, n - ascii, block_ + ascii);
    }
    setLength(static_cast<int>(bytes));
}

StringBuffer::~StringBuffer()
{
    dropBlock();
}

StringBuffer* StringBuffer::placeInBulk(void* at, const char* bytes, int n)
{
    return placeInBulk(at, bytes, n, serials().fetch_add(1, std::memory_order_relaxed));
}

StringBuffer* StringBuffer::placeInBulk(void* at, const char* bytes, int n, int serial)
{
    // The object sits at the start of the piece and its bytes follow objectSize() later, so at
    // must have room for objectSize() + n + 1 bytes. The capacity is exact; the first growth moves
    // the text to a block of its own, while the object stays.
    auto* text = new (at) StringBuffer(nullptr, serial);
    text->setBulkPlaced();
    text->block_ = static_cast<char*>(at) + objectSize();
    text->bulkBlock_ = true;
    text->capacity_ = n + 1;
    if (n) std::memcpy(text->block_, bytes, n);
    text->setLength(n);
    return text;
}

bool StringBuffer::giveBackPlaced(bulk::ReleaseBatch& batch)
{
    // Once the text has grown out of the bulk block it owns another block, which the batch cannot
    // give back; false tells the caller that nothing was released.
    if (!isBulkPlaced() || !bulkBlock_) return false;
    batch.release(this, 2); // the object and its bytes, in one block
    return true;
}

// Gives the block back to where it came from but leaves block_ and capacity_ as they were; a
// caller that goes on using the object must set both at once.
void StringBuffer::dropBlock()
{
    if (bulkBlock_) bulk::release(block_);
    else giveBackBlock(block_, capacity_);
    bulkBlock_ = false;
}

// Frees the spares of the calling thread only, because pool is thread_local.
void StringBuffer::releaseBlockPool()
{
    poolLock.enter();
    while (pool.count > 0) std::free(pool.blocks[--pool.count]);
    poolLock.leave();
}

// ---- growth ----

void StringBuffer::reallocate(long long wanted)
{
    const int newCapacity = checkedCapacity(wanted);
    // A bulk piece cannot go to realloc, and 200-byte blocks stay out because both sizes must
    // exceed 4096.
    if (!bulkBlock_ && capacity_ > largeBlock && newCapacity > largeBlock) {
        // Large texts grow in place where the heap can (no copy of the whole text).
        auto* block = static_cast<char*>(std::realloc(block_, newCapacity));
        if (!block) throw std::bad_alloc(); // the text stays as it was
        block_ = block;
        capacity_ = newCapacity;
        return;
    }
    char* block = takeBlock(newCapacity);
    std::memcpy(block, block_, length_ + 1);
    dropBlock();
    block_ = block;
    capacity_ = newCapacity;
}

// A buffer with capacity 200 and step 200 holding 199 bytes needs 201 for one more and grows to
// 401, step_ becoming 200; the next growth, at 400 bytes, needs 402, reaches 602 and sets step_ to
// 301. Steps of half the capacity keep the number of copies low for a text built in small pieces,
// up to the cap of 500000.
void StringBuffer::growFor(long long newCapacity, long long needed)
{
    // Checks the real need, not the padded size, so a text that still fits is not refused for its
    // spare room.
    checkedCapacity(needed);
    // Near the limit a text grows only to the limit.
    reallocate(std::min(newCapacity, maxCapacity));
    if (step_ < capacity_ && step_ < maxGrowthStep) {
        step_ = capacity_ / 2;
        if (step_ > maxGrowthStep) step_ = maxGrowthStep;
    }
}

void StringBuffer::ensureCapacity(int n)
{
    // n must be below the free space, not equal to it, to leave a byte for the NUL: with length
    // 150, capacity 200 and step 200, an n of 49 fits and 50 reallocates to 401.
    if (n > 0 && n >= capacity_ - length_) reallocate(std::min<long long>(maxCapacity, 1LL + length_ + n + step_));
}

// Returns room the caller must fill at once, since length_ already counts it. The pointer may be
// lost at the next growth. A negative n counts as 0.
char* StringBuffer::extend(long long n)
{
    const long long needed = checkedCapacity(length_ + std::max(n, 0LL) + 1LL);
    if (needed > capacity_) growFor(needed + step_, needed);
    char* start = block_ + length_;
    setLength(static_cast<int>(needed - 1));
    return start;
}

// ---- appending ----

void StringBuffer::append(const char* text)
{
    if (!text || !*text) return;
    appendBytes(text, checkedCapacity(static_cast<long long>(std::strlen(text))), 1);
}

void StringBuffer::appendInt(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    append(text);
}

void StringBuffer::appendWide(const char16_t* wide)
{
    if (!wide) return;
    StringBuffer text(wide);
    appendBuffer(text);
}

void StringBuffer::appendBuffer(const StringBuffer& other)
{
    if (&other == this) {
        // Growth may free the very bytes being appended, so they are copied out first.
        StringBuffer copy(length_ + 1);
        copy.appendBytes(block_, length_);
        appendBytes(copy.block_, copy.length_);
        return;
    }
    appendBytes(other.block_, other.length_);
}

void StringBuffer::appendHexDump(const void* bytes, int n)
{
    if (!bytes || n <= 0) return;
    static const char digits[] = "0123456789ABCDEF";
    const auto* b = static_cast<const unsigned char*>(bytes);
    // 16 bytes give 32 digits, 8 spaces and a line break, 41 bytes; the estimate of 50 covers
    // that.
    ensureCapacity(checkedCapacity(n * 3LL + n / 16 + 1));
    for (int i = 0; i < n; ++i) {
        appendChar(digits[b[i] >> 4]);
        appendChar(digits[b[i] & 15]);
        if ((i + 1) % 2 == 0) appendChar(' ');
        if ((i + 1) % 16 == 0) appendChar('\n');
    }
}

void StringBuffer::appendXmlEscaped(const char* text, int n)
{
    if (!text || n <= 0) return;
    appendEscaped(*this, text, static_cast<int>(strnlen(text, static_cast<size_t>(n))));
}

void StringBuffer::appendSystemMessage(int code)
{
    char text[256];
    // The GNU strerror_r may return a fixed string and leave text unused, so only the returned
    // pointer is read.
    const char* message = strerror_r(code, text, sizeof text);
    if (!message || !*message) return;
    append(message);
    trim();
}

void StringBuffer::appendLastError()
{
    appendSystemMessage(errno);
}

void StringBuffer::prepend(const char* text)
{
    if (!text || !*text) return;
    int n = checkedCapacity(static_cast<long long>(std::strlen(text)));
    // Text from this same buffer would shift during the move or go with the old block, so a copy
    // is prepended instead; it lies outside the block, and the recursion ends after one call.
    if (text >= block_ && text < block_ + capacity_) {
        StringBuffer copy(text);
        prepend(copy.block_);
        return;
    }
    if (n >= capacity_ - length_) reallocate(1LL + length_ + n + step_);
    // The ranges overlap, hence memmove; the NUL moves along, so length_ can be raised directly.
    std::memmove(block_ + n, block_, length_ + 1);
    std::memcpy(block_, text, n);
    length_ += n;
}

// ---- replacing and editing ----

void StringBuffer::clear()
{
    setLength(0);
}

void StringBuffer::setString(const char* text)
{
    if (!text) {
        clear();
        return;
    }
    // clear() comes before append below, so text that lies in this buffer would be lost unless
    // copied first.
    if (text >= block_ && text < block_ + capacity_) {
        StringBuffer copy(text);
        setString(copy.block_);
        return;
    }
    clear();
    append(text);
}

void StringBuffer::setFromBuffer(const StringBuffer& other)
{
    // Read as a C string: a 0 byte inside other ends the copy, unlike in appendBuffer. Passing the
    // buffer itself is caught by setString's overlap test.
    setString(other.block_);
}

char* StringBuffer::detach(int* outLength)
{
    // The caller frees the block with free(): small blocks are handed over as a heap copy.
    char* block = block_;
    // A bulk piece cannot be freed by itself with free(), so it alone is copied; any other block,
    // pooled size included, is handed over as it is.
    if (bulkBlock_) {
        block = static_cast<char*>(std::malloc(length_ + 1));
        if (!block) throw std::bad_alloc();
        std::memcpy(block, block_, length_ + 1);
        dropBlock();
    }
    if (outLength) *outLength = length_;
    capacity_ = step_;
    block_ = takeBlock(capacity_);
    setLength(0);
    return block;
}

// The text is rebuilt in a second buffer and searched from behind each hit, so inserted text is
// not searched again: replacing "a" by "aa" in "aba" gives "aabaa" and returns 2.
int StringBuffer::replaceAll(const char* find, const char* replacement)
{
    if (!find || !*find || length_ == 0) return 0;
    int findLength = static_cast<int>(std::strlen(find));
    const char* first = static_cast<const char*>(memmem(block_, length_, find, findLength));
    if (!first) return 0;
    if (!replacement) replacement = "";
    int replacementLength = static_cast<int>(std::strlen(replacement));

    StringBuffer result(step_);
    const char* end = block_ + length_;
    const char* rest = block_;
    int count = 0;
    for (const char* hit = first; hit; ) {
        result.appendBytes(rest, static_cast<int>(hit - rest));
        result.appendBytes(replacement, replacementLength);
        ++count;
        rest = hit + findLength;
        hit = static_cast<const char*>(memmem(rest, end - rest, find, findLength));
    }
    result.appendBytes(rest, static_cast<int>(end - rest));

    // Block, capacity and bulk flag travel together, so that result's destructor returns the old
    // block to the right place.
    std::swap(block_, result.block_);
    std::swap(capacity_, result.capacity_);
    std::swap(bulkBlock_, result.bulkBlock_);
    length_ = result.length_;
    return count;
}

bool StringBuffer::replaceFirst(const char* find, const char* replacement)
{
    if (!find || !*find) return false;
    int findLength = static_cast<int>(std::strlen(find));
    const char* hit = static_cast<const char*>(memmem(block_, length_, find, findLength));
    if (!hit) return false;
    if (!replacement) {
        setLength(static_cast<int>(std::strlen(block_)));
        return true;
    }
    StringBuffer tail(hit + findLength);
    setLength(static_cast<int>(hit - block_));
    append(replacement);
    appendBuffer(tail);
    return true;
}

void StringBuffer::replaceChar(char from, char to)
{
    for (int i = 0; i < length_; ++i)
        if (block_[i] == from) block_[i] = to;
}

// Compacts in place; out never passes i, so no byte is overwritten before it is read. Removing '-'
// from "a-b-c" with start 2 gives "a-bc".
void StringBuffer::removeChar(char c, int start)
{
    if (start < 0) start = 0;
    if (start >= length_) return;
    int out = start;
    for (int i = start; i < length_; ++i)
        if (block_[i] != c) block_[out++] = block_[i];
    setLength(out);
}

void StringBuffer::removeCharAll(char c)
{
    removeChar(c, 0);
}

int StringBuffer::removeRange(int position, int n)
{
    // A range reaching past the end, such as 3 bytes from position 8 of 10, is refused whole
    // rather than clipped.
    if (position < 0 || n < 0 || position >= length_ || position + n > length_) return position;
    std::memmove(block_ + position, block_ + position + n, length_ - position - n);
    setLength(length_ - n);
    return length_;
}

void StringBuffer::shorten(int n)
{
    if (n <= 0) return;
    setLength(n >= length_ ? 0 : length_ - n);
}

void StringBuffer::trim()
{
    // With the right end trimmed first, text of only white space is already empty and the scan
    // below ends at once.
    trimRight();
    int start = 0;
    while (start < length_ && isSpace(block_[start])) ++start;
    if (start == 0) return;
    std::memmove(block_, block_ + start, length_ - start);
    setLength(length_ - start);
}

void StringBuffer::trimRight()
{
    int n = length_;
    while (n > 0 && isSpace(block_[n - 1])) --n;
    setLength(n);
}

void StringBuffer::dropControlChars()
{
    int out = 0;
    for (int i = 0; i < length_; ++i) {
        // The cast keeps bytes from 0x80 up: as signed char they would be negative and fail the
        // 0x20 test.
        auto b = static_cast<unsigned char>(block_[i]);
        if (b >= 0x20 || b == '\t' || b == '\n' || b == '\r') block_[out++] = block_[i];
    }
    setLength(out);
}

void StringBuffer::toLower()
{
    for (int i = 0; i < length_; ++i) block_[i] = lowerAscii(block_[i]);
}

void StringBuffer::xmlEscape()
{
    // The ampersand goes first; done later, it would also hit the new entities and turn "&lt;"
    // into "&amp;lt;".
    replaceAll("&", "&amp;");
    replaceAll("<", "&lt;");
    replaceAll(">", "&gt;");
}

void StringBuffer::htmlEscape()
{
    xmlEscape();
    replaceAll("\"", "&quot;");
}

void StringBuffer::keepFileName()
{
    int last = -1;
    for (int i = 0; i < length_; ++i)
        if (block_[i] == '/' || block_[i] == '\\') last = i;
    if (last < 0) return;
    removeRange(0, last + 1);
}

// Cuts at delimiters and keeps empty pieces: "a,,b" gives three and "a," two, while an empty text
// adds none. Quotes and backslashes stay in the pieces; they only stop the bytes they guard from
// cutting. The pieces are made with new and passed to list.
void StringBuffer::split(ExtPtrArray& list, const char* delimiters, bool quotes, bool backslash) const
{
    if (length_ == 0) return;
    if (!delimiters) delimiters = "";
    auto* piece = new StringBuffer();
    bool quoted = false;
    bool escaped = false;
    for (int i = 0; i < length_; ++i) {
        char c = block_[i];
        if (escaped) {
            piece->appendChar(c);
            escaped = false;
        } else if (backslash && c == '\\') {
            piece->appendChar(c);
            escaped = true;
        } else if (quotes && c == '"') {
            piece->appendChar(c);
            quoted = !quoted;
        } else if (quoted) {
            piece->appendChar(c);
        } else if (c && std::strchr(delimiters, c)) {
            // The test for a non-zero c above is needed because strchr would match the end of
            // delimiters.
            list.append(piece);
            piece = new StringBuffer();
        } else {
            piece->appendChar(c);
        }
    }
    list.append(piece);
}

StringBuffer* StringBuffer::createFromFile(const char* path, LogBase* log)
{
    if (!path) path = "";
    if (std::strlen(path) > maxPathLength) {
        if (log) {
            log->logData("filename", path);
            log->logError("File path is too long");
        }
        return nullptr;
    }
    std::string name(path);
    // A file URL keeps its absolute path: "file:///tmp/a.xml" reads /tmp/a.xml.
    if (name.size() >= 8 && equalBytes(name.c_str(), "file:///", 8, false)) name.erase(0, 7);
    for (char& c : name)
        if (c == '|') c = ':';

    long long size = FileSys::fileSize(name.c_str(), log);
    if (size < 0) return nullptr;
    if (size > 0x7FFFFFFF - 401) {
        if (log) {
            log->logData("filename", name.c_str());
            log->logError("File is too large");
        }
        return nullptr;
    }
    auto* text = new StringBuffer(static_cast<int>(size) + 200);
    if (text->loadFile(name.c_str(), false, log)) return text;
    // GCC takes the base's destroying delete for a mismatch with this new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
    delete text;
#pragma GCC diagnostic pop
    return nullptr;
}

// Appends the file to the text already held. The bytes are read in behind length_, which is raised
// only once all have arrived, so a failed load leaves the old text as it was.
bool StringBuffer::loadFile(const char* path, bool filterControls, LogBase* log)
{
    if (!path || !*path) {
        if (log) log->logError("filename is missing");
        return false;
    }
    auto systemError = [&](int code, const char* message) {
        if (!log) return;
        StringBuffer text;
        text.appendSystemMessage(code);
        log->logError(text.getString());
        log->logData("filename", path);
        log->logError(message);
    };
    bool notRegular = false;
    int fd = FileSys::openRegularFile(path, &notRegular);
    if (fd < 0) {
        if (notRegular && log) {
            log->logError(FileSys::notRegularText);
            log->logData("filename", path);
            log->logError("Failed to open file");
        } else {
            systemError(errno, "Failed to open file");
        }
        return false;
    }
    struct stat info;
    // Measured on the open descriptor, so the size belongs to the file being read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        systemError(errno, "Failed to get file size");
        ::close(fd);
        return false;
    }
    if (info.st_size == 0) {
        ::close(fd);
        return true;
    }
    if (info.st_size > 0x7FFFFFFF - 1 - length_ - step_) {
        if (log) {
            log->logData("filename", path);
            log->logError("File is too large");
        }
        ::close(fd);
        return false;
    }
    int size = static_cast<int>(info.st_size);
    ensureCapacity(size + 1);
    int received = 0;
    while (received < size) {
        ssize_t got = ::read(fd, block_ + length_ + received, size - received);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            systemError(errno, "Failed to read data from file");
            // The read may have overwritten the old text's NUL, so it is put back.
            block_[length_] = 0;
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        received += static_cast<int>(got);
    }
    ::close(fd);
    if (received < size) {
        if (log) {
            log->logDataInt("filesize", size);
            log->logDataInt("bytes_received", received);
            log->logData("filename", path);
            log->logError("Failed to read the entire file");
        }
        block_[length_] = 0;
        return false;
    }
    setLength(length_ + size);
    if (filterControls) dropControlChars();
    return true;
}

// ---- reading and comparing ----

char StringBuffer::charAt(int i) const
{
    return (i >= 0 && i < length_) ? block_[i] : 0;
}

char StringBuffer::lastChar() const
{
    return length_ > 0 ? block_[length_ - 1] : 0;
}

bool StringBuffer::equals(const char* text) const
{
    if (!text) return length_ == 0;
    return std::strlen(text) == static_cast<size_t>(length_) && std::memcmp(text, block_, length_) == 0;
}

bool StringBuffer::contains(const char* text) const
{
    if (!text) return false;
    return memmem(block_, length_, text, std::strlen(text)) != nullptr;
}

bool StringBuffer::containsNoCase(const char* text) const
{
    if (!text) return false;
    return findNoCase(block_, text) != nullptr;
}

BSTR StringBuffer::toBstr() const
{
    return toBstr(block_, static_cast<std::size_t>(length_));
}

BSTR StringBuffer::toBstr(const char* bytes, std::size_t n)
{
    if (!bytes) n = 0;
    // Counted, then converted straight into the BSTR's own storage.
    const std::size_t units = widetext::unitsNeeded(bytes, n);
    if (units > maxBstrLength) return nullptr;
    BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(units));
    if (text) widetext::writeUnits(bytes, n, text);
    return text;
}

// ---- free functions ----

const char* findNoCase(const char* text, const char* pattern)
{
    if (!text || !pattern || !*text) return nullptr;
    int n = static_cast<int>(std::strlen(pattern));
    for (const char* p = text; *p; ++p) {
        int i = 0;
        while (i < n && p[i] && lowerAscii(p[i]) == lowerAscii(pattern[i])) ++i;
        if (i == n) return p;
        // The text ended inside a partial match, so what remains from p is shorter than pattern
        // and no later start can fit.
        if (!p[i]) return nullptr;
    }
    return n == 0 ? text : nullptr;
}

bool wildcardMatch(const char* text, const char* pattern, bool caseSensitive)
{
    if (!text || !*text) {
        if (!pattern) return true;
        for (const char* p = pattern; *p; ++p)
            if (*p != '*') return false;
        return true;
    }
    if (!pattern || !*pattern) return false;

    const char* star = std::strchr(pattern, '*');
    int textLength = static_cast<int>(std::strlen(text));
    if (!star) {
        return static_cast<int>(std::strlen(pattern)) == textLength &&
               equalBytes(text, pattern, textLength, caseSensitive);
    }
    int headLength = static_cast<int>(star - pattern);
    if (headLength > textLength || !equalBytes(text, pattern, headLength, caseSensitive)) return false;
    const char* place = text + headLength;
    const char* end = text + textLength;
    const char* p = star;
    for (;;) {
        while (*p == '*') ++p;
        if (!*p) return true; // pattern ends in "*"
        const char* next = std::strchr(p, '*');
        int n = static_cast<int>(next ? next - p : std::strlen(p));
        // The room test stops overlap: "ab*b" does not match "ab", as nothing is left after the
        // head.
        if (!next) {
            // The last piece must end the text within what remains.
            return end - place >= n && equalBytes(end - n, p, n, caseSensitive);
        }
        // Taking the earliest place for each middle piece leaves the most text for the rest, so no
        // backtracking is needed: "a*b*c" on "abbc" takes the first b, and c then ends the text.
        const char* hit = findPiece(place, end, p, n, caseSensitive);
        if (!hit) return false;
        place = hit + n;
        p = next;
    }
}

const char* intToText(int value)
{
    // One buffer per thread: the result is valid until the next call on the same thread. The
    // longest int, -2147483648, takes 12 bytes with its NUL.
    static thread_local char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}
