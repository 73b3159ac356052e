#pragma once
// GUIDs as text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, with braces.
#include "com/com.h"

#include <optional>
#include <string>
#include <string_view>

namespace com {

// The GUID as 38 characters, upper-case hex, with braces.
std::string guidToString(const GUID& guid);

// Parses a GUID written with or without braces, in any letter case; nullopt when
// the text is not one.
std::optional<GUID> guidFromString(std::string_view text);

} // namespace com
