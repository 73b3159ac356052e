#pragma once
// Blocks for the pieces of a tree the parser builds: taken one after the other
// from 256 KB slabs, so a tree is laid out in few, dense pages and building it
// costs no general-purpose heap work. A block may hold several pieces (a node and
// its texts) that are given back one by one; a slab is reused when every piece
// taken from it is back, whichever thread gives it back.
#include <cstddef>
#include <cstdint>

namespace bulk {

// Whether the parser lays trees out in bulk blocks. Off by default under
// AddressSanitizer, so pieces are plain heap objects and use after free is caught;
// tests switch it on to run the bulk paths as well.
bool enabled();
void setEnabled(bool on);
// Slabs that hold pieces still in use (or are being filled).
int slabsInUse();
// Emptied slabs kept, with their pages, for the next trees: the first touch of a
// fresh page costs more than parsing what it holds. At most maxSpares are kept.
int spareSlabs();
constexpr int maxSpares = 1024; // 256 MB
// Gives every kept slab back to the system.
void releaseSpares();
// Slabs start on a multiple of their size: a piece finds its slab by its address.
constexpr std::size_t slabSize = 256 * 1024;
// The largest block allocate gives.
constexpr std::size_t maxBlock = 16 * 1024;
// Blocks are taken in two runs of slabs per thread: nodes in one, the texts they
// hold in the other, so a walk over the nodes (freeing a tree) reads only the
// nodes' dense slabs.
enum class Run { nodes, texts };

// The slab a thread fills in one run.
struct Filler {
    void* slab = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    long handedOut = 0;
};
// A thread's slabs being filled, one per run; a builder of many blocks fetches
// them once (they are thread-local, which costs a call to reach).
struct Fillers {
    Filler runs[2];
    ~Fillers();
};
Fillers& threadFillers();
// Blocks from a fresh slab, when filler's is full.
void* allocateFromNewSlab(Filler& filler, std::size_t n, int pieces);

// A block of n bytes (0 < n <= maxBlock, 8-byte aligned) standing for `pieces` pieces.
inline void* allocate(Fillers& fillers, std::size_t n, int pieces, Run run = Run::nodes)
{
    Filler& filler = fillers.runs[static_cast<int>(run)];
    n = (n + 7) & ~std::size_t(7);
    if (static_cast<std::size_t>(filler.end - filler.next) < n) return allocateFromNewSlab(filler, n, pieces);
    void* block = filler.next;
    filler.next += n;
    filler.handedOut += pieces;
    return block;
}
inline void* allocate(std::size_t n, int pieces, Run run = Run::nodes)
{
    return allocate(threadFillers(), n, pieces, run);
}
// Gives back one piece of a block from allocate.
void release(void* piece);

// Gives pieces back in runs: freeing a tree gives back millions of pieces,
// mostly neighbours, and a slab's count is then changed once per run. Every
// piece given to it is back at the latest when it goes.
class ReleaseBatch {
public:
    ReleaseBatch() = default;
    ~ReleaseBatch() { flush(); }
    ReleaseBatch(const ReleaseBatch&) = delete;
    ReleaseBatch& operator=(const ReleaseBatch&) = delete;

    // Gives back `count` pieces of one block.
    void release(void* piece, long count = 1)
    {
        void* slab = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(piece) & ~(slabSize - 1));
        // Two runs at once: a node's slab and its texts' slab.
        if (slab == runs_[0].slab) {
            runs_[0].pieces += count;
        } else if (slab == runs_[1].slab) {
            runs_[1].pieces += count;
        } else {
            flush(runs_[1]);
            runs_[1] = runs_[0];
            runs_[0] = {slab, count};
        }
    }

private:
    struct Pending {
        void* slab;
        long pieces;
    };
    static void flush(Pending& run);
    void flush()
    {
        flush(runs_[0]);
        flush(runs_[1]);
    }

    Pending runs_[2] = {{nullptr, 0}, {nullptr, 0}};
};

} // namespace bulk
