// Feeds arbitrary text to the node object's LoadXml, the way a caller hands it a
// BSTR: every unit counts (NULs included), with AutoFix and the validating parser
// switched by the first byte. Nothing may crash, leak a failure as success, or hang.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CNorvaneXml.h"

namespace {

INorvaneXml* newNode()
{
    void* p = nullptr;
    if (CNorvaneXml::createInstance(nullptr, IID_INorvaneXml, &p) != S_OK || !p) std::abort();
    return static_cast<INorvaneXml*>(p);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    ++data;
    --size;
    // Bit 2: the rest are UTF-16 units (low byte first), else one unit per byte.
    std::u16string units;
    if (flags & 4) {
        for (size_t i = 0; i + 1 < size; i += 2) units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
    } else {
        units.assign(data, data + size);
    }
    BSTR text = SysAllocStringLen(units.data(), UINT(units.size()));
    INorvaneXml* node = newNode();
    node->put_AutoFix(flags & 1);
    node->put_ValidatingParser((flags & 2) ? 1 : 0);
    LONG ok = 0;
    const HRESULT hr = node->LoadXml(text, &ok);
    if ((hr == S_OK) != (ok == 1)) std::abort();
    if (ok) {
        BSTR xml = nullptr;
        if (node->GetXml(&xml) != S_OK || !xml) std::abort();
        INorvaneXml* again = newNode();
        LONG reloaded = 0;
        // What the serialiser wrote is parsed again (not every text the tolerant
        // parser accepts writes out as one it reads back the same way).
        again->LoadXml(xml, &reloaded);
        LONG count = 0;
        node->get_NumAttributes(&count);
        for (LONG i = 0; i < count && i < 8; ++i) {
            BSTR name = nullptr;
            node->GetAttributeName(i, &name);
            SysFreeString(name);
        }
        again->Release();
        SysFreeString(xml);
    }
    node->Release();
    SysFreeString(text);
    return 0;
}
