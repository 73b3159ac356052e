#pragma once
// Each test gets its own registry with the test component registered by regsvr.
#include "TestComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs regsvr with the given arguments against the current $STRATIK_REGISTRY;
// returns its exit code.
inline int runRegsvr(const std::string& arguments)
{
    const std::string command = std::string("'") + REGSVR_PATH + "' " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ComponentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("stratik-com-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("STRATIK_REGISTRY", (dir_ / "registry").c_str(), 1);
        ASSERT_EQ(runRegsvr(std::string("'") + TEST_COMPONENT_PATH + "'"), 0);
    }
    void TearDown() override
    {
        CoFreeUnusedLibraries();
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};
