#include "core/NorvaneObject.h"

#include "core/BulkBlocks.h"

namespace {
// One caller at a time (the component serves one apartment), so no lock.
int nextSerial = 100;
}

NorvaneObject::NorvaneObject() : serial_(nextSerial++) {}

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
