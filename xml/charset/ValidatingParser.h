// The validating parse path: XML text checked by libxml2 (well-formedness, and the
// document type when the text declares one) and turned into the component's own tree.
#pragma once

class StringBuffer;
class TreeNode;

class ValidatingParser {
 public:
  // Returns the root of a new tree (caller owns it) holding the document element of
  // length bytes of text in the system code page; null with the reason appended to
  // errorText when the text is refused. Never reads the network or external entities.
  static TreeNode* buildTree(const char* text, int length, StringBuffer& errorText);
};
