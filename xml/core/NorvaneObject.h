#pragma once
// Common base of the component's value objects: a process-wide serial number.
#include <atomic>
#include <new>

class NorvaneObject {
public:
    NorvaneObject();
    virtual ~NorvaneObject();

    NorvaneObject(const NorvaneObject&) = delete;
    NorvaneObject& operator=(const NorvaneObject&) = delete;

    // Objects placed in a bulk block (see BulkBlocks.h) give their piece back there.
    void operator delete(NorvaneObject* object, std::destroying_delete_t);

    // The serial number taken at construction; never reused in this process.
    int serial() const { return serial_; }
    // The counter serial numbers come from.
    static std::atomic<int>& serials();
    // Marks an object constructed in a bulk block.
    void setBulkPlaced() { bulkPlaced_ = true; }
    bool isBulkPlaced() const { return bulkPlaced_; }

protected:
    explicit NorvaneObject(int serial) : serial_(serial) {} // a number taken from serials()

private:
    int serial_;
    bool bulkPlaced_ = false;
};
