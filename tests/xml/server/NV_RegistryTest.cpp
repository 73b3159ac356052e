// The registry helper of the component's registration, on a private registry file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "NV_Registry.h"
#include "RecordingLog.h"

using registry::Key;
using registry::Root;

namespace {

// Runs the registry helper against a file of its own, chosen through an environment variable that
// is set before each test and removed after it. Values are mostly written through one side, the
// free registry functions or the helper, and read through the other, so an error shared by the
// helper's own read and write would not go unseen. What the helper cannot do it returns as an
// empty optional or false, and the log collects its errors.
class NV_RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's file.
        file = std::filesystem::temp_directory_path() / ("nv_registry_" + std::to_string(getpid()) + ".reg");
        std::filesystem::remove(file);
        // The last argument makes setenv overwrite, which is needed because one test leaves the
        // variable pointing at a path that cannot be written.
        setenv("STRATIK_REGISTRY", file.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove(file); }

    std::filesystem::path file;
    RecordingLog log;
    // Built before SetUp runs, so the helper must not fix the registry path in its constructor. It
    // keeps a pointer to log, which is declared first and so is destroyed after it.
    NV_Registry reg{&log};
};

// The lookup takes two steps: My.Class\CLSID gives {1234}, and CLSID\{1234}\InprocServer32 gives
// /lib/x.so.
TEST_F(NV_RegistryTest, ServerPathFollowsTheProgIdToItsClass)
{
    ASSERT_TRUE(registry::setValue(Root::ClassesRoot, "My.Class\\CLSID", "", "{1234}"));
    ASSERT_TRUE(registry::setValue(Root::ClassesRoot, "CLSID\\{1234}\\InprocServer32", "", "/lib/x.so"));
    EXPECT_EQ(reg.progIdServerPath("My.Class"), "/lib/x.so");
    EXPECT_EQ(reg.clsidServerPath("{1234}"), "/lib/x.so");
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(NV_RegistryTest, MissingKeysAndValuesGiveNothing)
{
    // Two chains that break at different places: the first has a class id of size 0, the second
    // names a class that has no key.
    ASSERT_TRUE(registry::setValue(Root::ClassesRoot, "Empty.Class\\CLSID", "", ""));
    ASSERT_TRUE(registry::setValue(Root::ClassesRoot, "Lost.Class\\CLSID", "", "{9999}"));
    EXPECT_EQ(reg.progIdServerPath("No.Class"), std::nullopt);
    EXPECT_EQ(reg.progIdServerPath("Empty.Class"), std::nullopt);  // a value of size 0
    EXPECT_EQ(reg.progIdServerPath("Lost.Class"), std::nullopt);   // class not registered
    EXPECT_EQ(reg.clsidServerPath(""), std::nullopt);
    EXPECT_FALSE(log.errors.empty());

    std::optional<Key> key = Key::create(Root::CurrentUser, "Software\\T");
    ASSERT_TRUE(key);
    EXPECT_EQ(reg.queryStringValue(*key, "absent"), std::nullopt);
    ASSERT_EQ(reg.setStringValue(*key, "name", "text"), 0);
    EXPECT_EQ(reg.queryStringValue(*key, "name"), "text");
}

TEST_F(NV_RegistryTest, CompanyKeysAreOpenedOrCreatedUnderSoftware)
{
    // Opening must not create the key; otherwise the create below would prove nothing.
    EXPECT_EQ(reg.openCompanyKey("Acme"), std::nullopt);
    std::optional<Key> company = reg.createCompanyKey("Acme");
    ASSERT_TRUE(company);
    EXPECT_EQ(company->path(), "Software\\Acme");
    EXPECT_TRUE(reg.openCompanyKey("Acme"));

    std::optional<Key> sub = reg.openOrCreateKey("Acme", "Tool");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->path(), "Software\\Acme\\Tool");
    EXPECT_TRUE(reg.writeCompanyValue("Acme", "Tool", "registered_dll", "/lib/x.so"));
    // Read past the helper, which also shows that company keys live under LocalMachine.
    EXPECT_EQ(registry::queryValue(Root::LocalMachine, "Software\\Acme\\Tool", "registered_dll"), "/lib/x.so");
    // Writing again finds the existing keys and replaces the value.
    EXPECT_TRUE(reg.writeCompanyValue("Acme", "Tool", "registered_dll", "/lib/y.so"));
    EXPECT_EQ(registry::queryValue(Root::LocalMachine, "Software\\Acme\\Tool", "registered_dll"), "/lib/y.so");
    EXPECT_EQ(reg.accessMask, 0xF003Fu);
}

TEST_F(NV_RegistryTest, AnUnwritableRegistryFailsEveryWrite)
{
    // A registry path below a regular file can never be created.
    const std::filesystem::path blocker = file.string() + ".blocker";
    { FILE* f = fopen(blocker.c_str(), "w"); ASSERT_TRUE(f); fclose(f); }
    setenv("STRATIK_REGISTRY", (blocker / "registry").c_str(), 1);
    EXPECT_EQ(reg.createCompanyKey("Acme"), std::nullopt);
    EXPECT_EQ(reg.openOrCreateKey("Acme", "Tool"), std::nullopt);
    EXPECT_FALSE(reg.writeCompanyValue("Acme", "Tool", "v", "t"));
    EXPECT_FALSE(log.errors.empty());
    // TearDown removes only the fixture's own file, so the blocker has to be removed here.
    std::filesystem::remove(blocker);
}

} // namespace
