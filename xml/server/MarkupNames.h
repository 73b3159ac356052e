#pragma once
// What a caller may store where the writer puts it unescaped or cuts it: names
// that would not read back as themselves, and texts that hold a NUL.
#include <com/com.h>

#include "core/StringBuffer.h"

#include <cstring>
#include <initializer_list>
#include <string>

inline constexpr char kBadAttributeName[] = "Invalid attribute name";
inline constexpr char kBadTagName[] = "Invalid tag name";
inline constexpr char kNulInText[] = "The text holds a NUL character";
inline constexpr char kNulInFileName[] = "The file name holds a NUL character";

// Names are written as stored: an empty one, or one holding a byte that ends or
// breaks the markup, would save a document that reads back differently.
inline bool isWritableAttributeName(const StringBuffer& name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.getSize(); ++i)
        if (std::strchr(" \t\n\r<>=\"'/&", name.getString()[i]))
            return false;
    return true;
}

// As for attribute names; a leading '?' or '!' would also read back as a
// processing instruction or other markup, not as an element.
inline bool isWritableTagName(const StringBuffer& tag)
{
    return isWritableAttributeName(tag) && tag.getString()[0] != '?' && tag.getString()[0] != '!';
}

// A text stored from a BSTR ends at its first NUL: true when one stands among
// the BSTR's characters, so that the setter refuses it instead of cutting it.
inline bool holdsNul(std::initializer_list<BSTR> texts)
{
    for (BSTR text : texts)
        if (text && std::char_traits<char16_t>::find(text, SysStringLen(text), u'\0'))
            return true;
    return false;
}
