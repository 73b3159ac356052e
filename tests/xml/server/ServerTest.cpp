// The COM server: registration, creation by CLSID and ProgID, class objects,
// module counting, error info and the binary layout of INorvaneXml.
#include "ComClient.h"

#include <com/guid.h>
#include <com/server.h>
#include <registry/registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <vector>

namespace {

using registry::Root;

// A private registry file for tests that unregister, so parallel tests keep theirs.
class PrivateRegistry {
public:
    // Without an argument the name joins the process id and a counter, so process 4100 gets
    // norvane_registry_4100_0, then norvane_registry_4100_1: neither two instances nor two test
    // processes share a file. A path from the caller is taken as it is, even one that cannot be
    // written.
    explicit PrivateRegistry(const std::string& file = {})
    {
        const char* current = std::getenv("STRATIK_REGISTRY");
        saved_ = current ? current : "";
        path_ = !file.empty() ? std::filesystem::path(file)
                              : std::filesystem::temp_directory_path() /
                                    ("norvane_registry_" + std::to_string(::getpid()) + "_" +
                                     std::to_string(counter_++));
        // A file left by an earlier process with the same id would bring its keys into the test. A
        // missing file is no error here.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        ::setenv("STRATIK_REGISTRY", path_.c_str(), 1);
    }
    // Tests declare the object first, so it goes last: nodes and library handles made after it are
    // gone before the variable changes back and the file is removed.
    ~PrivateRegistry()
    {
        ::setenv("STRATIK_REGISTRY", saved_.c_str(), 1);
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the test program.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

private:
    // Shared by the instances of one process, and raised only when the constructor has to make up
    // a name.
    static inline int counter_ = 0;
    std::string saved_;
    std::filesystem::path path_;
};

// Depth first, a parent before its children: the path itself, then for each subkey that subkey's
// whole list. The result holds paths and no values, so comparing two lists shows keys gained or
// lost but not changed data.
std::vector<std::string> allKeys(Root root, const std::string& path)
{
    std::vector<std::string> keys{path};
    auto key = registry::Key::open(root, path);
    // The path is in the list before the key is opened, so a key that cannot be opened has to give
    // up the list; a missing key yields nothing rather than one entry.
    if (!key)
        return {};
    for (const std::string& name : key->subKeyNames())
        for (const std::string& below : allKeys(root, path + "\\" + name))
            keys.push_back(below);
    return keys;
}

std::string clsidKey(const GUID& clsid) { return "CLSID\\" + com::guidToString(clsid); }

// Opens the component directly, so its exports can be called with no class lookup. For a library
// the process already holds, dlopen gives the same image with a raised count, so the counters read
// here are the ones that objects made through COM change.
struct Library {
    Library() : handle(dlopen(libraryPath().c_str(), RTLD_NOW)) {}
    // Tests declare the library before the references they get from it, so those are released
    // while the code they call is still loaded.
    ~Library()
    {
        if (handle)
            dlclose(handle);
    }
    // The caller states the function type and nothing compares it with the export. An unknown name
    // gives null, so check the result before calling it.
    template <class F>
    F get(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    void* handle;
};

} // namespace

// Reads back what registration wrote for each class and in the separate product key. A query
// without a value name reads the key's default value; ThreadingModel and registered_dll are named
// values. Keys whose presence is the information are tested with keyExists.
TEST(Registration, WritesTheClassScriptsAndTheRegisteredLibrary)
{
    PrivateRegistry isolated;
    registerLibrary();
    const std::string nx = clsidKey(CLSID_NorvaneXml);
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, nx), "NorvaneXml Class");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, nx + "\\InprocServer32"), libraryPath());
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, nx + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, nx + "\\ProgID"), "NorvaneXml.NorvaneXml.1");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, nx + "\\VersionIndependentProgID"), "NorvaneXml.NorvaneXml");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, nx + "\\TypeLib"), "{101F9C56-A0F3-455C-ABBB-191168ABCF94}");
    EXPECT_TRUE(registry::keyExists(Root::ClassesRoot, nx + "\\Programmable"));
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, "NorvaneXml.NorvaneXml\\CurVer"), "NorvaneXml.NorvaneXml.1");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, "NorvaneXml.NorvaneXml.1\\CLSID"),
              "{CE2E4226-494A-4DB2-9B45-7C8586CC01A3}");

    const std::string xf = clsidKey(CLSID_XmlFactory);
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, xf), "XmlFactory Class");
    // The library path is part of a longer value here, so the writer has to insert it into other
    // text and not just copy it whole.
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, xf + "\\ToolboxBitmap32"), libraryPath() + ", 101");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, xf + "\\MiscStatus"), "0");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, xf + "\\MiscStatus\\1"), "132497");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, xf + "\\Version"), "1.0");
    EXPECT_TRUE(registry::keyExists(Root::ClassesRoot, xf + "\\Control"));
    EXPECT_TRUE(registry::keyExists(Root::ClassesRoot, xf + "\\Insertable"));
    EXPECT_TRUE(registry::keyExists(Root::ClassesRoot, "NorvaneXml.XmlFactory.1\\Insertable"));
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, "NorvaneXml.XmlFactory\\CurVer"), "NorvaneXml.XmlFactory.1");

    // A second record of the path, outside the class keys and under another root. It has to name
    // the same library as InprocServer32.
    EXPECT_EQ(registry::queryValue(Root::LocalMachine,
                                   "Software\\Norvane Software, Inc.\\NorvaneXml.NorvaneXml", "registered_dll"),
              libraryPath());
}

// Two rules are tested: the first registration clears what another path left, and the second
// changes nothing. Key lists are compared for the second, and since they hold no values, the two
// recorded paths are queried on their own afterwards.
TEST(Registration, TwiceLeavesOneSetOfKeysPointingAtTheCurrentPath)
{
    PrivateRegistry isolated;
    // A stale registration from another place is replaced whole.
    registry::setValue(Root::ClassesRoot, clsidKey(CLSID_NorvaneXml) + "\\InprocServer32", "", "/old/libNorvaneXml.so");
    // A key that registration does not write. Overwriting values alone would leave it in place, so
    // its absence later shows that the old class key was removed first.
    registry::setValue(Root::ClassesRoot, clsidKey(CLSID_NorvaneXml) + "\\Stale", "", "x");
    registerLibrary();
    const auto first = allKeys(Root::ClassesRoot, clsidKey(CLSID_NorvaneXml));
    registerLibrary();
    EXPECT_EQ(allKeys(Root::ClassesRoot, clsidKey(CLSID_NorvaneXml)), first);
    EXPECT_FALSE(registry::keyExists(Root::ClassesRoot, clsidKey(CLSID_NorvaneXml) + "\\Stale"));
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, clsidKey(CLSID_NorvaneXml) + "\\InprocServer32"), libraryPath());
    EXPECT_EQ(registry::queryValue(Root::LocalMachine,
                                   "Software\\Norvane Software, Inc.\\NorvaneXml.NorvaneXml", "registered_dll"),
              libraryPath());
}

// The tool runs as a child process and inherits STRATIK_REGISTRY, so it writes the private file
// and this process finds the keys there. The private registry must therefore exist before the
// command runs. The result is proved by use, from ProgID to CLSID to a working node.
TEST(Registration, TheRegsvrToolRegistersTheLibrary)
{
    PrivateRegistry isolated;
    const std::string command = std::string(STRATIK_BIN_DIR) + "/regsvr " + libraryPath() + " >/dev/null 2>&1";
    // Zero means that the shell found the tool and the tool itself ended with 0; a missing tool
    // gives another status and stops the test here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, clsidKey(CLSID_XmlFactory) + "\\InprocServer32"), libraryPath());
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"NorvaneXml.NorvaneXml", &clsid), S_OK);
    Node node;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml, node.outVoid()), S_OK);
    EXPECT_EQ(tagOf(node.get()), "unnamed");
}

TEST(Registration, AFailedWriteIsReported)
{
    // Folders cannot be made under /proc, even by root, so the write fails whoever runs the test.
    // The constructor and destructor pass over their own errors on this path.
    PrivateRegistry unwritable("/proc/no/such/folder/registry");
    EXPECT_TRUE(FAILED(com::registerServer(libraryPath(), false)));
}

TEST(Registration, UnregisterRemovesBothClasses)
{
    PrivateRegistry isolated;
    registerLibrary();
    // The second argument chooses the direction: true removes what false writes.
    ASSERT_EQ(com::registerServer(libraryPath(), true), S_OK);
    for (const char* key : {"NorvaneXml.NorvaneXml", "NorvaneXml.NorvaneXml.1", "NorvaneXml.XmlFactory",
                            "NorvaneXml.XmlFactory.1"})
        EXPECT_FALSE(registry::keyExists(Root::ClassesRoot, key)) << key;
    EXPECT_FALSE(registry::keyExists(Root::ClassesRoot, clsidKey(CLSID_NorvaneXml)));
    EXPECT_FALSE(registry::keyExists(Root::ClassesRoot, clsidKey(CLSID_XmlFactory)));
    Node node;
    // Any failure will do, the code is left open. The node must stay empty, as it is used again
    // for NewXml below.
    EXPECT_NE(CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml, node.outVoid()),
              S_OK);
    EXPECT_FALSE(node);

    // A factory reached without the registry cannot make node objects now, and says so.
    Library lib;
    auto getClassObject = lib.get<PFN_DllGetClassObject>("DllGetClassObject");
    Ref<IClassFactory> classObject;
    ASSERT_EQ(getClassObject(CLSID_XmlFactory, IID_IClassFactory, classObject.outVoid()), S_OK);
    Ref<IXmlFactory> factory;
    ASSERT_EQ(classObject->CreateInstance(nullptr, IID_IXmlFactory, factory.outVoid()), S_OK);
    // The class object and the factory were both made, so the failure belongs to NewXml alone. The
    // check after it makes sure that no pointer came out with the error.
    EXPECT_TRUE(FAILED(factory->NewXml(node.out())));
    EXPECT_FALSE(node);
}

TEST(Creation, ByClassIdAndByProgId)
{
    for (const char16_t* progId : {u"NorvaneXml.NorvaneXml", u"NorvaneXml.NorvaneXml.1"}) {
        // Zeroed for each ProgID: a lookup that answered S_OK without writing would otherwise pass
        // on the value left by the one before.
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_NorvaneXml);
    }
    for (const char16_t* progId : {u"NorvaneXml.XmlFactory", u"NorvaneXml.XmlFactory.1"}) {
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_XmlFactory);
    }
    Node node = newNode();
    EXPECT_EQ(tagOf(node.get()), "unnamed");
    BSTR version = nullptr;
    EXPECT_EQ(node->get_Version(&version), S_OK);
    EXPECT_EQ(take(version), "2.8.0");
}

TEST(Creation, XmlFactoryMakesFreshNodeObjects)
{
    Ref<IXmlFactory> factory;
    ASSERT_EQ(CoCreateInstance(CLSID_XmlFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IXmlFactory, factory.outVoid()),
              S_OK);
    Node a, b;
    ASSERT_EQ(factory->NewXml(a.out()), S_OK);
    ASSERT_EQ(factory->NewXml(b.out()), S_OK);
    EXPECT_EQ(tagOf(a.get()), "unnamed");
    BSTR version = nullptr;
    a->get_Version(&version);
    EXPECT_EQ(take(version), "2.8.0");
    // Equal tags and versions would also come from one shared object. Different tree ids show that
    // each call made a tree of its own.
    EXPECT_NE(treeId(a.get()), treeId(b.get()));
}

TEST(ClassObjects, AnswerOnlyTheirClasses)
{
    Library lib;
    ASSERT_TRUE(lib.handle);
    auto getClassObject = lib.get<PFN_DllGetClassObject>("DllGetClassObject");
    ASSERT_TRUE(getClassObject);

    // Starts as a non-null value, so the null check below proves that the failing call cleared it.
    // COM asks for that, since a caller may release whatever the pointer holds.
    void* p = reinterpret_cast<void*>(1);
    // A valid GUID that names an interface and not a class, so the library has no class object for
    // it.
    EXPECT_EQ(getClassObject(IID_IDispatch, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(getClassObject(CLSID_NorvaneXml, IID_IClassFactory, nullptr), E_POINTER);

    Ref<IClassFactory> factory;
    ASSERT_EQ(getClassObject(CLSID_NorvaneXml, IID_IClassFactory, factory.outVoid()), S_OK);
    Ref<IClassFactory> again;
    ASSERT_EQ(getClassObject(CLSID_NorvaneXml, IID_IClassFactory, again.outVoid()), S_OK);
    EXPECT_EQ(factory.get(), again.get()) << "the class object is kept, not made per request";
}

namespace {

// An aggregating object that hands INorvaneXml out from its inner object. A selective
// one passes on only the questions for the interfaces it hands out.
struct Outer final : IUnknown {
    // Answering IUnknown here makes the outer object the identity of the whole. Other questions go
    // to the inner object's own IUnknown. No AddRef is needed on that path: the interface handed
    // back counts on the outer object, so refs rises through the inner object's call.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        // An id outside these two never reaches the inner object. A component that recognised its
        // own objects by asking for a private interface would be turned away here.
        if (selective && riid != IID_INorvaneXml && riid != IID_IDispatch) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return inner->QueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return ++refs; }
    // Nothing is deleted at zero, because the object lives on the test's stack. The count is there
    // for the tests to read.
    ULONG Release() override { return --refs; }
    // Set by CoCreateInstance and carrying one reference, which the test releases by hand at its
    // end.
    IUnknown* inner = nullptr;
    // Starts at 1 for the test's own hold, so 1 means that no interface of the inner object is
    // still out.
    ULONG refs = 1;
    bool selective = false;
};

} // namespace

TEST(ClassObjects, NodeObjectsCanBeAggregated)
{
    Outer outer;
    Node refused;
    // An aggregated object has to be asked for IUnknown at creation, as that is how the outer
    // object gets the pointer controlling the inner one's life. INorvaneXml is refused for that
    // reason.
    EXPECT_EQ(CoCreateInstance(CLSID_NorvaneXml, &outer, CLSCTX_INPROC_SERVER, IID_INorvaneXml, refused.outVoid()),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(CoCreateInstance(CLSID_NorvaneXml, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    INorvaneXml* node = nullptr;
    ASSERT_EQ(outer.QueryInterface(IID_INorvaneXml, reinterpret_cast<void**>(&node)), S_OK);
    EXPECT_EQ(outer.refs, 2u) << "references on the inner object's interfaces count on the outer";
    IUnknown* identity = nullptr;
    // The question goes through the node to the outer object, so refs climbs from 2 to 3, and
    // releasing identity brings it back to 2. Releasing node then gives the 1 checked below.
    node->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    identity->Release();
    EXPECT_EQ(node->put_Tag(Bstr(u"inside")), S_OK);
    EXPECT_EQ(tagOf(node), "inside");
    node->Release();
    EXPECT_EQ(outer.refs, 1u);
    // The last reference, so 0 means the inner object is gone. Interfaces taken from it have to be
    // released earlier, while their code still has an object to work on.
    EXPECT_EQ(outer.inner->Release(), 0u);
}

// Passes an aggregated node as a cursor to another node's method. Its QueryInterface leads to the
// selective outer object, so the component must find its own object without asking for a private
// interface.
TEST(ClassObjects, AnAggregatedNodeObjectIsStillOneOfTheComponents)
{
    Outer outer;
    outer.selective = true;
    ASSERT_EQ(CoCreateInstance(CLSID_NorvaneXml, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    INorvaneXml* cursor = nullptr;
    ASSERT_EQ(outer.QueryInterface(IID_INorvaneXml, reinterpret_cast<void**>(&cursor)), S_OK);
    {
        Node doc = loadNode("<a><b/></a>");
        LONG found = 0;
        // The call points the cursor object at the first child and reports through found. The
        // document's reference ends with this block, so the check after it shows that the cursor
        // alone keeps the tree alive.
        EXPECT_EQ(doc->FirstChild2(cursor, &found), S_OK) << "the node object behind the outer one is recognised";
        EXPECT_EQ(found, 1);
        EXPECT_EQ(tagOf(cursor), "b");
    }
    EXPECT_EQ(tagOf(cursor), "b") << "the cursor holds the tree";
    cursor->Release();
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(outer.inner->Release(), 0u);
}

TEST(ClassObjects, CanUnloadOnlyWhenNoObjectLives)
{
    Library lib;
    auto canUnload = lib.get<PFN_DllCanUnloadNow>("DllCanUnloadNow");
    ASSERT_TRUE(canUnload);
    // The baseline holds only if no object is alive in the whole process, so a node leaked by an
    // earlier test in the same run fails here.
    EXPECT_EQ(canUnload(), S_OK);
    {
        Node node = newNode();
        EXPECT_EQ(canUnload(), S_FALSE);
        Node c;
        ASSERT_EQ(node->NewChild(Bstr(u"a"), nullptr, c.out()), S_OK);
        node.reset();
        EXPECT_EQ(canUnload(), S_FALSE) << "an object made for a returned node counts too";
    }
    EXPECT_EQ(canUnload(), S_OK);

    auto getClassObject = lib.get<PFN_DllGetClassObject>("DllGetClassObject");
    Ref<IClassFactory> factory;
    // The factory is still referenced when the last check expects S_OK, so holding a class object
    // does not count as use of the module. Only LockServer does, until it is undone.
    ASSERT_EQ(getClassObject(CLSID_NorvaneXml, IID_IClassFactory, factory.outVoid()), S_OK);
    factory->LockServer(1);
    EXPECT_EQ(canUnload(), S_FALSE);
    factory->LockServer(0);
    EXPECT_EQ(canUnload(), S_OK);
}

TEST(ErrorInfo, SupportedForINorvaneXmlOnly)
{
    Node node = newNode();
    Ref<ISupportErrorInfo> support;
    ASSERT_EQ(node->QueryInterface(IID_ISupportErrorInfo, support.outVoid()), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_INorvaneXml), S_OK);
    // S_FALSE means that errors of this interface carry no error object, so a client should not go
    // looking for one.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST(ErrorInfo, FreshObjectGetChildZero)
{
    Node node = newNode();
    Node c;
    // A fresh node has no children, so index 0 is already past the end.
    EXPECT_EQ(node->GetChild(0, c.out()), E_FAIL);
    EXPECT_FALSE(c);
    // The error object belongs to the thread and a later call may replace it, so it is taken
    // before logText calls the component again.
    ErrorRecord error = takeError();
    ASSERT_TRUE(error.present);
    // The error text opens with the method in brackets and parts its lines with a line feed. The
    // log has the same two lines without the method, each ended by a carriage return and line
    // feed.
    EXPECT_EQ(error.description, "(GetChild)\nNo child at this index\nindex: 0");
    EXPECT_EQ(error.source, "NorvaneXml.NorvaneXml");
    EXPECT_EQ(error.guid, IID_INorvaneXml);
    EXPECT_EQ(logText(node.get()), "No child at this index\r\nindex: 0\r\n");
}

TEST(Interfaces, ControlInterfacesAnswerButDoNothing)
{
    Node node = newNode();
    const GUID oleObject = {0x00000112, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    const GUID persistStreamInit = {0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
    for (const GUID& iid : {oleObject, persistStreamInit}) {
        IUnknown* p = nullptr;
        ASSERT_EQ(node->QueryInterface(iid, reinterpret_cast<void**>(&p)), S_OK);
        // Slot 3 of any control interface answers E_NOTIMPL.
        using Slot = HRESULT (*)(IUnknown*);
        // The first word of the interface is the address of its function table. Slots 0 to 2
        // belong to IUnknown, so 3 is the first method of the interface's own.
        Slot slot3 = reinterpret_cast<Slot*>(*reinterpret_cast<void**>(p))[3];
        EXPECT_EQ(slot3(p), E_NOTIMPL);
        // Its IUnknown is the object's.
        IUnknown* a = nullptr;
        IUnknown* b = nullptr;
        p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
        node->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
        // COM compares identity only between pointers that were both asked for as IUnknown; p and
        // the node pointer may differ though they belong to one object.
        EXPECT_EQ(a, b);
        a->Release();
        b->Release();
        p->Release();
    }
    IUnknown* none = reinterpret_cast<IUnknown*>(1);
    const GUID unknownIid = {0x12345678, 0, 0, {0}};
    EXPECT_EQ(node->QueryInterface(unknownIid, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

// A client that knows only the slot numbers and the binary layout.
TEST(Interfaces, SlotsAreWhereTheTableSaysThey)
{
    Node node = newNode();
    // From here on only numbers are used, so moving or inserting a method in the interface fails
    // this test even where all callers still compile. The object goes in as the first argument, as
    // a C client would pass it.
    void** vtable = *reinterpret_cast<void***>(node.get());
    using PutText = HRESULT (*)(INorvaneXml*, BSTR);
    using GetText = HRESULT (*)(INorvaneXml*, BSTR*);
    using GetLong = HRESULT (*)(INorvaneXml*, LONG*);
    using NewChildFn = HRESULT (*)(INorvaneXml*, BSTR, BSTR, INorvaneXml**);

    BSTR text = nullptr;
    // Slot 7 is the first after the three of IUnknown and the four of IDispatch.
    ASSERT_EQ(reinterpret_cast<GetText>(vtable[7])(node.get(), &text), S_OK);
    EXPECT_EQ(take(text), "2.8.0");
    // The getter comes before its setter: what slot 10 stores, slot 9 gives back.
    ASSERT_EQ(reinterpret_cast<PutText>(vtable[10])(node.get(), Bstr(u"root")), S_OK);
    ASSERT_EQ(reinterpret_cast<GetText>(vtable[9])(node.get(), &text), S_OK);
    EXPECT_EQ(take(text), "root");
    INorvaneXml* c = nullptr;
    ASSERT_EQ(reinterpret_cast<NewChildFn>(vtable[38])(node.get(), Bstr(u"c"), Bstr(u"x"), &c), S_OK);
    // The returned reference is dropped at once. The child stays in the tree, and slot 13 still
    // counts 1.
    c->Release();
    LONG n = 0;
    ASSERT_EQ(reinterpret_cast<GetLong>(vtable[13])(node.get(), &n), S_OK);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(reinterpret_cast<GetLong>(vtable[52])(node.get(), &n), S_OK);
    EXPECT_EQ(n, treeId(node.get()));
    using PutTwo = HRESULT (*)(INorvaneXml*, BSTR, BSTR);
    ASSERT_EQ(reinterpret_cast<PutTwo>(vtable[85])(node.get(), Bstr(u"k"), Bstr(u"v")), S_OK); // UpdateAttribute
    // The attribute just written is the node's first, so the count in slot 8 is 1.
    ASSERT_EQ(reinterpret_cast<GetLong>(vtable[8])(node.get(), &n), S_OK);
    EXPECT_EQ(n, 1);
}
