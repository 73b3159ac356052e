#pragma once
// NorvaneHTTP over libcurl: the user agent "Norvane HTTP", certificates verified.
#include "NorvaneHTTP.h"

class NorvaneHttpImpl : public NorvaneHTTP {
public:
    NorvaneHttpImpl();
    ~NorvaneHttpImpl() override;

    bool post(const char* url, const StringBuffer& body, StringBuffer& response, LogBase* log) override;
    bool download(const char* url, DataBuffer& out, LogBase* log) override;

    bool ready() const { return curl_ != nullptr; }

private:
    bool transfer(const char* url, const StringBuffer* body, void* sink, bool toText, LogBase* log);

    void* curl_;
};
