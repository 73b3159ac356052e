/*
 * Runs the regsvr tool as a separate process and reads the registry afterwards to see what it
 * wrote or removed. Each test begins with the component already registered in a registry of its
 * own, so changes made here do not reach other tests. The last test covers com::ensureRegistered,
 * which does the same work from inside the process and only when it is needed.
 */
#include "com/server.h"
#include "com/guid.h"
#include "registry/registry.h"

#include "ComponentFixture.h"

using registry::Root;

namespace {
const std::string kClassKey = "CLSID\\" + com::guidToString(CLSID_TestObject);
// Quoted for the shell that runRegsvr goes through, so a path with spaces stays one argument.
const std::string kLibrary = std::string("'") + TEST_COMPONENT_PATH + "'";
} // namespace

using Regsvr = ComponentFixture; // starts with the component registered

TEST_F(Regsvr, WritesTheClassEntries)
{
    // Registration stores the resolved path, so the expected value has links and relative parts
    // resolved too.
    const std::string library = std::filesystem::canonical(TEST_COMPONENT_PATH).string();
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, kClassKey), "TestObject Class");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, kClassKey + "\\InprocServer32"), library);
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, kClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, kClassKey + "\\ProgID"), "StratikTest.TestObject.1");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, kClassKey + "\\VersionIndependentProgID"),
              "StratikTest.TestObject");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, "StratikTest.TestObject\\CurVer"), "StratikTest.TestObject.1");
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, "StratikTest.TestObject.1\\CLSID"),
              com::guidToString(CLSID_TestObject));
}

TEST_F(Regsvr, RegisteringAgainLeavesOneSetOfKeys)
{
    // A subkey that registration never writes; its absence later shows that the class key is
    // rebuilt rather than added to.
    ASSERT_TRUE(registry::setValue(Root::ClassesRoot, kClassKey + "\\Stale", "", "left over"));
    ASSERT_EQ(runRegsvr(kLibrary), 0);
    EXPECT_FALSE(registry::keyExists(Root::ClassesRoot, kClassKey + "\\Stale"));
    // InprocServer32, ProgID and VersionIndependentProgID. ThreadingModel is a value, not a key,
    // and is not counted.
    EXPECT_EQ(registry::Key::open(Root::ClassesRoot, kClassKey)->subKeyNames().size(), 3u);
}

TEST_F(Regsvr, UnregisterRemovesTheEntries)
{
    ASSERT_EQ(runRegsvr("-u " + kLibrary), 0);
    // The class key and both ProgID keys have to go, or a name would still lead to a class that is
    // no longer there.
    EXPECT_FALSE(registry::keyExists(Root::ClassesRoot, kClassKey));
    EXPECT_FALSE(registry::keyExists(Root::ClassesRoot, "StratikTest.TestObject"));
    EXPECT_FALSE(registry::keyExists(Root::ClassesRoot, "StratikTest.TestObject.1"));
}

TEST_F(Regsvr, FailsWithNonZeroExitCode)
{
    // In turn: no argument, a library that does not exist, and an unknown option.
    EXPECT_NE(runRegsvr(""), 0);
    EXPECT_NE(runRegsvr("/nonexistent/library.so"), 0);
    EXPECT_NE(runRegsvr("-x " + kLibrary), 0);
    // A library that is not a component.
    const std::string runtime = std::filesystem::path(REGSVR_PATH).parent_path() / "libcomrt.so";
    EXPECT_NE(runRegsvr("'" + runtime + "'"), 0);
}

TEST_F(Regsvr, BuildRegistersTheComponent)
{
    // Switches from the fixture's registry to the one filled during the build. Only read from it
    // here: teardown deletes the fixture's folder and would not undo changes made in this one.
    setenv("STRATIK_REGISTRY", BUILD_REGISTERED_REGISTRY, 1);
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, kClassKey + "\\InprocServer32"),
              std::filesystem::canonical(TEST_COMPONENT_PATH).string());
}

TEST_F(Regsvr, EnsureRegisteredOnlyWhenMissing)
{
    const std::string library = TEST_COMPONENT_PATH;
    // S_FALSE means that the entry was already right and nothing was done; S_OK means that it has
    // just been written. Both count as success for SUCCEEDED, so compare the exact value.
    EXPECT_EQ(com::ensureRegistered(library, CLSID_TestObject), S_FALSE);
    ASSERT_EQ(runRegsvr("-u " + kLibrary), 0);
    EXPECT_EQ(com::ensureRegistered(library, CLSID_TestObject), S_OK);
    EXPECT_TRUE(registry::keyExists(Root::ClassesRoot, kClassKey + "\\InprocServer32"));
    // A registration that points at a library that is gone is renewed.
    registry::setValue(Root::ClassesRoot, kClassKey + "\\InprocServer32", "", "/nonexistent/lib.so");
    EXPECT_EQ(com::ensureRegistered(library, CLSID_TestObject), S_OK);
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, kClassKey + "\\InprocServer32"),
              std::filesystem::canonical(library).string());
    // So is one that points at another copy of the library (another build folder).
    const auto copy = std::filesystem::temp_directory_path() / "stratik-regsvr-copy.so";
    // The copy really exists, so checking that the registered file is present would not be enough;
    // the registered path has to be compared with the requested one.
    std::filesystem::copy_file(library, copy, std::filesystem::copy_options::overwrite_existing);
    registry::setValue(Root::ClassesRoot, kClassKey + "\\InprocServer32", "", copy.string());
    EXPECT_EQ(com::ensureRegistered(library, CLSID_TestObject), S_OK);
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, kClassKey + "\\InprocServer32"),
              std::filesystem::canonical(library).string());
    std::filesystem::remove(copy);
    std::string error;
    EXPECT_EQ(com::ensureRegistered("/nonexistent/other.so", CLSID_NotServed, &error), E_FAIL);
    // The message must name the library that could not be registered.
    EXPECT_NE(error.find("/nonexistent/other.so"), std::string::npos);
}
