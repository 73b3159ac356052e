// Parse and serialise throughput of the component's parser against pugixml,
// libxml2 (DOM) and expat (SAX: no tree, a floor), and the paths a caller waits
// on through the interface (LoadXml of a BSTR, LoadXmlFile onto an object that
// holds a tree, GetXml, the release of a tree) against pugixml doing the same in
// the same run. Prints the median of the rounds, MB/s and ours/peer time.
// Run: bench_xml_parse [datasets] [rounds] [parse|save|load|getxml|loadfile FILE]
// (the last repeats only that one path of ours, for a profiler).
#include "BoringLogDocument.h"

#include <NorvaneXml.h>
#include <com/server.h>

#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <expat.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <pugixml.hpp>

#include <algorithm>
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

// Median of `rounds` runs of work, in CPU seconds; setup and cleanup run outside the clock.
double medianTime(int rounds, const std::function<void()>& setup, const std::function<void()>& work,
                  const std::function<void()>& cleanup)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        setup();
        double start = cpuSeconds();
        work();
        times.push_back(cpuSeconds() - start);
        cleanup();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Result {
    const char* name;
    double seconds;
};

void report(const char* what, const std::vector<Result>& results, size_t bytes)
{
    if (results.empty()) return;
    double ours = results.front().seconds;
    std::printf("%s (%.1f MB)\n", what, bytes / 1e6);
    for (const Result& r : results) {
        std::printf("  %-22s %8.2f ms %9.1f MB/s", r.name, r.seconds * 1e3, bytes / 1e6 / r.seconds);
        if (&r != &results.front()) std::printf("   ours/peer time %.2f", ours / r.seconds);
        std::printf("\n");
    }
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

// ---- the interface path ----

struct Text {
    explicit Text(const std::u16string& s) : b(SysAllocStringLen(s.data(), UINT(s.size()))) {}
    ~Text() { SysFreeString(b); }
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

// Repeats one path of ours alone, for a profiler.
void profileInterface(const std::string& which, const std::string& doc, const std::string& file, int rounds)
{
    Text text(wideOf(doc));
    INorvaneXml* node = newNode();
    mustLoad(node, text.b);
    Text path(wideOf(file));
    for (int i = 0; i < rounds; ++i) {
        if (which == "loadfile") {
            mustLoadFile(node, path.b);
        } else if (which == "load") {
            mustLoad(node, text.b);
        } else {
            BSTR xml = nullptr;
            node->GetXml(&xml);
            SysFreeString(xml);
        }
    }
    node->Release();
}

void interfacePaths(const std::string& doc, int rounds)
{
    auto nothing = [] {};
    Text text(wideOf(doc));
    INorvaneXml* node = nullptr;
    pugi::xml_document* pugiDoc = nullptr;

    std::vector<Result> load{
        {"NorvaneXml LoadXml", medianTime(rounds, [&] { node = newNode(); }, [&] { mustLoad(node, text.b); },
                                          [&] { node->Release(); })},
        {"pugixml load_buffer", medianTime(rounds, [&] { pugiDoc = new pugi::xml_document; },
                                           [&] { pugiDoc->load_buffer(doc.data(), doc.size()); },
                                           [&] { delete pugiDoc; })},
    };
    report("LoadXml(BSTR) vs pugixml load_buffer (UTF-8)", load, doc.size());

    node = newNode();
    mustLoad(node, text.b);
    pugi::xml_document pugiTree;
    pugiTree.load_buffer(doc.data(), doc.size());
    BSTR xml = nullptr;
    size_t written = 0;
    std::vector<Result> get{
        {"NorvaneXml GetXml", medianTime(rounds, nothing, [&] { node->GetXml(&xml); },
                                         [&] {
                                             written = SysStringLen(xml);
                                             SysFreeString(xml);
                                         })},
        {"pugixml save (string)", medianTime(rounds, nothing,
                                             [&] {
                                                 StringWriter w;
                                                 pugiTree.save(w, "", pugi::format_raw);
                                             },
                                             nothing)},
    };
    node->Release();
    report("GetXml vs pugixml save to a string", get, written);

    // Onto an object that already holds the same document, as a reload does.
    const auto generated = std::filesystem::temp_directory_path() / ("bench_xml_parse_" + std::to_string(getpid()) + ".xml");
    std::ofstream(generated, std::ios::binary) << doc;
    const std::string files[] = {generated.string(), "/usr/share/mime/packages/freedesktop.org.xml"};
    for (const std::string& file : files) {
        if (!std::filesystem::exists(file)) continue;
        Text path(wideOf(file));
        std::vector<Result> reload{
            {"NorvaneXml LoadXmlFile", medianTime(rounds,
                                                  [&] {
                                                      node = newNode();
                                                      mustLoadFile(node, path.b);
                                                  },
                                                  [&] { mustLoadFile(node, path.b); }, [&] { node->Release(); })},
            {"pugixml load_file", medianTime(rounds,
                                             [&] {
                                                 pugiDoc = new pugi::xml_document;
                                                 pugiDoc->load_file(file.c_str());
                                             },
                                             [&] { pugiDoc->load_file(file.c_str()); }, [&] { delete pugiDoc; })},
        };
        report(("LoadXmlFile onto a used object vs pugixml load_file: " + file).c_str(), reload,
               std::filesystem::file_size(file));
    }
    std::filesystem::remove(generated);

    std::vector<Result> release{
        {"NorvaneXml Release", medianTime(rounds,
                                          [&] {
                                              node = newNode();
                                              mustLoad(node, text.b);
                                          },
                                          [&] { node->Release(); }, nothing)},
        {"pugixml delete", medianTime(rounds,
                                      [&] {
                                          pugiDoc = new pugi::xml_document;
                                          pugiDoc->load_buffer(doc.data(), doc.size());
                                      },
                                      [&] { delete pugiDoc; }, nothing)},
    };
    report("Release of the last object on a tree vs pugixml delete", release, doc.size());
}

} // namespace

int main(int argc, char** argv)
{
    int datasets = argc > 1 ? std::atoi(argv[1]) : 1000;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    const std::string doc = makeBoringLogDocument(datasets, 60, 30);
    const int n = static_cast<int>(doc.size());
    // A registry of its own, so the benchmark never touches the user's.
    const auto registryFile = std::filesystem::temp_directory_path() / ("bench_xml_parse_" + std::to_string(getpid()));
    setenv("STRATIK_REGISTRY", registryFile.c_str(), 1);
    std::string error;
    if (com::registerServer(std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so", false, &error) != S_OK) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string mode = argc > 3 ? argv[3] : "";
    if (mode == "load" || mode == "getxml" || (mode == "loadfile" && argc > 4)) {
        profileInterface(mode, doc, argc > 4 ? argv[4] : "", rounds);
        std::filesystem::remove(registryFile);
        return 0;
    }
    if (argc > 3) {
        bool save = std::string(argv[3]) == "save";
        TreeNode* tree = TreeNode::parseBytes(doc.data(), n, nullptr);
        for (int i = 0; i < rounds; ++i) {
            if (save) {
                StringBuffer out;
                TreeNode::serialize(tree, out);
            } else {
                delete tree;
                tree = TreeNode::parseBytes(doc.data(), n, nullptr);
            }
        }
        delete tree;
        return 0;
    }
    xmlInitParser();

    // ---- parse ----
    TreeNode* ours = nullptr;
    pugi::xml_document* pugiDoc = nullptr;
    xmlDocPtr xml2Doc = nullptr;
    size_t expatAttributes = 0;
    auto nothing = [] {};
    std::vector<Result> parse{
        {"NorvaneXml", medianTime(rounds, nothing, [&] { ours = TreeNode::parseBytes(doc.data(), n, nullptr); },
                                [&] { delete ours; })},
        {"pugixml", medianTime(rounds, [&] { pugiDoc = new pugi::xml_document; },
                             [&] { pugiDoc->load_buffer(doc.data(), doc.size()); }, [&] { delete pugiDoc; })},
        {"libxml2 (DOM)", medianTime(rounds, nothing, [&] { xml2Doc = xmlReadMemory(doc.data(), n, "doc.xml", nullptr, 0); },
                                   [&] { xmlFreeDoc(xml2Doc); })},
        {"expat (SAX, no tree)", medianTime(rounds, nothing,
                                          [&] {
                                              XML_Parser p = XML_ParserCreate(nullptr);
                                              XML_SetUserData(p, &expatAttributes);
                                              XML_SetElementHandler(p, countStart, ignoreEnd);
                                              XML_SetCharacterDataHandler(p, ignoreText);
                                              XML_Parse(p, doc.data(), n, 1);
                                              XML_ParserFree(p);
                                          },
                                          nothing)},
    };
    report("Parse to a tree", parse, doc.size());

    // The freeing of a whole tree, which every load eventually pays.
    std::vector<Result> destroy{
        {"NorvaneXml", medianTime(rounds, [&] { ours = TreeNode::parseBytes(doc.data(), n, nullptr); },
                                [&] { delete ours; }, nothing)},
        {"pugixml", medianTime(rounds, [&] { pugiDoc = new pugi::xml_document; pugiDoc->load_buffer(doc.data(), doc.size()); },
                             [&] { delete pugiDoc; }, nothing)},
        {"libxml2 (DOM)", medianTime(rounds, [&] { xml2Doc = xmlReadMemory(doc.data(), n, "doc.xml", nullptr, 0); },
                                   [&] { xmlFreeDoc(xml2Doc); }, nothing)},
    };
    report("Free the tree", destroy, doc.size());

    // ---- serialise ----
    ours = TreeNode::parseBytes(doc.data(), n, nullptr);
    pugi::xml_document pugiTree;
    pugiTree.load_buffer(doc.data(), doc.size());
    xml2Doc = xmlReadMemory(doc.data(), n, "doc.xml", nullptr, 0);
    size_t written = 0;
    std::vector<Result> save{
        {"NorvaneXml", medianTime(rounds, nothing,
                                [&] {
                                    StringBuffer out;
                                    TreeNode::serialize(ours, out);
                                    written = out.getSize();
                                },
                                nothing)},
        {"pugixml", medianTime(rounds, nothing,
                             [&] {
                                 StringWriter w;
                                 pugiTree.save(w, "", pugi::format_raw);
                             },
                             nothing)},
        {"libxml2 (DOM)", medianTime(rounds, nothing,
                                   [&] {
                                       xmlChar* text = nullptr;
                                       int size = 0;
                                       xmlDocDumpMemory(xml2Doc, &text, &size);
                                       xmlFree(text);
                                   },
                                   nothing)},
    };
    report("Serialise", save, written);
    delete ours;
    xmlFreeDoc(xml2Doc);
    xmlCleanupParser();

    interfacePaths(doc, rounds);
    std::filesystem::remove(registryFile);
    std::printf("(%d datasets, %zu attributes, median of %d rounds, CPU time)\n", datasets, expatAttributes, rounds);
    return 0;
}
