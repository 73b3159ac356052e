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
    if (FAILED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info))) || !info)
        return static_cast<HRESULT>(create->Release());
    SetErrorInfo(0, info);
    info->Release();
    create->Release();
    return S_OK;
}
