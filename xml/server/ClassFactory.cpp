/*
 * Class factory that forwards creation to the function given at construction, and server locks to
 * ServerModule.
 */
#include "ClassFactory.h"

#include "OwnInterface.h"
#include "ServerModule.h"

HRESULT ClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    return queryOwnInterface<IClassFactory>(this, IID_IClassFactory, riid, ppv);
}

ULONG ClassFactory::AddRef() { return ++refs_; }

// The count stops at 1: a surplus Release returns 1 again, and nothing is deleted here.
ULONG ClassFactory::Release() { return refs_ > 1 ? --refs_ : 1; }

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // An aggregated object hands out its inner IUnknown only.
    if (outer && riid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    return create_(outer, riid, ppv);
}

HRESULT ClassFactory::LockServer(int lock)
{
    ServerModule::lockServer(lock != 0);
    return S_OK;
}
