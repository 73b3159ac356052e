/*
 * Drives the registry through its public functions against a real file, whose path the registry
 * takes from STRATIK_REGISTRY as set by the fixture. The early tests cover keys, values and the
 * text form; the later ones cover sharing between processes and threads, interrupted writes,
 * locks, file modes and places that cannot be written. Work that needs another process, or that
 * changes the environment or user for good, runs in a forked child, which reports back by its exit
 * code. Tests that change STRATIK_REGISTRY in the parent rely on the next SetUp to set it again.
 */
#include "registry/registry.h"

#include "RegistryFixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using registry::Key;
using registry::Root;

namespace {

// Runs fn in a child process and waits for it; true when it exited with 0.
template <class F>
bool inChild(F fn)
{
    // The child starts with a copy of the parent's memory, but nothing it changes there comes
    // back. That is why fn returns a bool instead of using EXPECT, whose failure would be recorded
    // in the child alone. _exit leaves without running the test program's exit handlers a second
    // time.
    const pid_t pid = fork();
    if (pid == 0) _exit(fn() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

using Registry = RegistryFixture;

TEST_F(Registry, FileIsCreatedOnlyWhenWritten)
{
    EXPECT_EQ(registry::registryFile(), file());
    // Reading must work while the file and its folder are both missing, and must not create them;
    // the write below then has to make the folder as well.
    EXPECT_FALSE(Key::open(Root::CurrentUser, "Software").has_value());
    EXPECT_FALSE(registry::queryValue(Root::CurrentUser, "Software", "x").has_value());
    EXPECT_FALSE(std::filesystem::exists(file()));
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\Test", "x", "1"));
    EXPECT_TRUE(std::filesystem::exists(file()));
}

TEST_F(Registry, KeysHoldDefaultAndNamedValues)
{
    auto key = Key::create(Root::ClassesRoot, "CLSID\\{ABC}\\InprocServer32");
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(key->setValue("", "/lib/x.so"));
    EXPECT_TRUE(key->setValue("ThreadingModel", "Apartment"));
    EXPECT_EQ(key->value(), "/lib/x.so");
    EXPECT_EQ(key->value("threadingmodel"), "Apartment"); // names ignore case
    // Key paths ignore case too: the lower-case "clsid" and "{abc}" find the key created in
    // capitals.
    EXPECT_EQ(registry::queryValue(Root::ClassesRoot, "clsid\\{abc}\\InprocServer32"), "/lib/x.so");
    EXPECT_FALSE(key->value("Missing").has_value());
    // The same path under another root is another key.
    EXPECT_FALSE(registry::keyExists(Root::LocalMachine, "CLSID\\{ABC}"));
    // Empty keys exist too.
    ASSERT_TRUE(Key::create(Root::ClassesRoot, "CLSID\\{ABC}\\Programmable").has_value());
    // "CLSID\{ABC}" was never created by itself; it exists because deeper paths were created
    // through it. Only direct children are listed, in the spelling they were created with.
    EXPECT_EQ(Key::open(Root::ClassesRoot, "CLSID\\{ABC}")->subKeyNames(),
              (std::vector<std::string>{"InprocServer32", "Programmable"}));
    // The default value appears in the list under the empty name.
    EXPECT_EQ(key->valueNames(), (std::vector<std::string>{"", "ThreadingModel"}));
}

TEST_F(Registry, DeleteValueAndTree)
{
    auto key = Key::create(Root::ClassesRoot, "A\\B\\C");
    key->setValue("v", "1");
    // "V" removes the value stored as "v", so the second call finds nothing left and returns
    // false.
    EXPECT_TRUE(key->deleteValue("V"));
    EXPECT_FALSE(key->deleteValue("v"));
    auto a = Key::open(Root::ClassesRoot, "A");
    EXPECT_TRUE(a->deleteSubTree("B"));
    // C was not named in the deletion; it goes with its parent B, while A, on which the call was
    // made, stays.
    EXPECT_FALSE(registry::keyExists(Root::ClassesRoot, "A\\B\\C"));
    EXPECT_TRUE(registry::keyExists(Root::ClassesRoot, "A"));
    EXPECT_FALSE(registry::deleteTree(Root::ClassesRoot, "A\\B"));
    EXPECT_FALSE(registry::deleteTree(Root::ClassesRoot, "")); // never a whole root
}

TEST_F(Registry, TextSurvivesTheFile)
{
    // Holds the characters that have a meaning in the file's own syntax (quote, backslash, line
    // ends, brackets, equals sign, semicolon) and a two-byte UTF-8 letter. The key and value names
    // below carry some of them as well.
    const std::string tricky = "quote \" back\\slash\nnew line\r\n = [x] ; \xC3\xA9";
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\Odd [name]", "a \"b\"", tricky));
    ASSERT_TRUE(inChild([&] {
        return registry::queryValue(Root::CurrentUser, "Software\\Odd [name]", "a \"b\"") == tricky;
    }));
}

TEST_F(Registry, RefusesControlCharactersInKeyNames)
{
    // A key name stands in a one-line [header] in the file, so a line break inside it would split
    // that header.
    EXPECT_FALSE(Key::create(Root::CurrentUser, "Software\\bad\nname").has_value());
    EXPECT_FALSE(registry::setValue(Root::CurrentUser, "bad\x01", "v", "x"));
}

TEST_F(Registry, SeesWritesOfOtherProcesses)
{
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\Shared", "v", "parent"));
    ASSERT_TRUE(inChild([] {
        return registry::queryValue(Root::CurrentUser, "Software\\Shared", "v") == "parent" &&
               registry::setValue(Root::CurrentUser, "Software\\Shared", "v", "child");
    }));
    // The parent wrote this key itself earlier, and must still return the child's newer value
    // rather than its own.
    EXPECT_EQ(registry::queryValue(Root::CurrentUser, "Software\\Shared", "v"), "child");
}

TEST_F(Registry, ConcurrentWritersLoseNothing)
{
    // One value is there before the race, which explains the 1 in the final count.
    registry::setValue(Root::CurrentUser, "Software\\Race", "start", "1");
    const int perWriter = 40;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            // Each writer uses names of its own, "w0-0" to "w0-39" and "w1-0" to "w1-39". If one
            // process wrote back a state that lacked the other's latest value, that name would be
            // gone from the count.
            for (int i = 0; i < perWriter; ++i)
                if (!registry::setValue(Root::CurrentUser, "Software\\Race", "w" + std::to_string(w) + "-" + std::to_string(i), "x"))
                    _exit(1);
            _exit(0);
        }
    }
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 1 + 2 * 40 = 81 names.
    EXPECT_EQ(Key::open(Root::CurrentUser, "Software\\Race")->valueNames().size(), 1u + 2 * perWriter);
}

TEST_F(Registry, StaleTempFileIsIgnoredAndReplaced)
{
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\T", "v", "good"));
    // Imitates a writer that died halfway: the text stops inside the quoted value, with no closing
    // quote.
    std::ofstream(file() + ".tmp") << "[HKEY_CURRENT_USER\\Software\\T]\n\"v\"=\"half-writ";
    EXPECT_EQ(registry::queryValue(Root::CurrentUser, "Software\\T", "v"), "good");
    // This write has to succeed although the temporary file's name is already taken.
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\T", "w", "next"));
    ASSERT_TRUE(inChild([] { return registry::queryValue(Root::CurrentUser, "Software\\T", "v") == "good" &&
                                    registry::queryValue(Root::CurrentUser, "Software\\T", "w") == "next"; }));
}

// A writer killed at any moment leaves either the old or the new file, never a mix.
TEST_F(Registry, KilledWriterLeavesAWholeFile)
{
    // Each version of the value is 20000 copies of one letter, so a mix of two versions shows as a
    // second letter and a cut one as a shorter length.
    const std::string big(20000, 'a');
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\Crash", "v", big));
    for (int round = 0; round < 5; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Runs from b to z and round again without end; the child leaves this loop only by
            // being killed.
            for (char c = 'b';; c = c == 'z' ? 'b' : static_cast<char>(c + 1))
                registry::setValue(Root::CurrentUser, "Software\\Crash", "v", std::string(20000, c));
        }
        // Waits 15, 22, 29, 36 and 43 ms in the five rounds, so that the kill falls at different
        // points of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(15 + round * 7));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const auto value = registry::queryValue(Root::CurrentUser, "Software\\Crash", "v");
        ASSERT_TRUE(value.has_value());
        ASSERT_EQ(value->size(), 20000u);
        // Finding no character that differs from the first means the whole value is one letter.
        // Which letter it is does not matter, as it depends on how far the child came.
        EXPECT_EQ(value->find_first_not_of(value->front()), std::string::npos);
    }
    // And the registry still takes writes afterwards.
    EXPECT_TRUE(registry::setValue(Root::CurrentUser, "Software\\Crash", "after", "ok"));
}

TEST_F(Registry, DamagedLinesAreSkipped)
{
    std::filesystem::create_directories(std::filesystem::path(file()).parent_path());
    // The text mixes good lines with three kinds of damage: a line that is no entry, a value
    // without its closing quote and a header with an unknown root. The good header then comes a
    // second time, and "d" below it must join "a" in the same key.
    std::ofstream(file()) << "; Stratik registry\n"
                             "[HKEY_CURRENT_USER\\Software\\Good]\n"
                             "\"a\"=\"1\"\n"
                             "garbage line\n"
                             "\"b\"=\"unterminated\n"
                             "[HKEY_NOWHERE\\X]\n"
                             "\"c\"=\"3\"\n"
                             "[HKEY_CURRENT_USER\\Software\\Good]\n"
                             "\"d\"=\"4\"\n";
    EXPECT_EQ(registry::queryValue(Root::CurrentUser, "Software\\Good", "a"), "1");
    EXPECT_FALSE(registry::queryValue(Root::CurrentUser, "Software\\Good", "b").has_value());
    EXPECT_EQ(registry::queryValue(Root::CurrentUser, "Software\\Good", "d"), "4");
}

TEST_F(Registry, UnwritableFolderFailsCleanly)
{
    // A registry "inside" a plain file cannot be written, not even by root.
    std::filesystem::create_directories(std::filesystem::path(file()).parent_path());
    std::ofstream(file()) << "";
    const std::string blocked = file() + "/registry";
    // The path now leads through a plain file as if it were a folder. The system refuses that
    // whatever the user's rights, which a read-only folder would not do for root.
    setenv("STRATIK_REGISTRY", blocked.c_str(), 1);
    EXPECT_FALSE(registry::setValue(Root::CurrentUser, "Software\\X", "v", "1"));
    EXPECT_FALSE(Key::create(Root::CurrentUser, "Software\\X").has_value());
    EXPECT_FALSE(registry::keyExists(Root::CurrentUser, "Software\\X"));
}

TEST_F(Registry, SwitchingTheFileSwitchesTheRegistry)
{
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\One", "v", "1"));
    const std::string other = file() + "-other";
    setenv("STRATIK_REGISTRY", other.c_str(), 1);
    // Nothing exists at the new path, so values read from the first file must not show through.
    EXPECT_FALSE(registry::keyExists(Root::CurrentUser, "Software\\One"));
    setenv("STRATIK_REGISTRY", file().c_str(), 1);
    EXPECT_EQ(registry::queryValue(Root::CurrentUser, "Software\\One", "v"), "1");
    std::filesystem::remove(other);
}

// Another process holding the registry's lock for ever stops a write for 20
// seconds at most, with the lock file named; that is the run's one wait: later
// writes (the dozen of a start-up) try once without waiting.
TEST_F(Registry, AHeldLockEndsTheWriteWithAMessage)
{
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\T", "v", "1"));
    // The pipe tells the parent when the lock is really held; without it the timed write could
    // start before the child has the lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // Opened without O_CREAT, so this counts on the write above having left the lock file in
        // place.
        const int fd = ::open((file() + ".lock").c_str(), O_RDWR);
        ::flock(fd, LOCK_EX);
        [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
        ::pause();
        _exit(0);
    }
    char x;
    // Blocks until the child's byte arrives, which it sends after flock has returned.
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(registry::setValue(Root::CurrentUser, "Software\\T", "v", "2"));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The bounds leave room around the 20 seconds for timer steps and a busy machine.
    EXPECT_GE(waited, std::chrono::seconds(19));
    EXPECT_LE(waited, std::chrono::seconds(25));
    EXPECT_NE(registry::lastWriteFailure().find("Another program keeps the registry locked"), std::string::npos);
    EXPECT_NE(registry::lastWriteFailure().find(file() + ".lock"), std::string::npos);
    const auto again = std::chrono::steady_clock::now();
    // Together with the write above these make twelve. Had each waited its own 20 seconds, the
    // eleven would take 220 seconds instead of at most one.
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(registry::setValue(Root::CurrentUser, "Software\\T", "v", "3"));
    EXPECT_LE(std::chrono::steady_clock::now() - again, std::chrono::seconds(1));
    // The lock ends with the process, as the system closes its descriptor. The write that follows
    // must then succeed, so an earlier time-out does not block writing for good.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(registry::setValue(Root::CurrentUser, "Software\\T", "v", "4"));
    EXPECT_EQ(registry::queryValue(Root::CurrentUser, "Software\\T", "v"), "4");
}

// It may hold the mail password: whatever mode an editor gave it, a write makes it private.
TEST_F(Registry, TheFileIsAlwaysWrittenPrivate)
{
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\T", "v", "1"));
    // Stands in for an editor that left the file readable by everyone.
    ASSERT_EQ(::chmod(file().c_str(), 0644), 0);
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\T", "MailPassword", "secret"));
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits: 0100600 & 07777 gives 0600.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(Registry, AFifoInTheFilesPlaceIsRefusedWithoutWaiting)
{
    std::filesystem::create_directories(std::filesystem::path(file()).parent_path());
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and here
    // nobody does.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    // In a child, so that a read that waited could be ended by the test.
    const pid_t child = fork();
    if (child == 0) {
        const bool nothing = !registry::queryValue(Root::CurrentUser, "Software\\T", "v").has_value();
        const bool refused = !registry::setValue(Root::CurrentUser, "Software\\T", "v", "1") &&
                             registry::lastWriteFailure() == "Not a regular file";
        _exit(nothing && refused ? 0 : 1);
    }
    int status = 0;
    // Polls for up to 100 * 50 ms = 5 seconds. With WNOHANG, waitpid gives 0 while the child runs
    // and its pid once it has ended, which also fills status.
    for (int waited = 0; waited < 100 && waitpid(child, &status, WNOHANG) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // If the loop already collected the child, this call returns -1 and leaves status as it was; 0
    // means the child is still running.
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the registry waited on the FIFO";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The refused write must not have replaced the FIFO with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(file()));
}

// Without a known home the registry is not put in a shared place such as /tmp.
TEST_F(Registry, WithoutAHomeNothingIsWrittenAndTheReasonIsGiven)
{
    // Runs in a child because giving up root cannot be undone, and the changed environment would
    // reach later tests.
    ASSERT_TRUE(inChild([] {
        unsetenv("STRATIK_REGISTRY");
        unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", "", 1);
        if (geteuid() == 0 && setresuid(4242, 4242, 4242) != 0)  // a user the password file does not know
            return false;
        if (getpwuid(getuid()))
            return true;  // this user has a home after all: nothing to see
        // The order matters: lastWriteFailure is asked after the write that sets it.
        return registry::registryFile().empty() && !registry::setValue(Root::CurrentUser, "Software\\T", "v", "1") &&
               registry::lastWriteFailure().find("home folder") != std::string::npos;
    }));
    EXPECT_FALSE(std::filesystem::exists("/tmp/.config/stratik/registry.lock"));
}

// A home the user may not write (a home of root's, a read-only one): the folder the
// registry needs cannot be made, and the failure says so, not what the lock file
// could then not be opened for.
TEST_F(Registry, AFolderThatCannotBeMadeIsNamedWithItsReason)
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. The folder
    // lies outside the fixture's own and is removed at the end of the test.
    char made[] = "/tmp/stratik-home-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::string home = made;
    // Mode 0555 lets the folder be listed and entered but nothing be created in it.
    ASSERT_EQ(chmod(made, 0555), 0);
    EXPECT_TRUE(inChild([&home] {
        unsetenv("STRATIK_REGISTRY");
        unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", home.c_str(), 1);
        if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0)  // root writes anywhere
            return false;
        // Kept in a variable so that the write is done before its failure text is fetched.
        const bool written = registry::setValue(Root::CurrentUser, "Software\\T", "v", "1");
        const std::string why = registry::lastWriteFailure();
        std::printf("%s\n", why.c_str());
        // _exit does not flush stdio, so without this the printed reason could be lost.
        std::fflush(stdout);
        return !written && why == "Permission denied while making the folder \"" + home + "/.config\"";
    }));
    // Write permission comes back first, so that remove_all can delete whatever the folder may
    // hold.
    chmod(made, 0700);
    std::filesystem::remove_all(home);
}

TEST_F(Registry, ThreadsShareOneRegistry)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // The names run from "0-0" to "3-24", all different, so 4 * 25 = 100 values must
            // remain if no thread overwrites another's work.
            for (int i = 0; i < 25; ++i)
                registry::setValue(Root::CurrentUser, "Software\\Threads", std::to_string(t) + "-" + std::to_string(i),
                                   "v");
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(Key::open(Root::CurrentUser, "Software\\Threads")->valueNames().size(), 100u);
}

// A file put in the registry's place by rename is read anew even when its size
// and time are those of the file read before: the new inode tells them apart.
TEST_F(Registry, AFileRenamedIntoPlaceWithTheSameSizeAndTimeIsReadAnew)
{
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, "Software\\Swap", "v", "first"));
    // This read matters: it gives the registry a state read from the old file, which it must drop
    // later.
    ASSERT_EQ(registry::queryValue(Root::CurrentUser, "Software\\Swap", "v"), "first");
    std::string text;
    {
        std::ifstream in(file());
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = text.find("first");
    ASSERT_NE(at, std::string::npos);
    // "other" has five letters like "first", so the size stays the same.
    text.replace(at, 5, "other");
    struct stat before {};
    ASSERT_EQ(::stat(file().c_str(), &before), 0);
    const std::string replacement = file() + ".swap";
    {
        // The block closes the stream before the times are set; a flush after that would change
        // the modification time again.
        std::ofstream out(replacement);
        out << text;
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, replacement.c_str(), times, 0), 0);
    ASSERT_EQ(::rename(replacement.c_str(), file().c_str()), 0);
    struct stat after {};
    ASSERT_EQ(::stat(file().c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    // Both files existed side by side until the rename, so their inodes differ.
    ASSERT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(registry::queryValue(Root::CurrentUser, "Software\\Swap", "v"), "other");
}
