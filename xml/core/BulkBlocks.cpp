#include "core/BulkBlocks.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>
#include <sys/mman.h>

namespace {

using bulk::slabSize;
// While a slab is the one being filled its count carries this bias, so pieces
// given back early never bring it to zero.
constexpr long filling = 1L << 40;

struct alignas(64) Slab {
    std::atomic<long> pieces;
};

std::atomic<int> slabsOut{0};
#if defined(__SANITIZE_ADDRESS__)
std::atomic<bool> bulkOn{false};
#else
std::atomic<bool> bulkOn{true};
#endif

// Emptied slabs keep their pages: a page the kernel maps afresh, or again after
// MADV_FREE, costs a fault each (15-30 us on these machines), several times the
// parsing of what it holds, and would make every load pay for its tree twice.
std::mutex spareLock;
std::vector<Slab*> spares;

Slab* slabOf(const void* piece)
{
    return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(piece) & ~(slabSize - 1));
}

Slab* newSlab()
{
    ++slabsOut;
    {
        std::lock_guard<std::mutex> lock(spareLock);
        if (!spares.empty()) {
            Slab* slab = spares.back();
            spares.pop_back();
            return slab;
        }
    }
    // Twice the size, then the unaligned ends are given back: a slab starts on a
    // multiple of its size, so a piece finds its slab by masking its address.
    void* area = mmap(nullptr, 2 * slabSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        --slabsOut;
        throw std::bad_alloc();
    }
    auto start = reinterpret_cast<std::uintptr_t>(area);
    std::uintptr_t aligned = (start + slabSize - 1) & ~(slabSize - 1);
    if (aligned > start) munmap(area, aligned - start);
    std::uintptr_t end = start + 2 * slabSize;
    if (end > aligned + slabSize) munmap(reinterpret_cast<void*>(aligned + slabSize), end - aligned - slabSize);
    return reinterpret_cast<Slab*>(aligned);
}

void dropSlab(Slab* slab)
{
    --slabsOut;
    {
        std::lock_guard<std::mutex> lock(spareLock);
        if (spares.size() < static_cast<std::size_t>(bulk::maxSpares)) {
            spares.push_back(slab);
            return;
        }
    }
    munmap(slab, slabSize);
}

void giveBack(Slab* slab, long pieces)
{
    const long before = slab->pieces.fetch_sub(pieces);
    assert(before >= pieces && "a piece was given back twice");
    if (before == pieces) dropSlab(slab);
}

// Filling a slab: while it is the one being filled its count carries the bias.
void retire(bulk::Filler& filler)
{
    if (!filler.slab) return;
    // Remove the bias, keeping one count per piece handed out.
    giveBack(static_cast<Slab*>(filler.slab), filling - filler.handedOut);
    filler.slab = nullptr;
    filler.next = filler.end = nullptr;
}

void start(bulk::Filler& filler)
{
    Slab* slab = newSlab();
    slab->pieces.store(filling);
    filler.slab = slab;
    filler.next = reinterpret_cast<char*>(slab) + sizeof(Slab);
    filler.end = reinterpret_cast<char*>(slab) + slabSize;
    filler.handedOut = 0;
}

thread_local bulk::Fillers fillers;

} // namespace

namespace bulk {

bool enabled()
{
    return bulkOn.load(std::memory_order_relaxed);
}

void setEnabled(bool on)
{
    bulkOn = on;
}

int slabsInUse()
{
    return slabsOut;
}

int spareSlabs()
{
    std::lock_guard<std::mutex> lock(spareLock);
    return static_cast<int>(spares.size());
}

void releaseSpares()
{
    std::vector<Slab*> kept;
    {
        std::lock_guard<std::mutex> lock(spareLock);
        kept.swap(spares);
    }
    for (Slab* slab : kept) munmap(slab, slabSize);
}

Fillers::~Fillers()
{
    for (Filler& filler : runs) retire(filler);
}

Fillers& threadFillers()
{
    return fillers;
}

void* allocateFromNewSlab(Filler& filler, std::size_t n, int pieces)
{
    retire(filler);
    start(filler);
    void* block = filler.next;
    filler.next += n;
    filler.handedOut += pieces;
    return block;
}

void release(void* piece)
{
    giveBack(slabOf(piece), 1);
}

void ReleaseBatch::flush(Pending& run)
{
    if (run.slab) giveBack(static_cast<Slab*>(run.slab), run.pieces);
    run = {nullptr, 0};
}

} // namespace bulk
