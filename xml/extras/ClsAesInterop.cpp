/*
 * Encrypts and decrypts buffers under a key taken from the stored password. Both directions build
 * a cipher per call and key it through giveKey. Decryption first looks for the header magic:
 * headered data go to decryptHeadered, which picks the cipher from the header, and other data are
 * taken as AES-128. Results are built in a separate buffer and moved to out only after the checks
 * have passed.
 */
#include "ClsAesInterop.h"

#include <memory>

#include "BlowFish.h"
#include "CryptHeader.h"
#include "Rijndael.h"
#include "TwoFish.h"

void ClsAesInterop::setPassword(const char* text) {
    password_.setString(text);
    if (text && *text) hasKey_ = true;
}

void ClsAesInterop::giveKey(SymmetricAlgorithm& cipher) {
    // With this log attached, what the cipher reports lands in the log of this object.
    cipher.log = &log();
    if (hasKey_) {
        cipher.setKeyText(password_.getString(), 0);
    } else {
        const uint8_t zeros[16] = {};
        cipher.setRawKey(zeros, sizeof zeros);
    }
}

bool ClsAesInterop::encrypt(const DataBuffer& in, DataBuffer& out) {
    // Clearing happens before in is read, so in and out must be different objects.
    out.clear();
    if (in.getSize() == 0) return true;
    Rijndael aes;
    giveKey(aes);
    aes.setKeyLength(128);
    aes.setCbcMode();
    std::unique_ptr<DataBuffer> result(aes.encryptBuffer(in));
    if (!result) {
        log().logError("Failed to encrypt the data.");
        return false;
    }
    out.takeFrom(*result);
    return true;
}

bool ClsAesInterop::decrypt(const DataBuffer& in, DataBuffer& out) {
    if (in.getSize() == 0) return true;
    if (CryptHeader::startsWithMagic(in.getData(), in.getSize())) return decryptHeadered(in, out);
    Rijndael aes;
    giveKey(aes);
    aes.setKeyLength(128);
    aes.setCbcMode();
    DataBuffer work;
    work.setData(in.getData(), in.getSize());
    if (!aes.decipherInPlace(work)) return false;
    // Deciphering with a wrong key still yields bytes, so the padding is what shows that the
    // password did not fit.
    if (!hasValidPadding(work.getData(), work.getSize())) {
        log().logError("The padding does not check: wrong password or damaged data.");
        return false;
    }
    work.removePadding(0);
    out.takeFrom(work);
    return true;
}

bool ClsAesInterop::decryptHeadered(const DataBuffer& in, DataBuffer& out) {
    CryptHeader header;
    if (!header.read(in.getData(), in.getSize())) {
        log().logError("The encrypted data are shorter than their header.");
        return false;
    }
    std::unique_ptr<SymmetricAlgorithm> cipher;
    // These are the header's own numbers; createCipherByNumber swaps the meaning of 2 and uses
    // Blowfish for 3.
    switch (header.algorithm) {
    case 1: cipher = std::make_unique<Rijndael>(); break;
    case 2: cipher = std::make_unique<BlowFish>(); break;
    case 3: cipher = std::make_unique<TwoFish>(); break;
    default:
        log().logError("The header names an unknown cipher.");
        return false;
    }
    giveKey(*cipher);
    cipher->setKeyLength(int(header.keyBits));
    cipher->setCbcMode();
    // This cannot wrap below zero, since read has already confirmed at least 24 bytes.
    const size_t bodySize = in.getSize() - CryptHeader::kSize;
    // Without this test the subtraction for tail could wrap around.
    if (header.plainLength > bodySize) {
        log().logError("The header names more bytes than the encrypted data hold.");
        return false;
    }
    DataBuffer work;
    work.setData(in.getData() + CryptHeader::kSize, unsigned(bodySize));
    if (!cipher->decipherInPlace(work)) return false;
    // A plain length of 0 means "not recorded": the padding tells it. Otherwise what
    // the length drops must be the padding.
    const size_t tail = header.plainLength ? bodySize - header.plainLength : 0;
    // With a body of 48 bytes and a plain length of 41, tail is 7 and the last byte must be 7. A
    // plain length of 48 gives tail 0, so nothing is checked or removed. A tail above 255 fails,
    // as no byte can equal it.
    if (bodySize > 0 && (header.plainLength == 0 || tail > 0)) {
        if (!hasValidPadding(work.getData(), work.getSize()) ||
            (tail > 0 && work.getData()[bodySize - 1] != tail)) {
            log().logError("The padding does not check: wrong password or damaged data.");
            return false;
        }
        work.removePadding(0);
    }
    out.takeFrom(work);
    return true;
}
