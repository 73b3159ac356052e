// Loading and saving with charsets through the interface: files in UTF-8, Windows-1252 and
// Shift_JIS, ConvertToEncoding and its refusals, and the validating parser.
#include "ComClient.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(STRATIK_FIXTURES) / "xml" / "charset";

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// A file that cannot be loaded still returns S_OK and reports 0 through ok, so callers check the
// returned value. The -1 shows up if the call never writes it.
LONG loadFile(INorvaneXml* node, const fs::path& p) {
  LONG ok = -1;
  EXPECT_EQ(node->LoadXmlFile(Bstr(p.string()), &ok), S_OK) << p;
  return ok;
}

// Starting from -1 tells an output left alone from both a refusal (0) and a success (1).
HRESULT convert(INorvaneXml* node, const std::string& charset, LONG* ok) {
  *ok = -1;
  return node->ConvertToEncoding(Bstr(charset), ok);
}

class CharsetFiles : public TempFolderTest {
 protected:
  CharsetFiles() : TempFolderTest("norvane_charset_") {}

  // The bytes SaveXml writes for the node.
  std::string saved(INorvaneXml* node) {
    // Each call writes the same out.xml, so a later save in one test replaces the earlier one.
    const fs::path out = dir_ / "out.xml";
    EXPECT_EQ(node->SaveXml(Bstr(out.string())), S_OK);
    return readFile(out);
  }
};

class SavedBack : public CharsetFiles, public ::testing::WithParamInterface<const char*> {};

// Holds only for fixtures already laid out the way SaveXml writes, since no difference in spacing
// or line breaks is forgiven.
TEST_P(SavedBack, ByteForByte) {
  const fs::path file = kFixtures / GetParam();
  Node node = newNode();
  ASSERT_EQ(loadFile(node.get(), file), 1);
  EXPECT_EQ(saved(node.get()), readFile(file));
}

INSTANTIATE_TEST_SUITE_P(Files, SavedBack, ::testing::Values("utf-8.xml", "windows-1252.xml", "shift_jis.xml"));

// source and expected name files in the fixture folder; charset is handed to the call as it stands
// and must match the spelling the expected file declares.
struct Conversion {
  const char* source;
  const char* charset;
  const char* expected;
};

// GoogleTest prints a parameter through this operator, so a failing case shows as "utf-8.xml to
// windows-1252" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Conversion& c) { return os << c.source << " to " << c.charset; }

class Converted : public CharsetFiles, public ::testing::WithParamInterface<Conversion> {};

TEST_P(Converted, IsSavedInTheTargetCharsetAndDeclaresIt) {
  Node node = newNode();
  ASSERT_EQ(loadFile(node.get(), kFixtures / GetParam().source), 1);
  // Loading may already have logged something, so the log is compared with its state before the
  // conversion, not with an empty one.
  const std::string logBefore = logText(node.get());
  LONG ok;
  ASSERT_EQ(convert(node.get(), GetParam().charset, &ok), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(saved(node.get()), readFile(kFixtures / GetParam().expected));
  EXPECT_EQ(logText(node.get()), logBefore) << "a successful conversion logs nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Files, Converted,
    ::testing::Values(Conversion{"windows-1252.xml", "utf-8", "utf-8.xml"},
                      Conversion{"utf-8.xml", "windows-1252", "windows-1252.xml"},
                      Conversion{"shift_jis.xml", "utf-8", "shift_jis-as-utf-8.xml"},
                      Conversion{"shift_jis-as-utf-8.xml", "Shift_JIS", "shift_jis.xml"}));

// Names are converted as well as values and text: the attribute name ends in C3 A9 in UTF-8 and in
// E9 in Latin-1, and the way back must restore the same bytes.
TEST_F(CharsetFiles, Latin1AndBackRoundTrips) {
  const std::string original =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Log Caf\xC3\xA9=\"\xC3\xA0 la r\xC3\xA8gle\">"
      "Sable gr\xC3\xA8s, tr\xC3\xA8s humide</Log>\n";
  Node node = loadNode(original);
  LONG ok;
  ASSERT_EQ(convert(node.get(), "iso-8859-1", &ok), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(saved(node.get()),
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n<Log Caf\xE9=\"\xE0 la r\xE8gle\">"
            "Sable gr\xE8s, tr\xE8s humide</Log>\n");
  ASSERT_EQ(convert(node.get(), "UTF-8", &ok), S_OK);
  EXPECT_EQ(ok, 1);
  std::string back = original;
  // The first match is the one in the declaration, and both spellings have five characters, so
  // nothing else shifts.
  back.replace(back.find("utf-8"), 5, "UTF-8");  // the name is declared as given
  EXPECT_EQ(saved(node.get()), back);
}

TEST_F(CharsetFiles, ConvertingFromAChildConvertsTheWholeTree) {
  // Through a file: text handed over as a COM string always arrives as UTF-8.
  const fs::path file = dir_ / "in.xml";
  // In Windows-1252, 0x80 is the euro sign (U+20AC, E2 82 AC in UTF-8) and 0xE9 is é (C3 A9).
  // Reading the file as Latin-1 would get the first one wrong, so the attribute proves which
  // charset was used.
  writeFile(file, "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<a k=\"\x80\"><b>\xE9</b></a>\n");
  Node root = newNode();
  ASSERT_EQ(loadFile(root.get(), file), 1);
  Node b = child(root.get(), 0);
  LONG ok;
  ASSERT_EQ(convert(b.get(), "utf-8", &ok), S_OK);
  EXPECT_EQ(ok, 1);
  // Saving from the root shows that the call on b changed the declaration and the parent's
  // attribute too. The line break after </b> comes from the saved layout, not from the input.
  EXPECT_EQ(saved(root.get()),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<a k=\"\xE2\x82\xAC\"><b>\xC3\xA9</b>\n</a>\n");
}

TEST_F(CharsetFiles, UndeclaredDocumentCountsAsAscii) {
  Node node = loadNode("<a>plain</a>");
  LONG ok;
  ASSERT_EQ(convert(node.get(), "windows-1252", &ok), S_OK);
  EXPECT_EQ(ok, 1);
  // The input has no declaration; the conversion adds one that names the target charset.
  EXPECT_EQ(xmlOf(node.get()), "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>\n<a>plain</a>\n");
}

struct Refusal {
  const char* name;
  std::string document;
  std::string charset;
  std::string log;  // the object's text log after the call
};

std::ostream& operator<<(std::ostream& os, const Refusal& r) { return os << r.name; }

class ConvertRefused : public ::testing::TestWithParam<Refusal> {};

// A refusal must leave the tree as it was, set ok to 0, log its reason and leave an error record
// whose description starts with the method's name. rfind with position 0 matches at the start
// alone.
TEST_P(ConvertRefused, FailsAndLeavesTheTree) {
  Node node = loadNode(GetParam().document);
  const std::string before = xmlOf(node.get());
  LONG ok;
  EXPECT_EQ(convert(node.get(), GetParam().charset, &ok), E_FAIL);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(xmlOf(node.get()), before);
  EXPECT_EQ(logText(node.get()), GetParam().log);
  ErrorRecord error = takeError();
  EXPECT_TRUE(error.present);
  EXPECT_EQ(error.description.rfind("(ConvertToEncoding)\n", 0), 0u) << error.description;
}

// Its declared charset is known, so the cases that use it can fail only on the target side.
const std::string kLatinDoc = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<a>caf\xC3\xA9</a>\n";

// The logs show the order of the checks: both names are looked up before the call gives up, the
// declared one first. The target " utf-8 " draws no complaint, so spaces around a name are
// accepted, while "utf8" is not a known name. In the last case both names are recognized and give
// code pages, but no converter exists between the two.
INSTANTIATE_TEST_SUITE_P(
    Charsets, ConvertRefused,
    ::testing::Values(
        Refusal{"UnknownTarget", kLatinDoc, "utf8",
                "TO Charset not recognized\r\ncharset: utf8\r\nInvalid TO Charset (3)\r\n"},
        Refusal{"UnknownDeclared", "<?xml version=\"1.0\" encoding=\"klingon\" ?>\n<a>x</a>\n", " utf-8 ",
                "FROM Charset not recognized\r\ncharset: klingon\r\nInvalid FROM Charset (11)\r\n"},
        Refusal{"BothUnknown", "<?xml version=\"1.0\" encoding=\"klingon\" ?>\n<a>x</a>\n", "",
                "FROM Charset not recognized\r\ncharset: klingon\r\nInvalid FROM Charset (11)\r\n"
                "TO Charset not recognized\r\ncharset: \r\nInvalid TO Charset (3)\r\n"},
        Refusal{"NoConverter", kLatinDoc, "x-mac-japanese",
                "Failed to create charset converter\r\nfromCodePage: 65001\r\ntoCodePage: 10001\r\n"}));

TEST(ConvertToEncoding, NullArgument) {
  Node node = loadNode("<a/>");
  // Neither 0 nor 1, so the 0 checked below must have been written by the call itself.
  LONG ok = 7;
  EXPECT_EQ(node->ConvertToEncoding(nullptr, &ok), E_FAIL);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(logText(node.get()), "Parameter is NULL\r\n");
  EXPECT_EQ(node->ConvertToEncoding(Bstr(u"utf-8"), nullptr), E_FAIL);
  // Takes the record these failures left, so that a later test does not find it.
  takeError();
}

// The 5 must read back as 1, which shows that the property is kept as a flag. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value.
Node validatingNode(bool autoFix = false) {
  Node node = newNode();
  EXPECT_EQ(node->put_ValidatingParser(5), S_OK);
  LONG flag = 0;
  EXPECT_EQ(node->get_ValidatingParser(&flag), S_OK);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(node->put_AutoFix(autoFix ? 1 : 0), S_OK);
  return node;
}

TEST(ValidatingLoad, BuildsTheTreeFromTheDocumentElement) {
  Node node = validatingNode();
  LONG ok = 0;
  ASSERT_EQ(node->LoadXml(Bstr("<?xml version=\"1.0\"?><a k=\" v \"> x <b/> y <!--n--><![CDATA[ <z> ]]></a>"), &ok),
            S_OK);
  EXPECT_EQ(ok, 1);
  // The text runs " x " and " y " lose their outer spaces, while the CDATA section keeps its own:
  // "x", "y" and " <z> " join to "xy <z> ". The attribute value is trimmed as well, the comment
  // becomes a child node, and the XML declaration leaves no trace.
  EXPECT_EQ(xmlOf(node.get()), "<a k=\"v\">xy &lt;z&gt; <b></b>\n<#comment>n</#comment>\n</a>\n");
}

TEST(ValidatingLoad, RefusedTextFailsWithTheReasonAndKeepsTheTree) {
  Node node = validatingNode();
  LONG ok = 0;
  // Gives the node a tree to lose, so the tag check below can tell a kept tree from a cleared one.
  ASSERT_EQ(node->LoadXml(Bstr("<old/>"), &ok), S_OK);
  ASSERT_EQ(node->LoadXml(Bstr("<a><b></a>"), &ok), E_FAIL);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(tagOf(node.get()), "old");
  const std::string log = logText(node.get());
  EXPECT_NE(log.find("mismatch"), std::string::npos) << log;
  ErrorRecord error = takeError();
  EXPECT_EQ(error.description.rfind("(LoadXml)\n", 0), 0u) << error.description;
}

TEST(ValidatingLoad, AutoFixDropsControlCharactersFirst) {
  LONG ok = 0;
  // U+0001 is not allowed in XML 1.0, so without AutoFix the parser refuses the text; the same
  // text loads below once the character is dropped.
  EXPECT_EQ(validatingNode(false)->LoadXml(Bstr("<a>x\x01y</a>"), &ok), E_FAIL);
  takeError();
  Node node = validatingNode(true);
  ASSERT_EQ(node->LoadXml(Bstr("<a>x\x01y</a>"), &ok), S_OK);
  EXPECT_EQ(contentOf(node.get()), "xy");
}

TEST_F(CharsetFiles, ValidatingLoadFile) {
  takeError();  // a failure of an earlier test in this process may still sit in the slot
  const fs::path valid = dir_ / "valid.xml";
  writeFile(valid, "<!DOCTYPE a [<!ELEMENT a (#PCDATA)>]><a>caf\xE9</a>");
  const fs::path invalid = dir_ / "invalid.xml";
  // Well-formed, but its own DTD forbids the content, so only a validating parser refuses it.
  writeFile(invalid, "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a>text</a>");
  const fs::path missing = dir_ / "missing.xml";

  Node node = validatingNode();
  ASSERT_EQ(loadFile(node.get(), valid), 1);
  EXPECT_EQ(contentOf(node.get()), "caf\xC3\xA9");  // Windows-1252 bytes read as such
  EXPECT_EQ(logText(node.get()), "Loaded XML File\r\nfilename: " + valid.string() + "\r\n");

  // A declared charset is read as such, into the tree's UTF-8.
  const fs::path cyrillic = dir_ / "cyrillic.xml";
  // In ISO-8859-5, B6 is Ж (U+0416, D0 96 in UTF-8) and EF is я (U+044F, D1 8F).
  writeFile(cyrillic, "<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><a k=\"\xB6\">\xB6\xEF</a>");
  node = validatingNode();
  ASSERT_EQ(loadFile(node.get(), cyrillic), 1);
  EXPECT_EQ(contentOf(node.get()), "\xD0\x96\xD1\x8F");
  EXPECT_EQ(attr(node.get(), "k"), "\xD0\x96");

  // A new node for each file starts with its own log, so the checks below cannot match text from
  // an earlier load.
  node = validatingNode();
  EXPECT_EQ(loadFile(node.get(), invalid), 0);
  std::string log = logText(node.get());
  EXPECT_NE(log.find("EMPTY"), std::string::npos) << log;
  EXPECT_NE(log.find("filename: " + invalid.string() + "\r\n"), std::string::npos) << log;

  node = validatingNode();
  EXPECT_EQ(loadFile(node.get(), missing), 0);
  log = logText(node.get());
  EXPECT_NE(log.find("MSXML parser failed to parse file\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("filename: " + missing.string() + "\r\n"), std::string::npos) << log;
  // Unlike LoadXml, a refused file leaves no error record. This is why the slot is emptied at the
  // start of the test.
  EXPECT_FALSE(takeError().present);
}

// Records ParsePercentDone.
class PercentSink final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    // The event interface is a dispinterface, so one IDispatch pointer answers for all three
    // identifiers.
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != DIID__INorvaneXmlEvents) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // Counts without deleting, because the sink lives on the test's stack; refs starts at 1 for the
  // test's own hold.
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    // Takes any event for a progress report and reads its first rgvarg entry as a LONG, so it
    // needs an event with at least one argument of that type.
    percents.push_back(params->rgvarg[0].lVal);
    return S_OK;
  }
  std::vector<LONG> percents;
  ULONG refs = 1;
};

TEST_F(CharsetFiles, MegabyteShiftJisFileLoadsWithProgressAndConverts) {
  std::string sjis = "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<Document>";
  std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Document>";
  // Both texts grow in step, but the Shift_JIS one sets the end: the loop stops once it reaches 1
  // MiB. The label takes 10 bytes there and 15 in UTF-8, and some second bytes, such as 0x56, fall
  // in the ASCII range.
  for (int i = 0; sjis.size() < 1024 * 1024; ++i) {
    const std::string label = "<Layer n=\"" + std::to_string(i) + "\">";
    sjis += label + "\x8D\xBB\x8E\xBF\x83\x56\x83\x8B\x83\x67</Layer>\n";  // 砂質シルト
    utf8 += label + "\xE7\xA0\x82\xE8\xB3\xAA\xE3\x82\xB7\xE3\x83\xAB\xE3\x83\x88</Layer>\n";
  }
  sjis += "</Document>\n";
  utf8 += "</Document>\n";
  const fs::path file = dir_ / "large.xml";
  writeFile(file, sjis);

  Node node = newNode();
  Ref<IConnectionPointContainer> container;
  ASSERT_EQ(node->QueryInterface(IID_IConnectionPointContainer, container.outVoid()), S_OK);
  Ref<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(DIID__INorvaneXmlEvents, point.out()), S_OK);
  PercentSink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  ASSERT_EQ(loadFile(node.get(), file), 1);
  // The sink is detached before the save and the conversion, so the list holds the reports of the
  // load alone.
  ASSERT_EQ(point->Unadvise(cookie), S_OK);
  ASSERT_GT(sink.percents.size(), 50u);
  // Strictly rising values mean no percentage is reported twice; the size check above also makes
  // sure that back() has an element to return.
  for (size_t i = 1; i < sink.percents.size(); ++i) ASSERT_LT(sink.percents[i - 1], sink.percents[i]);
  EXPECT_EQ(sink.percents.back(), 100);

  // Saving before the conversion proves that the load lost nothing, so a difference in the second
  // comparison points to the conversion.
  EXPECT_EQ(saved(node.get()), sjis);
  LONG ok;
  ASSERT_EQ(convert(node.get(), "utf-8", &ok), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(saved(node.get()), utf8);
}

}  // namespace
