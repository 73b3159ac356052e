/*
 * Runs GET and form POST requests over one libcurl easy handle per client. The public calls differ
 * only in the arguments they pass to transfer, which checks the URL, resets the handle, sets the
 * options and performs the request. Meanwhile collect streams the body into the caller's buffer
 * and collectHeader gathers the header lines. Status and reply details are read afterwards, and
 * only then is success decided. A client must be ready() before its first transfer, because
 * transfer uses the library table and the handle directly.
 */
#include "NorvaneHttpImpl.h"

#include <net/CurlLibrary.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "HttpRequestData.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

namespace {

// State that collect keeps across the calls of one transfer. Exactly one of text and bytes is set,
// and neither is owned.
struct Reply {
    StringBuffer* text = nullptr;
    DataBuffer* bytes = nullptr;
    uint64_t received = 0;
    uint64_t cap = 0;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    const size_t n = size * count;
    // Counted before the append, so the chunk that crosses the cap is not stored, while earlier
    // chunks stay in the caller's buffer. A reply of exactly cap bytes still passes.
    reply->received += n;
    if (reply->received > reply->cap) {
        reply->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    if (reply->text) reply->text->appendBytes(data, int(n));
    else reply->bytes->append(data, unsigned(n));
    return n;
}

// The address without the account and password it may carry ("user:password@" before
// the host): the log is no place for them.
std::string withoutAccount(const char* url) {
    std::string address(url ? url : "");
    const size_t scheme = address.find("://");
    const size_t host = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = std::min(address.find_first_of("/?#", host), address.size());
    const size_t at = address.rfind('@', end == 0 ? 0 : end - 1);
    if (at != std::string::npos && at >= host && at < end) address.erase(host, at + 1 - host);
    return address;
}

void logFailure(LogBase* log, const char* text, const char* url, const std::string& reason) {
    if (!log) return;
    log->logError(text);
    log->logData("url", withoutAccount(url).c_str());
    if (!reason.empty()) log->logData("reason", reason.c_str());
}

size_t collectHeader(char* data, size_t size, size_t count, void* user) {
    // Any return value other than the full byte count would make libcurl abort the transfer.
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The value of "charset=" in a content type, without quotes ("" when absent).
std::string charsetOf(const std::string& type) {
    std::string lower = type;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("charset=");
    if (at == std::string::npos) return "";
    // Lowercasing went byte by byte, so the position also fits the original, whose letter case is
    // kept. 8 is the length of "charset=".
    std::string value = type.substr(at + 8);
    value = value.substr(0, value.find(';'));
    while (!value.empty() && (value.back() == ' ' || value.back() == '"' || value.back() == '\'')) value.pop_back();
    while (!value.empty() && (value.front() == ' ' || value.front() == '"' || value.front() == '\'')) value.erase(0, 1);
    return value;
}

// The connection, request and send steps of a transfer, named as a failure of that step.
const char* failedStep(CURLcode rc) {
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return "InternetConnect failed";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_OUT_OF_MEMORY:
        return "HttpOpenRequest failed";
    default:
        return "HttpSendRequest failed";
    }
}

// Only http and https URLs are taken, whatever their port.
bool isWebUrl(const net::CurlLibrary& api, const char* url, std::string& reason) {
    CURLU* parsed = api.url();
    bool ok = false;
    // With no flags libcurl does not guess a scheme, so "example.com/x" fails here as an invalid
    // URL, whereas an ftp address can parse and is then turned down by its scheme.
    if (parsed && api.url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK) {
        char* scheme = nullptr;
        if (api.url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK)
            ok = std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0;
        // The scheme string was allocated by libcurl and has to go back through its own free
        // function.
        api.free(scheme);
        if (!ok) reason = "only http and https addresses are supported";
    } else {
        reason = "the address is not a valid URL";
    }
    api.url_cleanup(parsed);
    return ok;
}

} // namespace

NorvaneHTTP* NorvaneHTTP::createHttp() {
    auto* http = new NorvaneHttpImpl;
    if (!http->ready()) {
        delete http;
        return nullptr;
    }
    return http;
}

bool NorvaneHTTP::postForm(const char* url, const HttpRequestData& data, StringBuffer& response, LogBase* log) {
    StringBuffer body;
    data.buildFormBody(body);
    return post(url, body, response, log);
}

NorvaneHttpImpl::NorvaneHttpImpl() : api_(net::curlLibrary()), curl_(nullptr) {
    if (!api_) return;
    // A function-local static, so the global set-up runs once per process however many clients are
    // made. A failed set-up is remembered too, and every later client then stays not ready.
    static const bool initialised = api_->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) curl_ = api_->easy_init();
}

NorvaneHttpImpl::~NorvaneHttpImpl() {
    if (curl_) api_->easy_cleanup(static_cast<CURL*>(curl_));
}

// A null body means GET, otherwise the body is posted as a form. sink must be a StringBuffer when
// toText is set and a DataBuffer when it is not, since the casts below rely on it. After a false
// return the sink may already hold part of a reply.
bool NorvaneHttpImpl::transfer(const char* url, const StringBuffer* body, void* sink, bool toText, LogBase* log,
                                bool stepLog) {
    lastStatus = 0;
    // Only downloads clear and refill these fields, so a post in between leaves the last
    // download's details readable. lastStatus is reset for both.
    if (!body) {
        contentType.clear();
        statusCode.clear();
        rawHeaders.clear();
        charset.clear();
    }
    std::string reason;
    if (!url || !isWebUrl(*api_, url, reason)) {
        logFailure(log, "HTTP request refused.", url ? url : "", reason);
        return false;
    }
    CURL* curl = static_cast<CURL*>(curl_);
    // Drops the options of the previous request, such as its POST body or login, but keeps open
    // connections for reuse.
    api_->easy_reset(curl);
    Reply reply;
    if (toText) reply.text = static_cast<StringBuffer*>(sink);
    else reply.bytes = static_cast<DataBuffer*>(sink);
    reply.cap = maxReply;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    headers = api_->slist_append(headers, "Accept: */*");
    if (body) headers = api_->slist_append(headers, "Content-Type: application/x-www-form-urlencoded");

    api_->easy_setopt(curl, CURLOPT_URL, url);
    api_->easy_setopt(curl, CURLOPT_USERAGENT, "Norvane HTTP");
    api_->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Redirects are not switched on, so libcurl does not follow them and a 3xx answer ends as an
    // error status below.
    api_->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    api_->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api_->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    api_->easy_setopt(curl, CURLOPT_TIMEOUT, totalTimeout);
    api_->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, lowSpeedTime);
    api_->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, lowSpeedLimit);
    api_->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api_->easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    api_->easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    std::string headerText;
    api_->easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
    api_->easy_setopt(curl, CURLOPT_HEADERDATA, &headerText);
    if (!login.empty() && !password.empty()) {
        api_->easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        api_->easy_setopt(curl, CURLOPT_USERNAME, login.c_str());
        api_->easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }
    if (body) {
        api_->easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so it must stay unchanged until easy_perform returns.
        // The explicit size lets it contain zero bytes.
        api_->easy_setopt(curl, CURLOPT_POSTFIELDS, body->getString());
        api_->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->getSize()));
    }
    const CURLcode rc = api_->easy_perform(curl);
    api_->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &lastStatus);
    // The handle refers to this list during the request, so it can be freed only after
    // easy_perform.
    api_->slist_free_all(headers);
    if (!body) {
        // Done before the failure checks, so the headers and status of, say, a 404 can still be
        // read after the download returned false.
        rawHeaders = headerText;
        if (lastStatus != 0) statusCode = std::to_string(lastStatus);
        char* type = nullptr;
        // The string belongs to the handle and is copied here, not freed.
        if (api_->easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) contentType = type;
        charset = charsetOf(contentType);
    }

    // Tested before rc, because stopping in collect also makes easy_perform report a write error,
    // which would hide the real cause.
    if (reply.tooLarge) {
        logFailure(log, "The HTTP reply is larger than allowed.", url, "");
        return false;
    }
    if (rc != CURLE_OK) {
        // libcurl may leave the error buffer empty; the general text for the code is used then.
        logFailure(log, stepLog ? failedStep(rc) : "HTTP transfer failed.", url,
                   *errorText ? errorText : api_->easy_strerror(rc));
        return false;
    }
    // An HTTP error is no transfer error for libcurl, so rc is CURLE_OK here and the body of the
    // error page has already been appended to the sink.
    if (lastStatus < 200 || lastStatus > 299) {
        logFailure(log, "The HTTP server answered with an error status.", url, "");
        if (log) log->logDataInt("status", int(lastStatus));
        return false;
    }
    return true;
}

bool NorvaneHttpImpl::post(const char* url, const StringBuffer& body, StringBuffer& response, LogBase* log) {
    return transfer(url, &body, &response, true, log);
}

bool NorvaneHttpImpl::download(const char* url, DataBuffer& out, LogBase* log) {
    return transfer(url, nullptr, &out, false, log);
}

bool NorvaneHttpImpl::downloadLogged(const char* url, DataBuffer& out, LogBase* log) {
    return transfer(url, nullptr, &out, false, log, true);
}
