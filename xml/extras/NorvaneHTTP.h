#pragma once
// The component's HTTP client.
#include <cstdint>

class DataBuffer;
class HttpRequestData;
class LogBase;
class StringBuffer;

class NorvaneHTTP {
public:
    virtual ~NorvaneHTTP() = default;

    // POSTs body as an HTML form to url and appends the reply to response. False
    // (reason logged) when the URL is not http or https, the transfer fails, the
    // status is not 2xx or the reply is larger than maxReply.
    virtual bool post(const char* url, const StringBuffer& body, StringBuffer& response, LogBase* log) = 0;
    // GETs url and appends the reply to out; false (logged) as for post.
    virtual bool download(const char* url, DataBuffer& out, LogBase* log) = 0;
    // As download, but a failed transfer is logged by the step that failed:
    // "InternetConnect failed", "HttpOpenRequest failed" or "HttpSendRequest failed",
    // with the transport's error text.
    virtual bool downloadLogged(const char* url, DataBuffer& out, LogBase* log) = 0;
    // The charset named by the last download's content type ("" when none).
    virtual const char* charsetText() const = 0;
    // The last download's status code as text ("" before any reply).
    virtual const char* statusText() const = 0;

    // A new client (caller owns it), or null when none can be made.
    static NorvaneHTTP* createHttp();
    // Builds the form body of data and posts it.
    bool postForm(const char* url, const HttpRequestData& data, StringBuffer& response, LogBase* log);

    uint64_t maxReply = 64u << 20;   // bytes
    // A server that accepts and then stays silent or trickles must not hold the
    // caller for ever: the whole transfer ends after totalTimeout seconds, and
    // after lowSpeedTime seconds below lowSpeedLimit bytes a second.
    long totalTimeout = 300;
    long lowSpeedTime = 60;
    long lowSpeedLimit = 1;
    long lastStatus = 0;             // HTTP status of the last transfer (0 when none)
};
