#include "core/NorvaneObject.h"

#include "core/BulkBlocks.h"

#include <atomic>

namespace {
// Atomic, so objects made on different threads never share a number.
std::atomic<int> nextSerial{100};
}

std::atomic<int>& NorvaneObject::serials()
{
    return nextSerial;
}

NorvaneObject::NorvaneObject() : serial_(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

NorvaneObject::~NorvaneObject() = default;

void NorvaneObject::operator delete(NorvaneObject* object, std::destroying_delete_t)
{
    // The object may be a base part of a class with several bases: the block to
    // free starts at the whole object.
    void* whole = dynamic_cast<void*>(object);
    bool bulkPlaced = object->bulkPlaced_;
    object->~NorvaneObject(); // virtual: the whole object is destroyed
    if (bulkPlaced) bulk::release(whole);
    else ::operator delete(whole);
}
