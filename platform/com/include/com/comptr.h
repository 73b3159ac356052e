#pragma once
// An owning interface pointer: AddRef on copy, Release on destruction.
#include "com/com.h"

#include <utility>

namespace com {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Shares p (takes a new reference).
    explicit ComPtr(T* p) : p_(p) { if (p_) p_->AddRef(); }
    ComPtr(const ComPtr& other) : p_(other.p_) { if (p_) p_->AddRef(); }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept { std::swap(p_, other.p_); return *this; }
    ~ComPtr() { reset(); }

    // Adopts a reference the caller already owns (no AddRef).
    static ComPtr attach(T* p) { ComPtr c; c.p_ = p; return c; }
    // Gives up the reference without releasing it.
    T* detach() { return std::exchange(p_, nullptr); }
    void reset() { if (T* p = std::exchange(p_, nullptr)) p->Release(); }
    // Releases the current pointer and returns the slot for an [out] T** parameter.
    T** put() { reset(); return &p_; }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // QueryInterface for another interface; null when it is not answered.
    template <class U>
    ComPtr<U> as(REFIID iid) const
    {
        ComPtr<U> other;
        if (p_) p_->QueryInterface(iid, other.putVoid());
        return other;
    }

private:
    T* p_ = nullptr;
};

} // namespace com
