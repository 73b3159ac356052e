#pragma once
// Common base of the component's value objects: a process-wide serial number.

class NorvaneObject {
public:
    NorvaneObject();
    virtual ~NorvaneObject();

    NorvaneObject(const NorvaneObject&) = delete;
    NorvaneObject& operator=(const NorvaneObject&) = delete;

    // The serial number taken at construction; never reused in this process.
    int serial() const { return serial_; }

private:
    int serial_;
};
