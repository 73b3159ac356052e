#pragma once
// Blocks for the pieces of a tree the parser builds: taken one after the other
// from 256 KB slabs, so a tree is laid out in few, dense pages and building it
// costs no general-purpose heap work. A block may hold several pieces (a node and
// its texts) that are given back one by one; a slab is reused when every piece
// taken from it is back, whichever thread gives it back.
#include <cstddef>

namespace bulk {

// Whether the parser lays trees out in bulk blocks. Off by default under
// AddressSanitizer, so pieces are plain heap objects and use after free is caught;
// tests switch it on to run the bulk paths as well.
bool enabled();
void setEnabled(bool on);
// Slabs that hold pieces still in use (or are being filled).
int slabsInUse();
// The largest block allocate gives.
constexpr std::size_t maxBlock = 16 * 1024;
// A block of n bytes (8-byte aligned, n <= maxBlock) standing for `pieces` pieces.
void* allocate(std::size_t n, int pieces);
// Gives back one piece of a block from allocate.
void release(void* piece);

} // namespace bulk
