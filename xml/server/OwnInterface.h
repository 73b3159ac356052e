#pragma once
// QueryInterface of an object that answers one interface besides IUnknown.
#include <com/com.h>

// self is the object's I; iid names I. The answer is AddRef'd.
template <class I>
HRESULT queryOwnInterface(I* self, REFIID iid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != iid)
        return E_NOINTERFACE;
    *ppv = self;
    self->AddRef();
    return S_OK;
}
