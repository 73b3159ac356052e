#pragma once
// COM strings from C++: UTF-8 <-> BSTR conversion and an owning wrapper.
#include "com/com.h"

#include <string>
#include <string_view>
#include <utility>

namespace com {

// A new BSTR holding the UTF-8 text (invalid bytes read as Windows-1252); the
// caller frees it with SysFreeString. Null only when memory runs out.
BSTR toBstr(std::string_view utf8);

// The BSTR's text as UTF-8; a null BSTR gives "".
std::string toUtf8(const OLECHAR* bstr);

// The BSTR's characters (SysStringLen of them); a null BSTR gives an empty view.
inline std::u16string_view view(BSTR bstr) { return {bstr ? bstr : u"", SysStringLen(bstr)}; }

// Owns one BSTR and frees it with SysFreeString.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view utf8) : s_(toBstr(utf8)) {}
    explicit Bstr(std::u16string_view text)
        : s_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    Bstr(const Bstr& other) : s_(other.s_ ? SysAllocStringLen(other.s_, SysStringLen(other.s_)) : nullptr) {}
    Bstr(Bstr&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    Bstr& operator=(Bstr other) noexcept { std::swap(s_, other.s_); return *this; }
    ~Bstr() { SysFreeString(s_); }

    // Takes ownership of a BSTR made elsewhere.
    static Bstr attach(BSTR s) { Bstr b; b.s_ = s; return b; }
    // Gives up ownership; the caller frees the result.
    BSTR detach() { return std::exchange(s_, nullptr); }
    // Frees the string and returns the slot for an [out] BSTR* parameter.
    BSTR* put() { SysFreeString(s_); s_ = nullptr; return &s_; }

    BSTR get() const { return s_; }
    UINT length() const { return SysStringLen(s_); }
    bool empty() const { return length() == 0; }
    std::string utf8() const { return toUtf8(s_); }
    std::u16string_view view() const { return com::view(s_); }

private:
    BSTR s_ = nullptr;
};

} // namespace com
