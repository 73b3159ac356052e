/*
 * Tests the zip classes from single entries up to whole archives, with zlib and the system's unzip
 * and zipinfo as references. Entries are added to a container, which a helper writes out as an
 * archive or from which single entries are extracted. The extraction tests prepare links, a FIFO,
 * protected files or a mount in a temporary folder, extract over them, and check the result code
 * as well as what is on disk afterwards. Cases that change the user or the mounts run in a forked
 * child, so the test process keeps its own state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <unistd.h>

#include "ClsZip.h"
#include "ClsZipEntry.h"
#include "DeflateSamples.h"
#include "NV_BuildZip.h"
#include "NV_DataEntry.h"
#include "PipelineHelp.h"
#include "ZipPipeline.h"
#include "core/DataBuffer.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"

namespace {

Bytes bytesOf(const DataBuffer& b) { return Bytes(b.getData(), b.getData() + b.getSize()); }

// Renders the whole log, so tests search it for a message and do not depend on its place.
std::string logText(Logger& log) {
    StringBuffer text;
    log.renderText(text);
    return text.getString();
}

// Error output is merged in so that a failing test can show it. The exit status is dropped and a
// pipe that cannot be opened gives an empty text, so callers judge by the output.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char chunk[4096];
    size_t n;
    while (pipe && (n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    if (pipe) pclose(pipe);
    return out;
}

class ZipFiles : public testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder; within
    // one process, TearDown empties it between tests.
    std::string dir = testing::TempDir() + "zip_" + std::to_string(getpid());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the entries' local and central records and the end record the
    // container does not make itself.
    std::string writeArchive(NV_BuildZip& zip, const std::string& name) {
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        // Carried through every record: after the first loop it is where the central directory
        // starts, after the second where it ends.
        uint64_t offset = 0;
        for (int i = 0; i < zip.count(); ++i) EXPECT_TRUE(zip.entryAt(i)->writeLocalRecord(f, offset, nullptr));
        const uint64_t centralStart = offset;
        for (int i = 0; i < zip.count(); ++i) EXPECT_TRUE(zip.entryAt(i)->writeCentralRecord(f, offset));
        // The signature is set here and the other bytes are 0, which also gives a comment length
        // of 0; 22 bytes is the whole record without a comment.
        uint8_t end[22] = {0x50, 0x4B, 0x05, 0x06};
        // Writes the lowest byte first, as zip requires: a count of 4 in width 2 becomes 4, 0.
        auto put = [&](int at, uint32_t v, int width) {
            for (int b = 0; b < width; ++b) end[at + b] = uint8_t(v >> (8 * b));
        };
        // The count goes in twice, once for this disk and once for the whole archive, followed by
        // the size and the start of the central directory.
        put(8, uint32_t(zip.count()), 2);
        put(10, uint32_t(zip.count()), 2);
        put(12, uint32_t(offset - centralStart), 4);
        put(16, uint32_t(centralStart), 4);
        std::fwrite(end, 1, sizeof end, f);
        std::fclose(f);
        return path;
    }
};

TEST_F(ZipFiles, RecordsPassUnzipAndGiveTheBytesBack) {
    const Bytes text = sampleText(100000);
    const Bytes binary = sampleRandom(5000);
    NV_BuildZip zip;
    zip.addEntry("logs/text.xml", text.data(), int64_t(text.size()), false);
    NV_DataEntry* stored = zip.addEntry("random.bin", binary.data(), int64_t(binary.size()), false);
    // Set after adding and before writing, so this entry is stored and not deflated.
    stored->method = 0;
    zip.addEntry("empty.txt", nullptr, 0, false);
    // Deflated outside the container, which has to pass these bytes on as they are.
    const Bytes deflated = zlibDeflate(binary, 6, 0);
    zip.addCompressedEntry("given.bin", deflated.data(), int64_t(deflated.size()), false);
    const std::string path = writeArchive(zip, "records.zip");

    const std::string test = run("unzip -t " + path);
    EXPECT_NE(test.find("No errors detected"), std::string::npos) << test;
    std::string info;  // zipinfo -v with runs of spaces made one
    // zipinfo pads its columns, and the expected strings are written with single spaces.
    for (char c : run("zipinfo -v " + path))
        if (c != ' ' || info.empty() || info.back() != ' ') info += c;
    // In entry order: text.xml, random.bin, empty.txt, given.bin.
    const std::vector<std::string> expected = {"compression method: deflated",      "apparent file type: text",
                                               "compression method: none (stored)", "apparent file type: binary",
                                               "compression method: none (stored)", "apparent file type: binary",
                                               "compression method: deflated",      "apparent file type: binary"};
    size_t at = 0;
    for (const std::string& line : expected) {
        at = info.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << info;
        // Steps past the match. Without it the repeated stored and binary lines could be found
        // again in the same entry instead of in the next one.
        ++at;
    }

    auto extracted = [&](const std::string& name) {
        // With -p the bare content goes to the output. As error output is merged in, a warning
        // would spoil the comparison too.
        const std::string out = run("unzip -p " + path + " " + name);
        return Bytes(out.begin(), out.end());
    };
    EXPECT_TRUE(extracted("logs/text.xml") == text);
    EXPECT_TRUE(extracted("random.bin") == binary);
    EXPECT_TRUE(extracted("given.bin") == binary);
    EXPECT_TRUE(extracted("empty.txt").empty());
}

TEST_F(ZipFiles, ExtractWritesInsideTheFolderOnly) {
    const Bytes text = sampleText(3000);
    NV_BuildZip zip;
    const Bytes deflated = zlibDeflate(text, 6, 0);
    NV_ZipEntry* nested = zip.addCompressedEntry("a/b/c.txt", deflated.data(), int64_t(deflated.size()), false);
    Logger log;
    // With false the entry's folders are kept, and a and a/b are made on the way.
    ASSERT_EQ(nested->extractToFile(dir.c_str(), false, &log, nullptr), 1);
    std::ifstream in(dir + "/a/b/c.txt", std::ios::binary);
    EXPECT_TRUE(Bytes(std::istreambuf_iterator<char>(in), {}) == text);
    // With true the folder part is dropped and the file lands directly in the target folder.
    ASSERT_EQ(nested->extractToFile(dir.c_str(), true, &log, nullptr), 1);
    EXPECT_TRUE(std::filesystem::exists(dir + "/c.txt"));

    // Steps up at the start and in the middle, an absolute path, a drive letter and a backslash:
    // each is refused by its name alone.
    for (const char* bad : {"../escape.txt", "/tmp/abs.txt", "a/../../x.txt", "C:x.txt", "dir\\file.txt"}) {
        NV_ZipEntry* entry = zip.addEntry(bad, "x", 1, false);
        EXPECT_EQ(entry->extractToFile(dir.c_str(), false, &log, nullptr), 0) << bad;
    }
    EXPECT_NE(logText(log).find("Unsafe file name in zip entry"), std::string::npos);

    // A file stands where a folder is needed, so the target cannot be created and the failure must
    // be logged.
    std::ofstream(dir + "/plainfile") << "not a folder";
    const std::string underAFile = dir + "/plainfile/sub";
    EXPECT_EQ(nested->extractToFile(underAFile.c_str(), true, &log, nullptr), 0);
    EXPECT_NE(logText(log).find("Failed to create file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/../escape.txt"));

    // A size cap stops a small entry that inflates to a lot, and no partial file stays.
    const Bytes zeros(1 << 20, 0);
    const Bytes bomb = zlibDeflate(zeros, 9, 0);
    NV_ZipEntry* big = zip.addCompressedEntry("big.bin", bomb.data(), int64_t(bomb.size()), false);
    // The cap of 1000 bytes is far below the 1 MiB of zeros. The data start to come before the cap
    // is hit, so the check below matters: nothing may be left under the name.
    EXPECT_EQ(big->extractToFile(dir.c_str(), false, &log, nullptr, 1000), 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/big.bin"));
    // The same entry succeeds without the cap, so the refusal came from the cap and did not use
    // the entry up.
    EXPECT_EQ(big->extractToFile(dir.c_str(), false, &log, nullptr), 1);
    EXPECT_EQ(std::filesystem::file_size(dir + "/big.bin"), zeros.size());
}

// A missing file gives an empty text, so comparing with a text that is not empty also proves that
// the file exists.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One row of the table below. The check and holds fields are set together or both left null, since
// holds is read whenever check is set.
struct ExtractCase {
    const char* entry;     // the entry's name
    const char* data;      // its plain data
    bool corrupt = false;  // its deflate data is damaged
    // Handed to extractToFile as the size cap; the default is far above the short texts used here.
    uint64_t cap = 0xFFFFFFFFu;
    int result = 1;        // what extractToFile returns
    const char* check = nullptr;  // a file (in dest) and ...
    const char* holds = nullptr;  // ... what it holds afterwards ("<fifo>": still a FIFO)
};

// Extraction against a prepared folder: links to a folder and a file outside,
// a FIFO, a read-only file, existing files under entries that fail, two entries
// of one name. Nothing is written outside, nothing existing is lost, and every
// refusal names the entry.
TEST_F(ZipFiles, ExtractionStaysInItsFolderAndLosesNothing) {
    namespace fs = std::filesystem;
    const std::string outside = dir + "/outside", dest = dir + "/dest";
    fs::create_directories(outside);
    fs::create_directories(dest);
    std::ofstream(outside + "/victim.txt") << "victim";
    // A relative link target is resolved from the folder that holds the link, so this leads from
    // dest to the folder beside it.
    fs::create_directory_symlink("../outside", dest + "/sub");
    fs::create_symlink("../outside/victim.txt", dest + "/file-link");
    // Opening a FIFO for writing normally waits for a reader, so an extraction that simply opened
    // it would hang the test.
    ASSERT_EQ(::mkfifo((dest + "/fifo").c_str(), 0600), 0);
    std::ofstream(dest + "/readonly.txt") << "read-only";
    // Root may write a file whatever its mode says, so when the suite runs as root a failing open
    // cannot be what protects this one.
    fs::permissions(dest + "/readonly.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::ofstream(dest + "/report.xml") << "old report";
    std::ofstream(dest + "/report2.xml") << "old report 2";

    // The order of the rows counts. The second dup.txt meets the file the first has just written
    // from the same archive and is refused, while the tests further down show that a file from
    // before the extraction is replaced. The capped report has 25 bytes against a cap of 5.
    const ExtractCase cases[] = {
        {"sub/x.txt", "through a folder link", false, 0xFFFFFFFFu, 0},
        {"sub/../../x.txt", "up and out", false, 0xFFFFFFFFu, 0},
        {"file-link", "through a file link", false, 0xFFFFFFFFu, 0, "file-link", "victim"},
        {"fifo", "into a FIFO", false, 0xFFFFFFFFu, 0, "fifo", "<fifo>"},
        {"readonly.txt", "over a read-only file", false, 0xFFFFFFFFu, 0, "readonly.txt", "read-only"},
        {"report.xml", "a report far over the cap", false, 5, 0, "report.xml", "old report"},
        {"report2.xml", "a report whose data are damaged", true, 0xFFFFFFFFu, 0, "report2.xml", "old report 2"},
        {"dup.txt", "first", false, 0xFFFFFFFFu, 1, "dup.txt", "first"},
        {"dup.txt", "second", false, 0xFFFFFFFFu, 0, "dup.txt", "first"},
        {"new/deeper/ok.txt", "made inside", false, 0xFFFFFFFFu, 1, "new/deeper/ok.txt", "made inside"},
    };
    // One container for all rows, so that the two entries of the same name belong to one archive.
    NV_BuildZip zip;
    for (const ExtractCase& c : cases) {
        const Bytes plain(c.data, c.data + std::strlen(c.data));
        Bytes packed = zlibDeflate(plain, 6, 0);
        // The first byte is kept and all others become 0xFF, so the stream begins as it did and
        // breaks further on.
        if (c.corrupt)
            for (size_t i = 1; i < packed.size(); ++i) packed[i] = 0xFF;
        NV_ZipEntry* entry = zip.addCompressedEntry(c.entry, packed.data(), int64_t(packed.size()), false);
        // A new log for each row, so a message found in it belongs to this entry.
        Logger log;
        EXPECT_EQ(entry->extractToFile(dest.c_str(), false, &log, nullptr, c.cap), c.result) << c.entry;
        // A refusal must name the full target path; for a name with two dots in it, the name as
        // the entry gives it.
        if (c.result == 0)
            EXPECT_NE(logText(log).find(std::string("filename: ") + (std::strstr(c.entry, "..") ? "" : dest + "/") +
                                        c.entry),
                      std::string::npos)
                << c.entry << "\n" << logText(log);
        // The FIFO is recognised by its type, because opening it to read its text would block.
        if (c.check && std::string(c.holds) == "<fifo>")
            EXPECT_TRUE(fs::is_fifo(dest + "/" + c.check)) << c.entry;
        else if (c.check)
            EXPECT_EQ(fileText(dest + "/" + c.check), c.holds) << c.entry;
    }
    EXPECT_EQ(fileText(outside + "/victim.txt"), "victim");
    // The whole folder is listed, so a stray file under any name would show.
    std::vector<std::string> outsideNow;
    for (const auto& e : fs::directory_iterator(outside)) outsideNow.push_back(e.path().filename().string());
    EXPECT_EQ(outsideNow, std::vector<std::string>{"victim.txt"});
    // The links must still be links: an extraction that replaced one with a file would also have
    // left the outside untouched.
    EXPECT_TRUE(fs::is_symlink(dest + "/sub"));
    EXPECT_TRUE(fs::is_symlink(dest + "/file-link"));
}

// Extraction makes a new file and gives it the entry's name: the bytes of a file
// already under that name (also reached by another name, or another user's)
// are never written, and a mount point, which cannot be replaced, is refused.
class ExtractionOverAFile : public ZipFiles {
protected:
    void SetUp() override {
        ZipFiles::SetUp();
        // The other user has to make a new file in dest and move it over the old name. Both need
        // write permission on the folder, and setting it by chmod keeps the umask out of it.
        std::filesystem::create_directories(dest);
        std::filesystem::create_directories(outside);
        // Reachable by the other user of the tests.
        ::chmod(dir.c_str(), 0755);
        ::chmod(dest.c_str(), 0777);
    }
    // Extracts an entry name holding "from the archive" into dest: its result.
    int extract(const char* name, std::string* logged = nullptr) {
        const std::string data = "from the archive";
        NV_BuildZip zip;
        NV_ZipEntry* entry = zip.addEntry(name, const_cast<char*>(data.data()), int64_t(data.size()), false);
        Logger log;
        // The container lives just for this call, so each extraction comes from an archive of its
        // own.
        const int result = entry->extractToFile(dest.c_str(), false, &log, nullptr);
        if (logged) *logged = logText(log);
        return result;
    }
    // The same in a child process that first runs prepare; its result, or -1.
    int extractInChild(const char* name, const std::function<bool()>& prepare) {
        const pid_t child = ::fork();
        // Exit code 0 or 1 is the result of the extraction and 2 means that prepare failed. _exit
        // leaves without unwinding, so the child does not run TearDown and delete the folder the
        // parent still uses.
        if (child == 0) ::_exit(prepare() ? extract(name) : 2);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal has no exit code and gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Reads up to 64 bytes from the start without moving the descriptor's position; a failed read
    // gives an empty text.
    static std::string textOf(int fd) {
        std::string text(64, '\0');
        const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
        text.resize(n > 0 ? size_t(n) : 0);
        return text;
    }
    // Built from the base class's folder name, which is initialised before these members.
    std::string dest = dir + "/dest", outside = dir + "/outside";
};

TEST_F(ExtractionOverAFile, AHardLinkKeepsItsBytes) {
    std::ofstream(outside + "/hl-victim.txt") << "victim";
    // Both names now lead to one file, so writing into hl.txt in place would change the victim as
    // well.
    ASSERT_EQ(::link((outside + "/hl-victim.txt").c_str(), (dest + "/hl.txt").c_str()), 0);
    EXPECT_EQ(extract("hl.txt"), 1);
    EXPECT_EQ(fileText(dest + "/hl.txt"), "from the archive");
    EXPECT_EQ(fileText(outside + "/hl-victim.txt"), "victim");
    struct stat victim {};
    ASSERT_EQ(::stat((outside + "/hl-victim.txt").c_str(), &victim), 0);
    // One name is left on the old file: the name in dest was given to a new file instead of being
    // written through.
    EXPECT_EQ(victim.st_nlink, 1u);
}

TEST_F(ExtractionOverAFile, AnotherUsersFileKeepsItsBytes) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs the suite to run as root";
    const std::string theirs = dest + "/theirs.txt";
    std::ofstream(theirs) << "theirs";
    ASSERT_EQ(::chown(theirs.c_str(), 1002, 1002), 0);
    // Anyone may write the file, so a plain open for writing would succeed for uid 1001 and
    // overwrite the content.
    ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);
    // Extracted by root, and by a user who may write the file but not give it back.
    for (const uid_t extractor : {uid_t(0), uid_t(1001)}) {
        // Keeps the old file reachable after its name has gone to the new one; its bytes are read
        // back through this descriptor below.
        const int old = ::open(theirs.c_str(), O_RDONLY);
        ASSERT_GE(old, 0);
        EXPECT_EQ(extractInChild("theirs.txt", [&] {
                      // Root goes on as it is. For the other user the groups are dropped first and
                      // the user id last, because changing groups is no longer permitted once root
                      // is given up.
                      return extractor == 0 ||
                             (::setgroups(0, nullptr) == 0 && ::setresgid(extractor, extractor, extractor) == 0 &&
                              ::setresuid(extractor, extractor, extractor) == 0);
                  }),
                  1)
            << extractor;
        EXPECT_EQ(fileText(theirs), "from the archive") << extractor;
        // The name shows the new content while the old file still holds the old one, so nothing
        // was written into it.
        EXPECT_EQ(textOf(old), "theirs") << extractor;
        ::close(old);
        // The name now belongs to the extracted file, so the next round gets a new one with the
        // owner and mode it needs.
        std::filesystem::remove(theirs);
        std::ofstream(theirs) << "theirs";
        ASSERT_EQ(::chown(theirs.c_str(), 1002, 1002), 0);
        ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);
    }
}

TEST_F(ExtractionOverAFile, AMountPointIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    std::ofstream(outside + "/mounted-victim.txt") << "victim";
    std::ofstream(dest + "/mnt.txt") << "the mount point";
    const int result = extractInChild("mnt.txt", [&] {
        // The child gets a mount namespace of its own, made private from the root down so that the
        // bind mount does not spread back to the parent. The victim then appears under the name
        // mnt.txt.
        return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount((outside + "/mounted-victim.txt").c_str(), (dest + "/mnt.txt").c_str(), nullptr, MS_BIND,
                       nullptr) == 0;
    });
    // 2 is the code for a failed prepare, as where namespaces are not permitted, and tells nothing
    // about the extraction.
    if (result == 2) GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fileText(outside + "/mounted-victim.txt"), "victim");
    // The mount exists in the child alone, so the parent reads the file beneath it; both files
    // must be unchanged.
    EXPECT_EQ(fileText(dest + "/mnt.txt"), "the mount point");
}

TEST(ClsZip, AppendErrors) {
    ClsZip zip;
    const char data[] = "abc";
    EXPECT_EQ(zip.appendData(nullptr, data, 3), nullptr);
    EXPECT_NE(logText(zip.log()).find("null parameter"), std::string::npos);
    // The name is empty here as well, yet it is the length that has to be reported.
    EXPECT_EQ(zip.appendData("", data, 0), nullptr);
    EXPECT_NE(logText(zip.log()).find("Data length must be > 0"), std::string::npos);
    EXPECT_EQ(zip.appendData("", data, 3), nullptr);
    EXPECT_NE(logText(zip.log()).find("No filename was provided"), std::string::npos);
    DataBuffer empty;
    EXPECT_EQ(zip.appendCompressed("x", empty), nullptr);
    // None of the refused calls may leave an entry behind.
    EXPECT_EQ(zip.builder()->count(), 0);
}

TEST(ClsZip, BadIndexLogsTheRange) {
    ClsZip zip;
    // Deleting the handle does not remove the entry: index 1 still finds b at the end.
    delete zip.appendData("a", "1", 1);
    delete zip.appendData("b", "2", 1);
    // The first values outside the valid range 0 to 1, one on each side.
    for (int index : {-1, 2}) {
        // Cleared so that the message found belongs to this index and not to the one before.
        zip.log().clearLog();
        EXPECT_EQ(zip.getEntryByIndex(index), nullptr);
        const std::string text = logText(zip.log());
        EXPECT_NE(text.find("Bad index"), std::string::npos) << text;
        EXPECT_NE(text.find("max_index"), std::string::npos);
        EXPECT_NE(text.find("1"), std::string::npos);
    }
    std::unique_ptr<ClsZipEntry> second(zip.getEntryByIndex(1));
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->entry()->name.getString(), "b");
}

TEST(ClsZip, PlainCopiedCompressedInflatesBack) {
    const Bytes text = sampleText(70000);
    ClsZip zip;
    std::unique_ptr<ClsZipEntry> plain(zip.appendData("x", text.data(), uint32_t(text.size())));
    DataBuffer compressed;
    ASSERT_TRUE(plain->copyCompressed(compressed));
    // The entry holds plain data and is deflated for this call, with the same bytes as zlib at
    // level 6. They then go back in as a compressed entry.
    EXPECT_TRUE(bytesOf(compressed) == zlibDeflate(text, 6, 0));
    std::unique_ptr<ClsZipEntry> packed(zip.appendCompressed("y", compressed));
    DataBuffer back;
    ASSERT_TRUE(packed->inflate(back));
    EXPECT_TRUE(bytesOf(back) == text);
}

TEST(ClsZip, InvalidDataAndDeadHandlesAreReported) {
    auto zip = std::make_unique<ClsZip>();
    DataBuffer garbage;
    // The escape ends at the g, which is no hex digit, so this is one byte and seven letters, 8 in
    // all.
    garbage.setData("\x07garbage", 8);
    std::unique_ptr<ClsZipEntry> bad(zip->appendCompressed("broken.bin", garbage));
    DataBuffer out;
    EXPECT_FALSE(bad->inflate(out));
    std::string text = logText(bad->log());
    EXPECT_NE(text.find("Invalid compressed data to inflate"), std::string::npos) << text;
    EXPECT_NE(text.find("broken.bin"), std::string::npos);

    zip.reset();  // deletes the entries; the handle hears of it
    // The handle outlives the container. Its entry turns null, its calls fail, and its own log can
    // still be read.
    EXPECT_EQ(bad->entry(), nullptr);
    EXPECT_FALSE(bad->inflate(out));
    EXPECT_FALSE(bad->copyCompressed(out));
    EXPECT_NE(logText(bad->log()).find("Object not initialized"), std::string::npos);
}

TEST(NV_DataEntry, TimeIsTheLocalTimeOfCreation) {
    NV_DataEntry entry(false);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A DOS date keeps the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
    // the lowest five.
    EXPECT_EQ(entry.dosDate() >> 9, local.tm_year + 1900 - 1980);
    EXPECT_EQ((entry.dosDate() >> 5) & 15, local.tm_mon + 1);
    EXPECT_EQ(entry.dosDate() & 31, local.tm_mday);
    // A DOS time holds the hour from bit 11 up, the minute in six bits from bit 5 and half the
    // seconds in the lowest five.
    const int seconds = (entry.dosTime() >> 11) * 3600 + ((entry.dosTime() >> 5) & 63) * 60 + (entry.dosTime() & 31) * 2;
    const int expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // Halving can lose a second, as 31 is kept as 15 and read back as 30, and the clock may move
    // on between the two readings.
    EXPECT_LE(std::abs(expected - seconds), 3);
    const uint64_t fileTime = entry.getFileTime();
    entry.setFileTime(fileTime);
    EXPECT_EQ(entry.getFileTime(), fileTime);
}

TEST(NV_DataEntry, SizesAndCompressedSizeCache) {
    const Bytes text = sampleText(20000);
    NV_BuildZip zip;
    NV_DataEntry* plain = zip.addEntry("p", text.data(), int64_t(text.size()), false);
    const Bytes deflated = zlibDeflate(text, 6, 0);
    // The entry holds plain data, so this size is known only by deflating it.
    EXPECT_EQ(plain->compressedSize(), deflated.size());
    EXPECT_EQ(plain->uncompressedSize(), text.size());
    // Changing the level must make the remembered size invalid; otherwise the next line would
    // return the one for level 6.
    plain->level = 1;
    EXPECT_EQ(plain->compressedSize(), zlibDeflate(text, 1, 0).size());
    NV_DataEntry* packed = zip.addCompressedEntry("c", deflated.data(), int64_t(deflated.size()), false);
    // The plain size is not known yet, so twice the compressed size stands in as an estimate.
    // Asking for the uncompressed size finds the real one, and from then on the progress size is
    // exact, so the order of these calls matters.
    EXPECT_EQ(packed->progressSize(), 2 * deflated.size());
    EXPECT_EQ(packed->uncompressedSize(), text.size());
    EXPECT_EQ(packed->progressSize(), text.size());
    EXPECT_EQ(packed->compressedSize(), deflated.size());
}

TEST(ZipPipeline, StoreAndDeflateAgreeOnCrcAndText) {
    for (const Bytes& data : {sampleText(60000), sampleText(60001), sampleRandom(1000)}) {
        // The starting values differ between the two runs, so results that were never written
        // could not pass as equal.
        uint32_t crcStore = 0, crcDeflate = 1;
        bool textStore = false, textDeflate = true;
        DataBuffer stored, deflated;
        ZipPipeline store, deflate;
        // The only setting that differs: this pipeline passes the bytes through, while the other
        // deflates them.
        store.compress = false;
        store.setSource(data.data(), data.size());
        store.setDestinationBuffer(&stored);
        deflate.setSource(data.data(), data.size());
        deflate.setDestinationBuffer(&deflated);
        ASSERT_TRUE(store.run(crcStore, textStore));
        ASSERT_TRUE(deflate.run(crcDeflate, textDeflate));
        EXPECT_EQ(crcStore, crcDeflate);
        EXPECT_EQ(textStore, textDeflate);
        EXPECT_TRUE(bytesOf(stored) == data);
        EXPECT_TRUE(bytesOf(deflated) == zlibDeflate(data, 6, 0));
        EXPECT_EQ(store.compressedSize(), data.size());
        EXPECT_EQ(deflate.compressedSize(), deflated.getSize());
    }
}

TEST(ZipPipeline, DestinationErrors) {
    Logger log;
    ZipPipeline toFile;
    toFile.log = &log;
    toFile.setSource("abc", 3);
    // The folder does not exist, so opening the file fails and run() has to report it with the
    // path.
    toFile.setDestinationPath("/nonexistent-dir/x.bin");
    uint32_t crc;
    bool text;
    EXPECT_FALSE(toFile.run(crc, text));
    ZipPipeline toMemory;
    toMemory.log = &log;
    toMemory.setSource("abc", 3);
    // A null buffer is accepted here and becomes an error when run() is called.
    toMemory.setDestinationBuffer(nullptr);
    EXPECT_FALSE(toMemory.run(crc, text));
    const std::string all = logText(log);
    EXPECT_NE(all.find("Failed to open file for writing"), std::string::npos);
    EXPECT_NE(all.find("/nonexistent-dir/x.bin"), std::string::npos);
    EXPECT_NE(all.find("Data buffer object missing when trying to stream into memory"), std::string::npos);
}

TEST(PipelineHelp, InflateFailsOnInvalidOrTruncatedData) {
    PipelineHelp help;
    DataBuffer out;
    const Bytes good = zlibDeflate(sampleText(5000), 6, 0);
    EXPECT_TRUE(help.inflateMemoryToMemory(good.data(), good.size(), out));
    out.clear();
    // With the last three bytes gone, most of the text inflates but the end of the stream is
    // missing, which must count as failure.
    EXPECT_FALSE(help.inflateMemoryToMemory(good.data(), good.size() - 3, out));
    // In deflate the block type bits 11 are reserved, so a stream cannot start with 0xFF.
    EXPECT_FALSE(help.inflateMemoryToMemory("\xff\xff\xff", 3, out));
}

} // namespace
