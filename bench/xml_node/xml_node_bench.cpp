// Builds a 1000-dataset document through INorvaneXml (NewChild, AddAttribute) and
// walks it back (GetNthChildWithTag, GetAttrValue); prints operations per second,
// the cost of one node object, and the ratio to the same work in pugixml.
#include <NorvaneXml.h>
#include <com/server.h>

#ifdef HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

constexpr int kDatasets = 1000;
constexpr int kRounds = 7;

// Best wall time of kRounds runs, in seconds.
double best(const std::function<void()>& work)
{
    double fastest = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fastest = s < fastest ? s : fastest;
    }
    return fastest;
}

// Owns one BSTR for the length of a scope. A temporary such as Text(label(i)).b lives until the
// end of the full statement, so its string is valid throughout the call it is passed to.
struct Text {
    explicit Text(const char16_t* s) : b(SysAllocString(s)) {}
    explicit Text(const std::u16string& s) : b(SysAllocStringLen(s.data(), UINT(s.size()))) {}
    ~Text() { SysFreeString(b); }
    BSTR b;
};

std::u16string label(int i)
{
    std::string s = "Log " + std::to_string(i);
    // Widens char by char, which is right only because the label is plain ASCII.
    return std::u16string(s.begin(), s.end());
}

// Hands back one reference that the caller must Release; a failure ends the process, so callers
// need no null check.
INorvaneXml* newRoot()
{
    INorvaneXml* root = nullptr;
    if (CoCreateInstance(CLSID_NorvaneXml, nullptr, CLSCTX_INPROC_SERVER, IID_INorvaneXml,
                         reinterpret_cast<void**>(&root)) != S_OK) {
        std::fprintf(stderr, "cannot create NorvaneXml\n");
        std::exit(1);
    }
    return root;
}

// 1 NewChild + 2 AddAttribute + 1 NewChild + 1 AddAttribute per dataset.
constexpr int kBuildCallsPerDataset = 5;

void buildNorvane(INorvaneXml* root)
{
    Text dataset(u"Dataset"), layer(u"Layer"), clay(u"sandy clay"), labelName(u"Label"), tpl(u"Template"),
        standard(u"Standard"), top(u"top"), zero(u"0");
    // Done once per document and left out of the operation count, which is 1000 * 5 = 5,000 calls.
    root->put_Tag(Text(u"Document").b);
    for (int i = 0; i < kDatasets; ++i) {
        INorvaneXml* ds = nullptr;
        root->NewChild(dataset.b, nullptr, &ds);
        ds->AddAttribute(labelName.b, Text(label(i)).b);
        ds->AddAttribute(tpl.b, standard.b);
        INorvaneXml* l = nullptr;
        ds->NewChild(layer.b, clay.b, &l);
        l->AddAttribute(top.b, zero.b);
        // Each pointer got from NewChild is released within its own pass, leaving only the
        // caller's reference to root.
        l->Release();
        ds->Release();
    }
}

// 1 GetNthChildWithTag + 1 GetAttrValue per dataset.
constexpr int kWalkCallsPerDataset = 2;

// Returns the summed label lengths: "Log 0" to "Log 999" give 4,000 for the prefixes and 2,890 for
// the digits, 6,890 in all.
size_t walkNorvane(INorvaneXml* root)
{
    Text dataset(u"Dataset"), labelName(u"Label");
    size_t total = 0;
    for (int i = 0; i < kDatasets; ++i) {
        INorvaneXml* ds = nullptr;
        root->GetNthChildWithTag(dataset.b, i, &ds);
        BSTR value = nullptr;
        ds->GetAttrValue(labelName.b, &value);
        total += SysStringLen(value);
        // The returned string belongs to the caller, so freeing it is part of the timed work.
        SysFreeString(value);
        ds->Release();
    }
    return total;
}

#ifdef HAVE_PUGIXML
// Expects an empty document: a second build would append another "Document", while walkPugi reads
// only the first.
void buildPugi(pugi::xml_document& doc)
{
    pugi::xml_node root = doc.append_child("Document");
    for (int i = 0; i < kDatasets; ++i) {
        pugi::xml_node ds = root.append_child("Dataset");
        ds.append_attribute("Label") = ("Log " + std::to_string(i)).c_str();
        ds.append_attribute("Template") = "Standard";
        pugi::xml_node l = ds.append_child("Layer");
        l.text() = "sandy clay";
        l.append_attribute("top") = "0";
    }
}

size_t walkPugi(pugi::xml_document& doc)
{
    pugi::xml_node root = doc.child("Document");
    size_t total = 0;
    for (int i = 0; i < kDatasets; ++i) {
        // The n-th child with a tag, found the same way the node object finds it.
        int n = 0;
        // The search restarts at the first child for each i, so the walk takes 0 + 1 + ... + 999 =
        // 499,500 sibling steps and grows with the square of kDatasets.
        for (pugi::xml_node ds = root.child("Dataset"); ds; ds = ds.next_sibling("Dataset"), ++n) {
            if (n == i) {
                total += std::string(ds.attribute("Label").value()).size();
                break;
            }
        }
    }
    return total;
}
#endif

// A peerSeconds of 0 means there was no peer run, and the ratio is left out. 5,000 operations in
// 0.002 s print as 2.000 ms and 2,500,000 ops/s.
void report(const char* what, double seconds, double operations, double peerSeconds)
{
    std::printf("%-34s %10.3f ms %12.0f ops/s", what, seconds * 1e3, operations / seconds);
    if (peerSeconds > 0)
        std::printf("   %6.1fx pugixml's time", seconds / peerSeconds);
    std::printf("\n");
}

} // namespace

int main()
{
    // A registry of its own, so the benchmark never touches the user's.
    auto registryFile = std::filesystem::temp_directory_path() / ("bench_xml_node_" + std::to_string(getpid()));
    // Has to come before the registration and the first CoCreateInstance, so that both use this
    // registry.
    setenv("STRATIK_REGISTRY", registryFile.c_str(), 1);
    std::string error;
    if (com::registerServer(std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so", false, &error) != S_OK) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    double pugiBuild = 0, pugiWalk = 0;
#ifdef HAVE_PUGIXML
    // The document is created and destroyed inside the timed body, matching the creation and final
    // Release of the root in the NorvaneXml build.
    pugiBuild = best([] {
        pugi::xml_document doc;
        buildPugi(doc);
    });
    // Built outside the timing, so that only the walk is measured.
    pugi::xml_document pdoc;
    buildPugi(pdoc);
    pugiWalk = best([&] { walkPugi(pdoc); });
#endif

    double build = best([] {
        INorvaneXml* root = newRoot();
        buildNorvane(root);
        root->Release();
    });
    // This tree stays alive for both the walk and the object timing below, and is released after
    // them.
    INorvaneXml* root = newRoot();
    buildNorvane(root);
    double walk = best([&] { walkNorvane(root); });

    // One node object per step: GetChild makes one, Release frees it.
    constexpr int kObjects = 200000;
    double objects = best([&] {
        for (int i = 0; i < kObjects; ++i) {
            INorvaneXml* c = nullptr;
            // The remainder keeps the index within 0 to 999, so each dataset is fetched 200 times.
            root->GetChild(i % kDatasets, &c);
            c->Release();
        }
    });
    root->Release();

    std::printf("NorvaneXml node object, %d datasets (best of %d)\n", kDatasets, kRounds);
    report("build (NewChild, AddAttribute)", build, double(kDatasets) * kBuildCallsPerDataset, pugiBuild);
    report("walk (GetNthChildWithTag, GetAttr)", walk, double(kDatasets) * kWalkCallsPerDataset, pugiWalk);
    // Seconds per object scaled to nanoseconds: 0.01 s for 200,000 objects is 50 ns each.
    std::printf("%-34s %10.1f ns per node object (GetChild + Release)\n", "object cost", objects / kObjects * 1e9);
    std::filesystem::remove(registryFile);
    return 0;
}
