/*
 * Converts byte texts between code pages, with UTF-16LE as the common middle form, and guesses the
 * page of unknown bytes. Pairs with UTF-16 on one side go through toUnicodeInto or
 * fromUnicodeInto. Other pairs take one direct step when getConverter accepts them and the text is
 * short enough, or else two steps through UTF-16LE. The helpers collect their result in a
 * std::string, and the caller's buffer is changed only after the whole conversion has succeeded.
 * The one state shared between calls is converter_, the last accepted pair of pages.
 */
#include "charset/MultiLangImpl.h"

#include <text/codepage.h>
#include <text/utf.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

namespace {

constexpr int kUtf16 = 1200;
constexpr int kUtf8 = 65001;
constexpr int kLatin1 = 28591;
constexpr int kShiftJis = 932;

void logError(LogBase* log, const char* text) {
  if (log) log->logError(text);
}

void logNumber(LogBase* log, const char* name, int value) {
  if (log) log->logDataInt(name, value);
}

// The sign is tested first because the cast would turn a negative page into a large positive
// number.
bool pageKnown(int codePage) {
  return codePage >= 0 && text::isSupportedCodePage(static_cast<unsigned>(codePage));
}

// Writes the low byte first whatever the host's byte order: U+20AC becomes AC 20.
void appendUtf16Le(std::u16string_view units, std::string& out) {
  out.reserve(out.size() + units.size() * 2);
  for (char16_t unit : units) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
}

// The division drops an odd last byte, so 5 bytes give 2 units; fromUnicodeInto refuses odd
// lengths before coming here.
std::u16string readUtf16Le(const char* bytes, int lengthInBytes) {
  std::u16string units(static_cast<std::size_t>(lengthInBytes / 2), u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Without the unsigned casts, a byte of 0x80 or more could be sign-extended and spoil the
    // other half of the unit.
    const auto lo = static_cast<unsigned char>(bytes[2 * i]);
    const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
    units[i] = static_cast<char16_t>(lo | (hi << 8));
  }
  return units;
}

// The system's whole-block conversion to UTF-16LE; fails without an entry.
bool bytesToWide(int codePage, const char* bytes, int length, std::string& out) {
  // Empty input succeeds with nothing appended and a negative length fails. Neither may reach the
  // system call, which rejects a length of 0 and takes -1 to mean null-terminated text.
  if (length <= 0) return length == 0;
  const unsigned page = static_cast<unsigned>(codePage);
  // The first call only measures: it returns the number of UTF-16 units needed, and the second
  // fills a buffer of exactly that size.
  const int units = MultiByteToWideChar(page, 0, bytes, length, nullptr, 0);
  if (units == 0) return false;
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  if (MultiByteToWideChar(page, 0, bytes, length, wide.data(), units) == 0) return false;
  appendUtf16Le(wide, out);
  return true;
}

// The system's whole-block conversion from UTF-16LE.
bool wideToBytes(int codePage, const char* utf16, int lengthInBytes, std::string& out, LogBase* log) {
  const std::u16string wide = readUtf16Le(utf16, lengthInBytes);
  if (wide.empty()) return true;
  const unsigned page = static_cast<unsigned>(codePage);
  // Failures towards UTF-8 are returned without a log entry; for other pages the entry names the
  // page.
  const bool quiet = codePage == kUtf8;
  const int units = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(page, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (size == 0) {
    if (!quiet && log) log->logError(("Failed to convert from Unicode to code page " + std::to_string(codePage)).c_str());
    return false;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(page, 0, wide.data(), units, bytes.data(), size, nullptr, nullptr) == 0) {
    if (!quiet && log) {
      log->logError(("Failed to convert from Unicode (ucs-2) to code page " + std::to_string(codePage)).c_str());
    }
    return false;
  }
  // Reached only after both system calls succeeded, so a failure leaves out as it was.
  out += bytes;
  return true;
}

// A fresh converter to UTF-16LE for one call.
bool converterToUnicode(int fromCodePage, const char* bytes, int length, std::string& out, LogBase* log) {
  // Checks the page before converting, so the log tells an unsupported page from text that could
  // not be converted.
  if (!pageKnown(fromCodePage)) {
    logError(log, "Failed to create Unicode charset converter");
    logNumber(log, "fromCodePage", fromCodePage);
    logError(log, "Failed to create Unicode coverter");
    return false;
  }
  auto wide = text::toUtf16(static_cast<unsigned>(fromCodePage), std::string_view(bytes, length));
  if (!wide) {
    logError(log, "Failed to convert to Unicode");
    logNumber(log, "fromCodePage", fromCodePage);
    return false;
  }
  appendUtf16Le(*wide, out);
  return true;
}

// A fresh converter from UTF-16LE for one call.
bool converterFromUnicode(int toCodePage, const char* utf16, int lengthInBytes, std::string& out, LogBase* log) {
  if (!pageKnown(toCodePage)) {
    logError(log, "Failed to create Unicode charset converter");
    logNumber(log, "toCodePage", toCodePage);
    logError(log, "Failed to create Unicode coverter");
    return false;
  }
  auto bytes = text::fromUtf16(static_cast<unsigned>(toCodePage), readUtf16Le(utf16, lengthInBytes));
  if (!bytes) {
    logError(log, "Failed to convert from Unicode");
    logNumber(log, "toCodePage", toCodePage);
    return false;
  }
  out += *bytes;
  return true;
}

// Clears first, so bytes must not point into text's own storage. Callers pass a separately built
// string.
void replaceText(StringBuffer& text, const std::string& bytes) {
  text.clear();
  text.appendBytes(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

std::unique_ptr<MultiLang> createMultiLang(LogBase* log) {
  try {
    return std::make_unique<MultiLangImpl>();
  } catch (...) {
    logError(log, "Failed to create multi-language object.");
    return nullptr;
  }
}

// Reports whether a direct conversion is possible and remembers the last accepted pair. Order
// matters: 932 to 65001 and 65001 to 932 are different pairs. Only the page numbers are passed on
// to the conversion itself, so the cache merely saves the support checks.
bool MultiLangImpl::getConverter(int fromCodePage, int toCodePage, LogBase* log) {
  if (converter_ && converter_->first == fromCodePage && converter_->second == toCodePage) return true;
  // Dropped before the checks, so a refused pair leaves nothing cached.
  converter_.reset();
  if (!pageKnown(fromCodePage) || !pageKnown(toCodePage)) {
    logError(log, "Failed to create charset converter");
    logNumber(log, "fromCodePage", fromCodePage);
    logNumber(log, "toCodePage", toCodePage);
    return false;
  }
  converter_.emplace(fromCodePage, toCodePage);
  return true;
}

bool MultiLangImpl::canConvert(int fromCodePage, int toCodePage, LogBase* log) {
  // Equal pages pass without a support check, matching convertInPlace and convertTo, which do not
  // convert in that case.
  return fromCodePage == toCodePage || getConverter(fromCodePage, toCodePage, log);
}

bool MultiLangImpl::toUnicodeInto(int fromCodePage, const char* bytes, int length, std::string& out,
                                  LogBase* log) {
  if (fromCodePage == kUtf16) {
    out.append(bytes, static_cast<std::size_t>(length));
    return true;
  }
  // These two pages use the system conversion, which makes no log entry on failure; the rest go
  // through the text library, which is guarded against exceptions here.
  if (fromCodePage == kUtf8 || fromCodePage == kLatin1) return bytesToWide(fromCodePage, bytes, length, out);
  try {
    return converterToUnicode(fromCodePage, bytes, length, out, log);
  } catch (...) {
    logError(log, "Character conversion to Unicode failed");
    return false;
  }
}

bool MultiLangImpl::fromUnicodeInto(int toCodePage, const char* utf16, int lengthInBytes, std::string& out,
                                    LogBase* log) {
  if (lengthInBytes % 2 != 0) {
    // Half a unit is no text: dropping it would lose a byte without a word.
    logError(log, "UTF-16 text of an odd number of bytes");
    logNumber(log, "numBytes", lengthInBytes);
    return false;
  }
  if (toCodePage == kUtf16) {
    out.append(utf16, static_cast<std::size_t>(lengthInBytes));
    return true;
  }
  // A byte-order mark is kept on this path, so in UTF-8 output it appears as EF BB BF.
  if (toCodePage == kUtf8 || toCodePage == kLatin1) return wideToBytes(toCodePage, utf16, lengthInBytes, out, log);
  // Only here is a leading byte-order mark dropped: other pages have no use for it.
  if (lengthInBytes >= 2 && static_cast<unsigned char>(utf16[0]) == 0xFF &&
      static_cast<unsigned char>(utf16[1]) == 0xFE) {
    // FF FE 41 00 becomes 41 00. A mark on its own leaves a length of 0, which goes on as empty
    // text.
    utf16 += 2;
    lengthInBytes -= 2;
  }
  try {
    return converterFromUnicode(toCodePage, utf16, lengthInBytes, out, log);
  } catch (...) {
    logError(log, "Character conversion from Unicode failed");
    return false;
  }
}

// Casts both pages without checking them, so callers must first have had the pair accepted by
// getConverter.
bool MultiLangImpl::convertOneStep(int fromCodePage, int toCodePage, const char* bytes, int length,
                                   std::string& out, LogBase* log) {
  try {
    std::string_view input(bytes, static_cast<std::size_t>(length));
    std::string spaced;
    if (fromCodePage == kUtf8 && toCodePage == kShiftJis) {
      // Shift_JIS has no no-break space; a plain blank keeps the text readable.
      spaced.reserve(input.size());
      for (std::size_t i = 0; i < input.size(); ++i) {
        // C2 A0 is the no-break space in UTF-8, so 41 C2 A0 42 becomes 41 20 42. C2 can only start
        // a character, so the pair never spans two of them. The bound check lets a C2 at the very
        // end through as it is.
        if (input[i] == '\xC2' && i + 1 < input.size() && input[i + 1] == '\xA0') {
          spaced.push_back(' ');
          ++i;
        } else {
          spaced.push_back(input[i]);
        }
      }
      // input now views spaced, which is why spaced is declared outside this block: it must live
      // until the conversion is done.
      input = spaced;
    }
    // Collected apart from out, so partial output of a failed conversion is never passed on.
    std::string converted;
    if (!text::convertCodePage(static_cast<unsigned>(fromCodePage), static_cast<unsigned>(toCodePage), input,
                               converted)) {
      logError(log, "1-Step charset conversion failed");
      logNumber(log, "fromCodePage", fromCodePage);
      logNumber(log, "toCodePage", toCodePage);
      return false;
    }
    out += converted;
    return true;
  } catch (...) {
    // An exception is reported by the return value alone, without a log entry.
    return false;
  }
}

// Goes through UTF-16LE with the system calls and does not ask pageKnown, so it can still be tried
// for a pair getConverter refused.
bool MultiLangImpl::convertTwoStep(int fromCodePage, int toCodePage, const char* bytes, int length,
                                   std::string& out, LogBase* log) {
  std::string wide;
  if (!bytesToWide(fromCodePage, bytes, length, wide)) return false;
  std::string converted;
  if (!wideToBytes(toCodePage, wide.data(), static_cast<int>(wide.size()), converted, log)) return false;
  out += converted;
  return true;
}

bool MultiLangImpl::convertInPlace(int fromCodePage, int toCodePage, StringBuffer& text, LogBase* log) {
  if (fromCodePage == toCodePage) return true;
  // Points into text's buffer, so text must stay unmodified until out is complete.
  const char* bytes = text.getString();
  const int length = text.getSize();
  std::string out;
  // UTF-16 must be handled before the other routes, as they hand the page number to byte-oriented
  // conversions.
  if (fromCodePage == kUtf16 || toCodePage == kUtf16) {
    const bool ok = fromCodePage == kUtf16 ? fromUnicodeInto(toCodePage, bytes, length, out, log)
                                           : toUnicodeInto(fromCodePage, bytes, length, out, log);
    if (ok) replaceText(text, out);
    return ok;
  }
  bool ok;
  // The null log is deliberate: a refused pair is no error yet, since two steps may still work.
  // Texts at or over the limit take two steps even when the pair is accepted.
  if (!getConverter(fromCodePage, toCodePage, nullptr) || length >= kDirectConversionLimit) {
    try {
      ok = convertTwoStep(fromCodePage, toCodePage, bytes, length, out, log);
    } catch (...) {
      logError(log, "Character conversion failed (1)");
      ok = false;
    }
  } else {
    ok = convertOneStep(fromCodePage, toCodePage, bytes, length, out, log);
  }
  if (!ok) {
    if (log) log->logInfo("charset convert NOT successful");
    return false;
  }
  replaceText(text, out);
  return true;
}

// Appends to out and, unlike convertInPlace, can go by way of UTF-8 when the pair has no direct
// converter.
bool MultiLangImpl::convertTo(int fromCodePage, int toCodePage, const char* bytes, int length, std::string& out,
                              LogBase* log) {
  if (fromCodePage == toCodePage) {
    out.append(bytes, static_cast<std::size_t>(length));
    return true;
  }
  if (toCodePage == kUtf16) return toUnicodeInto(fromCodePage, bytes, length, out, log);
  if (fromCodePage == kUtf16) return fromUnicodeInto(toCodePage, bytes, length, out, log);
  const bool direct = getConverter(fromCodePage, toCodePage, nullptr);
  // Recursion ends after one level, because each of the two inner calls has UTF-8 on one side and
  // so fails this test. For pages A and B the legs are A to 65001, then 65001 to B.
  if (!direct && fromCodePage != kUtf8 && toCodePage != kUtf8) {
    std::string utf8;
    if (!convertTo(fromCodePage, kUtf8, bytes, length, utf8, log)) {
      if (log) {
        log->logError(("Failed to get converter for converting from " + std::to_string(fromCodePage) + " to utf-8")
                          .c_str());
      }
      return false;
    }
    return convertTo(kUtf8, toCodePage, utf8.data(), static_cast<int>(utf8.size()), out, log);
  }
  // Without a direct converter, this point is reached only if one side is UTF-8.
  if (!direct || length >= kDirectConversionLimit) {
    try {
      return convertTwoStep(fromCodePage, toCodePage, bytes, length, out, log);
    } catch (...) {
      logError(log, "Character conversion failed (2)");
      return false;
    }
  }
  return convertOneStep(fromCodePage, toCodePage, bytes, length, out, log);
}

bool MultiLangImpl::convert(int fromCodePage, int toCodePage, const char* bytes, int length, DataBuffer& out,
                            LogBase* log) {
  // Converting into a local string first keeps the promise that out gets nothing on failure.
  // toUnicode and fromUnicode work the same way.
  std::string converted;
  if (!convertTo(fromCodePage, toCodePage, bytes, length, converted, log)) return false;
  out.append(converted.data(), static_cast<unsigned>(converted.size()));
  return true;
}

bool MultiLangImpl::toUnicode(int fromCodePage, const char* bytes, int length, DataBuffer& out, LogBase* log) {
  std::string converted;
  if (!toUnicodeInto(fromCodePage, bytes, length, converted, log)) return false;
  out.append(converted.data(), static_cast<unsigned>(converted.size()));
  return true;
}

bool MultiLangImpl::fromUnicode(int toCodePage, const char* utf16, int lengthInBytes, DataBuffer& out,
                                LogBase* log) {
  std::string converted;
  if (!fromUnicodeInto(toCodePage, utf16, lengthInBytes, converted, log)) return false;
  out.append(converted.data(), static_cast<unsigned>(converted.size()));
  return true;
}

bool MultiLangImpl::detectCodePage(const char* bytes, int length, int& codePage, LogBase* log) {
  // Null bytes are accepted only with length 0, which then fails below with a different message.
  if (length < 0 || (length > 0 && !bytes)) {
    if (log) {
      const int result = static_cast<int>(0x80070057u);  // invalid argument
      StringBuffer dump;
      dump.appendHexDump(&result, sizeof result);
      log->logData("HRESULT", dump.getString());
      dump.clear();
      log->logData("data", dump.getString());
      log->logDataInt("dataLen", length);
      log->logError("DetectInputCodepage failed");
    }
    return false;
  }
  if (length == 0) {
    logError(log, "Number of detected code pages is zero");
    return false;
  }
  // One candidate: a byte-order mark, else well-formed UTF-8, else plain ASCII, else Windows-1252.
  const std::string_view input(bytes, static_cast<std::size_t>(length));
  // The order of the tests matters. A marked UTF-8 text is also valid UTF-8, and ASCII is too, so
  // marks are tested first and ASCII is separated inside the UTF-8 branch.
  int candidate;
  if (input.starts_with("\xEF\xBB\xBF")) {
    candidate = kUtf8;
  } else if (input.starts_with("\xFF\xFE")) {
    candidate = kUtf16;
  } else if (input.starts_with("\xFE\xFF")) {
    candidate = 1201;
  } else if (text::isValidUtf8(input)) {
    bool ascii = true;
    // The cast matters where char is signed: 0xE9 would be negative and pass as below 0x80.
    for (char c : input) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    candidate = ascii ? 20127 : kUtf8;
  } else {
    // Catches whatever is left, such as a lone E9 followed by a blank, so non-empty input always
    // gets a candidate.
    candidate = 1252;
  }
  // Count and score are fixed, as the tests above yield exactly one candidate and do not weigh it.
  logNumber(log, "num_scores", 1);
  logNumber(log, "score", 100);
  logNumber(log, "code_page", candidate);
  logNumber(log, "returning_codepage", candidate);
  codePage = candidate;
  return true;
}
