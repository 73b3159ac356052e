#include "XmlFactory.h"

#include "ControlStubs.h"
#include "DispatchInvoker.h"
#include "ServerModule.h"

#include <new>

namespace {

const DispatchMember<IXmlFactory> kMembers[] = {
    {u"NewXml", DISPID_NewXml, DispatchThunk<&IXmlFactory::NewXml>::call, nullptr, false},
};

} // namespace

XmlFactory::XmlFactory(IUnknown* outer) : inner_(this), outer_(outer ? outer : &inner_)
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
    HRESULT hr = object->inner_.QueryInterface(riid, ppv);
    object->inner_.Release();
    return hr;
}

HRESULT XmlFactory::InnerUnknown::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    XmlFactory* o = owner;
    if (riid == IID_IUnknown)
        *ppv = static_cast<IUnknown*>(this);
    else if (riid == IID_IXmlFactory || riid == IID_IDispatch)
        *ppv = static_cast<IXmlFactory*>(o);
    else if (ControlStubs::isControlInterface(riid)) {
        if (!o->controls_)
            o->controls_ = std::make_unique<ControlStubs>(o->outer_);
        *ppv = o->controls_->get();
        return S_OK;
    } else
        return E_NOINTERFACE;
    static_cast<IUnknown*>(*ppv)->AddRef();
    return S_OK;
}

ULONG XmlFactory::InnerUnknown::AddRef() { return ++owner->refs_; }

ULONG XmlFactory::InnerUnknown::Release()
{
    ULONG left = --owner->refs_;
    if (left == 0)
        delete owner;
    return left;
}

HRESULT XmlFactory::QueryInterface(REFIID riid, void** ppv) { return outer_->QueryInterface(riid, ppv); }
ULONG XmlFactory::AddRef() { return outer_->AddRef(); }
ULONG XmlFactory::Release() { return outer_->Release(); }

HRESULT XmlFactory::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT XmlFactory::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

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
