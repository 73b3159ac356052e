// A file written in place is written behind a rollback journal: whatever step a
// kill -9 cuts (at every step, and at random bytes of both writes), the next open
// of the file yields its old or its new content byte for byte, for a file with a
// second hard link, another user's file, one in a folder its saver cannot
// write, and a file mounted over another. A journal that is damaged, of
// another file, of a save that never touched the file, or of a save still
// running is told apart; journals never pile up.
#include <file/ReplaceFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform::file;

namespace {

constexpr uid_t kSaver = 1001;  // the user who saves, where the suite runs as root
constexpr uid_t kOwner = 1002;  // the owner of another user's file
constexpr gid_t kGroup = 2000;

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes bytes into the file at path, keeping it the same file (its inode).
void overwrite(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
}

// A document-like text of about n bytes, the same for a seed.
std::string document(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string text = "<Document Title=\"Stratik\">\n";
    while (text.size() < n)
        text += "<Data Top=\"" + std::to_string(random() % 1000) + "\" Lab2=\"" + std::to_string(random() % 100) +
                "\" FontSizeOverride=\"Default\"></Data>\n";
    return text + "</Document>\n";
}

// Who runs a piece of a test: this process's user, or another one.
struct Who {
    uid_t uid = 0;  // 0: as the test runs
    std::vector<gid_t> groups;
    std::string data;  // the user's own data folder (XDG_DATA_HOME)
};

struct Outcome {
    bool killed = false;
    std::string out;
};

// Runs body in a child process as who; what it returns comes back in out.
Outcome runAs(const Who& who, const std::function<std::string()>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {false, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::setenv("XDG_DATA_HOME", who.data.c_str(), 1);
        std::string out;
        if (who.uid && (::setgroups(who.groups.size(), who.groups.data()) != 0 ||
                        ::setresgid(who.groups[0], who.groups[0], who.groups[0]) != 0 ||
                        ::setresuid(who.uid, who.uid, who.uid) != 0))
            out = "could not become the other user";
        else
            out = body();
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        outcome.out.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return outcome;
}

// Saves content over target in place, with a fault asked for step ("write:KILL@100").
std::string saveInPlace(const std::string& target, const std::string& content, const std::string& step)
{
    if (!step.empty())
        ::setenv("STRATIK_FAIL_FILE_STEP", step.c_str(), 1);
    Options options;
    options.inPlace = true;
    Failure why;
    return replaceFile(target, content.data(), content.size(), &why, options) ? "saved" : "failed: " + why.text;
}

// Opens target as the program does before reading it: "=" and the bytes read,
// or "refused" with the journal named and the reason.
std::string openAndRead(const std::string& target)
{
    Failure why;
    const int fd = openForReading(target, &why);
    if (fd < 0)
        return "refused " + std::to_string(why.error) + " [" + why.journal + "] " + why.text;
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, size_t(n));
    ::close(fd);
    return "=" + bytes;
}

// Where a file, saved by whom, keeps its journals and their temporaries.
struct Scene {
    std::string target;
    std::string otherName;  // a second hard link, or ""
    Who saver;
    std::string old, neu;
};

std::vector<std::string> journalsOf(const Scene& scene)
{
    std::vector<std::string> found;
    const std::string userFolder = scene.saver.data + "/stratik/journals";
    for (const std::string& folder : {fs::path(scene.target).parent_path().string(), userFolder}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().filename().string().find(".stratik-journal") != std::string::npos)
                found.push_back(entry.path().string());
    }
    return found;
}

// The kill points of the in-place path: every step, and random bytes of both writes.
std::vector<std::string> killPoints(const Scene& scene, std::mt19937& random, int offsetsPerWrite)
{
    std::vector<std::string> points = {"journal-write:KILL", "journal-fsync:KILL", "journal-rename:KILL",
                                       "journal-dirsync:KILL", "write:KILL", "truncate:KILL",
                                       "fsync:KILL", "journal-remove:KILL"};
    for (int i = 0; i < offsetsPerWrite; ++i) {
        // The journal's header comes before the old content: any offset into
        // the old content's length falls inside the journal.
        points.push_back("journal-write:KILL@" + std::to_string(random() % scene.old.size()));
        points.push_back("write:KILL@" + std::to_string(random() % scene.neu.size()));
    }
    return points;
}

// Kills the saver at each point and opens the file after each kill; what went
// wrong, one line a point, or "" when every open gave the old or the new content.
std::string killRounds(const Scene& scene, const std::vector<std::string>& points)
{
    std::string problems;
    for (const std::string& point : points) {
        overwrite(scene.target, scene.old);
        const Outcome save = runAs(scene.saver, [&] { return saveInPlace(scene.target, scene.neu, point); });
        if (!save.killed) {
            problems += point + ": not killed (" + save.out + ")\n";
            continue;
        }
        // Opened as the saver would open it (a process of this user's is one less to start).
        const std::string opened =
            scene.saver.uid ? runAs(scene.saver, [&] { return openAndRead(scene.target); }).out : openAndRead(scene.target);
        const std::string content = opened.empty() ? std::string() : opened.substr(1);
        if (opened.rfind('=', 0) != 0)
            problems += point + ": " + opened + "\n";
        else if (content != scene.old && content != scene.neu)
            problems += point + ": opened a mix of " + std::to_string(content.size()) + " bytes\n";
        else if (!scene.otherName.empty() && read(scene.otherName) != content)
            problems += point + ": the other name shows other bytes\n";
        for (const std::string& journal : journalsOf(scene)) {
            problems += point + ": left " + journal + "\n";
            fs::remove(journal);
        }
    }
    return problems;
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved hundreds of times: where a file system in memory is at hand, the
        // syncs cost nothing.
        const char* base = fs::is_directory("/dev/shm") ? "/dev/shm/journalXXXXXX" : "/tmp/journalXXXXXX";
        std::string pattern = base;
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Reachable by the other users of the tests.
        ::chmod(dir_.c_str(), 0755);
        fs::create_directory(dir_ + "/files");
        fs::create_directory(dir_ + "/data");
        ::chmod((dir_ + "/data").c_str(), 0777);
        ::setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("STRATIK_FAIL_FILE_STEP");
        ::unsetenv("STRATIK_FILE_NO_TMPFILE");
        ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir_);
    }
    static bool root() { return ::geteuid() == 0; }
    std::string file(const std::string& name) const { return dir_ + "/files/" + name; }
    Who me() const { return {0, {}, dir_ + "/data"}; }
    Who saver() const { return {kSaver, {kSaver}, dir_ + "/data"}; }

    // A file with a second hard link, saved by this process's user.
    Scene hardLinked(size_t size = 6000)
    {
        Scene scene{file("doc.stk"), file("other.stk"), me(), document(size, 1), {}};
        scene.neu = scene.old;
        scene.neu.insert(scene.old.size() / 2, "9");  // one character more, as an edit of a header
        overwrite(scene.target, scene.old);
        EXPECT_EQ(::link(scene.target.c_str(), scene.otherName.c_str()), 0);
        return scene;
    }
    // Kills an in-place save of the scene's file three quarters through writing
    // the file (past the edit): a complete journal and a mixed file are left.
    void leaveAMix(const Scene& scene)
    {
        const std::string half = "write:KILL@" + std::to_string(scene.neu.size() * 3 / 4);
        ASSERT_TRUE(runAs(scene.saver, [&] { return saveInPlace(scene.target, scene.neu, half); }).killed);
        ASSERT_NE(read(scene.target), scene.old);
        ASSERT_NE(read(scene.target), scene.neu);
    }
    std::string beside(const Scene& scene) const { return scene.target + ".stratik-journal"; }

    std::string dir_;
};

// ---- kills ----

struct KillSetup {
    const char* name;
    bool needsRoot;
};

class KilledInPlaceTest : public JournalTest, public ::testing::WithParamInterface<KillSetup> {};

TEST_P(KilledInPlaceTest, TheNextOpenYieldsTheOldOrTheNewContent)
{
    const std::string setup = GetParam().name;
    if (GetParam().needsRoot && !root())
        GTEST_SKIP() << "another user's file and a folder of root's need the suite to run as root";
    std::mt19937 random(2071);
    Scene scene{file("doc.stk"), "", me(), document(6000, 2), {}};
    scene.neu = scene.old;
    scene.neu.erase(scene.old.size() / 3, 1);  // one character less
    overwrite(scene.target, scene.old);
    if (setup == "HardLink") {
        scene.otherName = file("other.stk");
        ASSERT_EQ(::link(scene.target.c_str(), scene.otherName.c_str()), 0);
    } else if (setup == "OtherUsersFile") {
        // The saver may write it, but not give it back to its owner.
        ASSERT_EQ(::chmod((dir_ + "/files").c_str(), 0777), 0);
        ASSERT_EQ(::chown(scene.target.c_str(), kOwner, kGroup), 0);
        ASSERT_EQ(::chmod(scene.target.c_str(), 0666), 0);
        scene.saver = saver();
    } else if (setup == "UnwritableFolder") {
        // The folder is root's: the journal goes to the saver's own folder.
        ASSERT_EQ(::chown(scene.target.c_str(), kOwner, kGroup), 0);
        ASSERT_EQ(::chmod(scene.target.c_str(), 0666), 0);
        scene.saver = saver();
    }
    const std::vector<std::string> points = killPoints(scene, random, 4);
    if (setup != "BindMounted") {
        EXPECT_EQ(killRounds(scene, points), "");
        return;
    }
    // A file mounted over the target, in a mount namespace of a child's own.
    overwrite(file("source.stk"), scene.old);
    const Outcome inside = runAs(me(), [&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(file("source.stk").c_str(), scene.target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return "no mount";
        return killRounds(scene, points);
    });
    if (inside.out == "no mount")
        GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(inside.out, "");
}

INSTANTIATE_TEST_SUITE_P(Files, KilledInPlaceTest,
                         ::testing::Values(KillSetup{"HardLink", false}, KillSetup{"OtherUsersFile", true},
                                           KillSetup{"UnwritableFolder", true}, KillSetup{"BindMounted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Kills one after another, with no open between them: each save undoes the one
// before, so at most one journal (and one temporary of one) is ever there.
TEST_F(JournalTest, AHundredKillsLeaveAtMostOneJournal)
{
    Scene scene = hardLinked(3000);
    std::mt19937 random(100);
    const std::vector<std::string> points = killPoints(scene, random, 20);
    for (int round = 0; round < 100; ++round) {
        const std::string point = points[random() % points.size()];
        const bool named = round % 2 == 1;  // as on a file system without unnamed temporaries
        const Outcome save = runAs(me(), [&] {
            if (named)
                ::setenv("STRATIK_FILE_NO_TMPFILE", "1", 1);
            return saveInPlace(scene.target, round % 3 ? scene.neu : scene.old, point);
        });
        ASSERT_TRUE(save.killed) << point << ": " << save.out;
        size_t journals = 0, temporaries = 0;
        for (const std::string& path : journalsOf(scene))
            ++(path.find(".stratik-journal.stratik~") != std::string::npos ? temporaries : journals);
        ASSERT_LE(journals, 1u) << "after round " << round << " (" << point << ")";
        ASSERT_LE(temporaries, 1u) << "after round " << round << " (" << point << ")";
    }
    const std::string opened = runAs(me(), [&] { return openAndRead(scene.target); }).out;
    EXPECT_TRUE(opened == "=" + scene.old || opened == "=" + scene.neu) << opened.substr(0, 200);
    EXPECT_EQ(journalsOf(scene), std::vector<std::string>{});
}

// ---- what a journal says ----

// A journal names the file it belongs to: under another file's name it puts
// nothing back, and a save of that file leaves none.
TEST_F(JournalTest, AJournalOfAnotherFileIsLeftAlone)
{
    const Scene scene = hardLinked();
    ASSERT_NO_FATAL_FAILURE(leaveAMix(scene));
    overwrite(file("b.stk"), "the other file");
    fs::copy_file(beside(scene), file("b.stk.stratik-journal"));
    EXPECT_EQ(openAndRead(file("b.stk")), "=the other file");
    EXPECT_TRUE(fs::exists(file("b.stk.stratik-journal")));
    ASSERT_TRUE(replaceFile(file("b.stk"), "saved", 5));
    EXPECT_FALSE(fs::exists(file("b.stk.stratik-journal")));
    EXPECT_EQ(read(file("b.stk")), "saved");
    // Its own file still gets its old content back.
    EXPECT_EQ(openAndRead(scene.target), "=" + scene.old);
}

struct Damage {
    const char* what;
    std::function<void(const std::string& journal, const std::string& old)> apply;
};

// A journal that cannot be read back whole puts nothing back: the file is refused,
// naming the journal, until the user removes it or a new save replaces the file.
TEST_F(JournalTest, ADamagedJournalRefusesTheFileNamingIt)
{
    const Damage damages[] = {
        {"a byte of the old content changed",
         [](const std::string& journal, const std::string& old) {
             std::string bytes = read(journal);
             bytes[bytes.size() - old.size() / 2] ^= 1;
             overwrite(journal, bytes);
         }},
        {"cut short in the old content",
         [](const std::string& journal, const std::string&) { fs::resize_file(journal, fs::file_size(journal) - 10); }},
        {"cut short in its header", [](const std::string& journal, const std::string&) { fs::resize_file(journal, 40); }},
        {"a field of its header changed",
         [](const std::string& journal, const std::string&) {
             std::string bytes = read(journal);
             bytes.replace(bytes.find("size=") + 5, 1, "7");
             overwrite(journal, bytes);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        fs::remove_all(dir_ + "/files");
        fs::create_directory(dir_ + "/files");
        const Scene scene = hardLinked();
        ASSERT_NO_FATAL_FAILURE(leaveAMix(scene));
        damage.apply(beside(scene), scene.old);
        const std::string mixed = read(scene.target);
        Failure why;
        EXPECT_EQ(openForReading(scene.target, &why), -1);
        EXPECT_EQ(why.error, EBADMSG);
        EXPECT_EQ(why.journal, beside(scene));
        EXPECT_NE(why.text.find("\"" + beside(scene) + "\" is damaged"), std::string::npos) << why.text;
        EXPECT_EQ(read(scene.target), mixed) << "nothing was put back";
        EXPECT_FALSE(journalContent(beside(scene), nullptr));
        // A save is never refused for it, and leaves no journal.
        EXPECT_EQ(saveInPlace(scene.target, scene.neu, ""), "saved");
        EXPECT_EQ(journalsOf(scene), std::vector<std::string>{});
        EXPECT_EQ(openAndRead(scene.target), "=" + scene.neu);
    }
}

// A journal newer than any change of the file (its save was cut before the first
// byte was written), and an empty one, go without the file being written.
TEST_F(JournalTest, AJournalOfASaveThatNeverTouchedTheFileGoes)
{
    const Scene scene = hardLinked();
    ASSERT_TRUE(runAs(me(), [&] { return saveInPlace(scene.target, scene.neu, "journal-dirsync:KILL"); }).killed);
    ASSERT_TRUE(fs::exists(beside(scene)));
    struct stat before {}, after {};
    ASSERT_EQ(::stat(scene.target.c_str(), &before), 0);
    EXPECT_EQ(openAndRead(scene.target), "=" + scene.old);
    ASSERT_EQ(::stat(scene.target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec) << "the file was written";
    EXPECT_FALSE(fs::exists(beside(scene)));

    overwrite(beside(scene), "");
    EXPECT_EQ(openAndRead(scene.target), "=" + scene.old);
    EXPECT_FALSE(fs::exists(beside(scene)));
}

// An open meeting the journal of a save that still runs waits for it, and reads
// what the save leaves: never the half-written file.
TEST_F(JournalTest, AnOpenWaitsForASaveThatStillRuns)
{
    const Scene scene = hardLinked();
    Options inPlace;
    inPlace.inPlace = true;
    ReplacingFile save;
    ASSERT_TRUE(save.open(scene.target, nullptr, inPlace));
    ASSERT_TRUE(save.inPlace());
    ASSERT_TRUE(save.write(scene.neu.data(), scene.neu.size() / 2));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Another program: none of this one's descriptors (and its lock on the journal).
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != pipeFds[1])
                ::close(fd);
        const std::string out = openAndRead(scene.target);
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The child waits once it holds the journal open.
    const std::string fds = "/proc/" + std::to_string(child) + "/fd";
    bool waiting = false;
    for (int tries = 0; tries < 5000 && !waiting; ++tries) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(fds, error))
            waiting = waiting || fs::read_symlink(entry.path(), error).string() == beside(scene);
        if (!waiting)
            ::usleep(1000);
    }
    EXPECT_TRUE(waiting) << "the open did not meet the journal";
    ASSERT_TRUE(save.write(scene.neu.data() + scene.neu.size() / 2, scene.neu.size() - scene.neu.size() / 2));
    ASSERT_TRUE(save.commit());
    std::string out;
    char buffer[65536];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(out, "=" + scene.neu);
}

// Whoever may read the file may read its journal: its group, read bits and ACL.
TEST_F(JournalTest, TheJournalIsReadableAsTheFileIs)
{
    const Scene scene = hardLinked();
    ASSERT_EQ(::chmod(scene.target.c_str(), 0640), 0);
    if (root()) {
        ASSERT_EQ(::chown(scene.target.c_str(), kOwner, kGroup), 0);
    }
    const bool acl = std::system(("setfacl -m u:1003:r " + scene.target + " 2>/dev/null").c_str()) == 0;
    ASSERT_TRUE(runAs(me(), [&] { return saveInPlace(scene.target, scene.neu, "journal-dirsync:KILL"); }).killed);
    struct stat journal {}, target {};
    ASSERT_EQ(::stat(beside(scene).c_str(), &journal), 0);
    ASSERT_EQ(::stat(scene.target.c_str(), &target), 0);
    EXPECT_EQ(journal.st_gid, target.st_gid);
    if (root()) {
        EXPECT_EQ(journal.st_uid, kOwner);
    }
    EXPECT_EQ(journal.st_mode & 0444, 0440u);
    EXPECT_EQ(journal.st_mode & 07133, 0u) << "writable by others than its owner";
    if (acl) {
        char value[256], expected[256];
        const ssize_t n = ::getxattr(beside(scene).c_str(), "system.posix_acl_access", value, sizeof value);
        const ssize_t m = ::getxattr(scene.target.c_str(), "system.posix_acl_access", expected, sizeof expected);
        ASSERT_GT(m, 0);
        EXPECT_EQ(std::string(value, size_t(std::max<ssize_t>(n, 0))), std::string(expected, size_t(m)));
    }
}

// A reader who may not write the file cannot put its old content back: the file is
// refused, naming the journal that holds the old content, which it can read.
TEST_F(JournalTest, AnOpenThatCannotPutTheOldContentBackNamesTheJournal)
{
    const Scene scene = hardLinked();
    ASSERT_NO_FATAL_FAILURE(leaveAMix(scene));
    const std::string mixed = read(scene.target);
    Who reader = me();
    if (root()) {
        ASSERT_EQ(::chown(scene.target.c_str(), kOwner, kGroup), 0);
        ASSERT_EQ(::chmod(scene.target.c_str(), 0644), 0);
        ASSERT_EQ(::chmod(beside(scene).c_str(), 0444), 0);
        reader = saver();
    } else {
        ASSERT_EQ(::chmod(scene.target.c_str(), 0444), 0);
    }
    const std::string opened = runAs(reader, [&] { return openAndRead(scene.target); }).out;
    EXPECT_EQ(opened.rfind("refused " + std::to_string(EACCES) + " [" + beside(scene) + "]", 0), 0u) << opened;
    EXPECT_NE(opened.find("kept whole in \"" + beside(scene) + "\" and could not be put back (Permission denied)"),
              std::string::npos)
        << opened;
    EXPECT_EQ(read(scene.target), mixed);
    const std::string kept = runAs(reader, [&] {
        std::string content;
        return journalContent(beside(scene), &content) ? content : "not read";
    }).out;
    EXPECT_EQ(kept, scene.old);
}

// ---- failures on the way ----

// A file that cannot be written (a read-only mount) fails before anything is
// copied: no journal is made for it, in its folder or the user's.
TEST_F(JournalTest, AFileThatCannotBeWrittenCostsNoJournal)
{
    if (!root())
        GTEST_SKIP() << "a read-only mount needs root";
    const Scene scene = hardLinked();
    const Outcome inside = runAs(me(), [&]() -> std::string {
        const std::string files = dir_ + "/files";
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(files.c_str(), files.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount("none", files.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return "no mount";
        return saveInPlace(scene.target, scene.neu, "");
    });
    if (inside.out == "no mount")
        GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(inside.out, "failed: Read-only file system while opening the file to write it in place");
    EXPECT_EQ(journalsOf(scene), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir_ + "/data/stratik/journals"));
    EXPECT_EQ(read(scene.target), scene.old);
}

// A journal that cannot be made says where it was going: beside the file, or in
// the user's own folder when the file's folder is not the saver's to write.
TEST_F(JournalTest, AFailedJournalSaysWhereItWasGoing)
{
    const Scene scene = hardLinked();
    EXPECT_EQ(runAs(me(), [&] { return saveInPlace(scene.target, scene.neu, "journal-write:ENOSPC"); }).out,
              "failed: No space left on device while writing the journal of the old content in \"" + dir_ +
                  "/files\"");
    if (!root())
        return;
    ASSERT_EQ(::chown(scene.target.c_str(), kOwner, kGroup), 0);
    ASSERT_EQ(::chmod(scene.target.c_str(), 0666), 0);
    EXPECT_EQ(runAs(saver(), [&] { return saveInPlace(scene.target, scene.neu, "journal-write:ENOSPC"); }).out,
              "failed: No space left on device while writing the journal of the old content in \"" + dir_ +
                  "/data/stratik/journals\"");
    EXPECT_EQ(read(scene.target), scene.old);
    EXPECT_EQ(journalsOf(scene), std::vector<std::string>{});
}

// A journal that cannot be removed after a good save would put the old content
// back at the next open: it is emptied instead, and the next open removes it.
TEST_F(JournalTest, AJournalThatCannotBeRemovedIsEmptied)
{
    const Scene scene = hardLinked();
    EXPECT_EQ(runAs(me(), [&] { return saveInPlace(scene.target, scene.neu, "journal-remove:EIO"); }).out, "saved");
    if (fs::exists(beside(scene))) {
        EXPECT_EQ(fs::file_size(beside(scene)), 0u);
    }
    EXPECT_EQ(openAndRead(scene.target), "=" + scene.neu);
    EXPECT_EQ(journalsOf(scene), std::vector<std::string>{});
}

} // namespace
