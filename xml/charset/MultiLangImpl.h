// The code-page converter over the platform's text conversions (iconv).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "charset/MultiLang.h"

class MultiLangImpl : public MultiLang {
 public:
  // Inputs of this many bytes or more never take the one-step path.
  static constexpr int kDirectConversionLimit = 307200;

  bool convert(int fromCodePage, int toCodePage, const char* bytes, int length, DataBuffer& out,
               LogBase* log) override;
  bool convertInPlace(int fromCodePage, int toCodePage, StringBuffer& text, LogBase* log) override;
  bool fromUnicode(int toCodePage, const char* utf16, int lengthInBytes, DataBuffer& out, LogBase* log) override;
  bool toUnicode(int fromCodePage, const char* bytes, int length, DataBuffer& out, LogBase* log) override;
  bool detectCodePage(const char* bytes, int length, int& codePage, LogBase* log) override;
  bool canConvert(int fromCodePage, int toCodePage, LogBase* log) override;

  // Makes (or reuses) the direct converter for the pair; false (none cached, logged) when a page is unknown.
  bool getConverter(int fromCodePage, int toCodePage, LogBase* log);
  // The pair the cached direct converter was made for, if one is cached.
  std::optional<std::pair<int, int>> cachedConverter() const { return converter_; }

 private:
  bool convertTo(int fromCodePage, int toCodePage, const char* bytes, int length, std::string& out,
                 LogBase* log);
  bool toUnicodeInto(int fromCodePage, const char* bytes, int length, std::string& out, LogBase* log);
  bool fromUnicodeInto(int toCodePage, const char* utf16, int lengthInBytes, std::string& out, LogBase* log);
  bool convertOneStep(int fromCodePage, int toCodePage, const char* bytes, int length, std::string& out,
                      LogBase* log);
  bool convertTwoStep(int fromCodePage, int toCodePage, const char* bytes, int length, std::string& out,
                      LogBase* log);

  std::optional<std::pair<int, int>> converter_;
};
