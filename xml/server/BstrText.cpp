#include "BstrText.h"

#include "core/AnsiText.h"

#include <cstring>
#include <string>

BSTR newBstr(const char* text)
{
    if (!text || !*text)
        return SysAllocStringLen(u"", 0);
    std::u16string wide;
    ansi::toWide(text, static_cast<int>(std::strlen(text)), wide);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}
