#pragma once
// NorvaneHTTP over libcurl: the user agent "Norvane HTTP", certificates verified.
#include <string>

#include <net/CurlLibrary.h>

#include "NorvaneHTTP.h"

class NorvaneHttpImpl : public NorvaneHTTP {
public:
    NorvaneHttpImpl();
    ~NorvaneHttpImpl() override;

    bool post(const char* url, const StringBuffer& body, StringBuffer& response, LogBase* log) override;
    bool download(const char* url, DataBuffer& out, LogBase* log) override;
    bool downloadLogged(const char* url, DataBuffer& out, LogBase* log) override;
    const char* charsetText() const override { return charset.c_str(); }
    const char* statusText() const override { return statusCode.c_str(); }

    bool ready() const { return curl_ != nullptr; }

    // Sent as HTTP basic authentication when both are set.
    std::string login, password;
    // Filled by the downloads: the reply's content type, status code, raw header
    // lines (CR LF after each) and the charset of its content type.
    std::string contentType, statusCode, rawHeaders, charset;

private:
    bool transfer(const char* url, const StringBuffer* body, void* sink, bool toText, LogBase* log,
                  bool stepLog = false);

    const net::CurlLibrary* api_;  // null when libcurl cannot be loaded
    void* curl_;
};
