// Charset names as written in XML declarations, turned into Windows code-page numbers,
// and conversion of texts from one named charset to another.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/TextConverter.h"

class LogBase;
class MultiLang;
class StringBuffer;

class CharsetConvert : public TextConverter {
 public:
  // Both code pages 28591; the converter from createMultiLang (null when that failed, logged).
  explicit CharsetConvert(LogBase* log);
  // Both code pages 28591; uses the given converter, which may be null.
  explicit CharsetConvert(std::unique_ptr<MultiLang> converter);
  ~CharsetConvert() override;

  // Sets the source code page from a charset name; false (logged, code page unchanged) when not recognised.
  bool setFromCharset(const char* name, LogBase* log) override;
  // Sets the destination code page from a charset name; false (logged, code page unchanged) when not recognised.
  bool setToCharset(const char* name, LogBase* log) override;
  // Converts text in place from the source to the destination code page; false leaves it unchanged.
  bool convert(StringBuffer& text, LogBase* log) override;
  // True when texts can be converted between the two code pages; false (logged) when a page has no converter.
  bool canConvert(LogBase* log);

  int fromCodePage() const { return fromCodePage_; }
  int toCodePage() const { return toCodePage_; }

  // Returns the code page for a charset name (tables and rewriting rules), 0 when not recognised.
  static int codePageForName(std::string_view name);
  // True for UTF-16 and UTF-32 of either byte order: charsets a tree of byte texts is never in.
  static bool isWideCodePage(int codePage)
  {
    return codePage == 1200 || codePage == 1201 || codePage == 12000 || codePage == 12001;
  }
  // Returns the name trimmed, lower-cased (ASCII), '_' turned into '-' and rewritten by the rules.
  static std::string normalizeName(std::string_view name);

 private:
  std::unique_ptr<MultiLang> converter_;
  int fromCodePage_ = 28591;
  int toCodePage_ = 28591;
};
