/*
 * Builds a COM error object from a description plus the stored iid_ and source_, then installs it
 * for the calling thread. Each interface pointer obtained on the way is released before the
 * return.
 */
#include "core/RichErrorInfo.h"

RichErrorInfo::RichErrorInfo() : iid_(GUID_NULL) {}

RichErrorInfo::~RichErrorInfo() = default;

void RichErrorInfo::setGuid(const GUID& iid)
{
    iid_ = iid;
}

void RichErrorInfo::setSource(const char* text)
{
    source_.setString(text);
}

HRESULT RichErrorInfo::setErrorInfo(const StringBuffer& description)
{
    ICreateErrorInfo* create = nullptr;
    HRESULT hr = CreateErrorInfo(&create);
    if (FAILED(hr) || !create) return FAILED(hr) ? hr : E_FAIL;

    BSTR text = description.toBstr();
    create->SetDescription(text);
    SysFreeString(text);
    create->SetGUID(iid_);
    BSTR source = source_.toBstr();
    create->SetSource(source);
    SysFreeString(source);

    IErrorInfo* info = nullptr;
    // SetErrorInfo takes an IErrorInfo, which is not the interface the object was created with, so
    // the object is asked for it.
    hr = create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    if (FAILED(hr) || !info) {
        create->Release();
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    // A slot that could not be set is a failure the caller must see.
    hr = SetErrorInfo(0, info);
    info->Release();
    create->Release();
    return hr;
}
