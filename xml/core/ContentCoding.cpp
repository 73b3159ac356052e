/*
 * Turns bytes into base64 or the mail-header Q form and back, either bare or wrapped in encoded
 * words that name a charset. The block encoders and decoders do the work: the word encoders wrap
 * their result, and decodeWords finds words in a text, decodes what they hold and copies the text
 * around them unchanged. Blocks come from malloc and are released with free, also inside this
 * class. The line length is fixed at construction and is the only state, so calls do not depend on
 * each other.
 */
#include "core/ContentCoding.h"

#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char hexDigits[] = "0123456789ABCDEF";

// Writes the base64 of bytes into out (no breaks unless lineLength > 0, in which
// case CRLF follows every full line and the end); returns the characters written.
int writeBase64(const unsigned char* b, int n, int lineLength, char* out)
{
    char* o = out;
    int onLine = 0;
    int i = 0;
    for (; i + 3 <= n; i += 3) {
        // Three bytes make 24 bits, read out as four 6-bit indexes: "Man" is 0x4D616E and gives
        // "TWFu".
        unsigned v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
        *o++ = alphabet[v >> 18];
        *o++ = alphabet[(v >> 12) & 63];
        *o++ = alphabet[(v >> 6) & 63];
        *o++ = alphabet[v & 63];
        // With 72 characters a line holds 54 bytes. A line length of 0 ends the test before onLine
        // is advanced.
        if (lineLength > 0 && (onLine += 4) >= lineLength) {
            *o++ = '\r';
            *o++ = '\n';
            onLine = 0;
        }
    }
    if (n - i == 1) {
        unsigned v = b[i] << 16;
        *o++ = alphabet[v >> 18];
        *o++ = alphabet[(v >> 12) & 63];
        *o++ = '=';
        *o++ = '=';
    } else if (n - i == 2) {
        unsigned v = (b[i] << 16) | (b[i + 1] << 8);
        *o++ = alphabet[v >> 18];
        *o++ = alphabet[(v >> 12) & 63];
        *o++ = alphabet[(v >> 6) & 63];
        *o++ = '=';
    }
    // Written even right after a full line, so 54 bytes in lines of 72 end in two CRLFs, 76
    // characters in all.
    if (lineLength > 0) {
        *o++ = '\r';
        *o++ = '\n';
    }
    return static_cast<int>(o - out);
}

// Upper bound of writeBase64's output.
// Room for the base64 of n bytes and a NUL; texts are at most INT32_MAX - 1 bytes,
// so a longer result throws std::bad_alloc.
int base64Room(int n, int lineLength)
{
    // 54 bytes in lines of 72 get 72 characters, two line ends of 2 and the NUL, 77 in all. The
    // 64-bit sum keeps a large n from overflowing before the limit is tested.
    const long long chars = (n + 2LL) / 3 * 4;
    const long long room = chars + (lineLength > 0 ? 2 * (chars / lineLength + 1) : 0) + 1;
    if (room > 0x7FFFFFFF) throw std::bad_alloc();
    return static_cast<int>(room);
}

// A block of n bytes; std::bad_alloc when there is no memory.
void* checkedBlock(size_t n)
{
    void* block = std::malloc(n);
    if (!block) throw std::bad_alloc();
    return block;
}

int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Only capital digits count, as encodeQ writes them; decodeQ leaves "=c3" as it stands.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Printable ASCII except space, "=", "?" and "_". Those have a meaning of their own in Q text or
// in the frame of a word, so a literal underscore is written as "=5F" and is not read back as a
// space.
bool keptByQ(unsigned char c)
{
    return (c >= 0x21 && c <= 0x3C) || c == 0x3E || (c >= 0x40 && c <= 0x5E) || (c >= 0x60 && c <= 0x7E);
}

// Position of the first "?X?" (X = marker in either case) at or after p, or null.
const char* findMarker(const char* p, char marker)
{
    char lower = static_cast<char>(marker | 0x20);
    char upper = static_cast<char>(marker & ~0x20);
    // The tests run left to right and stop at the first mismatch, so a NUL at p[1] keeps p[2] from
    // being read.
    for (; *p; ++p)
        if (p[0] == '?' && (p[1] == lower || p[1] == upper) && p[2] == '?') return p;
    return nullptr;
}

} // namespace

ContentCoding::ContentCoding() : lineLength_(72) {}

ContentCoding::~ContentCoding() = default;

int ContentCoding::estimateEncodedSize(int n) const
{
    // A generous guess that only saves regrowth; blocks are sized by base64Room. For 54 bytes e is
    // 93 and the estimate 2 + 93 + 3 = 98, where 76 characters are written.
    const long long e = (5LL * n + 10) / 3;
    const long long estimate = 2 * e / lineLength_ + e + 3;
    return estimate < 0x7FFFFFFF ? static_cast<int>(estimate) : 0x7FFFFFFF - 1;
}

void ContentCoding::encodeBase64(const void* bytes, int n, StringBuffer& text) const
{
    text.ensureCapacity(estimateEncodedSize(n));
    if (!bytes || n <= 0) return;
    // Held by a smart pointer, so the block is freed even if appending throws. It carries no NUL,
    // hence the append by length.
    std::unique_ptr<char[]> encoded(new char[base64Room(n, lineLength_)]);
    int length = writeBase64(static_cast<const unsigned char*>(bytes), n, lineLength_, encoded.get());
    text.appendBytes(encoded.get(), length);
}

void ContentCoding::encodeBase64NoBreaks(const void* bytes, int n, StringBuffer& text) const
{
    if (!bytes || n <= 0) return;
    text.ensureCapacity(estimateEncodedSize(n));
    int length = 0;
    char* block = encodeBase64ToBlock(bytes, n, &length);
    text.appendBytes(block, length);
    std::free(block);
}

char* ContentCoding::encodeBase64ToBlock(const void* bytes, int n, int* outLength) const
{
    if (outLength) *outLength = 0;
    if (!bytes || n <= 0 || !outLength) return nullptr;
    auto* block = static_cast<char*>(checkedBlock(static_cast<size_t>(base64Room(n, 0)) + 4));
    int length = writeBase64(static_cast<const unsigned char*>(bytes), n, 0, block);
    block[length] = 0;
    *outLength = length;
    return block;
}

unsigned char* ContentCoding::decodeBase64(const char* text, int n, int* outCount) const
{
    if (outCount) *outCount = 0;
    if (!text || n <= 0 || !outCount) return nullptr;
    // Four characters give at most three bytes, and an incomplete last group at most two, which
    // the extra 4 bytes cover.
    auto* block = static_cast<unsigned char*>(checkedBlock(3 * static_cast<size_t>(n) / 4 + 4));
    int count = 0;
    unsigned group = 0;
    int inGroup = 0;
    for (int i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0 || c == '=') break;
        int v = base64Value(c);
        if (v < 0) continue; // white space and characters outside the alphabet are skipped
        group = (group << 6) | v;
        if (++inGroup == 4) {
            block[count++] = static_cast<unsigned char>(group >> 16);
            block[count++] = static_cast<unsigned char>(group >> 8);
            block[count++] = static_cast<unsigned char>(group);
            group = 0;
            inGroup = 0;
        }
    }
    // Two characters hold 12 bits, one byte and 4 to drop; three hold 18, two bytes and 2 to drop.
    // "TQ==" gives "M" and "TWE=" gives "Ma". A single leftover character has too few bits for a
    // byte and is ignored.
    if (inGroup == 2) {
        block[count++] = static_cast<unsigned char>(group >> 4);
    } else if (inGroup == 3) {
        block[count++] = static_cast<unsigned char>(group >> 10);
        block[count++] = static_cast<unsigned char>(group >> 2);
    }
    *outCount = count;
    // Input with nothing to decode still returns a block, with a count of 0, that the caller must
    // free. The bytes are not NUL-terminated.
    return block;
}

char* ContentCoding::encodeQ(const void* bytes, int n, int* outLength) const
{
    if (outLength) *outLength = 0;
    if (!bytes || n <= 0 || !outLength) return nullptr;
    const auto* b = static_cast<const unsigned char*>(bytes);
    StringBuffer out(3000);
    char chunk[2000 + 3];
    int used = 0;
    for (int i = 0; i < n; ++i) {
        unsigned char c = b[i];
        if (keptByQ(c)) {
            chunk[used++] = static_cast<char>(c);
        } else if (c == ' ') {
            chunk[used++] = '_';
        } else {
            chunk[used++] = '=';
            chunk[used++] = hexDigits[c >> 4];
            chunk[used++] = hexDigits[c & 15];
        }
        // Checked after each byte, so at most 1999 characters are waiting when the next adds up to
        // 3; the chunk's 2003 are enough.
        if (used >= 2000) {
            out.appendBytes(chunk, used);
            used = 0;
        }
    }
    out.appendBytes(chunk, used);
    return out.detach(outLength);
}

char* ContentCoding::decodeQ(const char* text, int n, int* outLength) const
{
    if (outLength) *outLength = 0;
    if (!text || !*text) return nullptr;
    if (n <= 0) n = static_cast<int>(std::strlen(text));
    // Each character read yields at most one byte, so n bytes and the NUL are enough.
    auto* block = static_cast<char*>(checkedBlock(static_cast<size_t>(n) + 1));
    int count = 0;
    for (int i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '_') {
            block[count++] = ' ';
        } else if (c == '=') {
            // Both digits must lie within n. Otherwise the "=" is kept as a plain character and
            // what follows is read on its own. "a_b=3D" becomes "a b=".
            int high = i + 2 < n ? hexValue(text[i + 1]) : -1;
            int low = high >= 0 ? hexValue(text[i + 2]) : -1;
            if (low >= 0) {
                block[count++] = static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                block[count++] = '=';
            }
        } else if (keptByQ(c) || c >= 0xA0) {
            // Spaces, control characters, question marks and the bytes 0x7F to 0x9F match no
            // branch and are dropped.
            block[count++] = static_cast<char>(c);
        }
    }
    block[count] = 0;
    if (outLength) *outLength = count;
    return block;
}

void ContentCoding::encodeBWord(const void* bytes, int n, const char* charset, StringBuffer& text) const
{
    // Empty input adds nothing, not even an empty word. The charset is only a label: the bytes are
    // not converted to it.
    if (!bytes || !charset || n <= 0) return;
    int length = 0;
    char* encoded = encodeBase64ToBlock(bytes, n, &length);
    text.append("=?");
    text.append(charset);
    text.append("?B?");
    text.appendBytes(encoded, length);
    text.append("?=");
    std::free(encoded);
}

void ContentCoding::encodeQWord(const void* bytes, int n, const char* charset, StringBuffer& text) const
{
    if (!bytes || !charset || n <= 0) return;
    int length = 0;
    char* encoded = encodeQ(bytes, n, &length);
    text.append("=?");
    text.append(charset);
    text.append("?Q?");
    text.appendBytes(encoded, length);
    text.append("?=");
    std::free(encoded);
}

void ContentCoding::decodeBWords(const StringBuffer& text, DataBuffer& out) const
{
    decodeWords(text, out, 'B');
}

void ContentCoding::decodeQWords(const StringBuffer& text, DataBuffer& out) const
{
    decodeWords(text, out, 'Q');
}

void ContentCoding::decodeWords(const StringBuffer& text, DataBuffer& out, char marker) const
{
    const char* p = text.getString();
    for (;;) {
        const char* start = std::strstr(p, "=?");
        const char* found = start ? findMarker(start + 2, marker) : nullptr;
        // Neither encoder puts a "?" into its data, so the first "?=" after the marker ends the
        // word.
        const char* close = found ? std::strstr(found + 3, "?=") : nullptr;
        if (!close) {
            // No (complete) encoded word left: the rest is copied unchanged.
            out.append(p, static_cast<unsigned int>(std::strlen(p)));
            return;
        }
        out.append(p, static_cast<unsigned int>(start - p));
        const char* data = found + 3;
        int n = static_cast<int>(close - data);
        // An empty word must not reach decodeQ, which takes a length of 0 as "up to the NUL" and
        // would decode the rest of the text.
        if (n > 0) {
            int count = 0;
            if (marker == 'B') {
                unsigned char* bytes = decodeBase64(data, n, &count);
                out.append(bytes, static_cast<unsigned int>(count));
                std::free(bytes);
            } else {
                char* bytes = decodeQ(data, n, &count);
                out.append(bytes, static_cast<unsigned int>(count));
                std::free(bytes);
            }
        }
        // Goes on behind the closing "?=", so white space between two words is kept: "Hi
        // =?utf-8?Q?a_b?= !" gives "Hi a b !".
        p = close + 2;
    }
}
