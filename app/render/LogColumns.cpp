/*
 * Fills and clears the tables that tell where the columns of a page sit. Clearing drops only the
 * present flags, so left, top and width may still be those of an earlier page.
 */
#include "render/LogColumns.h"

#include <stdexcept>

namespace stratik {
namespace {

// The standard types in the order they are compared; the last field tells whether
// the entry carries a present flag.
struct StandardType {
    const char* name;
    bool flagged;
};
constexpr StandardType kStandardTypes[] = {
    {"elevation", true},  {"depth", true},        {"sampletype", true},          {"samplenumber", true},
    {"blowcounts", true}, {"consistency", true},  {"uscs", true},                {"graphiclog", true},
    {"materialdescription", true}, {"watercontent", false}, {"dryunitweight", false}, {"remarks", true},
    {"well", true}};

} // namespace

void ColumnLayoutTables::clearPresent()
{
    for (ColumnPlace& place : columns)
        place.present = false;
}

void ColumnLayoutTables::clearLabPresent()
{
    for (ColumnPlace& place : lab)
        place.present = false;
}

void setColumnLayout(ColumnLayoutTables& tables, const QString& type, double left, double top, double width)
{
    for (const StandardType& standard : kStandardTypes) {
        if (type != QLatin1String(standard.name))
            continue;
        ColumnPlace& place = tables.columns[type];
        // An unflagged type leaves present as it stood, false in a fresh entry, though its place
        // is stored below.
        if (standard.flagged)
            place.present = true;
        place.left = left;
        place.top = top;
        place.width = width;
        return;
    }
}

void setLabColumn(ColumnLayoutTables& tables, int slot, double left, double top, double width)
{
    // Tested before the write, since lab has only the entries 0 to 7.
    if (slot < 1 || slot > 7)
        throw std::out_of_range("Subscript out of range: laboratory column " + std::to_string(slot));
    tables.lab[slot] = ColumnPlace{true, left, top, width};
}

double clampValue(double value, double low, double high)
{
    // NaN fails both tests and comes back unchanged; with low above high, as in 5 between 10 and
    // 3, low wins.
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace stratik
