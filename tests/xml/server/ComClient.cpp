/*
 * Carries test values across the COM boundary and sets up what the tests run on. Text going in is
 * turned from UTF-8 into UTF-16 by toUtf16 and held by a Bstr; text coming out passes through
 * take, which converts it and frees the BSTR, so the short getters return plain strings. Nodes
 * come from newNode, on which loadNode builds. Creating them needs a registered library, which a
 * static initializer arranges by adding a global gtest environment that runs before the first
 * test.
 */
#include "ComClient.h"

#include <com/server.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>


namespace {

// Expects well-formed UTF-8. The high bits of the lead byte tell how many bytes follow. F0 9D 84
// 9E decodes to 0x1D11E; less 0x10000 that is 0xD11E, whose upper ten bits give D834 and whose
// lower ten give DD1E.
std::u16string toUtf16(const std::string& s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
        else { cp = c & 0x07; extra = 3; }
        ++i;
        // The size check ends the loop at the end of the string when the last sequence is cut
        // short.
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

} // namespace

Bstr::Bstr(const std::string& text)
{
    std::u16string wide = toUtf16(text);
    // The length is passed along, so a NUL inside the text stays part of the BSTR.
    b_ = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string utf8(BSTR b)
{
    if (!b)
        return "<null>";
    std::string out;
    UINT n = SysStringLen(b);
    for (UINT i = 0; i < n; ++i) {
        char32_t cp = b[i];
        // A high surrogate is joined with the unit after it: D834 DD1E gives 0x10000 + 0xD000 +
        // 0x11E = 0x1D11E. One that ends the string has no partner and is written as three bytes.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (b[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string take(BSTR b)
{
    std::string text = utf8(b);
    SysFreeString(b);
    return text;
}

ErrorRecord takeError()
{
    ErrorRecord record;
    IErrorInfo* info = nullptr;
    // GetErrorInfo empties the thread's slot, so a second call without a new error returns a
    // record with present still false.
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return record;
    record.present = true;
    BSTR text = nullptr;
    info->GetDescription(&text);
    record.description = take(text);
    // Take has freed the description, so the pointer is cleared before it is passed out again.
    text = nullptr;
    info->GetSource(&text);
    record.source = take(text);
    info->GetGUID(&record.guid);
    info->Release();
    return record;
}

std::string libraryPath() { return std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so"; }

void registerLibrary()
{
    std::string error;
    HRESULT hr = com::registerServer(libraryPath(), false, &error);
    ASSERT_EQ(hr, S_OK) << error;
}

Node newNode()
{
    Node node;
    // EXPECT and not ASSERT, which needs a void function. On failure the test is marked as failed
    // and the returned Node may be empty.
    HRESULT hr = CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml,
                                  node.outVoid());
    EXPECT_EQ(hr, S_OK);
    EXPECT_TRUE(node);
    return node;
}

Node loadNode(const std::string& xml)
{
    Node node = newNode();
    LONG ok = 0;
    EXPECT_EQ(node->LoadXml(Bstr(xml), &ok), S_OK) << xml;
    EXPECT_EQ(ok, 1);
    return node;
}

std::string tagOf(INorvaneXml* node)
{
    BSTR b = nullptr;
    // The HRESULT is not checked here; a getter that leaves b null shows up as "<null>" in the
    // comparison.
    node->get_Tag(&b);
    return take(b);
}

std::string contentOf(INorvaneXml* node)
{
    BSTR b = nullptr;
    node->get_Content(&b);
    return take(b);
}

std::string xmlOf(INorvaneXml* node)
{
    BSTR b = nullptr;
    EXPECT_EQ(node->GetXml(&b), S_OK);
    return take(b);
}

std::string attr(INorvaneXml* node, const std::string& name)
{
    BSTR b = nullptr;
    EXPECT_EQ(node->GetAttrValue(Bstr(name), &b), S_OK);
    return take(b);
}

std::string logText(INorvaneXml* node)
{
    BSTR b = nullptr;
    node->get_ErrorLogText(&b);
    return take(b);
}

long treeId(INorvaneXml* node)
{
    LONG id = 0;
    node->get_TreeId(&id);
    return id;
}

Node child(INorvaneXml* node, long index)
{
    Node c;
    EXPECT_EQ(node->GetChild(index, c.out()), S_OK);
    return c;
}

// Every test program registers the library into its own registry first. Test cases
// run as parallel processes on one registry file: the first registers under a lock,
// the others find the registration and leave it alone (re-registering would remove
// the class key for a moment under a running test).
class RegisterEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* registryFile = std::getenv("STRATIK_REGISTRY");
        // Not the registry's own "<file>.lock": the registry takes that one while it writes.
        std::string lockPath = std::string(registryFile ? registryFile : "/tmp/norvane_tests") + ".register-lock";
        int lock = ::open(lockPath.c_str(), O_CREAT | O_RDWR, 0644);
        ASSERT_GE(lock, 0);
        ::flock(lock, LOCK_EX);
        std::string error;
        HRESULT hr = com::ensureRegistered(libraryPath(), CLSID_XmlFactory, &error);
        ::flock(lock, LOCK_UN);
        ::close(lock);
        // Checked only after the lock is released and closed, as a failing ASSERT returns at once.
        ASSERT_TRUE(SUCCEEDED(hr)) << error;
    }
};

// Gtest owns the environment and deletes it, so nothing here may.
[[maybe_unused]] static ::testing::Environment* const kRegister =
    ::testing::AddGlobalTestEnvironment(new RegisterEnvironment);

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void TempFolderTest::SetUp()
{
    // The process id keeps parallel runs apart. A parameterised test has a '/' in its name, which
    // makes a nested path, hence create_directories below.
    dir_ = std::filesystem::temp_directory_path() /
           (prefix_ + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left its folder behind.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

void TempFolderTest::TearDown() { std::filesystem::remove_all(dir_); }
