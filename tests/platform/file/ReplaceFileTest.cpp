// Replacing a file keeps the old one byte-identical and leaves no temporary when
// any step fails, refuses targets that are not regular files, and clears away
// the temporaries of a writer that was killed.
#include <file/ReplaceFile.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform::file;

namespace {

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/replacefileXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        ::unsetenv("STRATIK_FAIL_FILE_STEP");
        ::unsetenv("STRATIK_FAIL_FILE_MATCH");
        fs::remove_all(dir_);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    static void write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

struct FaultCase {
    const char* step;
    const char* error;
    const char* reason;
};

class InjectedFaultTest : public ReplaceFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(InjectedFaultTest, LeavesTheOldFileWholeAndNoTemporary)
{
    const FaultCase& c = GetParam();
    const std::string target = file("doc.stk");
    write(target, "old content");
    ::setenv("STRATIK_FAIL_FILE_STEP", (std::string(c.step) + ":" + c.error).c_str(), 1);
    Failure why;
    EXPECT_FALSE(replaceFile(target, "new content that is longer", 26, &why));
    EXPECT_EQ(read(target), "old content");
    EXPECT_EQ(names(), std::vector<std::string>{"doc.stk"});
    EXPECT_NE(why.text.find(c.reason), std::string::npos) << why.text;

    // The same file replaced once the disk is well again.
    ::unsetenv("STRATIK_FAIL_FILE_STEP");
    EXPECT_TRUE(replaceFile(target, "new", 3, &why)) << why.text;
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"doc.stk"});
}

INSTANTIATE_TEST_SUITE_P(Steps, InjectedFaultTest,
                         ::testing::Values(FaultCase{"write", "ENOSPC", "No space left on device"},
                                           FaultCase{"fsync", "EIO", "Input/output error while syncing"},
                                           FaultCase{"close", "EIO", "Input/output error while closing"},
                                           FaultCase{"rename", "ENOSPC", "No space left on device while replacing"}),
                         [](const auto& info) { return std::string(info.param.step) + info.param.error; });

TEST_F(ReplaceFileTest, AFaultLimitedToOtherFilesDoesNotTouchThisOne)
{
    ::setenv("STRATIK_FAIL_FILE_STEP", "rename:EIO", 1);
    ::setenv("STRATIK_FAIL_FILE_MATCH", "registry", 1);
    EXPECT_TRUE(replaceFile(file("doc.stk"), "x", 1));
    EXPECT_FALSE(replaceFile(file("registry"), "x", 1));
}

TEST_F(ReplaceFileTest, TargetsThatAreNotRegularFilesAreRefusedAndKept)
{
    const std::string fifo = file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(file("folder"));
    for (const std::string& target : {fifo, file("folder")}) {
        Failure why;
        EXPECT_FALSE(replaceFile(target, "x", 1, &why)) << target;
        EXPECT_EQ(why.text, "Not a regular file");
        EXPECT_FALSE(appendLine(target, "x", &why)) << target;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(file("folder")));
    // A link to a FIFO is no regular file either.
    fs::create_symlink(fifo, file("link"));
    EXPECT_FALSE(replaceFile(file("link"), "x", 1));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ReplaceFileTest, ALinkKeepsPointingAtTheReplacedFile)
{
    write(file("real.stk"), "old");
    fs::create_symlink("real.stk", file("link.stk"));
    ASSERT_TRUE(replaceFile(file("link.stk"), "new", 3));
    EXPECT_TRUE(fs::is_symlink(file("link.stk")));
    EXPECT_EQ(read(file("real.stk")), "new");
}

TEST_F(ReplaceFileTest, TemporariesOfAKilledWriterGoAtTheNextWrite)
{
    const std::string target = file("doc.stk");
    write(target, "old");
    // A writer killed half-way through writing its temporary, as kill -9 does.
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string temp = temporaryNameFor(target);
        std::ofstream(temp) << "half a document";
        ReplacingFile unnamed;
        unnamed.open(target);
        unnamed.write("half", 4);
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(names().size(), 2u); // the named temporary is there, the unnamed one is not
    ASSERT_TRUE(replaceFile(target, "new", 3));
    EXPECT_EQ(names(), std::vector<std::string>{"doc.stk"});
    EXPECT_EQ(read(target), "new");
}

TEST_F(ReplaceFileTest, ANewFileGetsTheModeAskedLessTheUmask)
{
    ASSERT_TRUE(replaceFile(file("registry"), "x", 1, nullptr, 0600));
    struct stat info {};
    ASSERT_EQ(::stat(file("registry").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ::chmod(file("registry").c_str(), 0640);
    ASSERT_TRUE(replaceFile(file("registry"), "y", 1, nullptr, 0600));
    ASSERT_EQ(::stat(file("registry").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ReplaceFileTest, AppendLineAddsAWholeLineAfterALineBreak)
{
    struct Case {
        std::string before, after;
    } cases[] = {{"", "qwxzyv\r\n"},
                 {"sand\r\nclay\r\n", "sand\r\nclay\r\nqwxzyv\r\n"},
                 {"sand\r\nclay", "sand\r\nclay\r\nqwxzyv\r\n"},
                 {"clay\n", "clay\nqwxzyv\r\n"}};
    for (const Case& c : cases) {
        write(file("dictionary.txt"), c.before);
        EXPECT_TRUE(appendLine(file("dictionary.txt"), "qwxzyv\r\n"));
        EXPECT_EQ(read(file("dictionary.txt")), c.after);
    }
}

TEST_F(ReplaceFileTest, AFailedAppendLeavesTheFileAsItWas)
{
    for (const char* step : {"write:ENOSPC", "fsync:EIO"}) {
        write(file("dictionary.txt"), "sand\r\nclay");
        ::setenv("STRATIK_FAIL_FILE_STEP", step, 1);
        Failure why;
        EXPECT_FALSE(appendLine(file("dictionary.txt"), "qwxzyv\r\n", &why)) << step;
        EXPECT_EQ(read(file("dictionary.txt")), "sand\r\nclay") << step;
        EXPECT_FALSE(why.text.empty());
    }
}

TEST_F(ReplaceFileTest, ALockIsHeldAgainstOtherProcessesUntilReleased)
{
    const std::string target = file("doc.stk");
    write(target, "x");
    FileLock lock;
    ASSERT_TRUE(lock.lock(target));
    const pid_t child = ::fork();
    if (child == 0) {
        FileLock other;
        Failure why;
        // Held by the parent: the child gives up after its short wait.
        ::_exit(other.lock(target, 100, &why) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    lock.unlock();
    FileLock again;
    EXPECT_TRUE(again.lock(target, 100));
    // A missing file has nothing to lock.
    FileLock none;
    EXPECT_TRUE(none.lock(file("missing.stk")));
    EXPECT_FALSE(none.locked());
}

} // namespace
