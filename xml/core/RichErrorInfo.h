#pragma once
// Turns a description into COM error information for the calling thread.
#include "core/StringBuffer.h"

#include <com/com.h>

class RichErrorInfo {
public:
    RichErrorInfo();
    virtual ~RichErrorInfo();

    void setGuid(const GUID& iid);
    void setSource(const char* text);
    // Installs error info (description, interface id, source) for this thread;
    // S_OK, or the failing call's result when the object cannot be made.
    HRESULT setErrorInfo(const StringBuffer& description);

private:
    GUID iid_;
    StringBuffer source_;
};
