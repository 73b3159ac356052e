#pragma once
// The column layout tables: where each standard column and each laboratory column
// of the page being printed sits. The column pass fills them through the two
// setters; the renderers, the decorations and the symbol routines read them.
#include <QHash>
#include <QString>
#include <array>

namespace stratik {

// One column, in inches: left edge (XCoord plus the page's X-Offset), top of the
// column area (plus the Y-Offset) and width.
struct ColumnPlace {
    bool present = false;
    double left = 0;
    double top = 0;
    double width = 0;
};

struct ColumnLayoutTables {
    // Keyed by the standard types "elevation", "depth", "sampletype", "samplenumber",
    // "blowcounts", "consistency", "uscs", "graphiclog", "materialdescription",
    // "watercontent", "dryunitweight", "remarks", "well"; a type never stored reads as
    // absent with zero values.
    QHash<QString, ColumnPlace> columns;
    // Laboratory columns, slots 1 to 7 (slot 0 unused).
    std::array<ColumnPlace, 8> lab{};

    ColumnPlace column(const QString& type) const { return columns.value(type); }
    // Clears every present flag (standard columns), keeping the stored values.
    void clearPresent();
    // Clears the present flags of the seven laboratory slots.
    void clearLabPresent();
};

// Stores a standard column of type (exact lower-case name) and marks it present
// ("watercontent" and "dryunitweight" carry no flag); any other type, "Depth" or
// "lab" among them, is ignored.
void setColumnLayout(ColumnLayoutTables& tables, const QString& type, double left, double top, double width);

// Stores laboratory slot 1 to 7 and marks it present; throws std::out_of_range for
// any other slot and changes nothing.
void setLabColumn(ColumnLayoutTables& tables, int slot, double left, double top, double width);

// low when value is below low, else high when above high, else value.
double clampValue(double value, double low, double high);

} // namespace stratik
