#pragma once
// Encrypting and decrypting with a cipher chosen by number: 1 Rijndael, 2 Twofish,
// anything else Blowfish (this numbering differs from the header's). The key comes
// from keyText; the data carry two layers of block padding.
#include <cstddef>
#include <cstdint>

class DataBuffer;
class LogBase;
class SymmetricAlgorithm;

// A new cipher for the number (caller owns it).
SymmetricAlgorithm* createCipherByNumber(int algorithm);

// Replaces out by the enciphered data; n 0 gives empty out. False for a null key or data.
bool encryptWithAlgorithm(int algorithm, int keyBits, const char* keyText, const void* data, size_t n,
                          DataBuffer& out, LogBase* log = nullptr);
// Replaces out by the plain data. False for a null key or data, data that are not
// whole blocks, or padding that does not check (a wrong key or damaged data).
bool decryptWithAlgorithm(int algorithm, int keyBits, const char* keyText, const void* data, size_t n,
                          DataBuffer& out, LogBase* log = nullptr);
// Whole files; the target is replaced only when the result is complete (an empty
// source gives no target for encryption and an empty target for decryption). False
// (logged) when the source cannot be read or the target cannot be written.
bool encryptFileWithAlgorithm(int algorithm, int keyBits, const char* keyText, const char* sourcePath,
                              const char* targetPath, LogBase* log);
bool decryptFileWithAlgorithm(int algorithm, int keyBits, const char* keyText, const char* sourcePath,
                              const char* targetPath, LogBase* log);
