#pragma once
// The parameters of an HTML form post and their url-encoded body.
#include <cstddef>
#include <memory>
#include <vector>

class StringBuffer;
class StringPair;

class HttpRequestData {
public:
    HttpRequestData();
    virtual ~HttpRequestData();

    // Appends a name/value parameter (both copied).
    void addParam(const char* name, const char* value);
    // Appends "name=value" pairs joined by "&", each value url-encoded.
    void buildFormBody(StringBuffer& body) const;
    // Appends n bytes of in: letters and digits as they are, space as "+",
    // every other byte as "%XX" in upper case.
    static void urlEncode(const char* in, size_t n, StringBuffer& out);

private:
    std::vector<std::unique_ptr<StringPair>> params_;
};
