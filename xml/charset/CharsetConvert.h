// Charset names as written in XML declarations, turned into Windows code-page numbers.
#pragma once

#include <string>
#include <string_view>

class CharsetConvert {
 public:
  virtual ~CharsetConvert() = default;

  // Returns the code page for a charset name (tables and rewriting rules), 0 when not recognised.
  static int codePageForName(std::string_view name);

  // Returns the name trimmed, lower-cased (ASCII), '_' turned into '-' and rewritten by the rules.
  static std::string normalizeName(std::string_view name);
};
