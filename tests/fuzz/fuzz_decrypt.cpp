// Feeds arbitrary bytes to the decrypt paths: the AES front (with and without a
// cipher header) and the cipher-by-number routine. The first byte picks the
// password and the algorithm.
#include <cstdint>
#include <cstdlib>

#include "CipherRoutines.h"
#include "ClsAesInterop.h"
#include "core/DataBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const char* passwords[] = {"", "pw", "pass word", "norvane"};
    const char* password = passwords[data[0] & 3];
    const int algorithm = (data[0] >> 2) & 3;
    const int keyBits = 40 + 8 * (data[0] >> 4) * 3;
    ++data;
    --size;

    DataBuffer in, out;
    in.setData(data, unsigned(size));
    ClsAesInterop aes;
    aes.setPassword(password);
    if (aes.decrypt(in, out) && out.getSize() > in.getSize()) abort();

    DataBuffer plain;
    if (decryptWithAlgorithm(algorithm, keyBits, password, data, size, plain) && plain.getSize() > size) abort();
    return 0;
}
