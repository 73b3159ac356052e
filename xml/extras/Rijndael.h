#pragma once
// AES (FIPS-197) with 128, 192 or 256-bit keys, in ECB, CBC or one-bit CFB mode, behind the
// SymmetricAlgorithm interface. Uses the processor's AES instructions when present.
#include "SymmetricAlgorithm.h"

class Rijndael : public SymmetricAlgorithm {
public:
    enum Mode { Ecb = 0, Cbc = 1, Cfb1 = 2 };
    enum Error { BadMode = -1, BadDirection = -2, BadKeySize = -3, NotInitialised = -5, WrongDirection = -6 };

    Rijndael();
    ~Rijndael() override;

    bool setEcbMode() override;
    bool setCbcMode() override;
    // Above 192 -> 256, above 128 -> 192, else 128.
    int setKeyLength(int bits) override;
    void fillHeader(CryptHeader& header) const override;
    void applyHeader(const CryptHeader& header) override;

    // Copies 16 bytes into the IV (used from the start of every call).
    void setIv(const uint8_t* iv);
    // Builds the key schedule: 0, or BadMode, BadDirection (0 encrypt, 1 decrypt), BadKeySize.
    int init(int mode, int direction);
    // Whole 128-bit blocks of bitCount (a partial block is ignored; Cfb1 takes every
    // bit): the bits processed, 0 for null input or no bits, or NotInitialised /
    // WrongDirection. in and out may be the same buffer.
    int64_t encryptBits(const uint8_t* in, int64_t bitCount, uint8_t* out);
    int64_t decryptBits(const uint8_t* in, int64_t bitCount, uint8_t* out);
    // Pads in (padding scheme), enciphers into out, takes the padding off in again.
    bool encryptToBuffer(DataBuffer& in, DataBuffer& out);
    // Deciphers into out and removes the padding (the variant keeps it).
    bool decryptToBuffer(const DataBuffer& in, DataBuffer& out);
    bool decryptToBufferKeepPadding(const DataBuffer& in, DataBuffer& out);

    // Whether the processor's AES instructions may be used (default true), so the
    // portable code can be checked and timed on machines that have them.
    static void allowHardware(bool allowed);

    int paddingSchemeSetting = 0;             // DataBuffer padding scheme of the buffer operations
    int keySizeCode() const { return keySize_; }
    int mode() const { return mode_; }

protected:
    bool runCipher(const uint8_t* in, uint8_t* out, size_t n, bool decrypt) override;
    int paddingScheme() const override { return paddingSchemeSetting; }

private:
    bool decryptInto(const DataBuffer& in, DataBuffer& out, bool removePadding);
    void encryptBlock(const uint8_t* in, uint8_t* out) const;
    int64_t cfb1(const uint8_t* in, int64_t bitCount, uint8_t* out, bool decrypt) const;
    void decryptBlock(const uint8_t* in, uint8_t* out) const;

    int keySize_ = 2;
    int mode_ = Cbc;
    int direction_ = 0;
    uint8_t iv_[16] = {};
    int rounds_ = 14;
    uint32_t encKeys_[60] = {};
    uint32_t decKeys_[60] = {};
    alignas(16) uint8_t encKeyBytes_[240] = {};
    alignas(16) uint8_t decKeyBytes_[240] = {};
    bool notInitialised_ = true;
};
