#pragma once
// XmlFactory: a creatable class whose only work is making NorvaneXml objects.
#include <NorvaneXml.h>

#include "ComIdentity.h"

class XmlFactory final : public IXmlFactory {
public:
    // Class factory entry: a new object (aggregated when outer is given) answering riid.
    static HRESULT createInstance(IUnknown* outer, REFIID riid, void** ppv);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override;
    HRESULT NewXml(INorvaneXml** root) override;

private:
    friend class ComIdentity<XmlFactory>;
    // IXmlFactory (and IDispatch).
    void* ownInterface(REFIID riid);

    explicit XmlFactory(IUnknown* outer);
    virtual ~XmlFactory();

    ComIdentity<XmlFactory> identity_;
};
