#pragma once
// The AES front of the node operations: AES-128 in CBC mode from a zero IV with the
// key MD5(password), padded to whole blocks. Decryption also takes data that start
// with a cipher header and then uses the cipher and key length it names.
#include "ClsBase.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

class SymmetricAlgorithm;

class ClsAesInterop : public ClsBase {
public:
    ClsAesInterop() = default;

    // Keeps the text; a non-empty text gives the key. An empty one leaves the key
    // as it was (16 zero bytes on a new object).
    void setPassword(const char* text);
    // out = the cipher text of in padded to whole blocks (no header); empty in gives empty out.
    // False (logged) when the cipher fails.
    bool encrypt(const DataBuffer& in, DataBuffer& out);
    // out = the plain bytes. False (logged, out untouched) for data that are not
    // whole blocks, a header that is short or names more bytes than follow, an
    // unknown algorithm, or padding that does not check (a wrong password or damaged data).
    bool decrypt(const DataBuffer& in, DataBuffer& out);

private:
    void giveKey(SymmetricAlgorithm& cipher);
    bool decryptHeadered(const DataBuffer& in, DataBuffer& out);

    StringBuffer password_;
    bool hasKey_ = false;
};
