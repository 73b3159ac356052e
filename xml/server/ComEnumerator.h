#pragma once
// Enumerator over a snapshot of items, each holding a reference on the object it
// names until the enumerator is destroyed: the connection points of one object
// (EnumConnectionPoints) and the sinks advised on one connection point
// (EnumConnections).
#include "OwnInterface.h"

#include <com/com.h>

#include <utility>
#include <vector>

inline IUnknown* unknownOf(IConnectionPoint* point) { return point; }
inline IUnknown* unknownOf(const CONNECTDATA& connection) { return connection.pUnk; }

inline const IID& interfaceIdOf(const IEnumConnectionPoints*) { return IID_IEnumConnectionPoints; }
inline const IID& interfaceIdOf(const IEnumConnections*) { return IID_IEnumConnections; }

// I: the enumerator interface, Item: what it hands out.
template <class I, class Item>
class ComEnumerator final : public I {
public:
    // Takes the snapshot and AddRefs what every item names.
    explicit ComEnumerator(std::vector<Item> items, size_t position = 0)
        : items_(std::move(items)), position_(position)
    {
        for (const Item& item : items_)
            unknownOf(item)->AddRef();
    }
    virtual ~ComEnumerator()
    {
        for (const Item& item : items_)
            unknownOf(item)->Release();
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        return queryOwnInterface<I>(this, interfaceIdOf(this), riid, ppv);
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Next(ULONG count, Item* out, ULONG* fetched) override
    {
        if (fetched)
            *fetched = 0;
        if (!out || (count > 1 && !fetched))
            return E_POINTER;
        ULONG n = 0;
        while (n < count && position_ < items_.size()) {
            out[n] = items_[position_++];
            unknownOf(out[n])->AddRef(); // the caller releases what it receives
            ++n;
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }

    HRESULT Skip(ULONG count) override
    {
        size_t left = items_.size() - position_;
        position_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }

    HRESULT Reset() override
    {
        position_ = 0;
        return S_OK;
    }

    HRESULT Clone(I** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = new ComEnumerator(items_, position_);
        return S_OK;
    }

private:
    std::vector<Item> items_;
    size_t position_;
    ULONG refs_ = 1;
};

using EnumConnectionPoints = ComEnumerator<IEnumConnectionPoints, IConnectionPoint*>;
using EnumConnections = ComEnumerator<IEnumConnections, CONNECTDATA>;
