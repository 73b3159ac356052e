/*
 * Turns a charset name into a code-page number and passes text between two such pages to a
 * MultiLang. Name lookup keeps no state in the object; the setters store its result in the source
 * or destination page, and convert and canConvert later read both. Set the pages before
 * converting, because a refused name leaves the earlier page in force. The MultiLang may be null,
 * in which case conversion calls fail.
 */
#include "charset/CharsetConvert.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "charset/CharsetTables.h"
#include "charset/MultiLang.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

namespace {

using charset_tables::RewriteKind;

bool isBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Changes name in place, so the next rule sees this rule's result. First swaps only the matched
// part, while Is and Has overwrite the whole name.
void applyRule(const charset_tables::RewriteRule& rule, std::string& name) {
  switch (rule.kind) {
    case RewriteKind::First: {
      std::size_t at = name.find(rule.from);
      if (at != std::string::npos) name.replace(at, rule.from.size(), rule.to);
      break;
    }
    case RewriteKind::Is:
      if (name == rule.from) name = rule.to;
      break;
    case RewriteKind::Has:
      if (name.find(rule.from) != std::string::npos) name = rule.to;
      break;
  }
}

using NameMap = std::unordered_map<std::string_view, int>;

// The keys are views into rows, so the table must outlive the map. When a name occurs twice,
// emplace keeps the earlier row.
NameMap makeMap(const charset_tables::NamedCodePage* rows, std::size_t count) {
  NameMap map;
  map.reserve(count);
  for (std::size_t i = 0; i < count; ++i) map.emplace(rows[i].name, rows[i].codePage);
  return map;
}

// Returns 0 for a missing name, which callers take as "try the next source".
int find(const NameMap& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() ? 0 : it->second;
}

// "windows-" followed by a digit: the decimal number there, as "%d" reads it.
int numberedWindowsName(const std::string& name) {
  constexpr std::string_view prefix = "windows-";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::size_t i = prefix.size();
  if (name[i] < '0' || name[i] > '9') return 0;
  long long value = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    // Capping at every digit keeps the product far inside long long however many digits follow.
    // Reading stops at the first non-digit, so "windows-1252x" gives 1252.
    value = std::min<long long>(value * 10 + (name[i] - '0'), INT_MAX);
  }
  return static_cast<int>(value);
}

// Writes codePage only on success; a null name counts as unrecognised and is logged as an empty
// string.
bool setCodePage(const char* name, int& codePage, const char* refusal, LogBase* log) {
  const int found = name ? CharsetConvert::codePageForName(name) : 0;
  if (found != 0) {
    codePage = found;
    return true;
  }
  if (log) {
    log->logError(refusal);
    log->logData("charset", name ? name : "");
  }
  return false;
}

}  // namespace

CharsetConvert::CharsetConvert(LogBase* log) {
  try {
    converter_ = createMultiLang(log);
  } catch (...) {
    converter_.reset();
  }
}

CharsetConvert::CharsetConvert(std::unique_ptr<MultiLang> converter) : converter_(std::move(converter)) {}

// Defined here because deleting the MultiLang needs its complete type, which the header only
// declares.
CharsetConvert::~CharsetConvert() = default;

bool CharsetConvert::setFromCharset(const char* name, LogBase* log) {
  return setCodePage(name, fromCodePage_, "FROM Charset not recognized", log);
}

bool CharsetConvert::setToCharset(const char* name, LogBase* log) {
  return setCodePage(name, toCodePage_, "TO Charset not recognized", log);
}

bool CharsetConvert::convert(StringBuffer& text, LogBase* log) {
  if (!converter_) {
    if (log) log->logError("CharsetConvert: no multi-language object");
    return false;
  }
  if (text.isEmpty()) return true;
  return converter_->convertInPlace(fromCodePage_, toCodePage_, text, log);
}

bool CharsetConvert::canConvert(LogBase* log) {
  if (!converter_) {
    if (log) log->logError("CharsetConvert: no multi-language object");
    return false;
  }
  return converter_->canConvert(fromCodePage_, toCodePage_, log);
}

std::string CharsetConvert::normalizeName(std::string_view name) {
  std::size_t begin = 0, end = name.size();
  while (begin < end && isBlank(name[begin])) ++begin;
  while (end > begin && isBlank(name[end - 1])) --end;
  std::string result(name.substr(begin, end - begin));
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  // Rules compare exactly, so they must run after lower-casing and the '_' change.
  for (std::size_t i = 0; i < charset_tables::kRewriteRuleCount; ++i) {
    applyRule(charset_tables::kRewriteRules[i], result);
  }
  return result;
}

int CharsetConvert::codePageForName(std::string_view name) {
  static const NameMap preferred =
      makeMap(charset_tables::kPreferredNames, charset_tables::kPreferredNameCount);
  static const NameMap aliases = makeMap(charset_tables::kAliases, charset_tables::kAliasCount);
  const std::string normalized = normalizeName(name);
  if (int codePage = find(preferred, normalized)) return codePage;
  // Comes before the aliases, so an alias row for a numbered windows name counts only if the
  // number read is 0.
  if (int codePage = numberedWindowsName(normalized)) return codePage;
  return find(aliases, normalized);
}
