#include "BstrText.h"

#include "core/WideText.h"

#include <cstring>

BSTR newBstr(const char* bytes)
{
    return newBstr(bytes, bytes ? std::strlen(bytes) : 0);
}

BSTR newBstr(const char* bytes, std::size_t n)
{
    if (!bytes) n = 0;
    const std::size_t units = widetext::unitsNeeded(bytes, n);
    if (units > StringBuffer::maxBstrLength) return nullptr;
    BSTR text = SysAllocStringLen(nullptr, static_cast<UINT>(units));
    if (text) widetext::writeUnits(bytes, n, text);
    return text;
}
