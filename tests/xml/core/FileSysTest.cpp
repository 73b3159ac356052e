#include "core/FileSys.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh, empty folder per test, removed afterwards.
class FileSysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) /
              ("filesys_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        startDir = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(startDir);
        fs::remove_all(dir);
    }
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
    fs::path startDir;
    Logger log;
};

// Runs act as a user whom permissions stop: this one, or, where the suite runs as
// root (who writes read-only files), the unprivileged user "nobody" in a child
// process, to whom the folder is given first. What act returned.
bool asUserPermissionsStop(const fs::path& folder, const std::function<bool()>& act)
{
    if (::geteuid() != 0)
        return act();
    constexpr uid_t kNobody = 65534;
    ::lchown(folder.c_str(), kNobody, kNobody);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ::lchown(entry.path().c_str(), kNobody, kNobody);
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                             ::setresuid(kNobody, kNobody, kNobody) == 0;
        ::_exit(dropped && act() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string threadTag()
{
    char tag[16];
    std::snprintf(tag, sizeof tag, "%x", static_cast<unsigned>(::syscall(SYS_gettid)));
    return tag;
}

} // namespace

TEST_F(FileSysTest, FileSizeAndMissingFile)
{
    std::ofstream(dir / "five") << "12345";
    EXPECT_EQ(FileSys::fileSize((dir / "five").c_str(), &log), 5);
    EXPECT_EQ(FileSys::fileSize((dir / "none").c_str(), &log), -1);
    EXPECT_EQ(logText(), "No such file or directory\r\nfilename: " + (dir / "none").string() + "\r\nFailed to open file\r\n");
}

TEST_F(FileSysTest, UniqueNamesAreCreatedExclusively)
{
    FileSys files;
    StringBuffer first, second, bare;
    ASSERT_TRUE(files.makeUniqueFileName("data.tmp", dir.c_str(), first));
    EXPECT_EQ(std::string(first.getString()), dir.string() + "/data" + threadTag() + ".tmp");
    EXPECT_TRUE(fs::exists(first.getString()));
    ASSERT_TRUE(files.makeUniqueFileName("data.tmp", (dir.string() + "/").c_str(), second));
    EXPECT_EQ(std::string(second.getString()), dir.string() + "/data" + threadTag() + "_2.tmp");
    ASSERT_TRUE(files.makeUniqueFileName("noext", dir.c_str(), bare));
    EXPECT_EQ(std::string(bare.getString()), dir.string() + "/" + threadTag());

    // A symbolic link in the way is taken as an existing name, never followed.
    fs::create_symlink(dir / "target", dir / ("x" + threadTag() + ".y"));
    StringBuffer linked;
    ASSERT_TRUE(files.makeUniqueFileName("x.y", dir.c_str(), linked));
    EXPECT_EQ(std::string(linked.getString()), dir.string() + "/x" + threadTag() + "_2.y");
    EXPECT_FALSE(fs::exists(dir / "target"));

    StringBuffer none;
    EXPECT_FALSE(files.makeUniqueFileName("a.b", (dir / "missing").c_str(), none));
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
    log.clearLog();
    EXPECT_FALSE(files.deleteFile("", &log));
    EXPECT_EQ(logText(), "Cannot delete file, filename is null or empty\r\n");
}

TEST_F(FileSysTest, WriteFileQuietReplacesWhole)
{
    FileSys files;
    StringBuffer error;
    fs::path target = dir / "out.bin";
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
    for (auto& e : fs::directory_iterator(dir)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(FileSysTest, OpenFileMakingDirsKeepsCurrentDirectory)
{
    fs::path target = dir / "a" / "b" / "c.txt";
    FILE* f = openFileMakingDirs(target.c_str(), "w", &log);
    ASSERT_NE(f, nullptr);
    std::fputs("hi", f);
    std::fclose(f);
    EXPECT_EQ(read(target), "hi");
    EXPECT_EQ(fs::current_path(), startDir);

    // Relative paths are taken from the caller's directory.
    fs::current_path(dir);
    f = openFileMakingDirs("rel/one/two.txt", "w", &log);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(dir / "rel" / "one" / "two.txt"));
    EXPECT_EQ(fs::current_path(), dir);

    EXPECT_EQ(openFileMakingDirs((dir / "x" / "").c_str(), "w", &log), nullptr);
    EXPECT_NE(logText().find("Failed to create file (B)"), std::string::npos);
    EXPECT_EQ(openFileMakingDirs("nofolder.txt", "r", &log), nullptr);
    EXPECT_EQ(openFileMakingDirs(std::string(300, 'a').c_str(), "r", &log), nullptr);
}

TEST_F(FileSysTest, DirectoryWalk)
{
    EXPECT_TRUE(makeDirectoryPath((dir / "p" / "q").c_str(), &log));
    EXPECT_EQ(fs::current_path(), dir / "p" / "q");
    EXPECT_TRUE(fs::is_directory(dir / "p" / "q"));
    fs::current_path(dir);
    EXPECT_TRUE(makeDirectoryPath("back\\slash", &log)); // a "\" separates folders too
    EXPECT_TRUE(fs::is_directory(dir / "back" / "slash"));
    fs::current_path(dir);
    EXPECT_FALSE(setOrMakeDirectory("bad:name", &log));
    EXPECT_EQ(logText(), "Cannot set directory, bad path\r\npath: bad:name\r\n");
    std::ofstream(dir / "file") << "x";
    log.clearLog();
    EXPECT_FALSE(setOrMakeDirectory("file", &log));
    EXPECT_EQ(logText(), "Failed to create directory\r\npath: file\r\nCreateDirectory: File exists\r\n");
}

// A file in the way is never deleted, moved aside or made writable: writers
// replace files through writeFileQuiet, which refuses a read-only one.
TEST_F(FileSysTest, OpenForWritingLeavesAReadOnlyFileAlone)
{
    fs::path locked = dir / "locked";
    fs::create_directories(locked);
    std::ofstream(locked / "f.txt") << "old";
    ::chmod((locked / "f.txt").c_str(), 0444);
    EXPECT_TRUE(asUserPermissionsStop(dir, [&] { return openFileByMode((locked / "f.txt").c_str(), "w") == nullptr; }));
    EXPECT_EQ(read(locked / "f.txt"), "old");
    EXPECT_EQ(fs::status(locked / "f.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(FileSysTest, AppendModeLeavesAReadOnlyFileReadOnly)
{
    std::ofstream(dir / "ro.txt") << "a";
    ::chmod((dir / "ro.txt").c_str(), 0444);
    EXPECT_TRUE(asUserPermissionsStop(dir, [&] { return openFileByMode((dir / "ro.txt").c_str(), "a") == nullptr; }));
    EXPECT_EQ(read(dir / "ro.txt"), "a");
}

TEST_F(FileSysTest, WriteFileQuietRefusesAReadOnlyFile)
{
    FileSys files;
    StringBuffer error;
    const fs::path target = dir / "ro.xml";
    std::ofstream(target) << "<old/>";
    ::chmod(target.c_str(), 0444);
    EXPECT_FALSE(files.writeFileQuiet(target.c_str(), "<new/>", 6, &error));
    EXPECT_STREQ(error.getString(), "The file is read-only");
    EXPECT_EQ(read(target), "<old/>");
}
