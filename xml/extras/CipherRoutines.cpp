/*
 * Encrypts and decrypts memory blocks and whole files with a numbered cipher in a single call.
 * Each operation gets a fresh cipher from prepare, works on a private copy of the data and hands
 * the result to out only at the end. Encryption pads the copy and lets encryptBuffer pad it again,
 * so decryption has to strip two layers. The file functions load the source, go through the memory
 * functions and write the target last.
 */
#include "CipherRoutines.h"

#include <memory>

#include "BlowFish.h"
#include "Rijndael.h"
#include "TwoFish.h"
#include "core/FileSys.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

namespace {

std::unique_ptr<SymmetricAlgorithm> prepare(int algorithm, int keyBits, const char* keyText, LogBase* log) {
    std::unique_ptr<SymmetricAlgorithm> cipher(createCipherByNumber(algorithm));
    cipher->log = log;
    cipher->setKeyLength(keyBits);
    cipher->setCbcMode();
    cipher->setKeyText(keyText, 0);
    return cipher;
}

bool removeCheckedPadding(DataBuffer& data, LogBase* log) {
    // The check must come first, because removePadding is meant for data whose tail is known to be
    // padding.
    if (!hasValidPadding(data.getData(), data.getSize())) {
        if (log) log->logError("The padding does not check: wrong key or damaged data.");
        return false;
    }
    data.removePadding(0);
    return true;
}

bool writeWhole(const char* path, const DataBuffer& data, LogBase* log) {
    StringBuffer why;
    if (FileSys().writeFileQuiet(path, data.getData(), data.getSize(), &why)) return true;
    if (log) {
        log->logError("Failed to write the output file.");
        log->logData("filename", path);
        log->logData("reason", why.getString());
    }
    return false;
}

} // namespace

SymmetricAlgorithm* createCipherByNumber(int algorithm) {
    if (algorithm == 1) return new Rijndael;
    if (algorithm == 2) return new TwoFish;
    // Numbers other than 1 and 2 end here, so the result is not null. A CryptHeader algorithm must
    // not be passed in: 2 means Twofish here but Blowfish there.
    return new BlowFish;
}

bool encryptWithAlgorithm(int algorithm, int keyBits, const char* keyText, const void* data, size_t n,
                          DataBuffer& out, LogBase* log) {
    if (n == 0) {
        out.clear();
        return true;
    }
    // The size is narrowed to unsigned below; the limit leaves 255 bytes of headroom for the
    // padding added to it.
    if (!keyText || !data || n > 0xFFFFFF00u) return false;
    auto cipher = prepare(algorithm, keyBits, keyText, log);
    DataBuffer work;
    work.setData(data, unsigned(n));
    work.appendPadding(0);
    std::unique_ptr<DataBuffer> result(cipher->encryptBuffer(work));  // pads a second time
    if (!result) return false;
    out.takeFrom(*result);
    return true;
}

bool decryptWithAlgorithm(int algorithm, int keyBits, const char* keyText, const void* data, size_t n,
                          DataBuffer& out, LogBase* log) {
    if (n == 0) {
        out.clear();
        return true;
    }
    if (!keyText || !data || n > 0xFFFFFFFFu) return false;
    auto cipher = prepare(algorithm, keyBits, keyText, log);
    DataBuffer work;
    work.setData(data, unsigned(n));
    // The order matters: the inner padding becomes the tail only after the outer one is gone. A
    // failure at any of the three steps leaves out as it was.
    if (!cipher->decipherInPlace(work) || !removeCheckedPadding(work, log) || !removeCheckedPadding(work, log))
        return false;
    out.takeFrom(work);
    return true;
}

bool encryptFileWithAlgorithm(int algorithm, int keyBits, const char* keyText, const char* sourcePath,
                              const char* targetPath, LogBase* log) {
    DataBuffer in;
    if (!in.loadFile(sourcePath, log)) return false;
    // Returning here leaves a file that already exists at the target path untouched.
    if (in.getSize() == 0) return true;
    DataBuffer out;
    if (!encryptWithAlgorithm(algorithm, keyBits, keyText, in.getData(), in.getSize(), out, log)) return false;
    return writeWhole(targetPath, out, log);
}

bool decryptFileWithAlgorithm(int algorithm, int keyBits, const char* keyText, const char* sourcePath,
                              const char* targetPath, LogBase* log) {
    DataBuffer in;
    if (!in.loadFile(sourcePath, log)) return false;
    DataBuffer out;
    // An empty source skips decryption, so out is still empty when it is written.
    if (in.getSize() > 0 && !decryptWithAlgorithm(algorithm, keyBits, keyText, in.getData(), in.getSize(), out, log))
        return false;
    return writeWhole(targetPath, out, log);
}
