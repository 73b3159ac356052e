/*
 * Walks a list of connections, each a CONNECTDATA whose pUnk is kept referenced while the
 * enumerator lives. Next copies items out from position_ onwards, and Clone starts a second,
 * independent walk at the same place. Releasing the last reference deletes the enumerator and so
 * drops its hold on the sinks.
 */
#include "EnumConnections.h"

EnumConnections::EnumConnections(std::vector<CONNECTDATA> items, size_t position)
    : items_(std::move(items)), position_(position)
{
    for (CONNECTDATA& item : items_)
        item.pUnk->AddRef();
}

EnumConnections::~EnumConnections()
{
    for (CONNECTDATA& item : items_)
        item.pUnk->Release();
}

HRESULT EnumConnections::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IEnumConnections)
        return E_NOINTERFACE;
    *ppv = static_cast<IEnumConnections*>(this);
    AddRef();
    return S_OK;
}

ULONG EnumConnections::AddRef() { return ++refs_; }

ULONG EnumConnections::Release()
{
    // The count is kept in a local because refs_ no longer exists once the object is deleted.
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT EnumConnections::Next(ULONG count, CONNECTDATA* out, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    if (!out || (count > 1 && !fetched))
        return E_POINTER;
    ULONG n = 0;
    while (n < count && position_ < items_.size()) {
        out[n] = items_[position_++];
        out[n].pUnk->AddRef(); // the caller releases what it receives
        ++n;
    }
    if (fetched)
        *fetched = n;
    // Fewer items than asked for gives S_FALSE: with 2 left, Next(3) delivers 2.
    return n == count ? S_OK : S_FALSE;
}

HRESULT EnumConnections::Skip(ULONG count)
{
    size_t left = items_.size() - position_;
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
}

HRESULT EnumConnections::Reset()
{
    position_ = 0;
    return S_OK;
}

HRESULT EnumConnections::Clone(IEnumConnections** ppEnum)
{
    // The copy's constructor takes its own reference on each sink, so either enumerator may be
    // destroyed first.
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new EnumConnections(items_, position_);
    return S_OK;
}
