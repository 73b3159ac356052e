#pragma once
// Enumerator over the connection points of one object; holds a reference on the
// object (through each point) while it lives.
#include <com/com.h>

#include <vector>

class EnumConnectionPoints final : public IEnumConnectionPoints {
public:
    explicit EnumConnectionPoints(std::vector<IConnectionPoint*> points, size_t position = 0);
    virtual ~EnumConnectionPoints();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Next(ULONG count, IConnectionPoint** out, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumConnectionPoints** ppEnum) override;

private:
    std::vector<IConnectionPoint*> points_;
    size_t position_;
    ULONG refs_ = 1;
};
