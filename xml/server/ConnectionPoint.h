#pragma once
// One connection point of an object: keeps the advised sinks of one outgoing
// interface in connection order. It lives inside its object and shares the
// object's reference count.
#include <com/com.h>

#include <utility>
#include <vector>

class ConnectionPoint final : public IConnectionPoint {
public:
    // iid: the outgoing interface; container: the owning object (not owned, not AddRef'd).
    ConnectionPoint(REFIID iid, IConnectionPointContainer* container);
    virtual ~ConnectionPoint();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetConnectionInterface(IID* piid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** ppEnum) override;

    const IID& iid() const { return iid_; }
    // Calls Invoke(dispid, one VT_I4 argument) on every sink, in connection order;
    // each sink's result is ignored. Sinks may unadvise from inside the call.
    void fireLong(DISPID dispid, LONG value);

private:
    IID iid_;
    IConnectionPointContainer* container_;
    std::vector<std::pair<DWORD, IUnknown*>> sinks_; // cookie, sink (one reference held)
    DWORD nextCookie_ = 1;
};
