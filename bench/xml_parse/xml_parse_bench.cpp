// Parse and serialise throughput of the component's parser against pugixml,
// libxml2 (DOM) and expat (SAX: no tree, a floor). Prints MB/s and the ratio of
// each peer's time to ours. Run: bench_xml_parse [datasets] [rounds] [parse|save]
// ("parse" or "save" repeats only our parse or our serialise, for a profiler).
#include "BoringLogDocument.h"

#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <expat.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <time.h>
#include <vector>

namespace {

// CPU time of this thread, so other processes on a busy machine disturb less.
double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Best of `rounds` runs of work, in CPU seconds; setup and cleanup run outside the clock.
double bestTime(int rounds, const std::function<void()>& setup, const std::function<void()>& work,
                const std::function<void()>& cleanup)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        setup();
        double start = cpuSeconds();
        work();
        double seconds = cpuSeconds() - start;
        cleanup();
        best = std::min(best, seconds);
    }
    return best;
}

struct Result {
    const char* name;
    double seconds;
};

void report(const char* what, const std::vector<Result>& results, size_t bytes)
{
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

} // namespace

int main(int argc, char** argv)
{
    int datasets = argc > 1 ? std::atoi(argv[1]) : 1000;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    const std::string doc = makeBoringLogDocument(datasets, 60, 30);
    const int n = static_cast<int>(doc.size());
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
        {"NorvaneXml", bestTime(rounds, nothing, [&] { ours = TreeNode::parseBytes(doc.data(), n, nullptr); },
                                [&] { delete ours; })},
        {"pugixml", bestTime(rounds, [&] { pugiDoc = new pugi::xml_document; },
                             [&] { pugiDoc->load_buffer(doc.data(), doc.size()); }, [&] { delete pugiDoc; })},
        {"libxml2 (DOM)", bestTime(rounds, nothing, [&] { xml2Doc = xmlReadMemory(doc.data(), n, "doc.xml", nullptr, 0); },
                                   [&] { xmlFreeDoc(xml2Doc); })},
        {"expat (SAX, no tree)", bestTime(rounds, nothing,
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
        {"NorvaneXml", bestTime(rounds, [&] { ours = TreeNode::parseBytes(doc.data(), n, nullptr); },
                                [&] { delete ours; }, nothing)},
        {"pugixml", bestTime(rounds, [&] { pugiDoc = new pugi::xml_document; pugiDoc->load_buffer(doc.data(), doc.size()); },
                             [&] { delete pugiDoc; }, nothing)},
        {"libxml2 (DOM)", bestTime(rounds, [&] { xml2Doc = xmlReadMemory(doc.data(), n, "doc.xml", nullptr, 0); },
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
        {"NorvaneXml", bestTime(rounds, nothing,
                                [&] {
                                    StringBuffer out;
                                    TreeNode::serialize(ours, out);
                                    written = out.getSize();
                                },
                                nothing)},
        {"pugixml", bestTime(rounds, nothing,
                             [&] {
                                 StringWriter w;
                                 pugiTree.save(w, "", pugi::format_raw);
                             },
                             nothing)},
        {"libxml2 (DOM)", bestTime(rounds, nothing,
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
    std::printf("(%d datasets, %zu attributes, best of %d rounds)\n", datasets, expatAttributes, rounds);
    return 0;
}
