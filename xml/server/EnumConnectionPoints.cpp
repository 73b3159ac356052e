/*
 * Walks a fixed list of connection points, with position_ as the cursor that Next and Skip advance
 * and Reset sets back to 0. The constructor takes one reference on each point and the destructor
 * gives it back. The object itself starts with one reference, which belongs to its creator, and
 * deletes itself when the last is released.
 */
#include "EnumConnectionPoints.h"

EnumConnectionPoints::EnumConnectionPoints(std::vector<IConnectionPoint*> points, size_t position)
    : points_(std::move(points)), position_(position)
{
    for (IConnectionPoint* point : points_)
        point->AddRef();
}

EnumConnectionPoints::~EnumConnectionPoints()
{
    for (IConnectionPoint* point : points_)
        point->Release();
}

HRESULT EnumConnectionPoints::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IEnumConnectionPoints)
        return E_NOINTERFACE;
    *ppv = static_cast<IEnumConnectionPoints*>(this);
    AddRef();
    return S_OK;
}

ULONG EnumConnectionPoints::AddRef() { return ++refs_; }

ULONG EnumConnectionPoints::Release()
{
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT EnumConnectionPoints::Next(ULONG count, IConnectionPoint** out, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    // A null fetched is accepted for a count of 0 or 1, where S_OK or S_FALSE alone tells how many
    // were delivered.
    if (!out || (count > 1 && !fetched))
        return E_POINTER;
    ULONG n = 0;
    while (n < count && position_ < points_.size()) {
        out[n] = points_[position_++];
        out[n]->AddRef();
        ++n;
    }
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

HRESULT EnumConnectionPoints::Skip(ULONG count)
{
    size_t left = points_.size() - position_;
    // Stops at the end: with 5 points and position_ 3, Skip(4) moves to 5 and returns S_FALSE.
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
}

HRESULT EnumConnectionPoints::Reset()
{
    position_ = 0;
    return S_OK;
}

HRESULT EnumConnectionPoints::Clone(IEnumConnectionPoints** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new EnumConnectionPoints(points_, position_);
    return S_OK;
}
