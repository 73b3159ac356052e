// Replacing a file keeps the old one byte-identical and leaves no temporary when
// any step fails, refuses targets that are not regular files, and clears away
// the temporaries of a writer that was killed.
#include <file/ReplaceFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform::file;

namespace {

// Gives each test an empty folder of its own, so comparing names() with a full list also exposes a
// leftover temporary or journal. Faults are asked for through environment variables, which would
// outlive a test in the same process, so TearDown clears the two fault settings.
// STRATIK_FILE_NO_TMPFILE is not among them: a test sets it in a forked child or unsets it itself.
class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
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
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the next line runs. An existing file is cut to nothing and written again under
        // the same inode, which leaves its hard links joined.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path)
    {
        // Binary mode keeps "\r\n" as it is. A file that cannot be opened reads as "", so
        // comparing with some non-empty content also shows that the file exists.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A writer killed half-way through writing its temporary, as kill -9 does; named
    // when it runs as on a file system without unnamed temporaries.
    static void killWriterHalfway(const std::string& target, bool named)
    {
        // The child has its own copy of the environment and of the memory, so neither its setenv
        // nor anything its writer remembers reaches the parent.
        const pid_t child = ::fork();
        if (child == 0) {
            if (named)
                ::setenv("STRATIK_FILE_NO_TMPFILE", "1", 1);
            // SIGKILL cannot be caught and runs no destructors, so the writer gets no chance to
            // clear up after itself. There is no commit either: the target keeps its old bytes.
            ReplacingFile writer;
            writer.open(target);
            writer.write("half", 4);
            ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A fatal assertion in a helper only returns from the helper. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // Directory order is unspecified, so the names are sorted before they are compared with a
    // list. Names with a leading dot are included, which is how the hidden temporaries are seen.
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

// One failing step: step and error are joined as "fsync:EIO" for STRATIK_FAIL_FILE_STEP, and
// reason is a part of the text that the failure must then carry.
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
    // The length is passed by hand: 26 is the whole of the new text. It must change along with the
    // literal.
    EXPECT_FALSE(replaceFile(target, "new content that is longer", 26, &why));
    EXPECT_EQ(read(target), "old content");
    EXPECT_EQ(names(), std::vector<std::string>{"doc.stk"});
    EXPECT_NE(why.text.find(c.reason), std::string::npos) << why.text;

    // The same file replaced once the disk is well again.
    ::unsetenv("STRATIK_FAIL_FILE_STEP");
    // Clearing the variable is enough for the same call to succeed in the same process, so the
    // failed attempt may leave nothing behind that blocks a later one.
    EXPECT_TRUE(replaceFile(target, "new", 3, &why)) << why.text;
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"doc.stk"});
}

// The name of each case is the step followed by the error, such as "writeENOSPC". Two rows with
// the same pair would clash, as the names have to be unique.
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
    // The pair of calls proves both halves: if the match were ignored this one would fail, and if
    // the fault did not fire at all the next one would succeed.
    EXPECT_TRUE(replaceFile(file("doc.stk"), "x", 1));
    EXPECT_FALSE(replaceFile(file("registry"), "x", 1));
}

TEST_F(ReplaceFileTest, TargetsThatAreNotRegularFilesAreRefusedAndKept)
{
    const std::string fifo = file("fifo");
    // Opening a FIFO that has no other end normally blocks, so an implementation that opened the
    // target plainly before looking at its type would hang here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(file("folder"));
    for (const std::string& target : {fifo, file("folder")}) {
        // Declared inside the loop, so the text checked for the folder cannot be one left over
        // from the FIFO.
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
    // The link's text is relative and is resolved from the folder holding the link, not from the
    // working directory of the test.
    fs::create_symlink("real.stk", file("link.stk"));
    ASSERT_TRUE(replaceFile(file("link.stk"), "new", 3));
    // is_symlink looks at the name itself. Had the rename landed on the link's name, link.stk
    // would now be a regular file and real.stk would still hold "old".
    EXPECT_TRUE(fs::is_symlink(file("link.stk")));
    EXPECT_EQ(read(file("real.stk")), "new");
}

TEST_F(ReplaceFileTest, TemporariesOfAKilledWriterGoAtTheNextWrite)
{
    const std::string target = file("doc.stk");
    write(target, "old");
    // Writers killed half-way: one with unnamed temporaries, one without them.
    for (const bool named : {false, true})
        ASSERT_NO_FATAL_FAILURE(killWriterHalfway(target, named));
    ASSERT_EQ(names().size(), 2u); // the named temporary is there, the unnamed one is not
    // This is the parent's first write into the folder. The search for leftovers happens once a
    // run, and those made by the killed children count only in their own processes, so this call
    // still does one.
    ASSERT_TRUE(replaceFile(target, "new", 3));
    EXPECT_EQ(names(), std::vector<std::string>{"doc.stk"});
    EXPECT_EQ(read(target), "new");
}

// Only a killed writer leaves temporaries, so a folder is searched for them once a
// run: a save does not list its folder every time.
TEST_F(ReplaceFileTest, AFolderIsSearchedForLeftTemporariesOnceARun)
{
    const std::string target = file("doc.stk");
    write(target, "old");
    // Uses up this process's one search of the folder. The leftover made on the next line
    // therefore comes too late for it, and the second save has to leave two names behind.
    ASSERT_TRUE(replaceFile(target, "first", 5));
    ASSERT_NO_FATAL_FAILURE(killWriterHalfway(target, true));
    ASSERT_EQ(names().size(), 2u);
    ASSERT_TRUE(replaceFile(target, "second", 6));
    EXPECT_EQ(names().size(), 2u);
    EXPECT_EQ(read(target), "second");
}

TEST_F(ReplaceFileTest, ANewFileGetsTheModeAskedLessTheUmask)
{
    // The braces fill the first member of Options, the mode for a new file. 0600 has no group or
    // other bits, so a usual umask such as 022 takes nothing away: 0600 & ~022 is 0600.
    ASSERT_TRUE(replaceFile(file("registry"), "x", 1, nullptr, {0600}));
    struct stat info {};
    ASSERT_EQ(::stat(file("registry").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ::chmod(file("registry").c_str(), 0640);
    // The file exists by now with mode 0640, and that mode wins over the 0600 asked for: the
    // option counts for new files only.
    ASSERT_TRUE(replaceFile(file("registry"), "y", 1, nullptr, {0600}));
    ASSERT_EQ(::stat(file("registry").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ReplaceFileTest, AppendLineAddsAWholeLineAfterALineBreak)
{
    // A break goes in front of the word only where the last line lacks one: "clay" gains "\r\n"
    // first, while an empty file gains nothing. A lone "\n" counts as a break, so "clay\n" is not
    // given a second one.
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
        // Without a final break the append has two things to add, the missing "\r\n" and the word,
        // and neither may remain. The fault of the round before is still set here, but this helper
        // writes through a plain stream that does not look at it.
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
    // The lock has to be tried from another process, and an assertion failing in the child would
    // not be counted by the parent. The verdict travels as the exit status: 0 when the lock was
    // refused, 1 when the child got it.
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
    // True means that the caller may go on, not that a lock is held; locked() tells the two apart.
    EXPECT_TRUE(none.lock(file("missing.stk")));
    EXPECT_FALSE(none.locked());
}

// The program's own temporaries are found by their whole name and mark; files of
// other programs that look like them are never touched.
TEST_F(ReplaceFileTest, ASaveLeavesBackupsAndLookAlikesBesideTheFile)
{
    const std::string target = file("doc.stk");
    write(target, "old");
    std::vector<std::string> others;
    for (int n = 1; n <= 30; ++n)
        others.push_back("doc.stk.~" + std::to_string(n) + "~");  // cp --backup=numbered, Emacs
    others.push_back("doc.stk.~77777~notes");
    others.push_back("doc.stk~");
    others.push_back(".doc.stk.stratik~77777~0123456789abcdef~00000000");  // a wrong mark
    others.push_back(".doc.stk.stratik~77777~0123456789abcdef");
    others.push_back("doc.stk.stratik-kept");
    for (const std::string& name : others)
        write(file(name), "keep me");
    // A real leftover of a killed writer goes, and only that.
    const pid_t child = ::fork();
    // The child dies with a named temporary left behind, so there is one true leftover among the
    // look-alikes.
    if (child == 0) {
        ::setenv("STRATIK_FILE_NO_TMPFILE", "1", 1);
        ReplacingFile writer;
        writer.open(target);
        writer.write("half", 4);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The two extra names are doc.stk itself and the killed writer's temporary. Checking this
    // first makes sure that there is something to clear away, or the comparison below would prove
    // nothing.
    ASSERT_EQ(names().size(), others.size() + 2);
    ASSERT_TRUE(replaceFile(target, "new", 3));
    std::vector<std::string> expected = others;
    expected.push_back("doc.stk");
    // Sorted in the same way as names() does it, since the two lists are compared element by
    // element.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
    for (const std::string& name : others)
        EXPECT_EQ(read(file(name)), "keep me") << name;
}

TEST_F(ReplaceFileTest, TheFolderIsSyncedAfterTheRename)
{
    const std::string target = file("doc.stk");
    write(target, "old");
    ::setenv("STRATIK_FAIL_FILE_STEP", "dirsync:EIO", 1);
    Failure why;
    // A failure to sync the folder is reported like any other failed step. Only the report is
    // checked, not which content the file has: false from this step is no promise that the old
    // content is still there.
    EXPECT_FALSE(replaceFile(target, "new", 3, &why));
    EXPECT_EQ(why.text, "Input/output error while syncing its folder");
    EXPECT_EQ(why.error, EIO);
}

TEST_F(ReplaceFileTest, ANulInTheNameIsRefused)
{
    write(file("victim.xml"), "old");
    // The length 5 is needed, as a string built from the bare literal would stop at the NUL and
    // add nothing. Passed on as a C string, the whole path would end at "victim.xml" and hit that
    // file, which is why it must be refused before any system call sees it.
    const std::string cut = file("victim.xml") + std::string("\0.bak", 5);
    Failure why;
    EXPECT_FALSE(replaceFile(cut, "new", 3, &why));
    EXPECT_EQ(why.error, EINVAL);
    EXPECT_EQ(read(file("victim.xml")), "old");
    EXPECT_EQ(openForReading(cut, &why), -1);
    EXPECT_FALSE(appendLine(cut, "x", &why));
    EXPECT_EQ(names(), std::vector<std::string>{"victim.xml"});
}

TEST_F(ReplaceFileTest, AReadOnlyFileIsRefusedAndKept)
{
    write(file("doc.stk"), "old");
    ::chmod(file("doc.stk").c_str(), 0444);
    Failure why;
    // A rename needs write permission on the folder, not on the file, so it would replace a 0444
    // file without complaint. The refusal has to come from a check of the file itself, and the
    // test expects it as root too.
    EXPECT_FALSE(replaceFile(file("doc.stk"), "new", 3, &why));
    EXPECT_EQ(why.text, "The file is read-only");
    EXPECT_EQ(read(file("doc.stk")), "old");
}

TEST_F(ReplaceFileTest, ACopyNeverReplacesAFileAndIsMadeWhole)
{
    Options onlyNew;
    onlyNew.onlyNew = true;
    write(file("taken.tpl"), "mine");
    Failure why;
    EXPECT_FALSE(replaceFile(file("taken.tpl"), "copy", 4, &why, onlyNew));
    EXPECT_EQ(why.error, EEXIST);
    EXPECT_EQ(read(file("taken.tpl")), "mine");
    // Both ways of making the temporary are tried, unnamed for a.tpl and named for b.tpl, as each
    // has to put the finished file under its name without replacing one that is there.
    for (const bool named : {false, true}) {
        if (named)
            ::setenv("STRATIK_FILE_NO_TMPFILE", "1", 1);
        const std::string copy = file(named ? "b.tpl" : "a.tpl");
        ASSERT_TRUE(replaceFile(copy, "copy", 4, &why, onlyNew)) << why.text;
        EXPECT_EQ(read(copy), "copy");
        ::unsetenv("STRATIK_FILE_NO_TMPFILE");
    }
    // The extra parentheses keep the commas of the list from being taken as separators of macro
    // arguments.
    EXPECT_EQ(names(), (std::vector<std::string>{"a.tpl", "b.tpl", "taken.tpl"}));
}

TEST_F(ReplaceFileTest, ANameThatIsALinkIsRefusedWhereLinksAreNotFollowed)
{
    write(file("victim.txt"), "old");
    fs::create_symlink("victim.txt", file("link"));
    Options noLinks;
    noLinks.followLinks = false;
    Failure why;
    // With links followed, the same call would replace victim.txt, as the test of a link further
    // up shows.
    EXPECT_FALSE(replaceFile(file("link"), "new", 3, &why, noLinks));
    EXPECT_EQ(why.text, kNotRegularText);
    EXPECT_EQ(read(file("victim.txt")), "old");
}

// Where renaming would split a hard link, a save of the user's file writes it in
// place behind a journal; a failed write puts the old content back.
TEST_F(ReplaceFileTest, AHardLinkedFileIsWrittenInPlaceAndBothNamesShowIt)
{
    Options inPlace;
    inPlace.inPlace = true;
    write(file("doc.stk"), "old content");
    ASSERT_EQ(::link(file("doc.stk").c_str(), file("other.stk").c_str()), 0);
    ASSERT_TRUE(replaceFile(file("doc.stk"), "new", 3, nullptr, inPlace));
    EXPECT_EQ(read(file("doc.stk")), "new");
    EXPECT_EQ(read(file("other.stk")), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"doc.stk", "other.stk"}));

    // The file holds "new" when the loop starts, and each failed save must end with it again, so
    // every round starts from the same state. The first three steps touch the file itself, the
    // others its journal.
    for (const char* step : {"write:ENOSPC", "truncate:EIO", "fsync:EIO", "journal-write:ENOSPC",
                             "journal-fsync:EIO", "journal-rename:EIO", "journal-dirsync:EIO"}) {
        ::setenv("STRATIK_FAIL_FILE_STEP", step, 1);
        Failure why;
        EXPECT_FALSE(replaceFile(file("doc.stk"), "a longer new content", 20, &why, inPlace)) << step;
        // Read through the other name on purpose: had the old content been put back by giving
        // doc.stk a new file, other.stk would still show the bytes of the failed save.
        EXPECT_EQ(read(file("other.stk")), "new") << step;
        EXPECT_EQ(names(), (std::vector<std::string>{"doc.stk", "other.stk"})) << step;
    }
}

// Anything but a save of the user's file (an extraction) never writes into an
// existing file's bytes: the name gets a new file, the other names keep theirs.
TEST_F(ReplaceFileTest, AHardLinkedFileIsReplacedByANewFileUnlessWrittenInPlaceIsAsked)
{
    write(file("doc.stk"), "old content");
    ASSERT_EQ(::link(file("doc.stk").c_str(), file("other.stk").c_str()), 0);
    ASSERT_TRUE(replaceFile(file("doc.stk"), "new", 3));
    EXPECT_EQ(read(file("doc.stk")), "new");
    EXPECT_EQ(read(file("other.stk")), "old content");
    struct stat one {}, other {};
    ASSERT_EQ(::stat(file("doc.stk").c_str(), &one), 0);
    ASSERT_EQ(::stat(file("other.stk").c_str(), &other), 0);
    // Two inodes mean that the names are no longer joined, and the link count of 1 says that
    // other.stk is now the only name of the old file.
    EXPECT_NE(one.st_ino, other.st_ino);
    EXPECT_EQ(other.st_nlink, 1u);
}

// A single file mounted over another (a bind mount) cannot be renamed over
// ("Device or resource busy"): it is written in place.
TEST_F(ReplaceFileTest, AFileMountedOverAnotherIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    write(file("source.stk"), "old");
    write(file("doc.stk"), "the mount point");
    const pid_t child = ::fork();
    if (child == 0) {
        // The child gets mounts of its own, and making "/" private keeps the bind mount from
        // spreading back to the parent. Exit status 2 means that mounting is not possible here,
        // which the parent turns into a skip; 0 and 1 are the verdict.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(file("source.stk").c_str(), file("doc.stk").c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(2);
        Failure why;
        Options inPlace;
        inPlace.inPlace = true;
        const bool ok = replaceFile(file("doc.stk"), "new", 3, &why, inPlace);
        // Anything else cannot replace a mount point, and says so.
        const bool refused = !replaceFile(file("doc.stk"), "other", 5, &why) && why.error == EBUSY;
        ::_exit(ok && refused && read(file("doc.stk")) == "new" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Writing in place through the mount changes the mounted file, source.stk. The mount goes with
    // the child's namespace, so the parent sees the untouched file that lay beneath it.
    EXPECT_EQ(read(file("source.stk")), "new");
    EXPECT_EQ(read(file("doc.stk")), "the mount point");
    EXPECT_EQ(names(), (std::vector<std::string>{"doc.stk", "source.stk"}));
}

// A step to be killed at and the way of writing. "write" and "fsync" occur in both ways, so the
// step alone does not identify a case.
struct KillCase {
    const char* step;
    bool inPlace;
};

class KilledWriterTest : public ReplaceFileTest, public ::testing::WithParamInterface<KillCase> {};

// kill -9 at any step leaves the old or the new content whole; written in place,
// as the next open of the file finds it (its journal put back).
TEST_P(KilledWriterTest, LeavesTheOldOrTheNewContentWhole)
{
    const KillCase& c = GetParam();
    // Different letters and lengths make any mix show: new bytes written over only the first 60000
    // would leave 60000 'n' followed by 40000 'o', equal to neither string.
    const std::string oldContent(100000, 'o'), newContent(150000, 'n');
    write(file("doc.stk"), oldContent);
    if (c.inPlace) {
        // The second name is what makes a rename unsuitable here, so the save takes the path
        // through the journal.
        ASSERT_EQ(::link(file("doc.stk").c_str(), file("other.stk").c_str()), 0);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("STRATIK_FAIL_FILE_STEP", (std::string(c.step) + ":KILL").c_str(), 1);
        Options options;
        options.inPlace = c.inPlace;
        // The result is ignored because the call is not meant to return. If the step is not
        // reached the child exits normally, and the parent reports that.
        replaceFile(file("doc.stk"), newContent.data(), newContent.size(), nullptr, options);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the step was not reached";
    Failure why;
    // The open comes before the content is read because it is the open that puts a journal back.
    // Reading the file straight after the kill could show a half-written one.
    const int fd = openForReading(file("doc.stk"), &why);
    ASSERT_GE(fd, 0) << why.text;
    ::close(fd);
    const std::string now = read(file("doc.stk"));
    EXPECT_TRUE(now == oldContent || now == newContent) << "a mix of " << now.size() << " bytes";
    EXPECT_FALSE(fs::exists(file("doc.stk.stratik-journal")));
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledWriterTest,
                         ::testing::Values(KillCase{"write", false}, KillCase{"fsync", false},
                                           KillCase{"close", false}, KillCase{"rename", false},
                                           KillCase{"dirsync", false}, KillCase{"journal-write", true},
                                           KillCase{"journal-fsync", true}, KillCase{"write", true},
                                           KillCase{"truncate", true}, KillCase{"fsync", true},
                                           KillCase{"journal-remove", true}),
                         [](const auto& info) {
                             // The prefix keeps the names unique, as in "Rename_write" and
                             // "InPlace_write". Test names may not hold a '-', so "journal-write"
                             // becomes "InPlace_journal_write".
                             std::string name = std::string(info.param.inPlace ? "InPlace_" : "Rename_") +
                                                info.param.step;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(ReplaceFileTest, AFifoIsRefusedForReadingWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    Failure why;
    // A plain open of a FIFO for reading waits until a writer comes. None ever does here, so a
    // missing precaution would show as a hang.
    EXPECT_EQ(openForReading(file("fifo"), &why), -1);
    EXPECT_EQ(why.text, kNotRegularText);
    write(file("doc.stk"), "x");
    const int fd = openForReading(file("doc.stk"), &why);
    ASSERT_GE(fd, 0);
    ::close(fd);
}

// The status given with the descriptor is the opened file's, through a link the
// target's, and the descriptor reads blocking.
TEST_F(ReplaceFileTest, OpeningForReadingGivesTheStatusOfTheFileOpened)
{
    write(file("doc.stk"), std::string(5000, 'd'));
    ASSERT_EQ(::symlink("doc.stk", file("link.stk").c_str()), 0);
    for (const char* name : {"doc.stk", "link.stk"}) {
        Failure why;
        struct stat given {};
        const int fd = openForReading(file(name), &why, &given);
        ASSERT_GE(fd, 0) << name << ": " << why.text;
        struct stat opened {};
        ASSERT_EQ(::fstat(fd, &opened), 0);
        // The status of the link itself would fail this and also the size check: a link's size is
        // the length of its text, 7 for "doc.stk", not 5000.
        EXPECT_TRUE(S_ISREG(given.st_mode)) << name;
        // Inode and device together identify a file, so the status belongs to the very file behind
        // the descriptor and not to one looked up by name at another moment.
        EXPECT_EQ(given.st_ino, opened.st_ino) << name;
        EXPECT_EQ(given.st_dev, opened.st_dev) << name;
        EXPECT_EQ(given.st_size, 5000) << name;
        // Whatever lets the open pass a FIFO without waiting must not stay set on the descriptor
        // handed out, since callers read from it as from an ordinary file.
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << name;
        ::close(fd);
    }
}

TEST_F(ReplaceFileTest, AWaitForALockCanBeCancelled)
{
    const std::string target = file("doc.stk");
    write(target, "x");
    FileLock held;
    ASSERT_TRUE(held.lock(target));
    // Both locks live in one process, so they have to exclude each other by object. Locks that
    // belong to the process as a whole would let the second one through.
    FileLock other;
    Failure why;
    int asked = 0;
    // The callback says whether to go on waiting: true at the first and second call, false at the
    // third, which ends the wait. The limit of 20000 is there to be far from running out, so that
    // the error is the cancelling and not the end of the wait.
    EXPECT_FALSE(other.lock(target, 20000, &why, [&](int) { return ++asked < 3; }));
    EXPECT_EQ(why.error, ECANCELED);
    EXPECT_EQ(asked, 3);
}

} // namespace
