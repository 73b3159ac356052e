/*
 * Exercises the COM runtime against a real shared library: lookup in the registry, creation, error
 * info, strings passed across the boundary, and unloading. The fixture has registered the
 * component before each test, and the tests then watch its state from outside through the loader
 * and an exported object counter. Objects are held in local ComPtrs, so they are released before
 * the fixture's teardown asks for unused libraries to be freed.
 */
#include "com/bstr.h"
#include "com/comptr.h"
#include "com/guid.h"
#include "registry/registry.h"

#include "ComponentFixture.h"

#include <dlfcn.h>

using com::ComPtr;

namespace {

bool componentLoaded()
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does
    // not load it. A successful call still adds a reference, which dlclose gives back; without
    // that the library would stay loaded and spoil the unload tests.
    void* handle = dlopen(TEST_COMPONENT_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Gives -1 if the library is not loaded or lacks the export, so 0 means loaded with no object
// alive.
LONG liveObjects()
{
    void* handle = dlopen(TEST_COMPONENT_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return -1;
    auto count = reinterpret_cast<PFN_TestComponentLiveObjects>(dlsym(handle, "TestComponentLiveObjects"));
    const LONG n = count ? count() : -1;
    dlclose(handle);
    return n;
}

// EXPECT lets the function return even after a failure; the pointer is then whatever the failed
// call left, so a test that goes on to use it should check it first.
ComPtr<ITestObject> create()
{
    ComPtr<ITestObject> object;
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_ITestObject, object.putVoid()),
              S_OK);
    return object;
}

} // namespace

using Component = ComponentFixture;

TEST_F(Component, CreatedByClassIdentifier)
{
    auto object = create();
    ASSERT_TRUE(object);
    com::Bstr in("ping");
    com::Bstr out;
    ASSERT_EQ(object->Echo(in.get(), out.put()), S_OK);
    EXPECT_EQ(out.utf8(), "ping echoed");
}

TEST_F(Component, CreatedByProgId)
{
    // The name without version, the one with version, and a lower-case spelling, which shows that
    // the lookup ignores case.
    for (const char16_t* progId : {u"StratikTest.TestObject", u"StratikTest.TestObject.1", u"stratiktest.testobject"}) {
        CLSID clsid = GUID_NULL;
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_TestObject);
        ComPtr<IUnknown> object;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.putVoid()), S_OK);
        EXPECT_TRUE(object);
    }
    // Preset to a valid identifier, so the check for GUID_NULL proves that the failed lookup
    // cleared it.
    CLSID clsid = CLSID_TestObject;
    EXPECT_EQ(CLSIDFromProgID(u"StratikTest.Missing", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(clsid, GUID_NULL);
    // CLSIDFromString takes a ProgID as well as text in braces.
    EXPECT_EQ(CLSIDFromString(u"StratikTest.TestObject", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestObject);
}

TEST_F(Component, UnknownClassGivesNullAndAnError)
{
    // Registered to the library, which does not serve it.
    ASSERT_TRUE(registry::setValue(registry::Root::ClassesRoot,
                                   "CLSID\\" + com::guidToString(CLSID_NotServed) + "\\InprocServer32", "",
                                   TEST_COMPONENT_PATH));
    // A non-null marker: only a call that writes null on failure can pass the check after it. It
    // is never dereferenced.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_NotServed, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // Set again, since the previous call has just nulled it.
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoGetClassObject(CLSID_NotServed, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // Not registered at all.
    constexpr CLSID kUnregistered = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kUnregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // Registered to a library that does not exist.
    registry::setValue(registry::Root::ClassesRoot, "CLSID\\" + com::guidToString(kUnregistered) + "\\InprocServer32",
                       "", "/nonexistent/libmissing.so");
    EXPECT_EQ(CoCreateInstance(kUnregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              CO_E_DLLNOTFOUND);
    EXPECT_EQ(object, nullptr);
}

TEST_F(Component, WrongInterfaceGivesNull)
{
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // The object was made before the interface was refused, then released by the factory. The 0
    // also shows that the library is still loaded, as the helper would give -1 otherwise.
    EXPECT_EQ(liveObjects(), 0);
}

TEST_F(Component, UnloadsOnlyWhenNoObjectIsAlive)
{
    auto first = create();
    auto second = create();
    EXPECT_EQ(liveObjects(), 2);
    first.reset();
    EXPECT_EQ(liveObjects(), 1);
    // One object is still alive, so DllCanUnloadNow answers S_FALSE and the library has to stay.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(componentLoaded());
    second.reset();
    EXPECT_EQ(liveObjects(), 0);
    // Releasing the last object does not unload anything by itself; this call does.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(componentLoaded());
    // The next creation loads it again.
    auto third = create();
    EXPECT_TRUE(third);
    EXPECT_EQ(liveObjects(), 1);
}

TEST_F(Component, LockedServerStaysLoaded)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.putVoid()),
              S_OK);
    // The factory reference and this lock share one counter: it goes from 1 to 2, and the reset
    // below brings it back to 1. That remaining lock keeps the library in memory with no pointer
    // held.
    factory->LockServer(1);
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(componentLoaded());
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.putVoid()),
              S_OK);
    // Fetching the factory again raised the counter to 2; unlocking and the reset bring it to 0,
    // so the next call may unload.
    factory->LockServer(0);
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(componentLoaded());
}

TEST_F(Component, ErrorInfoSetInsideIsReadOutside)
{
    auto object = create();
    com::Bstr description("Parameter is NULL");
    EXPECT_EQ(object->Fail(description.get()), E_FAIL);
    // A COM client asks this first, to learn whether the error info belongs to the interface it
    // called.
    auto support = object.as<ISupportErrorInfo>(IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITestObject), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    com::Bstr text, source;
    info->GetDescription(text.put());
    info->GetSource(source.put());
    EXPECT_EQ(text.utf8(), "Parameter is NULL");
    EXPECT_EQ(source.utf8(), "StratikTest.TestObject");
    GUID guid;
    info->GetGUID(&guid);
    EXPECT_EQ(guid, IID_ITestObject);
    // The first read took the error out of the slot, so a second one finds nothing.
    EXPECT_EQ(GetErrorInfo(0, info.put()), S_FALSE);
}

TEST_F(Component, StringsCrossModulesEitherWay)
{
    auto object = create();
    BSTR made = nullptr;
    // Seven characters come back, the suffix alone.
    ASSERT_EQ(object->Echo(nullptr, &made), S_OK); // a null BSTR reads as empty
    EXPECT_EQ(com::toUtf8(made), " echoed");
    SysFreeString(made); // made in the component, freed here
    // TakeString frees the argument, so the test must not. Both directions work only if the two
    // modules share one allocator.
    EXPECT_EQ(object->TakeString(SysAllocString(u"made here")), S_OK); // and the other way round
}

TEST_F(Component, WorksWhenTheRegistryIsReplacedUnderneath)
{
    auto object = create();
    // regsvr runs as a separate process and changes the registry files, while this process still
    // has the library loaded and an object alive.
    EXPECT_EQ(runRegsvr(std::string("-u '") + TEST_COMPONENT_PATH + "'"), 0);
    void* again = reinterpret_cast<void*>(1);
    // A loaded library is not enough for a new object; the missing registration is noticed.
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_ITestObject, &again),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(again, nullptr);
    com::Bstr out;
    // An existing object is called through its own pointer and needs no registry lookup.
    EXPECT_EQ(object->Echo(nullptr, out.put()), S_OK); // live objects keep working
}
