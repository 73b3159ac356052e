/*
 * Answers a fixed list of control interfaces with one shared object whose methods are matched by
 * vtable position, not by type. A caller checks isControlInterface first, then get hands out the
 * same pointer whichever listed interface was asked for. References taken on it count on the
 * controlling unknown, while ControlStubs alone decides when the stub is deleted.
 */
#include "ControlStubs.h"

namespace {

// Builds identifiers that differ only in their first field: kOle(0x112) is
// 00000112-0000-0000-C000-000000000046.
constexpr GUID kOle(uint32_t d1) { return {d1, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}; }

// An interface added here must derive from IUnknown and have at most 21 methods of its own, the
// number that slots 3 to 23 hold.
constexpr GUID kControlInterfaces[] = {
    kOle(0x00000112),                                                              // IOleObject
    {0xB196B288, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}}, // IOleControl
    kOle(0x00000114),                                                              // IOleWindow
    kOle(0x00000113),                                                              // IOleInPlaceObject
    {0x1C2056CC, 0x5EF4, 0x101B, {0x8B, 0xC8, 0x00, 0xAA, 0x00, 0x3E, 0x3B, 0x29}}, // IOleInPlaceObjectWindowless
    kOle(0x00000117),                                                              // IOleInPlaceActiveObject
    kOle(0x0000010D),                                                              // IViewObject
    kOle(0x00000127),                                                              // IViewObject2
    {0x3AF24292, 0x0C96, 0x11CE, {0xA0, 0xCF, 0x00, 0xAA, 0x00, 0x60, 0x0A, 0xB8}}, // IViewObjectEx
    kOle(0x0000010C),                                                              // IPersist
    {0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}}, // IPersistStreamInit
    kOle(0x0000010A),                                                              // IPersistStorage
    {0xCF51ED10, 0x62FE, 0x11CF, {0xBF, 0x86, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0x36}}, // IQuickActivate
    kOle(0x0000010E),                                                              // IDataObject
    {0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}}, // ISpecifyPropertyPages
    {0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}}, // IProvideClassInfo
    {0xA6BC3AC0, 0xDBAA, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}}, // IProvideClassInfo2
};

} // namespace

// Slots 3 to 23 cover the longest of the control interfaces (IOleObject). They take
// no parameters: a caller's arguments are left unread and E_NOTIMPL comes back.
struct ControlStubs::Stub final : IUnknown {
    explicit Stub(IUnknown* c) : controlling(c) {}
    // Forwarding keeps COM identity intact: IUnknown asked for through the stub is the controlling
    // one, also under aggregation.
    HRESULT QueryInterface(REFIID riid, void** ppv) override { return controlling->QueryInterface(riid, ppv); }
    ULONG AddRef() override { return controlling->AddRef(); }
    // May destroy the object and this stub with it, so nothing here touches a member after the
    // call.
    ULONG Release() override { return controlling->Release(); }
    // Declaration order fixes the vtable position: the first method an interface adds to IUnknown
    // lands here. A virtual inserted above would shift every later slot.
    virtual HRESULT slot3() { return E_NOTIMPL; }
    virtual HRESULT slot4() { return E_NOTIMPL; }
    virtual HRESULT slot5() { return E_NOTIMPL; }
    virtual HRESULT slot6() { return E_NOTIMPL; }
    virtual HRESULT slot7() { return E_NOTIMPL; }
    virtual HRESULT slot8() { return E_NOTIMPL; }
    virtual HRESULT slot9() { return E_NOTIMPL; }
    virtual HRESULT slot10() { return E_NOTIMPL; }
    virtual HRESULT slot11() { return E_NOTIMPL; }
    virtual HRESULT slot12() { return E_NOTIMPL; }
    virtual HRESULT slot13() { return E_NOTIMPL; }
    virtual HRESULT slot14() { return E_NOTIMPL; }
    virtual HRESULT slot15() { return E_NOTIMPL; }
    virtual HRESULT slot16() { return E_NOTIMPL; }
    virtual HRESULT slot17() { return E_NOTIMPL; }
    virtual HRESULT slot18() { return E_NOTIMPL; }
    virtual HRESULT slot19() { return E_NOTIMPL; }
    virtual HRESULT slot20() { return E_NOTIMPL; }
    virtual HRESULT slot21() { return E_NOTIMPL; }
    virtual HRESULT slot22() { return E_NOTIMPL; }
    virtual HRESULT slot23() { return E_NOTIMPL; }
    // Borrowed: a counted reference would keep the object alive through its own stub.
    IUnknown* controlling;
};

ControlStubs::ControlStubs(IUnknown* controlling) : stub_(new Stub(controlling)) {}

// Deletes directly, as the stub has no count of its own.
ControlStubs::~ControlStubs() { delete stub_; }

// IUnknown is not in the table and gives false, so the caller must answer it separately.
bool ControlStubs::isControlInterface(REFIID riid)
{
    for (const GUID& iid : kControlInterfaces)
        if (iid == riid)
            return true;
    return false;
}

// The reference is already added on return, so the caller must not add another for the same
// request.
void* ControlStubs::get()
{
    stub_->AddRef();
    return static_cast<IUnknown*>(stub_);
}
