#pragma once
// An owning VARIANT: cleared on destruction, deep-copied on copy.
#include "com/com.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace com {

class Variant {
public:
    Variant() { VariantInit(&v_); }
    explicit Variant(int32_t value) : Variant() { v_.vt = VT_I4; v_.lVal = value; }
    explicit Variant(int16_t value) : Variant() { v_.vt = VT_I2; v_.iVal = value; }
    explicit Variant(double value) : Variant() { v_.vt = VT_R8; v_.dblVal = value; }
    explicit Variant(bool value) : Variant() { v_.vt = VT_BOOL; v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }
    // A VT_BSTR holding the UTF-8 text.
    explicit Variant(std::string_view utf8);
    explicit Variant(const char* utf8) : Variant(std::string_view(utf8)) {}
    // A VT_DISPATCH or VT_UNKNOWN that holds a new reference to p.
    explicit Variant(IDispatch* p);
    explicit Variant(IUnknown* p);
    // Deep copy of a raw VARIANT.
    explicit Variant(const VARIANT& other) : Variant() { VariantCopy(&v_, &other); }
    Variant(const Variant& other) : Variant() { VariantCopy(&v_, &other.v_); }
    Variant(Variant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }
    Variant& operator=(Variant other) noexcept { std::swap(v_, other.v_); return *this; }
    ~Variant() { VariantClear(&v_); }

    // Takes over a raw VARIANT (the source is left VT_EMPTY).
    static Variant attach(VARIANT& raw) { Variant v; v.v_ = raw; VariantInit(&raw); return v; }
    // Hands the value over to the caller, leaving this VT_EMPTY.
    VARIANT detach() { VARIANT out = v_; VariantInit(&v_); return out; }
    void clear() { VariantClear(&v_); }
    // Clears the value and returns it for an [out] VARIANT* parameter.
    VARIANT* put() { VariantClear(&v_); return &v_; }

    VARTYPE type() const { return v_.vt; }
    const VARIANT& raw() const { return v_; }
    VARIANT* get() { return &v_; }

    // The value converted to text as VariantChangeType(VT_BSTR) gives it; "" when
    // it cannot be converted.
    std::string toString() const;

private:
    VARIANT v_;
};

} // namespace com
