#include "MeasuredWidths.h"

#include <algorithm>

namespace draw {
namespace {
constexpr size_t kFonts = 64;
constexpr qsizetype kTextsPerFont = 16384;
}  // namespace

MeasuredWidths::Table& MeasuredWidths::of(const FontKey& font) {
    auto it = std::find_if(fonts_.rbegin(), fonts_.rend(), [&](const auto& e) { return e->font == font; });
    if (it != fonts_.rend()) {
        std::rotate(it.base() - 1, it.base(), fonts_.end());
        return fonts_.back()->widths;
    }
    if (fonts_.size() >= kFonts) fonts_.erase(fonts_.begin());
    fonts_.push_back(std::make_unique<Entry>(Entry{font, {}}));
    return fonts_.back()->widths;
}

void MeasuredWidths::keep(Table& table, const QString& text, double width) {
    if (table.size() >= kTextsPerFont) table.clear();
    table.insert(text, width);
}

}  // namespace draw
