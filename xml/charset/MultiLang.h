// Byte-level code-page converter (Windows code-page numbers; 1200 is UTF-16LE, 65001 UTF-8).
#pragma once

#include <memory>

class DataBuffer;
class LogBase;
class StringBuffer;

class MultiLang {
 public:
  virtual ~MultiLang() = default;

  // Appends length bytes of fromCodePage converted to toCodePage to out; false (nothing
  // appended, reason logged) on failure. A null log suppresses entries, here and below.
  virtual bool convert(int fromCodePage, int toCodePage, const char* bytes, int length, DataBuffer& out,
                       LogBase* log) = 0;
  // Replaces text by its conversion; false leaves text unchanged.
  virtual bool convertInPlace(int fromCodePage, int toCodePage, StringBuffer& text, LogBase* log) = 0;
  // Appends UTF-16LE bytes converted to toCodePage; false appends nothing.
  virtual bool fromUnicode(int toCodePage, const char* utf16, int lengthInBytes, DataBuffer& out,
                           LogBase* log) = 0;
  // Appends the bytes converted to UTF-16LE; false appends nothing.
  virtual bool toUnicode(int fromCodePage, const char* bytes, int length, DataBuffer& out, LogBase* log) = 0;
  // Guesses the code page of the bytes into codePage; false (codePage untouched) when none is found.
  virtual bool detectCodePage(const char* bytes, int length, int& codePage, LogBase* log) = 0;
  // True when texts can be converted between the two code pages; false (logged) when a page has no converter.
  virtual bool canConvert(int fromCodePage, int toCodePage, LogBase* log) = 0;
};

// Returns a new converter, or null (logged) when none can be made.
std::unique_ptr<MultiLang> createMultiLang(LogBase* log);
