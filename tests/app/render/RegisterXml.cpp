// The pattern file is read through the XML component: register it into this test
// program's registry first. Test cases run as parallel processes on one registry
// file, so the first registers under a lock and the others find it registered.
#include <NorvaneXml.h>
#include <com/server.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

class RegisterXml : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* registryFile = std::getenv("STRATIK_REGISTRY");
        // Not the registry's own "<file>.lock": the registry takes that one while it writes.
        const std::string lockPath =
            std::string(registryFile ? registryFile : "/tmp/app_render_tests") + ".register-lock";
        const int lock = ::open(lockPath.c_str(), O_CREAT | O_RDWR, 0644);
        ASSERT_GE(lock, 0);
        ::flock(lock, LOCK_EX);
        std::string error;
        const HRESULT hr =
            com::ensureRegistered(std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so", CLSID_XmlFactory, &error);
        ::flock(lock, LOCK_UN);
        ::close(lock);
        ASSERT_TRUE(SUCCEEDED(hr)) << error;
    }
};

[[maybe_unused]] ::testing::Environment* const kRegister = ::testing::AddGlobalTestEnvironment(new RegisterXml);

} // namespace
