#pragma once
// Twofish with 128, 192 or 256-bit keys, in ECB or CBC mode, behind the
// SymmetricAlgorithm interface. CBC starts from a fixed IV (see TwoFish.cpp).
#include "SymmetricAlgorithm.h"

class TwoFish : public SymmetricAlgorithm {
public:
    enum Mode { Ecb = 1, Cbc = 2 };

    TwoFish();
    ~TwoFish() override;

    bool setEcbMode() override;
    bool setCbcMode() override;
    // Above 192 -> 256, above 128 -> 192, else 128.
    int setKeyLength(int bits) override;
    void fillHeader(CryptHeader& header) const override;
    void applyHeader(const CryptHeader& header) override;

    // Deciphers in into out's block; out's length is left to the caller, no padding removed.
    bool decryptToBuffer(const DataBuffer& in, DataBuffer& out);

    int mode() const { return mode_; }
    int keyLength() const { return keyBits_; }

protected:
    bool runCipher(const uint8_t* in, uint8_t* out, size_t n, bool decrypt) override;

private:
    void schedule();
    void encryptBlock(const uint8_t* in, uint8_t* out) const;
    void decryptBlock(const uint8_t* in, uint8_t* out) const;

    int mode_ = Cbc;
    int keyBits_ = 256;
    uint32_t iv_[4];
    uint32_t subkeys_[40] = {};
    uint32_t sbox_[4][256] = {};  // key-dependent S-boxes with the MDS matrix folded in
};
