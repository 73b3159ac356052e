#pragma once
// Keeps C++ exceptions (out of memory, mostly) from crossing a C export.
#include "com/com.h"

#include <new>

template <class F>
HRESULT guarded(F&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}
