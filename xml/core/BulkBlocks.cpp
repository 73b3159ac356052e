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

// The slab this thread fills.
struct Filler {
    Slab* slab = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    long handedOut = 0;

    void retire()
    {
        if (!slab) return;
        // Remove the bias, keeping one count per piece handed out.
        giveBack(slab, filling - handedOut);
        slab = nullptr;
    }
    void start()
    {
        slab = newSlab();
        slab->pieces.store(filling);
        next = reinterpret_cast<char*>(slab) + sizeof(Slab);
        end = reinterpret_cast<char*>(slab) + slabSize;
        handedOut = 0;
    }
    ~Filler() { retire(); }
};
thread_local Filler fillers[2]; // by bulk::Run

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

void* allocate(std::size_t n, int pieces, Run run)
{
    Filler& filler = fillers[static_cast<int>(run)];
    n = (n + 7) & ~std::size_t(7);
    if (!filler.slab || static_cast<std::size_t>(filler.end - filler.next) < n) {
        filler.retire();
        filler.start();
    }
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
