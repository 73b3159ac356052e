#pragma once
// Enumerator over a snapshot of a connection point's sinks; holds one reference
// on each sink until it is destroyed.
#include <com/com.h>

#include <vector>

class EnumConnections final : public IEnumConnections {
public:
    // Takes the snapshot and AddRefs every sink in it.
    explicit EnumConnections(std::vector<CONNECTDATA> items, size_t position = 0);
    virtual ~EnumConnections();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Next(ULONG count, CONNECTDATA* out, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumConnections** ppEnum) override;

private:
    std::vector<CONNECTDATA> items_;
    size_t position_;
    ULONG refs_ = 1;
};
