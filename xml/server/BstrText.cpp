#include "BstrText.h"

#include <text/codepage.h>

#include <cstring>
#include <string>

BSTR newBstr(const char* bytes)
{
    if (!bytes || !*bytes)
        return SysAllocStringLen(u"", 0);
    std::u16string wide =
        text::toUtf16(CP_ACP, std::string_view(bytes, std::strlen(bytes))).value_or(std::u16string());
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}
