// The exports through which the COM runtime and regsvr reach the library.
#include "CNorvaneXml.h"
#include "Registration.h"
#include "ServerModule.h"

#include "core/BulkBlocks.h"
#include "core/StringBuffer.h"

#include <com/server.h>

#define NORVANE_EXPORT extern "C" __attribute__((visibility("default")))

NORVANE_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = ServerModule::classFactory(clsid);
    if (!factory)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory->QueryInterface(riid, ppv);
}

NORVANE_EXPORT HRESULT DllCanUnloadNow()
{
    if (!ServerModule::canUnload())
        return S_FALSE;
    StringBuffer::releaseBlockPool();
    bulk::releaseSpares(); // the memory of trees kept for the next load
    return S_OK;
}

NORVANE_EXPORT HRESULT DllRegisterServer()
{
    return registerComponent(com::modulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
}

NORVANE_EXPORT HRESULT DllUnregisterServer() { return unregisterComponent(); }
