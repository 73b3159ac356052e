// The loads a caller waits on, through the interface, paired with pugixml doing
// the same work in the same run, at 2.4, 4.9, 9.8 and 19.6 MB: LoadXml of a BSTR
// (pugixml load_buffer of the UTF-8 text) and LoadXmlFile (load_file), each onto a
// fresh object and onto one that holds the document already, as a reload does;
// at the largest size both also of the document declaring windows-1252.
// Then, at the largest size, the tree alone: parse, free and serialise beside
// pugixml, libxml2 (DOM) and expat (SAX: no tree, a floor), GetXml and the release
// of a tree beside pugixml.
//
// Each repetition runs every side once untimed and then once on the clock, so
// both sides find their heap settled: the memory the timed run takes has been
// touched before (a first touch costs about 30 us a page on these machines and
// would otherwise weigh more than the parsing). glibc is told to keep what is
// freed; our own slab allocator keeps what its policy keeps. The sides alternate
// in order; the figures are the medians of the repetitions and the median of the
// paired ratios (ours / peer), in CPU time of this thread (kernel time included).
//
// Run: bench_xml_parse [repetitions]
//      bench_xml_parse profile load|loadused|loadfile|loadfileused|parse DATASETS ROUNDS
// (the second repeats one path of ours alone, for a profiler).
#include "BoringLogDocument.h"

#include <NorvaneXml.h>
#include <com/server.h>

#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <expat.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// CPU time of this thread, so other processes on a busy machine disturb less.
double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One side of a comparison: setup and cleanup run outside the clock.
struct Side {
    std::string name;
    std::function<void()> setup, work, cleanup;
};

double settledRun(const Side& side)
{
    side.setup();
    side.work();
    side.cleanup();
    side.setup();
    const double start = cpuSeconds();
    side.work();
    const double seconds = cpuSeconds() - start;
    side.cleanup();
    return seconds;
}

// Times sides[0] (ours) and every peer in each repetition; prints the medians, MB/s
// and the median of the paired ratios ours/peer. Returns the ratio to sides[1].
double compare(const std::string& what, size_t bytes, int repetitions, const std::vector<Side>& sides)
{
    std::vector<std::vector<double>> times(sides.size());
    for (int r = 0; r < repetitions; ++r)
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t i = (k + r) % sides.size(); // who goes first changes
            times[i].push_back(settledRun(sides[i]));
        }
    std::printf("%s (%.1f MB)\n", what.c_str(), bytes / 1e6);
    double firstRatio = 0;
    for (size_t i = 0; i < sides.size(); ++i) {
        const double t = median(times[i]);
        std::printf("  %-24s %9.2f ms %8.1f MB/s", sides[i].name.c_str(), t * 1e3, bytes / 1e6 / t);
        if (i > 0) {
            std::vector<double> ratios;
            for (int r = 0; r < repetitions; ++r) ratios.push_back(times[0][r] / times[i][r]);
            const double ratio = median(ratios);
            if (i == 1) firstRatio = ratio;
            std::printf("   ours/peer %.2f", ratio);
        }
        std::printf("\n");
    }
    return firstRatio;
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void XMLCALL countStart(void* data, const XML_Char*, const XML_Char** attributes)
{
    auto* count = static_cast<size_t*>(data);
    for (const XML_Char** a = attributes; *a; a += 2) ++*count;
}
void XMLCALL ignoreEnd(void*, const XML_Char*) {}
void XMLCALL ignoreText(void*, const XML_Char*, int) {}

// ---- the interface ----

struct Text {
    explicit Text(const std::u16string& s) : b(SysAllocStringLen(s.data(), UINT(s.size()))) {}
    ~Text() { SysFreeString(b); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    BSTR b;
};

// The generated document is ASCII: one unit per byte.
std::u16string wideOf(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

INorvaneXml* newNode()
{
    INorvaneXml* node = nullptr;
    if (CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml,
                         reinterpret_cast<void**>(&node)) != S_OK) {
        std::fprintf(stderr, "cannot create NorvaneXml\n");
        std::exit(1);
    }
    return node;
}

void mustLoad(INorvaneXml* node, BSTR text)
{
    LONG ok = 0;
    if (node->LoadXml(text, &ok) != S_OK || !ok) {
        std::fprintf(stderr, "LoadXml failed\n");
        std::exit(1);
    }
}

void mustLoadFile(INorvaneXml* node, BSTR path)
{
    LONG ok = 0;
    if (node->LoadXmlFile(path, &ok) != S_OK || !ok) {
        std::fprintf(stderr, "LoadXmlFile failed\n");
        std::exit(1);
    }
}

void mustPugi(const pugi::xml_parse_result& result)
{
    if (!result) {
        std::fprintf(stderr, "pugixml: %s\n", result.description());
        std::exit(1);
    }
}

// A generated document declaring a charset (its text is ASCII), as text, BSTR and file.
std::string declaring(std::string text, const std::string& charset)
{
    const size_t at = text.find("utf-8");
    if (at != std::string::npos) text.replace(at, 5, charset);
    return text;
}

struct Document {
    explicit Document(int datasets, const std::string& charset = "utf-8")
        : text(declaring(makeBoringLogDocument(datasets, 60, 30), charset)), wide(wideOf(text)),
          file(std::filesystem::temp_directory_path() /
               ("bench_xml_parse_" + std::to_string(getpid()) + "_" + std::to_string(datasets) + ".xml")),
          path(wideOf(file.string()))
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    ~Document() { std::filesystem::remove(file); }
    std::string text;
    Text wide;
    std::filesystem::path file;
    Text path;
};

// The four loads at one size; returns the worst ratio to pugixml.
double interfaceLoads(const Document& doc, int repetitions)
{
    INorvaneXml* node = nullptr;
    pugi::xml_document* pugiDoc = nullptr;
    const std::string file = doc.file.string();
    auto freshNode = [&] { node = newNode(); };
    auto usedNode = [&] {
        node = newNode();
        mustLoad(node, doc.wide.b);
    };
    auto releaseNode = [&] { node->Release(); };
    auto freshPugi = [&] { pugiDoc = new pugi::xml_document; };
    auto usedPugi = [&] {
        pugiDoc = new pugi::xml_document;
        mustPugi(pugiDoc->load_buffer(doc.text.data(), doc.text.size()));
    };
    auto deletePugi = [&] { delete pugiDoc; };
    auto loadXml = [&] { mustLoad(node, doc.wide.b); };
    auto loadBuffer = [&] { mustPugi(pugiDoc->load_buffer(doc.text.data(), doc.text.size())); };
    auto loadXmlFile = [&] { mustLoadFile(node, doc.path.b); };
    auto loadFile = [&] { mustPugi(pugiDoc->load_file(file.c_str())); };

    const size_t n = doc.text.size();
    double worst = 0;
    worst = std::max(worst, compare("LoadXml (BSTR) onto a fresh object", n, repetitions,
                                    {{"NorvaneXml LoadXml", freshNode, loadXml, releaseNode},
                                     {"pugixml load_buffer", freshPugi, loadBuffer, deletePugi}}));
    worst = std::max(worst, compare("LoadXml (BSTR) onto a used object", n, repetitions,
                                    {{"NorvaneXml LoadXml", usedNode, loadXml, releaseNode},
                                     {"pugixml load_buffer", usedPugi, loadBuffer, deletePugi}}));
    worst = std::max(worst, compare("LoadXmlFile onto a fresh object", n, repetitions,
                                    {{"NorvaneXml LoadXmlFile", freshNode, loadXmlFile, releaseNode},
                                     {"pugixml load_file", freshPugi, loadFile, deletePugi}}));
    worst = std::max(worst, compare("LoadXmlFile onto a used object", n, repetitions,
                                    {{"NorvaneXml LoadXmlFile", usedNode, loadXmlFile, releaseNode},
                                     {"pugixml load_file", usedPugi, loadFile, deletePugi}}));
    return worst;
}

// The loads of a document declaring a single-byte charset, read as bytes as a
// UTF-8 one is, beside pugixml reading the same bytes.
void singleByteLoads(const Document& doc, int repetitions)
{
    INorvaneXml* node = nullptr;
    pugi::xml_document* pugiDoc = nullptr;
    const std::string file = doc.file.string();
    const size_t n = doc.text.size();
    auto freshNode = [&] { node = newNode(); };
    auto releaseNode = [&] { node->Release(); };
    auto freshPugi = [&] { pugiDoc = new pugi::xml_document; };
    auto deletePugi = [&] { delete pugiDoc; };
    compare("LoadXml (BSTR) of a windows-1252 document onto a fresh object", n, repetitions,
            {{"NorvaneXml LoadXml", freshNode, [&] { mustLoad(node, doc.wide.b); }, releaseNode},
             {"pugixml load_buffer", freshPugi,
              [&] { mustPugi(pugiDoc->load_buffer(doc.text.data(), doc.text.size())); }, deletePugi}});
    compare("LoadXmlFile of a windows-1252 document onto a fresh object", n, repetitions,
            {{"NorvaneXml LoadXmlFile", freshNode, [&] { mustLoadFile(node, doc.path.b); }, releaseNode},
             {"pugixml load_file", freshPugi, [&] { mustPugi(pugiDoc->load_file(file.c_str())); }, deletePugi}});
}

// The tree alone, GetXml and the release of a tree, at one size.
void treePaths(const Document& doc, int repetitions)
{
    const std::string& text = doc.text;
    const int n = static_cast<int>(text.size());
    auto nothing = [] {};
    TreeNode* ours = nullptr;
    pugi::xml_document* pugiDoc = nullptr;
    xmlDocPtr xml2Doc = nullptr;
    size_t expatAttributes = 0;
    auto parseOurs = [&] { ours = TreeNode::parseBytes(text.data(), n, nullptr); };
    auto freeOurs = [&] { delete ours; };
    auto newPugi = [&] { pugiDoc = new pugi::xml_document; };
    auto parsePugi = [&] { mustPugi(pugiDoc->load_buffer(text.data(), text.size())); };
    auto deletePugi = [&] { delete pugiDoc; };
    auto parseXml2 = [&] { xml2Doc = xmlReadMemory(text.data(), n, "doc.xml", nullptr, 0); };
    auto freeXml2 = [&] { xmlFreeDoc(xml2Doc); };

    compare("Parse to a tree", text.size(), repetitions,
            {{"NorvaneXml", nothing, parseOurs, freeOurs},
             {"pugixml", newPugi, parsePugi, deletePugi},
             {"libxml2 (DOM)", nothing, parseXml2, freeXml2},
             {"expat (SAX, no tree)", nothing,
              [&] {
                  XML_Parser p = XML_ParserCreate(nullptr);
                  XML_SetUserData(p, &expatAttributes);
                  XML_SetElementHandler(p, countStart, ignoreEnd);
                  XML_SetCharacterDataHandler(p, ignoreText);
                  XML_Parse(p, text.data(), n, 1);
                  XML_ParserFree(p);
              },
              nothing}});

    compare("Free the tree", text.size(), repetitions,
            {{"NorvaneXml", parseOurs, freeOurs, nothing},
             {"pugixml", [&] { newPugi(), parsePugi(); }, deletePugi, nothing},
             {"libxml2 (DOM)", parseXml2, freeXml2, nothing}});

    parseOurs();
    newPugi();
    parsePugi();
    parseXml2();
    compare("Serialise", text.size(), repetitions,
            {{"NorvaneXml", nothing,
              [&] {
                  StringBuffer out;
                  TreeNode::serialize(ours, out);
              },
              nothing},
             {"pugixml", nothing,
              [&] {
                  StringWriter w;
                  pugiDoc->save(w, "", pugi::format_raw);
              },
              nothing},
             {"libxml2 (DOM)", nothing,
              [&] {
                  xmlChar* out = nullptr;
                  int size = 0;
                  xmlDocDumpMemory(xml2Doc, &out, &size);
                  xmlFree(out);
              },
              nothing}});
    freeOurs();
    freeXml2();

    INorvaneXml* node = newNode();
    mustLoad(node, doc.wide.b);
    compare("GetXml vs pugixml save to a string", text.size(), repetitions,
            {{"NorvaneXml GetXml", nothing,
              [&] {
                  BSTR xml = nullptr;
                  node->GetXml(&xml);
                  SysFreeString(xml);
              },
              nothing},
             {"pugixml save (string)", nothing,
              [&] {
                  StringWriter w;
                  pugiDoc->save(w, "", pugi::format_raw);
              },
              nothing}});
    node->Release();
    deletePugi();

    compare("Release of the last object on a tree vs pugixml delete", text.size(), repetitions,
            {{"NorvaneXml Release",
              [&] {
                  node = newNode();
                  mustLoad(node, doc.wide.b);
              },
              [&] { node->Release(); }, nothing},
             {"pugixml delete", [&] { newPugi(), parsePugi(); }, deletePugi, nothing}});
    std::printf("(%zu attributes)\n", expatAttributes / static_cast<size_t>(2 * repetitions));
}

// Repeats one path of ours alone, for a profiler.
int profile(const std::string& which, int datasets, int rounds)
{
    Document doc(datasets);
    INorvaneXml* node = newNode();
    if (which == "loadused" || which == "loadfileused") mustLoad(node, doc.wide.b);
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = cpuSeconds();
        if (which == "load" || which == "loadused") {
            mustLoad(node, doc.wide.b);
        } else if (which == "loadfile" || which == "loadfileused") {
            mustLoadFile(node, doc.path.b);
        } else if (which == "parse") {
            delete TreeNode::parseBytes(doc.text.data(), static_cast<int>(doc.text.size()), nullptr);
        } else {
            std::fprintf(stderr, "unknown path %s\n", which.c_str());
            return 2;
        }
        times.push_back(cpuSeconds() - start);
        if (which == "load" || which == "loadfile") {
            node->Release();
            node = newNode();
        }
    }
    node->Release();
    std::printf("%s of %zu bytes: median %.2f ms, fastest %.2f ms of %d rounds\n", which.c_str(), doc.text.size(),
                median(times) * 1e3, *std::min_element(times.begin(), times.end()) * 1e3, rounds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // What glibc frees stays with the process, so a settled heap stays settled.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    // A registry of its own, so the benchmark never touches the user's.
    const auto registryFile = std::filesystem::temp_directory_path() / ("bench_xml_parse_" + std::to_string(getpid()));
    setenv("STRATIK_REGISTRY", registryFile.c_str(), 1);
    std::string error;
    if (com::registerServer(std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so", false, &error) != S_OK) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    int status = 0;
    if (argc > 4 && std::string(argv[1]) == "profile") {
        status = profile(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    } else {
        const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
        xmlInitParser();
        // 125 datasets are 2.4 MB; each size doubles the one before.
        const int sizes[] = {125, 250, 500, 1000};
        std::vector<double> worst;
        for (int datasets : sizes) {
            Document doc(datasets);
            worst.push_back(interfaceLoads(doc, repetitions));
            if (datasets == sizes[3]) {
                singleByteLoads(Document(datasets, "windows-1252"), repetitions);
                treePaths(doc, repetitions);
            }
        }
        std::printf("Worst ratio to pugixml of the four loads:");
        for (size_t i = 0; i < worst.size(); ++i) std::printf(" %d datasets %.2f;", sizes[i], worst[i]);
        std::printf("\n(median of %d paired repetitions, heap settled, CPU time)\n", repetitions);
        xmlCleanupParser();
    }
    std::filesystem::remove(registryFile);
    return status;
}
