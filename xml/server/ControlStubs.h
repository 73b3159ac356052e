#pragma once
// The ActiveX control interfaces of the component's classes (IOleObject,
// IViewObjectEx, IPersistStreamInit, ...). Nothing in the system sites the
// objects, so one stub answers every one of them: its IUnknown part belongs to
// the object and every other slot returns E_NOTIMPL.
#include <com/com.h>

class ControlStubs {
public:
    // controlling: the object's controlling unknown (not owned).
    explicit ControlStubs(IUnknown* controlling);
    virtual ~ControlStubs();

    // True when riid is one of the control interfaces.
    static bool isControlInterface(REFIID riid);
    // The stub for a control interface, AddRef'd through the object.
    void* get();

private:
    struct Stub;
    Stub* stub_;
};
