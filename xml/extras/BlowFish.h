#pragma once
// Blowfish (ECB only) with keys of 40 to 448 bits behind the SymmetricAlgorithm
// interface. A block's first four bytes are its left half and the next four its
// right half, each a little-endian word.
#include "SymmetricAlgorithm.h"

class BlowFish : public SymmetricAlgorithm {
public:
    BlowFish();
    ~BlowFish() override;

    bool setEcbMode() override { return true; }
    bool setCbcMode() override { return true; }
    bool setCfbMode() override { return true; }
    bool setOfbMode() override { return true; }
    // Capped at 448, rounded down to a multiple of 8, at least 40.
    int setKeyLength(int bits) override;
    void fillHeader(CryptHeader& header) const override;
    void applyHeader(const CryptHeader& header) override;

    // Deciphers in into out's block; out's length is left to the caller, no padding removed.
    bool decryptToBuffer(const DataBuffer& in, DataBuffer& out);

    int keyLength() const { return keyBits_; }

protected:
    bool runCipher(const uint8_t* in, uint8_t* out, size_t n, bool decrypt) override;
    size_t blockBytes() const override { return 8; }

private:
    void schedule();
    void encipher(uint32_t& left, uint32_t& right) const;
    void decipher(uint32_t& left, uint32_t& right) const;

    int keyBits_ = 128;
    uint32_t* p_;       // 18 words
    uint32_t* s_;       // 4 x 256 words
};
