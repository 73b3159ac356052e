/*
 * Keeps the sinks of one outgoing interface and calls them when an event fires. Advise stores the
 * pointer the sink's own QueryInterface returned, with a cookie; Unadvise or the destructor gives
 * that reference back. References on the point itself are counted by the container.
 */
#include "ConnectionPoint.h"

#include "ComEnumerator.h"
#include "OwnInterface.h"

ConnectionPoint::ConnectionPoint(REFIID iid, IConnectionPointContainer* container)
    : iid_(iid), container_(container)
{
}

ConnectionPoint::~ConnectionPoint()
{
    for (auto& [cookie, sink] : sinks_)
        sink->Release();
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** ppv)
{
    return queryOwnInterface<IConnectionPoint>(this, IID_IConnectionPoint, riid, ppv);
}

ULONG ConnectionPoint::AddRef() { return container_->AddRef(); }

ULONG ConnectionPoint::Release() { return container_->Release(); }

HRESULT ConnectionPoint::GetConnectionInterface(IID* piid)
{
    if (!piid)
        return E_POINTER;
    *piid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC)
        return E_POINTER;
    *ppCPC = container_;
    container_->AddRef();
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (cookie)
        *cookie = 0;
    if (!sink || !cookie)
        return E_POINTER;
    // The reference QueryInterface adds is the one sinks_ keeps, so no further AddRef follows.
    // Cookies count up from 1 and are not reused after Unadvise: advise twice, drop cookie 1, and
    // the next sink gets 3.
    void* typed = nullptr;
    if (FAILED(sink->QueryInterface(iid_, &typed)) || !typed)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    sinks_.emplace_back(*cookie, static_cast<IUnknown*>(typed));
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie)
{
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->first == cookie) {
            IUnknown* sink = it->second;
            // Erased before Release, because Release can run sink code that calls back into this
            // object and changes sinks_.
            sinks_.erase(it);
            sink->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    // Holds borrowed pointers; the enumerator's constructor takes its own references.
    std::vector<CONNECTDATA> snapshot;
    snapshot.reserve(sinks_.size());
    for (auto& [cookie, sink] : sinks_)
        snapshot.push_back({sink, cookie});
    *ppEnum = new ::EnumConnections(std::move(snapshot));
    return S_OK;
}

void ConnectionPoint::fireLong(DISPID dispid, LONG value)
{
    if (sinks_.empty())
        return;
    // A sink may unadvise while it is called: fire on a snapshot, each sink held.
    std::vector<IUnknown*> snapshot;
    snapshot.reserve(sinks_.size());
    for (auto& [cookie, sink] : sinks_) {
        sink->AddRef();
        snapshot.push_back(sink);
    }
    // A sink advised during this loop waits for the next event, while one removed by an earlier
    // sink is still called.
    for (IUnknown* sink : snapshot) {
        VARIANT arg{};
        arg.vt = VT_I4;
        arg.lVal = value;
        DISPPARAMS params{&arg, nullptr, 1, 0};
        VARIANT result{};
        // The cast relies on iid_ naming an interface derived from IDispatch.
        static_cast<IDispatch*>(sink)->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT,
                                              DISPATCH_METHOD, &params, &result, nullptr,
                                              nullptr);
        VariantClear(&result);
        sink->Release();
    }
}
