/*
 * Turns a key text or raw bytes into key material and wraps a derived cipher's runCipher in the
 * work around it: copying, padding, size checks and error logging. encryptBuffer and decryptBuffer
 * return new buffers, while the four cipher-buffer calls go through cipherBuffer and differ only
 * in direction and in who provides the output room. The key material is the shared state:
 * setKeyText or setRawKey replaces it, and a derived cipher reads it back through keyBytes.
 */
#include "SymmetricAlgorithm.h"

#include <cstring>

#include "CipherBuffer.h"
#include "DigestMD5.h"
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

SymmetricAlgorithm::SymmetricAlgorithm() { setKeyText("norvane", 0); }

SymmetricAlgorithm::~SymmetricAlgorithm() { std::memset(keyMaterial_, 0, sizeof keyMaterial_); }

void SymmetricAlgorithm::setKeyText(const char* text, int rawFlag) {
    if (!text || rawFlag != 0) return;
    const size_t n = std::strlen(text);
    keyText_.setData(text, unsigned(n));
    // A raw key may have filled all 64 bytes, while the two digests cover only the first 32, so
    // the rest has to be zeroed here.
    std::memset(keyMaterial_, 0, sizeof keyMaterial_);
    DigestMD5::digestBuffer(keyText_, keyMaterial_);
    StringBuffer base64;
    ContentCoding().encodeBase64NoBreaks(text, int(n), base64);
    // At offset 16 this digest is out of reach of a 128-bit key; a 192-bit key takes its first
    // half and a 256-bit key all of it.
    DigestMD5::digestText(base64, keyMaterial_ + 16);
}

// A key shorter than 64 bytes is followed by zeros, and a null key leaves the material all zero.
void SymmetricAlgorithm::setRawKey(const uint8_t* key, size_t n) {
    std::memset(keyMaterial_, 0, sizeof keyMaterial_);
    if (key) std::memcpy(keyMaterial_, key, n < sizeof keyMaterial_ ? n : sizeof keyMaterial_);
}

void SymmetricAlgorithm::keyBytes(uint8_t* out, size_t n) const {
    std::memcpy(out, keyMaterial_, n < sizeof keyMaterial_ ? n : sizeof keyMaterial_);
}

void SymmetricAlgorithm::logError(const char* text) const {
    if (log) log->logError(text);
}

void SymmetricAlgorithm::logInfo(const char* text) const {
    if (log) log->logInfo(text);
}

DataBuffer* SymmetricAlgorithm::encryptBuffer(const DataBuffer& in) {
    auto* out = new DataBuffer;
    if (in.getSize() == 0) return out;
    out->setData(in.getData(), in.getSize());
    out->appendPadding(paddingScheme());
    // The padded size is checked first because runCipher takes whole blocks only. It then works in
    // place on the copy, so the caller's input stays as it was.
    if (out->getSize() % blockBytes() != 0 || !runCipher(out->getData(), out->getData(), out->getSize(), false)) {
        delete out;
        return nullptr;
    }
    return out;
}

bool SymmetricAlgorithm::decipherInPlace(DataBuffer& data) {
    if (data.getSize() % blockBytes() != 0) {
        logError("The enciphered data are not a whole number of blocks.");
        return false;
    }
    return data.getSize() == 0 || runCipher(data.getData(), data.getData(), data.getSize(), true);
}

DataBuffer* SymmetricAlgorithm::decryptBuffer(const DataBuffer& in) {
    auto* out = new DataBuffer;
    if (in.getSize() == 0) return out;
    if (in.getSize() % blockBytes() != 0) {
        logError("The enciphered data are not a whole number of blocks.");
        delete out;
        return nullptr;
    }
    out->setData(in.getData(), in.getSize());
    if (!runCipher(out->getData(), out->getData(), out->getSize(), true)) {
        delete out;
        return nullptr;
    }
    out->removePadding(paddingScheme());
    return out;
}

// Runs the cipher over blockSize bytes, not length, and carries length across, so that deciphering
// gives back the true size: a length of 20 in a block of 32 processes 32 bytes and leaves
// out.length at 20.
bool SymmetricAlgorithm::cipherBuffer(const CipherBuffer& in, CipherBuffer& out, bool reserve, bool decrypt) {
    if (in.length == 0) {
        out.clear();
        return true;
    }
    if (!in.data || in.blockSize <= 0 || size_t(in.blockSize) % blockBytes() != 0) return false;
    if (reserve) out.reserve(uint32_t(in.blockSize));
    else if (!out.data || out.blockSize < in.blockSize) return false;
    if (!runCipher(in.data, out.data, size_t(in.blockSize), decrypt)) return false;
    out.length = in.length;
    return true;
}

bool SymmetricAlgorithm::encryptToCipherBuffer(const CipherBuffer& in, CipherBuffer& out) {
    return cipherBuffer(in, out, true, false);
}

bool SymmetricAlgorithm::decryptToCipherBuffer(const CipherBuffer& in, CipherBuffer& out) {
    return cipherBuffer(in, out, true, true);
}

bool SymmetricAlgorithm::encryptInto(const CipherBuffer& in, CipherBuffer& out) {
    return cipherBuffer(in, out, false, false);
}

bool SymmetricAlgorithm::decryptInto(const CipherBuffer& in, CipherBuffer& out) {
    return cipherBuffer(in, out, false, true);
}

bool hasValidPadding(const uint8_t* data, size_t n) {
    if (!data || n == 0) return false;
    const uint8_t b = data[n - 1];
    // Testing b against n keeps n - b below from wrapping. With n = 4, the bytes 07 03 03 03 pass,
    // while 07 02 03 03 fail at index 1.
    if (b < 1 || b > 16 || b > n) return false;
    for (size_t i = n - b; i < n; ++i)
        if (data[i] != b) return false;
    return true;
}
