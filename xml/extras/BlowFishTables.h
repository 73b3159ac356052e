#pragma once
// Blowfish's initial P-array and S-boxes: the hexadecimal digits of pi.
#include <cstdint>

extern const uint32_t kBlowfishInitP[18];
extern const uint32_t kBlowfishInitS[4][256];
