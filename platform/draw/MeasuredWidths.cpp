#include "MeasuredWidths.h"

#include <algorithm>

namespace draw {

struct MeasuredWidths::Fonts {
    static constexpr size_t kFonts = 64;
    struct Entry {
        FontKey font;
        std::shared_ptr<MeasuredFont> measured;
    };
    std::vector<Entry> entries;  // most recently asked last
};

size_t qHash(const WrapKey& key, size_t seed) {
    return qHashMulti(seed, key.text, key.width, key.scaleMode, key.dpi);
}

MeasuredWidths::MeasuredWidths() {
    // The surfaces a job lays out on and the one it draws on measure each text once;
    // the tables go with the last surface that holds them.
    thread_local std::weak_ptr<Fonts> alive;
    fonts_ = alive.lock();
    if (!fonts_) {
        fonts_ = std::make_shared<Fonts>();
        alive = fonts_;
    }
}

MeasuredWidths::~MeasuredWidths() = default;

MeasuredFont& MeasuredWidths::of(const FontKey& font) {
    std::vector<Fonts::Entry>& entries = fonts_->entries;
    auto it = std::find_if(entries.rbegin(), entries.rend(), [&](const Fonts::Entry& e) { return e.font == font; });
    if (it != entries.rend()) {
        std::rotate(it.base() - 1, it.base(), entries.end());
    } else {
        if (entries.size() >= Fonts::kFonts) entries.erase(entries.begin());
        entries.push_back({font, std::make_shared<MeasuredFont>()});
    }
    current_ = entries.back().measured;
    return *current_;
}

}  // namespace draw
