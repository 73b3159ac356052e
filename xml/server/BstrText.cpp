/*
 * Turns byte texts into BSTRs through StringBuffer::toBstr.
 */
#include "BstrText.h"

#include <cstring>

BSTR newBstr(const char* bytes)
{
    // strlen must not be given null.
    return StringBuffer::toBstr(bytes, bytes ? std::strlen(bytes) : 0);
}

BSTR newBstr(const char* bytes, std::size_t n)
{
    return StringBuffer::toBstr(bytes, n);
}
