#include "core/NorvaneObject.h"

namespace {
// One caller at a time (the component serves one apartment), so no lock.
int nextSerial = 100;
}

NorvaneObject::NorvaneObject() : serial_(nextSerial++) {}

NorvaneObject::~NorvaneObject() = default;
