/*
 * Translates between the texts a template stores and the names and box positions the editor shows,
 * using fixed tables. One table pairs type keys with display names and is searched in either
 * direction; lab columns are handled apart because their names are built from a number. Both
 * symbol lookups return an index into symbolBoxCaptions, so the order of the captions and the
 * numbers in the two tables must change together.
 */
#include "templates/TemplateTables.h"

#include <QHash>

namespace stratik {
namespace {

struct TypeName {
    const char* key;
    const char* name;
};

// The order here is also the order of the pick list, since mapsToNames copies it before adding the
// labs: 11 + 7 = 18 names.
constexpr TypeName kTypes[] = {
    {"elevation", "Elevation"},   {"depth", "Depth"},           {"sampletype", "Sample Type"},
    {"samplenumber", "Sample No."}, {"blowcounts", "Blow Counts"}, {"consistency", "Consistency"},
    {"uscs", "USCS Symbol"},      {"graphiclog", "Graphic Log"}, {"materialdescription", "Mat'l Descr."},
    {"well", "Well Log"},         {"remarks", "Remarks"},
};

using BoxTable = QHash<QString, int>;

// A symbol listed twice would keep the box of its last entry, because insert replaces the value of
// an existing key.
BoxTable boxTable(std::initializer_list<std::pair<const char*, int>> entries)
{
    BoxTable table;
    for (const auto& [symbol, box] : entries)
        table.insert(QString::fromLatin1(symbol), box);
    return table;
}

} // namespace

const QStringList& mapsToNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TypeName& t : kTypes)
            list << QString::fromLatin1(t.name);
        for (int i = 1; i <= 7; ++i)
            list << QStringLiteral("Lab #%1").arg(i);
        return list;
    }();
    return names;
}

// labId is appended as it stands, so only the ids 1 to 7 give a name that labNumberOf can turn
// back into a number.
QString mapsToName(const QString& typeKey, const QString& labId)
{
    if (typeKey == QLatin1String("lab"))
        return QStringLiteral("Lab #") + labId;
    for (const TypeName& t : kTypes)
        if (typeKey == QLatin1String(t.key))
            return QString::fromLatin1(t.name);
    return {};
}

// Lab names give "" here too; labNumberOf has to be asked for those.
QString typeKeyOf(const QString& mapsTo)
{
    for (const TypeName& t : kTypes)
        if (mapsTo == QLatin1String(t.name))
            return QString::fromLatin1(t.key);
    return {};
}

int labNumberOf(const QString& mapsTo)
{
    for (int i = 1; i <= 7; ++i)
        if (mapsTo == QStringLiteral("Lab #%1").arg(i))
            return i;
    return 0;
}

const QStringList& symbolBoxCaptions()
{
    static const QStringList captions = {
        "SP, SW", "SP-SM, SW-SM", "SP-SC, SW-SC", "SM", "SC", "ML", "MH", "CL", "CH", "CL-ML",
        "GP, GW", "GP-GM, GW-GM", "GP-GC, GW-GC", "CL/ML", "SC/SM", "Grout", "Concrete",
        "Asphaltic Concrete (AC)", "GM", "GC", "SM-ML", "SM-MH", "User 1", "User 2", "User 3",
        "SC-CL", "SC-CH", "CL-CH", "CL-OL", "CH-OH", "CH-MH", "ML-MH", "GM-ML", "GM-MH", "GC-CL",
        "GC-CH", "OL", "OH", "OL-OH", "GC/GM"};
    return captions;
}

int legendSymbolBox(const QString& symbol)
{
    static const BoxTable table = boxTable({
        {"SP", 0},     {"SW", 0},     {"SP-SM", 1},  {"SW-SM", 1},  {"SP-SC", 2},   {"SW-SC", 2},
        {"SM", 3},     {"SC", 4},     {"ML", 5},     {"MH", 6},     {"CL", 7},      {"CH", 8},
        {"CL-ML", 9},  {"GP", 10},    {"GW", 10},    {"GP-GM", 11}, {"GW-GM", 11},  {"GP-GC", 12},
        {"GW-GC", 12}, {"CL/ML", 13}, {"SC-SM", 14}, {"Grout", 15}, {"Concrete", 16}, {"AC", 17},
        {"GM", 18},    {"GC", 19},    {"SM-ML", 20}, {"SM-MH", 21}, {"User1", 22},  {"User2", 23},
        {"User3", 24}, {"SC-CL", 25}, {"SC-CH", 26}, {"CL-CH", 27}, {"CL-OL", 28},  {"CH-OH", 29},
        {"CH-MH", 30}, {"ML-MH", 31}, {"GM-ML", 32}, {"GM-MH", 33}, {"GC-CL", 34},  {"GC-CH", 35},
        {"OL", 36},    {"OH", 37},    {"OL-OH", 38},
    });
    // The default of -1 is needed because value() would otherwise return 0 for an unknown symbol,
    // and 0 is the box of SP and SW.
    return table.value(symbol, -1);
}

// Hyphen and slash cannot be treated alike: "SC-SM" and "SC/SM" share box 14, but "CL-ML" is box 9
// and "CL/ML" is box 13.
int soilTypeBox(const QString& soilType)
{
    static const BoxTable table = boxTable({
        {"SP", 0},     {"SW", 0},     {"SP-SM", 1},  {"SW-SM", 1},  {"SP-SC", 2},    {"SW-SC", 2},
        {"SM", 3},     {"SC", 4},     {"SC-SM", 14}, {"SC/SM", 14}, {"SM-ML", 20},   {"SM-MH", 21},
        {"SC-CL", 25}, {"SC-CH", 26}, {"CL-CH", 27}, {"CH-OH", 29}, {"CH-MH", 30},   {"GP", 10},
        {"GW", 10},    {"GP-GM", 11}, {"GW-GM", 11}, {"GP-GC", 12}, {"GW-GC", 12},   {"GM", 18},
        {"GC", 19},    {"GC/GM", 39}, {"GC-GM", 39}, {"GM-ML", 32}, {"GM-MH", 33},   {"GC-CL", 34},
        {"GC-CH", 35}, {"CL-OL", 28}, {"CL-ML", 9},  {"ML", 5},     {"MH", 6},       {"ML-MH", 31},
        {"OL", 36},    {"OH", 37},    {"OL-OH", 38}, {"Grout", 15}, {"Concrete", 16}, {"AC", 17},
        {"CL", 7},     {"CH", 8},     {"CL/ML", 13},
    });
    return table.value(soilType, -1);
}

} // namespace stratik
