#pragma once
// Texts crossing the interface in the charset their tree holds them in
// (TreeCharset.h): a setter's text converted into it, a getter's out of it. In
// the common UTF-8 tree both are the plain BSTR conversions.
#include <com/com.h>

#include "core/StringBuffer.h"
#include "core/TreeCharset.h"

#include <cstdio>
#include <string>

class TreeNode;

inline constexpr char kNameNotHeld[] = "The name holds a character the document's charset cannot hold";

// Replaces text (a BSTR's byte text, UTF-8) by its bytes in the charset of node's
// tree. False, with text unchanged and the character in *lacking, for a name
// holding a character that charset lacks.
bool holdIn(const TreeNode* node, StringBuffer& text, TreeCharset::As as, char32_t* lacking = nullptr);

// A new BSTR of n bytes held in node's tree (a name's or a text's); null when it
// is too long for a BSTR or memory runs out.
BSTR heldBstr(const TreeNode* node, const char* bytes, std::size_t n, TreeCharset::As as);

// "U+03A9" for a character.
inline std::string characterCode(char32_t c)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}
