// The node operations that compress, encrypt, code and post content, through COM.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ComClient.h"
#include "DeflateSamples.h"
#include "MiniHttpServer.h"
#include "WatchedChild.h"

namespace {

// A VARIANT holding a one-dimensional byte array (owned).
struct ByteVariant {
    VARIANT v;
    explicit ByteVariant(const Bytes& bytes) {
        VariantInit(&v);
        v.vt = VT_ARRAY | VT_UI1;
        v.parray = SafeArrayCreateVector(VT_UI1, 0, ULONG(bytes.size()));
        // An empty vector may have a null data(), which memcpy must not be given even for zero
        // bytes.
        if (!bytes.empty()) std::memcpy(v.parray->pvData, bytes.data(), bytes.size());
    }
    ~ByteVariant() { VariantClear(&v); }
};

// The bytes of an output VARIANT (cleared afterwards); vt reports its type.
Bytes takeBytes(VARIANT& v, VARTYPE* vt = nullptr) {
    // The type has to be read here, because VariantClear resets it to VT_EMPTY.
    if (vt) *vt = v.vt;
    Bytes out;
    if (v.vt == (VT_ARRAY | VT_UI1) && v.parray) {
        const auto* p = static_cast<const uint8_t*>(v.parray->pvData);
        out.assign(p, p + v.parray->rgsabound[0].cElements);
    }
    VariantClear(&v);
    return out;
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

long cdataOf(INorvaneXml* node) {
    // The preset -1 is neither flag value, so a getter that fails without writing shows up in the
    // comparison.
    LONG flag = -1;
    node->get_Cdata(&flag);
    return flag;
}

long childCount(INorvaneXml* node) {
    LONG n = -1;
    node->get_NumChildren(&n);
    return n;
}

// Lines of 72 characters each ending in CRLF, the last one shorter, then CRLF.
void expectBase64Layout(const std::string& text) {
    // An ASSERT in this helper leaves only the helper; the calling test is marked as failed but
    // runs on. An empty text fails here, so callers pass only content that holds data.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        // A line is the last one when nothing follows its CRLF. For 100 characters of base64 the
        // text has 104: the first line ends at 72, and 74 < 104 demands exactly 72; the second
        // runs from 74 to 102, and its 28 characters only have to stay within 72.
        if (end + 2 < text.size()) EXPECT_EQ(end - at, 72u);
        else EXPECT_LE(end - at, 72u);
        at = end + 2;
    }
}

const char* kEmptyCases[] = {"CompressNode", "DecompressNode", "DecompressSubtree", "EncryptNode", "DecryptNode"};

TEST(NodeCoded, EmptyContentIsLeftAlone) {
    for (const char* op : kEmptyCases) {
        Node node = loadNode("<a x=\"1\"/>");
        const std::string before = xmlOf(node.get());
        // Starting from E_FAIL makes a name in kEmptyCases that matches no branch below fail the
        // test instead of passing unrun.
        HRESULT hr = E_FAIL;
        const std::string name = op;
        if (name == "CompressNode") hr = node->CompressNode();
        if (name == "DecompressNode") hr = node->DecompressNode();
        if (name == "DecompressSubtree") hr = node->DecompressSubtree();
        if (name == "EncryptNode") hr = node->EncryptNode(Bstr(u"pw"));
        if (name == "DecryptNode") hr = node->DecryptNode(Bstr(u"pw"));
        EXPECT_EQ(hr, S_OK) << op;
        EXPECT_EQ(xmlOf(node.get()), before) << op;
    }
}

TEST(NodeCoded, CompressNodeRoundTripsTheContent) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "Sand, dense, brown, moist; blow count " + std::to_string(i) + ". ";
    Node node = newNode();
    ASSERT_EQ(node->put_Content(Bstr(text)), S_OK);
    ASSERT_EQ(node->CompressNode(), S_OK);
    const std::string stored = contentOf(node.get());
    // Base64 turns 3 bytes into 4 characters and adds line ends, so staying under a third of the
    // text means the deflated data is under about a quarter of it.
    EXPECT_LT(stored.size(), text.size() / 3);
    expectBase64Layout(stored);
    // CompressNode leaves the Cdata flag at 0, unlike CompressSubtree, which the next test expects
    // to set it to 1.
    EXPECT_EQ(cdataOf(node.get()), 0);
    ASSERT_EQ(node->DecompressNode(), S_OK);
    EXPECT_EQ(contentOf(node.get()), text);
}

TEST(NodeCoded, CompressSubtreeRoundTripsTheWholeNode) {
    // A node with children, and one with content: each comes back with its tag,
    // attributes, content, children and Cdata flag.
    for (const char* xml : {"<Log id=\"7\" name=\"B-1\"><Layer depth=\"1.5\">sand</Layer><Layer/>"
                            "<Sample n=\"2\"><Blows>5 8 11</Blows></Sample></Log>",
                            "<Log id=\"7\" name=\"B-1\">top &amp; more</Log>"})
        for (long cdataBefore : {0L, 1L}) {
            Node node = loadNode(xml);
            ASSERT_EQ(node->put_Cdata(cdataBefore), S_OK);
            // Taken after put_Cdata, so that the comparison at the end covers the flag's effect on
            // the written XML as well.
            const std::string before = xmlOf(node.get());
            const std::string content = contentOf(node.get());
            const long children = childCount(node.get());
            ASSERT_EQ(node->CompressSubtree(), S_OK);
            EXPECT_EQ(childCount(node.get()), 0);
            // The flag is 1 here whichever value the node had before, so DecompressSubtree can
            // restore the old value only from the packed data.
            EXPECT_EQ(cdataOf(node.get()), 1);
            EXPECT_EQ(tagOf(node.get()), "Log");
            EXPECT_EQ(attr(node.get(), "name"), "B-1");
            expectBase64Layout(contentOf(node.get()));
            ASSERT_EQ(node->DecompressSubtree(), S_OK);
            EXPECT_EQ(xmlOf(node.get()), before);
            EXPECT_EQ(childCount(node.get()), children);
            EXPECT_EQ(contentOf(node.get()), content);
            // A flag on an empty content is not written, so it cannot come back.
            EXPECT_EQ(cdataOf(node.get()), content.empty() ? 0 : cdataBefore);
        }
}

TEST(NodeCoded, DecompressedContentIsTextTheDocumentCanHold) {
    // The inflated bytes become the content as the tree holds it: in the
    // document's charset, with characters XML allows; anything else is refused
    // and the content stays as it was.
    const std::string latin = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>";
    struct Case {
        const char* what;
        std::string document;
        std::string bytes;
        const char* content;  // UTF-8; null: refused
        const char* refusal;
    };
    const Case cases[] = {
        {"a control character", "<a/>", "a\x01" "b", nullptr, "U+0001"},
        {"a NUL", "<a/>", std::string("a\0b", 3), nullptr, "U+0000"},
        {"bytes that are no UTF-8", "<a/>", "\xFF\xFE", nullptr, "no text in the document's charset"},
        {"UTF-8 text", "<a/>", "caf\xC3\xA9 &#0; <x>", "caf\xC3\xA9 &#0; <x>", ""},
        {"Windows-1252 text with a reference to what it lacks", latin, "caf\xE9 &#937;", "caf\xC3\xA9 \xCE\xA9", ""},
        {"a reference to a character XML does not allow", latin, "x&#1;", nullptr, "U+0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node node = loadNode(c.document);
        ByteVariant compressed(bytesOf(c.bytes));
        // Zip 1 and encrypt 0 store the deflated bytes as base64 without judging them as text.
        // That is how control characters, NUL and broken UTF-8 get into the node, leaving
        // DecompressNode to refuse them.
        ASSERT_EQ(node->SetBinaryContent(1, 0, nullptr, compressed.v), S_OK);
        const std::string before = xmlOf(node.get());
        if (!c.content) {
            EXPECT_EQ(node->DecompressNode(), E_FAIL);
            const std::string why = takeError().description;
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
            // A refusal has to leave the compressed content in place, so the whole XML is compared
            // and not just the result code.
            EXPECT_EQ(xmlOf(node.get()), before);
            continue;
        }
        ASSERT_EQ(node->DecompressNode(), S_OK);
        EXPECT_EQ(contentOf(node.get()), c.content);
        // Loading the written XML again shows that it was escaped properly: the literal text
        // "&#0;" must come back as those four characters, not as a reference to NUL.
        Node again = loadNode(xmlOf(node.get()));
        EXPECT_EQ(contentOf(again.get()), c.content);
    }
    // A subtree comes back in the document's charset, references to what it lacks too.
    Node node = loadNode("<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><s a=\"&#937;\">\xC3\xA9&#8804;</s></r>");
    Node s = child(node.get(), 0);
    const std::string before = xmlOf(node.get());
    ASSERT_EQ(s->CompressSubtree(), S_OK);
    ASSERT_EQ(s->DecompressSubtree(), S_OK);
    // Windows-1252 has neither U+2264 (&#8804;) nor U+03A9 (&#937;). Both must survive as
    // references while packed and read back as the UTF-8 bytes E2 89 A4 and CE A9.
    EXPECT_EQ(contentOf(s.get()), "\xC3\xA9\xE2\x89\xA4");
    EXPECT_EQ(attr(s.get(), "a"), "\xCE\xA9");
    ASSERT_EQ(s->put_Cdata(0), S_OK);
    EXPECT_EQ(xmlOf(node.get()), before);
}

TEST(NodeCoded, ChildrenHeldByOtherObjectsSurviveCompression) {
    Node node = loadNode("<a><b>kept</b></a>");
    Node b = child(node.get(), 0);
    ASSERT_EQ(node->CompressSubtree(), S_OK);
    // The node itself has no children at this point, yet the reference in b must keep the removed
    // child and its content alive.
    EXPECT_EQ(contentOf(b.get()), "kept");
    ASSERT_EQ(node->DecompressSubtree(), S_OK);
    EXPECT_EQ(childCount(node.get()), 1);
    EXPECT_EQ(contentOf(b.get()), "kept");
}

// The name does double duty: it becomes the test's name, so it may hold only letters and digits,
// and the test body compares it to choose the preparation steps.
struct BadContent {
    const char* name;
    std::string content;
    const char* error;
};

class UndecodableContent : public testing::TestWithParam<BadContent> {};

// Data that do not decode, inflate or parse fail and leave the node as it was.
TEST_P(UndecodableContent, DecompressFailsAndKeepsTheNode) {
    Node node = loadNode("<a><b/></a>");
    ASSERT_EQ(node->put_Content(Bstr(GetParam().content)), S_OK);
    // Compressing the text first lets it decode and inflate correctly, so the XML parser is the
    // only stage left to fail.
    if (std::string(GetParam().name) == "NotXml") ASSERT_EQ(node->CompressNode(), S_OK);
    if (std::string(GetParam().name) == "Truncated") {
        ASSERT_EQ(node->CompressNode(), S_OK);
        std::string half = contentOf(node.get());
        // Half of the base64 still decodes, but the deflate stream in it breaks off before its
        // end, so the expected error is the one from unzipping and not the one from base64.
        half.resize(half.size() / 2);
        ASSERT_EQ(node->put_Content(Bstr(half)), S_OK);
    }
    const std::string before = xmlOf(node.get());
    const bool subtree = std::string(GetParam().name) == "NotXml";
    // Only DecompressSubtree parses what it inflates. DecompressNode would accept the same text as
    // plain content, so the NotXml case cannot use it.
    EXPECT_EQ(subtree ? node->DecompressSubtree() : node->DecompressNode(), E_FAIL);
    EXPECT_EQ(xmlOf(node.get()), before);
    // The message has to arrive in two places: the node's own log and the COM error record.
    EXPECT_NE(logText(node.get()).find(GetParam().error), std::string::npos) << logText(node.get());
    ErrorRecord error = takeError();
    EXPECT_TRUE(error.present);
    EXPECT_NE(error.description.find(GetParam().error), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Node, UndecodableContent,
    testing::Values(BadContent{"NotBase64", "!!!!", "Failed to decode base64 data"},
                    BadContent{"NotDeflate", "/////w==", "Failed to unzip data"},
                    BadContent{"Truncated", std::string(3000, 'q') + "xyz", "Failed to unzip data"},
                    BadContent{"NotXml", "no element in here", "Failed to parse the decompressed XML"}),
    [](const testing::TestParamInfo<BadContent>& info) { return info.param.name; });

TEST(NodeCoded, EncryptionRoundTripAndWrongPassword) {
    Node node = newNode();
    ASSERT_EQ(node->put_Content(Bstr(std::string("Boring B-12, confidential"))), S_OK);
    ASSERT_EQ(node->EncryptNode(Bstr(u"s3cret")), S_OK);
    const std::string cipher = contentOf(node.get());
    EXPECT_EQ(cipher.find("Boring"), std::string::npos);
    expectBase64Layout(cipher);
    EXPECT_EQ(node->DecryptNode(Bstr(u"wrong")), E_FAIL);
    // The failed attempt must not touch the cipher text, since the right password is tried on the
    // same content just below.
    EXPECT_EQ(contentOf(node.get()), cipher);
    EXPECT_NE(logText(node.get()).find("Failed to decrypt data"), std::string::npos);
    takeError();
    ASSERT_EQ(node->DecryptNode(Bstr(u"s3cret")), S_OK);
    EXPECT_EQ(contentOf(node.get()), "Boring B-12, confidential");

    EXPECT_EQ(node->EncryptNode(nullptr), E_FAIL);
    EXPECT_EQ(takeError().description.find("Parameter is NULL") != std::string::npos, true);
    EXPECT_EQ(node->DecryptNode(nullptr), E_FAIL);
    takeError();
}

// The values go unchanged into the first two arguments of both SetBinaryContent and
// GetBinaryContent, which have to agree for the bytes to come back.
struct Flags {
    long zip;
    long encrypt;
};

class BinaryContent : public testing::TestWithParam<Flags> {};

TEST_P(BinaryContent, RoundTripsBytes) {
    Bytes data;
    // Every seventh byte is i modulo 256 and the others cycle through a, b and c: i = 0 gives 0, i
    // = 1 gives 'b', i = 259 gives 3. Zeros inside the data and at its very end expose code that
    // treats it as a terminated string.
    for (int i = 0; i < 5000; ++i) data.push_back(uint8_t(i % 7 == 0 ? i : 'a' + i % 3));
    data.push_back(0);
    Node node = newNode();
    ByteVariant in(data);
    ASSERT_EQ(node->SetBinaryContent(GetParam().zip, GetParam().encrypt, Bstr(u"pw"), in.v), S_OK);
    expectBase64Layout(contentOf(node.get()));
    VARIANT out;
    ASSERT_EQ(node->GetBinaryContent(GetParam().zip, GetParam().encrypt, Bstr(u"pw"), &out), S_OK);
    EXPECT_TRUE(takeBytes(out) == data);
    if (GetParam().encrypt) {
        // This must fail with zip 0 too, where no inflate step follows that could notice wrongly
        // decrypted bytes.
        EXPECT_EQ(node->GetBinaryContent(GetParam().zip, 1, Bstr(u"other"), &out), E_FAIL);
        takeError();
    }
}

INSTANTIATE_TEST_SUITE_P(Node, BinaryContent, testing::Values(Flags{0, 0}, Flags{1, 0}, Flags{0, 1}, Flags{1, 1}),
                         [](const testing::TestParamInfo<Flags>& info) {
                             // Flags{1, 0} becomes "zip1_encrypt0"; googletest accepts only
                             // letters, digits and underscores in such a name.
                             return "zip" + std::to_string(info.param.zip) + "_encrypt" +
                                    std::to_string(info.param.encrypt);
                         });

TEST(NodeCoded, BinaryContentFormsAndErrors) {
    Node node = newNode();
    ByteVariant abc(bytesOf("abc"));
    ASSERT_EQ(node->SetBinaryContent(0, 0, nullptr, abc.v), S_OK);
    // Three bytes make exactly four base64 characters, without padding, and even a single short
    // line gets its CRLF.
    EXPECT_EQ(contentOf(node.get()), "YWJj\r\n");

    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"ab");
    ASSERT_EQ(node->SetBinaryContent(0, 0, nullptr, text), S_OK);
    VariantClear(&text);
    VARIANT out;
    ASSERT_EQ(node->GetBinaryContent(0, 0, nullptr, &out), S_OK);
    // A BSTR is stored as its UTF-16 code units, low byte first and without the terminator, so two
    // characters come back as four bytes.
    EXPECT_TRUE(takeBytes(out) == Bytes({'a', 0, 'b', 0}));

    ByteVariant none(Bytes{});
    // An empty array is an error only when it is to be compressed. Without compression it gives an
    // empty content, which GetBinaryContent then refuses to decode.
    EXPECT_EQ(node->SetBinaryContent(1, 0, nullptr, none.v), E_FAIL);
    EXPECT_NE(takeError().description.find("Failed to append data to Zip object"), std::string::npos);
    ASSERT_EQ(node->SetBinaryContent(0, 0, nullptr, none.v), S_OK);
    EXPECT_EQ(contentOf(node.get()), "");
    EXPECT_EQ(node->GetBinaryContent(0, 0, nullptr, &out), E_FAIL);
    EXPECT_NE(takeError().description.find("Failed to decode base64 data"), std::string::npos);

    // Stored without compression, asked for with it: the bytes do not inflate.
    ASSERT_EQ(node->SetBinaryContent(0, 0, nullptr, abc.v), S_OK);
    EXPECT_EQ(node->GetBinaryContent(1, 0, nullptr, &out), E_FAIL);
    EXPECT_NE(takeError().description.find("Failed to unzip data"), std::string::npos);
}

// A decompression bomb (1 GiB of zeros in 1 MB) in a node: every inflate stops
// at 100 times the compressed size, before it holds more, and leaves the node as it was.
constexpr uint64_t kMemoryBound = uint64_t(400) << 20;

// Runs one of the three inflating calls by name; a name other than the two tested here ends up at
// GetBinaryContent. Only that call fills result, because the other two leave what they inflate in
// the node.
HRESULT inflateThrough(INorvaneXml* node, const std::string& op, Bytes* result = nullptr) {
    if (op == "DecompressNode") return node->DecompressNode();
    if (op == "DecompressSubtree") return node->DecompressSubtree();
    VARIANT out;
    const HRESULT hr = node->GetBinaryContent(1, 0, nullptr, &out);
    const Bytes bytes = takeBytes(out);
    if (result) *result = bytes;
    return hr;
}

class DecompressionBomb : public testing::TestWithParam<const char*> {};

TEST_P(DecompressionBomb, StopsAtTheRatioBeforeHoldingTheResult) {
    Node node = newNode();
    {
        // The bomb is a finished deflate stream, so it is stored with zip 0; compressing it again
        // would hide it under a second layer. The block frees the array before the watched run
        // starts.
        ByteVariant bomb(zeroBomb(uint64_t(1) << 30));
        ASSERT_EQ(node->SetBinaryContent(0, 0, nullptr, bomb.v), S_OK);
    }
    const std::string stored = contentOf(node.get());
    const std::string op = GetParam();
    // The lambda's return value arrives as run.exitCode and tells what went wrong: 1 the call was
    // not refused, 2 it failed with another message, 3 the node changed.
    const WatchedRun run = runWatched(
        [&] {
            if (inflateThrough(node.get(), op) != E_FAIL) return 1;
            if (takeError().description.find("refused as a decompression bomb") == std::string::npos) return 2;
            return contentOf(node.get()) == stored && childCount(node.get()) == 0 ? 0 : 3;
        },
        kMemoryBound, 120000);
    // The limit lies between the two outcomes: 100 times the roughly 1 MB stream is about 100 MB
    // and fits into 400 MB, while the full 1 GiB does not.
    EXPECT_FALSE(run.overLimit) << "it held more than " << (kMemoryBound >> 20) << " MB";
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    std::printf("%s: peak memory of a refused bomb %llu MB\n", op.c_str(),
                static_cast<unsigned long long>(run.peakGrowth >> 20));
}

INSTANTIATE_TEST_SUITE_P(Node, DecompressionBomb,
                         testing::Values("GetBinaryContent", "DecompressNode", "DecompressSubtree"));

// XML of count elements: a root holding count - 1 children made by child(i).
template <class Child>
Bytes xmlOfElements(size_t count, Child child) {
    std::string text = "<r>";
    // Starting at 1 counts the root as one of the elements: a count of 4 calls child(1) to
    // child(3).
    for (size_t i = 1; i < count; ++i) text += child(i);
    text += "</r>";
    return Bytes(text.begin(), text.end());
}

// The same for children "<a/>", doubled as they are made: millions take no time.
Bytes emptyElements(size_t count) {
    const std::string unit = "<a/>";
    std::string children = unit;
    while (children.size() * 2 <= unit.size() * (count - 1)) children += children;
    // Tops up the doubled text with a prefix of itself. For a count of 6, five children need 20
    // bytes: doubling goes 4, 8, 16 and stops, as 32 is too long, and 4 more bytes complete it.
    // The count must be at least 2, or the subtraction from the target length wraps around.
    children += children.substr(0, unit.size() * (count - 1) - children.size());
    const std::string text = "<r>" + children + "</r>";
    return Bytes(text.begin(), text.end());
}

// A node whose content is the raw deflate data of text at level (CompressSubtree's is 6).
Node nodeHolding(const Bytes& text, int level, size_t* compressedSize = nullptr) {
    Node node = loadNode("<kept x=\"1\"/>");
    ByteVariant stream(zlibDeflate(text, level, 0));
    // Measured on the deflate stream before base64 enlarges it, because the element limit is
    // counted per compressed byte.
    if (compressedSize) *compressedSize = stream.v.parray->rgsabound[0].cElements;
    // EXPECT and not ASSERT, since an ASSERT returns without a value and cannot be used in a
    // function that returns a Node.
    EXPECT_EQ(node->SetBinaryContent(0, 0, nullptr, stream.v), S_OK);
    return node;
}

// A tree bomb: 58 KB that inflate to 60 MB of "<a/>", under the byte limit, would be
// 15 million elements in some 2.7 GB. The tree is refused before any of it is built;
// the same bytes as a content are only bytes, and cost what they hold.
constexpr uint64_t kTreeBombBound = uint64_t(256) << 20;

class TreeBomb : public testing::TestWithParam<const char*> {};

TEST_P(TreeBomb, IsRefusedBeforeTheTreeIsBuilt) {
    Bytes small;
    // A small bomb of the same build is inflated by zlib first, so that a later refusal cannot be
    // put down to a malformed stream. Its 1000 children and the root make the 1001 elements
    // compared next.
    ASSERT_TRUE(zlibInflate(repeatBomb("<r>", "<a/>", 1000, "</r>"), small));
    EXPECT_TRUE(small == emptyElements(1001)) << "zlib agrees with the bomb's stream";
    const Bytes bomb = repeatBomb("<r>", "<a/>", 14999999, "</r>");
    // At under 59000 bytes, 4 elements per byte allow fewer than 236000, which is below the floor
    // of 262144. The floor is therefore the limit that applies, and 15 million elements are far
    // beyond it.
    EXPECT_LT(bomb.size(), 59000u);
    Node node = loadNode("<kept x=\"1\"/>");
    // The temporary lives until the call inside the macro has returned, so its array is valid for
    // as long as SetBinaryContent needs it.
    ASSERT_EQ(node->SetBinaryContent(0, 0, nullptr, ByteVariant(bomb).v), S_OK);
    const std::string stored = contentOf(node.get());
    const std::string op = GetParam();
    const WatchedRun run = runWatched(
        [&] {
            const HRESULT hr = inflateThrough(node.get(), op);
            // As a plain content the same 60 MB must be accepted, so this operation succeeds where
            // DecompressSubtree has to refuse.
            if (op == "DecompressNode") return hr == S_OK ? 0 : 1;
            if (hr != E_FAIL) return 1;
            const std::string why = takeError().description;
            if (why.find("more than 4 elements for each compressed byte") == std::string::npos) return 2;
            if (why.find("refused as a decompression bomb") == std::string::npos) return 3;
            // After the refusal the node must still be the one loaded above: the same content, no
            // children and its attribute x.
            return contentOf(node.get()) == stored && childCount(node.get()) == 0 && attr(node.get(), "x") == "1"
                       ? 0 : 4;
        },
        kTreeBombBound, 120000);
    EXPECT_FALSE(run.overLimit) << "it held more than " << (kTreeBombBound >> 20) << " MB";
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    std::printf("%s: peak memory of the tree bomb %llu MB\n", op.c_str(),
                static_cast<unsigned long long>(run.peakGrowth >> 20));
}

INSTANTIATE_TEST_SUITE_P(Node, TreeBomb, testing::Values("DecompressSubtree", "DecompressNode"));

// Past the floor of 262144 elements a tree gets 4 for each compressed byte: empty
// elements one past the floor are refused, while numbered rows, which compress as
// generated XML does, still come back.
TEST(NodeCoded, ATreePastTheFloorNeedsItsCompressedSize) {
    struct Case {
        const char* what;
        Bytes text;
        bool refused;
    };
    // The root counts as an element, so 262145 is exactly one past the floor. In the rows,
    // multiplying by 7919 and reducing modulo 1000003 makes the numbers jump (7919, 15838, and
    // 5710 at i = 127) instead of counting up, which keeps the text from compressing too well.
    const Case cases[] = {
        {"empty elements one past the floor", emptyElements(262145), true},
        {"numbered rows past the floor",
         xmlOfElements(270000, [](size_t i) { return "<row n=\"" + std::to_string(i * 7919 % 1000003) + "\"/>"; }),
         false},
    };
    for (const Case& c : cases) {
        size_t compressed = 0;
        Node node = nodeHolding(c.text, 6, &compressed);
        const std::string stored = contentOf(node.get());
        const HRESULT hr = node->DecompressSubtree();
        if (c.refused) {
            EXPECT_EQ(hr, E_FAIL) << c.what;
            EXPECT_NE(takeError().description.find("refused as a decompression bomb"), std::string::npos) << c.what;
            EXPECT_EQ(contentOf(node.get()), stored) << c.what;
            EXPECT_EQ(childCount(node.get()), 0) << c.what;
        } else {
            // Checks the test's own premise: 270000 elements need more than 67500 compressed
            // bytes. With fewer, a refusal would be correct and the case would prove nothing.
            EXPECT_GT(compressed * 4, 270000u) << c.what << ": the case does not need the ratio";
            EXPECT_EQ(hr, S_OK) << c.what;
            // One less than the 270000 elements, because the root is the node itself.
            EXPECT_EQ(childCount(node.get()), 269999) << c.what;
        }
    }
}

// Uniform data of honest size still inflates, at any ratio: 8 MiB of zeros from 8 KB.
TEST(NodeCoded, UniformDataBelowTheFloorInflates) {
    // 8 MiB from about 8 KB is a ratio near 1000, ten times what the bomb limit allows, so this
    // passes only because small results are exempt from the ratio.
    const uint64_t zeros = uint64_t(8) << 20;
    Node node = newNode();
    ByteVariant stream(zeroBomb(zeros));
    ASSERT_EQ(node->SetBinaryContent(0, 0, nullptr, stream.v), S_OK);
    Bytes plain;
    ASSERT_EQ(inflateThrough(node.get(), "GetBinaryContent", &plain), S_OK);
    EXPECT_TRUE(plain == Bytes(zeros, 0));
}

TEST(NodeCoded, EncodedWordsRoundTrip) {
    Node node = newNode();
    ByteVariant text(bytesOf("Grundwasser bei 3 m"));
    ASSERT_EQ(node->QEncodeContent(Bstr(u"iso-8859-1"), text.v), S_OK);
    // An encoded word has the form =?charset?Q?text?=, with B in place of Q for base64, so the
    // marker shows which encoder ran.
    EXPECT_NE(contentOf(node.get()).find("?Q?"), std::string::npos);
    VARIANT out;
    ASSERT_EQ(node->DecodeContent(&out), S_OK);
    EXPECT_TRUE(takeBytes(out) == bytesOf("Grundwasser bei 3 m"));
    ASSERT_EQ(node->BEncodeContent(Bstr(u"utf-8"), text.v), S_OK);
    EXPECT_NE(contentOf(node.get()).find("?B?"), std::string::npos);
    ASSERT_EQ(node->DecodeContent(&out), S_OK);
    EXPECT_TRUE(takeBytes(out) == bytesOf("Grundwasser bei 3 m"));

    // Content that is no encoded word is handed out as its own bytes. Empty content gives VT_NULL
    // and not an empty array, which is why the type is checked below.
    ASSERT_EQ(node->put_Content(Bstr(u"plain")), S_OK);
    ASSERT_EQ(node->DecodeContent(&out), S_OK);
    EXPECT_TRUE(takeBytes(out) == bytesOf("plain"));
    ASSERT_EQ(node->put_Content(Bstr(u"")), S_OK);
    VARTYPE vt = 0;
    ASSERT_EQ(node->DecodeContent(&out), S_OK);
    takeBytes(out, &vt);
    EXPECT_EQ(vt, VT_NULL);
}

TEST(NodeCoded, HttpPostSendsTheSubtreeAndWrapsTheReply) {
    MiniHttpServer server;
    server.reply(200, "<reply status=\"ok\"><item>1</item></reply>");
    Node node = loadNode("<q a=\"1\">x y&amp;<c/></q>");
    Node response;
    ASSERT_EQ(node->HttpPost(Bstr(server.url()), response.out()), S_OK);
    ASSERT_TRUE(response);
    EXPECT_EQ(tagOf(response.get()), "reply");
    EXPECT_EQ(attr(response.get(), "status"), "ok");
    // The server stores a request before it sends the response, so once HttpPost has returned with
    // the reply these accessors show this very request.
    EXPECT_EQ(server.requestLine(), "POST /post HTTP/1.1");
    EXPECT_EQ(server.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(server.header("user-agent"), "Norvane HTTP");
    const std::string body = server.body();
    // The XML is form-encoded on top of its own escaping: a blank becomes "+", and the entity
    // &amp; becomes %26amp%3B. Searching backwards from position 0 can match only at the start, so
    // this is a prefix test.
    EXPECT_EQ(body.rfind("xml=%3Cq+a%3D%221%22%3Ex+y%26amp%3B", 0), 0u) << body;

    ASSERT_EQ(node->put_HttpParamName(Bstr(u"doc")), S_OK);
    server.reply(200, "just text, not XML");
    // Blanks and tabs around the URL are tolerated. A 200 reply that is not XML still counts as
    // success, but the response is set to null, replacing the node from the first post, and the
    // text goes to the log.
    ASSERT_EQ(node->HttpPost(Bstr(" " + server.url() + "\t"), response.out()), S_OK);
    EXPECT_FALSE(response);
    EXPECT_EQ(server.body().rfind("doc=", 0), 0u);
    const std::string log = logText(node.get());
    EXPECT_NE(log.find("Failed to parse response"), std::string::npos);
    EXPECT_NE(log.find("just text, not XML"), std::string::npos);
}

TEST(NodeCoded, HttpPostFailures) {
    MiniHttpServer server;
    Node node = loadNode("<q/>");
    Node response;
    // The body is well-formed XML on purpose: the status alone must make the call fail and keep
    // the response null.
    server.reply(500, "<error/>");
    EXPECT_EQ(node->HttpPost(Bstr(server.url()), response.out()), E_FAIL);
    EXPECT_FALSE(response);
    std::string log = logText(node.get());
    EXPECT_NE(log.find("HTTP Post failed."), std::string::npos);
    EXPECT_NE(log.find("500"), std::string::npos);
    EXPECT_NE(takeError().description.find("HTTP Post failed."), std::string::npos);

    // Nothing is expected to listen on port 1, so the connection itself fails. That is logged with
    // a different message from a server that answers with an error status.
    EXPECT_EQ(node->HttpPost(Bstr(u"http://127.0.0.1:1/"), response.out()), E_FAIL);
    EXPECT_NE(logText(node.get()).find("HTTP transfer failed."), std::string::npos);
    takeError();
    // A URL of blanks is empty once trimmed and gets its own message, distinct from the one for a
    // null pointer.
    EXPECT_EQ(node->HttpPost(Bstr(u"   "), response.out()), E_FAIL);
    EXPECT_NE(takeError().description.find("URL parameter is empty"), std::string::npos);
    EXPECT_EQ(node->HttpPost(nullptr, response.out()), E_FAIL);
    EXPECT_NE(takeError().description.find("URL or response parameter is null"), std::string::npos);
}

} // namespace
