#pragma once
// The identity of an aggregatable object of the component: the non-delegating
// IUnknown that owns the object's life, the controlling unknown its interfaces
// delegate to (the aggregating object, or this identity), and the stub of the
// control interfaces, made on first request.
#include "ControlStubs.h"

#include <com/com.h>

#include <memory>

// Owner answers `void* ownInterface(REFIID)`: its interfaces besides IUnknown and the
// control set, not AddRef'd, null when it has none; it is deleted when the last
// reference on the identity goes (both may be private: make ComIdentity a friend).
template <class Owner>
class ComIdentity final : public IUnknown {
public:
    ComIdentity(Owner* owner, IUnknown* outer) : owner_(owner), outer_(outer ? outer : this) {}
    ComIdentity(const ComIdentity&) = delete;
    ComIdentity& operator=(const ComIdentity&) = delete;

    IUnknown* controlling() const { return outer_; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(this);
        } else if (ControlStubs::isControlInterface(riid)) {
            if (!controls_)
                controls_ = std::make_unique<ControlStubs>(outer_);
            *ppv = controls_->get(); // AddRef'd through the controlling unknown
            return S_OK;
        } else {
            *ppv = owner_->ownInterface(riid);
        }
        if (!*ppv)
            return E_NOINTERFACE;
        static_cast<IUnknown*>(*ppv)->AddRef();
        return S_OK;
    }

    ULONG AddRef() override { return ++refs_; }

    ULONG Release() override
    {
        const ULONG left = --refs_;
        if (left == 0)
            delete owner_;
        return left;
    }

private:
    Owner* owner_;
    IUnknown* outer_;
    ULONG refs_ = 1;
    std::unique_ptr<ControlStubs> controls_;
};
