/*
 * Holds a name and a value in separately allocated buffers, leaving a side null until it has text
 * and reading a null side as an empty string.
 */
#include "core/StringPair.h"

#include "core/StringBuffer.h"

StringPair::StringPair(const char* name, const char* value)
    : name_(name && *name ? new StringBuffer(name) : nullptr),
      value_(value && *value ? new StringBuffer(value) : nullptr)
{
}

StringPair::~StringPair()
{
    delete name_;
    delete value_;
}

const char* StringPair::getName() const
{
    return name_ ? name_->getString() : "";
}

const char* StringPair::getValue() const
{
    return value_ ? value_->getString() : "";
}

// The reference is good until the pair is destroyed, which deletes the buffer.
StringBuffer& StringPair::nameBuffer()
{
    if (!name_) name_ = new StringBuffer(50);
    return *name_;
}

StringBuffer& StringPair::valueBuffer()
{
    if (!value_) value_ = new StringBuffer(100);
    return *value_;
}
