#pragma once
// Texts across the interface: BSTRs in, byte texts (ANSI) inside, BSTRs out.
#include <com/com.h>

#include "core/StringBuffer.h"

// The byte text of a BSTR, all of its stored length (a NUL inside stays in the
// text, where the parser refuses it); a null BSTR gives the empty text.
inline StringBuffer textOf(BSTR text) { return StringBuffer(static_cast<const char16_t*>(text), SysStringLen(text)); }

// The byte text of a BSTR argument, trimmed of tab, LF, CR and space at both ends.
class TrimmedText : public StringBuffer {
public:
    explicit TrimmedText(BSTR text) : StringBuffer(static_cast<const char16_t*>(text), SysStringLen(text)) { trim(); }
};

// A new BSTR of a byte text; null or absent gives an empty BSTR. The caller frees it.
// Null when the text is too long for a BSTR or memory runs out.
BSTR newBstr(const char* text);
BSTR newBstr(const char* bytes, std::size_t n);    // n bytes, NULs included
inline BSTR newBstr(const StringBuffer* text) { return text ? text->toBstr() : newBstr(""); }
