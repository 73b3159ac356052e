#pragma once
// Texts across the interface: BSTRs in, byte texts (ANSI) inside, BSTRs out.
#include <com/com.h>

#include "core/StringBuffer.h"

// The byte text of a BSTR; a null BSTR gives the empty text.
inline StringBuffer textOf(BSTR text) { return StringBuffer(static_cast<const char16_t*>(text)); }

// The byte text of a BSTR argument, trimmed of tab, LF, CR and space at both ends.
class TrimmedText : public StringBuffer {
public:
    explicit TrimmedText(BSTR text) : StringBuffer(static_cast<const char16_t*>(text)) { trim(); }
};

// A new BSTR of a byte text; null or absent gives an empty BSTR. The caller frees it.
BSTR newBstr(const char* text);
inline BSTR newBstr(const StringBuffer* text) { return text ? text->toBstr() : newBstr(""); }
