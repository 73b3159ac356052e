// COM strings. A BSTR points just past a uint32_t byte length and is followed by
// a 16-bit NUL; the block is malloc'ed from the length prefix so any module that
// links this runtime frees it with the same allocator.
#include "com/bstr.h"

#include "text/utf.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);
constexpr size_t kMaxBytes = 0x7FFFFFF0u; // keeps length + prefix + NUL in range

BSTR allocateBytes(const void* data, size_t bytes)
{
    if (bytes > kMaxBytes) return nullptr;
    auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
    if (!block) return nullptr;
    const auto length = static_cast<uint32_t>(bytes);
    std::memcpy(block, &length, kPrefix);
    char* text = block + kPrefix;
    if (data) std::memcpy(text, data, bytes);
    else std::memset(text, 0, bytes);
    text[bytes] = 0;
    text[bytes + 1] = 0;
    return reinterpret_cast<BSTR>(text);
}

uint32_t byteLength(BSTR bstr)
{
    uint32_t length;
    std::memcpy(&length, reinterpret_cast<const char*>(bstr) - kPrefix, kPrefix);
    return length;
}

size_t wideLength(const OLECHAR* s)
{
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

} // namespace

COMRT_API BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz) return nullptr;
    return allocateBytes(psz, wideLength(psz) * sizeof(OLECHAR));
}

COMRT_API BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch)
{
    if (cch > kMaxBytes / sizeof(OLECHAR)) return nullptr;
    return allocateBytes(pch, static_cast<size_t>(cch) * sizeof(OLECHAR));
}

COMRT_API BSTR SysAllocStringByteLen(const char* psz, UINT len) { return allocateBytes(psz, len); }

COMRT_API int SysReAllocString(BSTR* pbstr, const OLECHAR* psz)
{
    if (!pbstr) return 0;
    BSTR fresh = SysAllocString(psz);
    if (psz && !fresh) return 0;
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return 1;
}

COMRT_API void SysFreeString(BSTR bstr)
{
    if (bstr) std::free(reinterpret_cast<char*>(bstr) - kPrefix);
}

COMRT_API UINT SysStringLen(BSTR bstr) { return bstr ? byteLength(bstr) / sizeof(OLECHAR) : 0; }

COMRT_API UINT SysStringByteLen(BSTR bstr) { return bstr ? byteLength(bstr) : 0; }

namespace com {

BSTR toBstr(std::string_view utf8)
{
    const std::u16string wide = text::utf8ToUtf16(utf8);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string toUtf8(const OLECHAR* bstr)
{
    if (!bstr) return {};
    return text::utf16ToUtf8(view(const_cast<BSTR>(bstr)));
}

} // namespace com
