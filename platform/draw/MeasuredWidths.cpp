#include "MeasuredWidths.h"

#include <algorithm>

namespace draw {
namespace {
constexpr size_t kFonts = 64;
}  // namespace

size_t qHash(const WrapKey& key, size_t seed) { return qHashMulti(seed, key.text, key.width, key.scaleMode); }

MeasuredFont& MeasuredWidths::of(const FontKey& font) {
    auto it = std::find_if(fonts_.rbegin(), fonts_.rend(), [&](const auto& e) { return e->font == font; });
    if (it != fonts_.rend()) {
        std::rotate(it.base() - 1, it.base(), fonts_.end());
        return fonts_.back()->measured;
    }
    if (fonts_.size() >= kFonts) fonts_.erase(fonts_.begin());
    fonts_.push_back(std::make_unique<Entry>(Entry{font, {}}));
    return fonts_.back()->measured;
}

}  // namespace draw
