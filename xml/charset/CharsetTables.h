// Built-in charset name tables; used only by CharsetConvert's name lookup.
#pragma once

#include <cstddef>
#include <string_view>

namespace charset_tables {

// How a rewriting rule matches the normalised name.
enum class RewriteKind {
  First,  // replace the first occurrence of `from` by `to`
  Is,     // replace the whole name by `to` when it equals `from`
  Has,    // replace the whole name by `to` when it contains `from`
};

struct RewriteRule {
  RewriteKind kind;
  std::string_view from;
  std::string_view to;
};

struct NamedCodePage {
  std::string_view name;  // lower case, '-' not '_'
  int codePage;
};

extern const RewriteRule kRewriteRules[];  // applied top to bottom, each once
extern const std::size_t kRewriteRuleCount;
extern const NamedCodePage kPreferredNames[];
extern const std::size_t kPreferredNameCount;
extern const NamedCodePage kAliases[];
extern const std::size_t kAliasCount;

}  // namespace charset_tables
