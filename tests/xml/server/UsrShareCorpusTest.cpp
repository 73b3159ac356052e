// Every XML file of the installed packages, recognised by its content whatever its
// name (.html, .page, .ui, .glade and the like count too): loaded with LoadXmlFile
// and written with SaveXml, it keeps the meaning libxml2 reads in it, at one of
// the levels of CanonicalMeaning.h (a file whose references libxml2 cannot
// replace included, counted as the documented limit apart), or it is refused with
// the reason in the log. Each file's outcome goes to
// build-test/tests/usr-share-xml-meaning.txt, with libxml2's reason for a file it
// does not take.
#include "CanonicalMeaning.h"
#include "ComClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whether the file begins as XML does: a declaration, a DOCTYPE, a comment or a
// start tag after an optional byte order mark and white space; or UTF-16 or
// UTF-32 (a byte order mark, or NUL bytes around a first '<').
bool looksLikeXml(const fs::path& file)
{
    // Plain reads: a stream per file of the whole tree would cost more than the test.
    char head[512];
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd >= 0 ? ::read(fd, head, sizeof head) : -1;
    if (fd >= 0) ::close(fd);
    const std::string_view bytes(head, n > 0 ? static_cast<size_t>(n) : 0);
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
        bytes.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4) || bytes.substr(0, 2) == std::string_view("<\0", 2) ||
        bytes.substr(0, 2) == std::string_view("\0<", 2))
        return true;
    size_t i = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < bytes.size() && std::strchr(" \t\r\n", bytes[i])) ++i;
    const std::string_view rest = bytes.substr(i);
    if (rest.size() < 2 || rest[0] != '<') return false;
    const char c = rest[1];
    return rest.substr(0, 5) == "<?xml" || rest.substr(0, 9) == "<!DOCTYPE" || rest.substr(0, 4) == "<!--" ||
           (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The log's reason for a refusal: its error lines, without the load's own summary.
std::string refusalReason(const std::string& log)
{
    std::string reason;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.find("Norvane parser failed") != std::string::npos || line.find("filename:") != std::string::npos ||
            line.find("LoadXmlFile") != std::string::npos || line.empty())
            continue;
        reason += (reason.empty() ? "" : "; ") + line;
    }
    return reason;
}

// What SaveXml writes for the node. A tree in UTF-8 (most files) is written by
// the same serialiser into GetXml's text, which spares a synced file per file.
std::string written(INorvaneXml* node, const std::string& out)
{
    BSTR encoding = nullptr;
    node->get_Encoding(&encoding);
    std::string charset = take(encoding);
    for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (charset.empty() || charset == "utf-8") return xmlOf(node);
    EXPECT_EQ(node->SaveXml(Bstr(out)), S_OK) << out;
    return readFile(out);
}

class UsrShareCorpus : public TempFolderTest {
protected:
    UsrShareCorpus() : TempFolderTest("norvane_corpus_") {}
};

} // namespace

// Files over 1 MiB are left out and at most 4000 files are read (in path order), so
// the run stays short under the sanitizers.
TEST_F(UsrShareCorpus, EveryXmlFileKeepsItsMeaningOrIsRefusedWithAReason)
{
    constexpr std::uintmax_t kMaxSize = 1u << 20;
    constexpr size_t kMaxFiles = 4000;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it("/usr/share", fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (it->file_size(ec) > kMaxSize || ec) continue;
        if (looksLikeXml(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxFiles) files.resize(kMaxFiles);
    if (files.empty()) GTEST_SKIP() << "no XML files under /usr/share";

    std::ofstream report(fs::path(STRATIK_BIN_DIR).parent_path() / "tests" / "usr-share-xml-meaning.txt");
    std::map<std::string, int> outcomes;
    std::vector<std::string> failures;
    const std::string out = (dir_ / "out.xml").string();
    for (const fs::path& file : files) {
        auto note = [&](const std::string& outcome, const std::string& detail = "") {
            ++outcomes[outcome];
            report << file.string() << ": " << outcome << (detail.empty() ? "" : ": " + detail) << "\n";
        };
        std::string why;
        const std::optional<Meanings> before = meaningsOf(file.string(), "", &why);
        if (!before) {
            note("not XML to libxml2", why);
            continue;
        }
        Node node = newNode();
        LONG ok = 0;
        ASSERT_EQ(node->LoadXmlFile(Bstr(file.string()), &ok), S_OK) << file;
        if (!ok) {
            // Nothing is written back, so nothing changes meaning; the log says why.
            const std::string reason = refusalReason(logText(node.get()));
            note("refused with reason", reason);
            if (reason.empty()) failures.push_back(file.string() + ": refused without a reason");
            continue;
        }
        // Read as if it stood in place of the file, so external entities resolve alike.
        const std::optional<Meanings> after = meaningsOfBytes(written(node.get(), out), file.string());
        std::string difference = "libxml2 refuses what was written";
        const Likeness likeness = after ? compareMeanings(*before, *after, &difference) : Likeness::Changed;
        note(likenessName(likeness), likeness == Likeness::Changed ? difference : "");
        if (likeness == Likeness::Changed) failures.push_back(file.string() + ": " + difference);
    }
    std::cout << files.size() << " files recognised by their content:";
    for (const auto& [outcome, count] : outcomes) std::cout << " " << count << " " << outcome << ";";
    std::cout << "\n";
    for (const std::string& line : failures) ADD_FAILURE() << line;
}
