/*
 * Implements a small COM class whose one operation creates a NorvaneXml object through
 * CoCreateInstance. Its IUnknown calls go to the controlling object of identity_, which allows
 * aggregation, and its IDispatch calls go through the one-entry member table. Construction and
 * destruction keep the module's object count in step.
 */
#include "XmlFactory.h"

#include "DispatchInvoker.h"
#include "ServerModule.h"

#include <new>

namespace {

const DispatchMember<IXmlFactory> kMembers[] = {
    {u"NewXml", DISPID_NewXml, DispatchThunk<&IXmlFactory::NewXml>::call, nullptr, false},
};

} // namespace

XmlFactory::XmlFactory(IUnknown* outer) : identity_(this, outer)
{
    ServerModule::objectCreated();
}

XmlFactory::~XmlFactory() { ServerModule::objectDestroyed(); }

HRESULT XmlFactory::createInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    *ppv = nullptr;
    XmlFactory* object = new (std::nothrow) XmlFactory(outer);
    if (!object)
        return E_OUTOFMEMORY;
    // Asks identity_ directly, because the object's own QueryInterface would go to the controlling
    // object. The Release afterwards gives up the creation reference, so a refused riid leaves no
    // object behind.
    HRESULT hr = object->identity_.QueryInterface(riid, ppv);
    object->identity_.Release();
    return hr;
}

// The cast picks the IXmlFactory base, which also serves as IDispatch; null means the interface is
// not offered.
void* XmlFactory::ownInterface(REFIID riid)
{
    if (riid == IID_IXmlFactory || riid == IID_IDispatch)
        return static_cast<IXmlFactory*>(this);
    return nullptr;
}

HRESULT XmlFactory::QueryInterface(REFIID riid, void** ppv)
{
    return identity_.controlling()->QueryInterface(riid, ppv);
}
ULONG XmlFactory::AddRef() { return identity_.controlling()->AddRef(); }
ULONG XmlFactory::Release() { return identity_.controlling()->Release(); }

HRESULT XmlFactory::GetTypeInfoCount(UINT* count) { return dispatchTypeInfoCount(count); }

HRESULT XmlFactory::GetTypeInfo(UINT, LCID, ITypeInfo** info) { return dispatchNoTypeInfo(info); }

HRESULT XmlFactory::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return dispatchGetIDsOfNames<IXmlFactory>(kMembers, names, count, ids);
}

HRESULT XmlFactory::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excepInfo, UINT* argErr)
{
    return dispatchInvoke<IXmlFactory>(kMembers, this, id, flags, params, result, excepInfo, argErr);
}

HRESULT XmlFactory::NewXml(INorvaneXml** root)
{
    if (!root)
        return E_POINTER;
    *root = nullptr;
    // The creation's failure is the caller's answer, never S_OK with no object.
    return CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml,
                            reinterpret_cast<void**>(root));
}
