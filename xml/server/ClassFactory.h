#pragma once
// Class factory of one creatable class. The module keeps one per class for the
// library's lifetime, so its reference count does not decide its life.
#include <NorvaneXml.h>

class ClassFactory final : public IClassFactory {
public:
    // Makes an object (aggregated when outer is given) and answers riid from it.
    using CreateFn = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);

    explicit ClassFactory(CreateFn create) : create_(create) {}
    virtual ~ClassFactory() = default;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT LockServer(int lock) override;

private:
    CreateFn create_;
    ULONG refs_ = 1;
};
