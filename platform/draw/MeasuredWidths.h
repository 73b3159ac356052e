#pragma once
// The widths a surface has measured, by font: laying out a job measures the same
// words, lines and paragraphs many times over (wrapping, fitting, cutting at the
// page foot), at a few sizes it keeps returning to.
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace draw {

struct FontKey {
    QString name;
    int pixels = 0;
    bool bold = false, underline = false;
    bool operator==(const FontKey&) const = default;
};

class MeasuredWidths {
public:
    using Table = QHash<QString, double>;  // text -> device pixels

    // The widths measured in font: stays valid until the next call. Old fonts and
    // overfull tables are forgotten, so a long job keeps a bounded few.
    Table& of(const FontKey& font);
    // Records width for text in table, forgetting the table's older widths when it is full.
    static void keep(Table& table, const QString& text, double width);

private:
    struct Entry {
        FontKey font;
        Table widths;
    };
    std::vector<std::unique_ptr<Entry>> fonts_;  // most recently asked last
};

}  // namespace draw
