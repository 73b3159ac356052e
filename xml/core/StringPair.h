#pragma once
// A name/value pair of texts; owns both buffers, either of which may be absent.
#include "core/NorvaneObject.h"

class StringBuffer;

class StringPair : public NorvaneObject {
public:
    StringPair(const char* name, const char* value); // null or "" leaves that side absent
    ~StringPair() override;

    const char* getName() const;      // "" when absent
    const char* getValue() const;     // "" when absent
    StringBuffer& nameBuffer();       // created empty (capacity 50) on first use
    StringBuffer& valueBuffer();      // created empty (capacity 100) on first use

private:
    StringBuffer* name_;
    StringBuffer* value_;
};
