#pragma once
// The widths the surfaces alive on a thread have measured, by font: laying out a job
// measures the same words, lines and paragraphs many times over (wrapping, fitting,
// cutting at the page foot, then drawing them on the page surface), at a few sizes it
// keeps returning to. The lines a text wraps into follow from those widths alone, so
// they are kept beside them.
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace draw {

struct FontKey {
    QString name;
    int pixels = 0;  // at textDpi
    bool bold = false, underline = false;
    double textDpi = 0;
    bool operator==(const FontKey&) const = default;
};

// A text wrapped at a width given in a scale mode's units (pixels of dpi in pixel mode).
struct WrapKey {
    QString text;
    double width = 0;
    int scaleMode = 0;
    double dpi = 0;
    bool operator==(const WrapKey&) const = default;
};
size_t qHash(const WrapKey& key, size_t seed = 0);

// What was measured in one font.
struct MeasuredFont {
    double lineSpacing = -1;        // device pixels; below 0 until measured
    QHash<QString, double> widths;  // text -> device pixels
    QHash<WrapKey, QStringList> wrapped;
};

// A surface's hold on the tables of the surfaces alive on its thread.
class MeasuredWidths {
public:
    MeasuredWidths();
    ~MeasuredWidths();
    MeasuredWidths(const MeasuredWidths&) = delete;
    MeasuredWidths& operator=(const MeasuredWidths&) = delete;

    // What was measured in font: stays valid until the next call. Old fonts and
    // overfull tables are forgotten, so a long job keeps a bounded few.
    MeasuredFont& of(const FontKey& font);
    // Records value for key in table, forgetting the table's older entries when it is full.
    template <class Table, class Key, class Value>
    static void keep(Table& table, const Key& key, const Value& value) {
        if (table.size() >= kEntriesPerTable) table.clear();
        table.insert(key, value);
    }

private:
    static constexpr qsizetype kEntriesPerTable = 16384;
    struct Fonts;
    std::shared_ptr<Fonts> fonts_;          // shared by the thread's surfaces while any holds them
    std::shared_ptr<MeasuredFont> current_;  // kept even when the others forget its font
};

}  // namespace draw
