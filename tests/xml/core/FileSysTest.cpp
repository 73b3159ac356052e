/*
 * Runs FileSys against real files in a scratch folder and compares both its return values and the
 * exact text that failures leave in a Logger or an error StringBuffer. The fixture makes the
 * folder before each test and deletes it after, and written files are read back with the standard
 * library, so FileSys is not used to check itself.
 */
#include "core/FileSys.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh, empty folder per test, removed afterwards.
class FileSysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart, and the test name
        // separates the tests within one process.
        dir = fs::path(::testing::TempDir()) /
              ("filesys_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a run that died before TearDown could have the same name, and its files
        // would upset the directory count further down.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string logText()
    {
        StringBuffer out;
        log.renderText(out);
        return out.getString();
    }
    static std::string read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    Logger log;
};

} // namespace

TEST_F(FileSysTest, FileSizeAndMissingFile)
{
    std::ofstream(dir / "five") << "12345";
    EXPECT_EQ(FileSys::fileSize((dir / "five").c_str(), &log), 5);
    EXPECT_EQ(FileSys::fileSize((dir / "none").c_str(), &log), -1);
    // This is the whole log, so the successful size query before it added no entry.
    EXPECT_EQ(logText(), "No such file or directory\r\nfilename: " + (dir / "none").string() + "\r\nFailed to open file\r\n");
}

TEST_F(FileSysTest, DeleteFile)
{
    FileSys files;
    std::ofstream(dir / "gone") << "x";
    EXPECT_TRUE(files.deleteFile((dir / "gone").c_str(), &log));
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_FALSE(files.deleteFile((dir / "gone").c_str(), &log));
    EXPECT_EQ(logText(), "delete_filename: " + (dir / "gone").string() +
                             "\r\nfail_reason: No such file or directory\r\nCannot delete file, file does not exist\r\n");
    // logText renders everything logged so far, so the earlier failure has to go before the next
    // exact comparison.
    log.clearLog();
    EXPECT_FALSE(files.deleteFile("", &log));
    EXPECT_EQ(logText(), "Cannot delete file, filename is null or empty\r\n");
}

TEST_F(FileSysTest, WriteFileQuietReplacesWhole)
{
    FileSys files;
    StringBuffer error;
    fs::path target = dir / "out.bin";
    // Null data with length 0 is a valid write and creates an empty file.
    EXPECT_TRUE(files.writeFileQuiet(target.c_str(), nullptr, 0, &error));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_TRUE(files.writeFileQuiet(target.c_str(), "abc", 3, &error));
    EXPECT_EQ(read(target), "abc");
    // A target in a missing folder fails with the system text and nothing written.
    EXPECT_FALSE(files.writeFileQuiet((dir / "no" / "x").c_str(), "abc", 3, &error));
    EXPECT_STREQ(error.getString(), "No such file or directory");
    EXPECT_FALSE(files.writeFileQuiet("", "abc", 3, &error));
    // No temporary files stay behind.
    int entries = 0;
    // Each regular file adds 1. The two successful writes went to the same target and the failed
    // ones made no file, so 1 is the full count.
    for (auto& e : fs::directory_iterator(dir)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(FileSysTest, WriteFileQuietRefusesAReadOnlyFile)
{
    FileSys files;
    StringBuffer error;
    const fs::path target = dir / "ro.xml";
    std::ofstream(target) << "<old/>";
    ::chmod(target.c_str(), 0444);
    // The folder itself stays writable, so the refusal comes from the mode of the file.
    EXPECT_FALSE(files.writeFileQuiet(target.c_str(), "<new/>", 6, &error));
    EXPECT_STREQ(error.getString(), "The file is read-only");
    EXPECT_EQ(read(target), "<old/>");
}
