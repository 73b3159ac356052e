/*
 * Runs a separate HmacMD5 from init to final for each call, so no state passes between digests;
 * out16 must have room for 16 bytes.
 */
#include "DigestMD5.h"

#include "HmacMD5.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

void DigestMD5::digestBuffer(const DataBuffer& data, uint8_t* out16) {
    HmacMD5 md5;
    md5.init();
    md5.update(data.getData(), data.getSize());
    md5.final(out16);
}

void DigestMD5::digestText(const StringBuffer& text, uint8_t* out16) {
    HmacMD5 md5;
    md5.init();
    md5.update(text.getString(), size_t(text.getSize()));
    md5.final(out16);
}
