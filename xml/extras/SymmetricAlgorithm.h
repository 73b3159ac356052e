#pragma once
// What the component's block ciphers share: the key taken from a key text, the
// key-length and mode selectors, whole-buffer encryption with block padding, and
// the header that describes enciphered data.
#include <cstddef>
#include <cstdint>

#include "core/DataBuffer.h"

class CipherBuffer;
class CryptHeader;
class LogBase;

class SymmetricAlgorithm {
public:
    SymmetricAlgorithm();                     // key text "norvane"
    virtual ~SymmetricAlgorithm();
    SymmetricAlgorithm(const SymmetricAlgorithm&) = delete;
    SymmetricAlgorithm& operator=(const SymmetricAlgorithm&) = delete;

    virtual bool setEcbMode() { return false; }
    virtual bool setCbcMode() { return false; }
    virtual bool setCfbMode() { return false; }
    virtual bool setOfbMode() { return false; }
    // Chooses the key length the cipher supports nearest to bits; returns it.
    virtual int setKeyLength(int bits) { return 128; }

    // Pads a copy of in (the cipher's padding scheme) and enciphers it. Returns a new
    // buffer (caller owns it; empty for empty input), or null when the cipher fails.
    virtual DataBuffer* encryptBuffer(const DataBuffer& in);
    // Deciphers in and removes the padding. Returns a new buffer (empty for empty
    // input), or null (logged) when in is not whole blocks or the cipher fails.
    virtual DataBuffer* decryptBuffer(const DataBuffer& in);
    // Whole-block operations on cipher buffers: out is reserved to in's block size.
    virtual bool encryptToCipherBuffer(const CipherBuffer& in, CipherBuffer& out);
    virtual bool decryptToCipherBuffer(const CipherBuffer& in, CipherBuffer& out);
    // The same into an out buffer that the caller reserved (at least in's block size).
    virtual bool encryptInto(const CipherBuffer& in, CipherBuffer& out);
    virtual bool decryptInto(const CipherBuffer& in, CipherBuffer& out);
    // Describes this cipher's settings in a header, or takes them from one.
    virtual void fillHeader(CryptHeader& header) const {}
    virtual void applyHeader(const CryptHeader& header) {}

    // rawFlag 0: the key material becomes MD5(text) followed by MD5(base64(text)).
    // Null text or another rawFlag changes nothing.
    void setKeyText(const char* text, int rawFlag);
    // Uses the given bytes (up to 64) as the key material itself, for known-answer checks.
    void setRawKey(const uint8_t* key, size_t n);
    // Deciphers data in place, padding left on; false (logged) when it is not whole
    // blocks or the cipher fails.
    bool decipherInPlace(DataBuffer& data);

    LogBase* log = nullptr;                   // not owned; may be null

protected:
    // Enciphers or deciphers n bytes (a whole number of blocks); in and out may be
    // the same block. False when the key schedule cannot be built.
    virtual bool runCipher(const uint8_t* in, uint8_t* out, size_t n, bool decrypt) = 0;
    virtual size_t blockBytes() const { return 16; }
    virtual int paddingScheme() const { return 0; }
    // The first n bytes of the key material, zeros past its end (n <= 64).
    void keyBytes(uint8_t* out, size_t n) const;
    void logError(const char* text) const;
    void logInfo(const char* text) const;

private:
    bool cipherBuffer(const CipherBuffer& in, CipherBuffer& out, bool reserve, bool decrypt);

    DataBuffer keyText_;
    uint8_t keyMaterial_[64] = {};
};

// True when the last byte b of data is 1 to 16 and the last b bytes all equal b.
bool hasValidPadding(const uint8_t* data, size_t n);
