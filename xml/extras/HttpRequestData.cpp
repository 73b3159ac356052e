/*
 * Collects form parameters as owned pairs and writes them out in the order they were added.
 * Repeated names are kept as separate pairs.
 */
#include "HttpRequestData.h"

#include <cstring>

#include "core/StringBuffer.h"
#include "core/StringPair.h"

HttpRequestData::HttpRequestData() = default;
HttpRequestData::~HttpRequestData() = default;

void HttpRequestData::addParam(const char* name, const char* value) {
    params_.push_back(std::make_unique<StringPair>(name, value));
}

void HttpRequestData::buildFormBody(StringBuffer& body) const {
    for (size_t i = 0; i < params_.size(); ++i) {
        if (i) body.appendChar('&');
        body.append(params_[i]->getName());
        body.appendChar('=');
        const char* value = params_[i]->getValue();
        // The value is measured with strlen, so an empty one leaves just "name=".
        urlEncode(value, std::strlen(value), body);
    }
}

// For example, "a b&" becomes "a+b%26".
void HttpRequestData::urlEncode(const char* in, size_t n, StringBuffer& out) {
    static const char hex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        // Without the unsigned type, a byte such as 0xE9 could be negative and index hex out of
        // range.
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out.appendChar(char(c));
        } else if (c == ' ') {
            out.appendChar('+');
        } else {
            const char escaped[3] = {'%', hex[c >> 4], hex[c & 15]};
            out.appendBytes(escaped, 3);
        }
    }
}
