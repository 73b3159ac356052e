/*
 * SetUp builds a path from process id, suite and test name, clears leftovers there and exports it
 * through STRATIK_REGISTRY; TearDown deletes the folder.
 */
#pragma once
// Gives each test its own registry file in a fresh folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("stratik-registry-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir_);
        // Neither the folder nor "sub" is made here, so a test that writes the file by hand must
        // create them first.
        file_ = (dir_ / "sub" / "registry").string();
        setenv("STRATIK_REGISTRY", file_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    const std::string& file() const { return file_; }

private:
    std::filesystem::path dir_;
    std::string file_;
};
