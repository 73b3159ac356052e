/*
 * Looks up entries of a constant material table, by key code or by number. Both lookups end in
 * entry(), which turns a row into a SoilTypeName with its own strings, and both fall back to row 0
 * instead of reporting a miss. A row's position is its number, so inserting or moving rows
 * renumbers the entries and breaks the match with defaultLegendSymbols() in PrintValues.cpp.
 */
#include "print/SoilTypeNames.h"

#include <array>

namespace stratik {
namespace {

// One table row: key is what a lookup compares, code is what the caller gets back. They differ
// just for the user materials, where "User1" gives "Sandstone". The text is read as Latin-1, so
// characters outside that set would come out wrong.
struct Row {
    const char* key;
    const char* code;
    const char* description;
    bool isSoil;
};

// Indexed by the entry's number.
constexpr std::array<Row, 46> kRows = {{
    {"Asphalt", "Asphalt", "Asphaltic Concrete", false},
    {"None", "None", "None", false},
    {"Other", "Other", "Other", false},
    {"User1", "Sandstone", "Sandstone", false},
    {"User2", "Siltstone", "Siltstone", false},
    {"User3", "Claystone", "Claystone", false},
    {"GW", "GW", "Well graded GRAVEL (GW)", true},
    {"GP", "GP", "Poorly graded GRAVEL (GP)", true},
    {"GW-GM", "GW-GM", "Well graded GRAVEL with Silt (GW-GM)", true},
    {"GW-GC", "GW-GC", "Well graded GRAVEL with Clay (GW-GC)", true},
    {"GP-GM", "GP-GM", "Poorly graded GRAVEL with Silt (GP-GM)", true},
    {"GP-GC", "GP-GC", "Poorly graded GRAVEL with Clay (GP-GC)", true},
    {"GM", "GM", "Silty GRAVEL (GM)", true},
    {"GC", "GC", "Clayey GRAVEL (GC)", true},
    {"SW", "SW", "Well graded SAND (SW)", true},
    {"SP", "SP", "Poorly graded SAND (SP)", true},
    {"SW-SM", "SW-SM", "Well graded SAND with Silt (SW-SM)", true},
    {"SW-SC", "SW-SC", "Well graded SAND with Clay (SW-SC)", true},
    {"SP-SM", "SP-SM", "Poorly graded SAND with Silt (SP-SM)", true},
    {"SP-SC", "SP-SC", "Poorly graded SAND with Clay (SP-SC)", true},
    {"SM", "SM", "Silty SAND (SM)", true},
    {"SC", "SC", "Clayey SAND (SC)", true},
    {"ML", "ML", "SILT, SILT w/SAND, SANDY SILT (ML)", true},
    {"CL", "CL", "Lean CLAY, CLAY w/SAND, SANDY CLAY (CL)", true},
    {"MH", "MH", "SILT, SILT w/SAND, SANDY SILT (MH)", true},
    {"CH", "CH", "Fat CLAY, CLAY w/SAND, SANDY CLAY (CH)", true},
    {"OL", "OL", "Low plasticity PEAT (OL)", false},
    {"OH", "OH", "High plasticity PEAT (OH)", false},
    {"ML-MH", "ML-MH", "SILT, SILT with SAND, SANDY SILT (ML-MH)", true},
    {"CL-CH", "CL-CH", "Lean-Fat CLAY, CLAY w/SAND, SANDY CLAY (CL-CH)", true},
    {"OL-OH", "OL-OH", "Low to High plasticity PEAT (OL-OH)", false},
    {"CL-ML", "CL-ML", "SILTY CLAY (CL-ML)", true},
    {"CL-OL", "CL-OL", "Lean CLAY/PEAT (CL-OL)", true},
    {"CH-MH", "CH-MH", "Fat CLAY/SILT (CH-MH)", true},
    {"CH-OH", "CH-OH", "Fat CLAY/PEAT (CH-OH)", true},
    {"GM-ML", "GM-ML", "Silty GRAVEL to Gravelly SILT (GM-ML)", false},
    {"GM-MH", "GM-MH", "Silty GRAVEL to Gravelly SILT (GM-MH)", false},
    {"GC-CL", "GC-CL", "Clayey GRAVEL to Gravelly CLAY (GC-CL)", false},
    {"GC-CH", "GC-CH", "Clayey GRAVEL to Gravelly CLAY (GC-CH)", false},
    {"SM-ML", "SM-ML", "Silty SAND to Sandy SILT (SM-ML)", true},
    {"SM-MH", "SM-MH", "Silty SAND to Sandy SILT (SM-MH)", true},
    {"SC-CL", "SC-CL", "Clayey SAND to Sandy CLAY (SC-CL)", true},
    {"SC-CH", "SC-CH", "Clayey SAND to Sandy CLAY (SC-CH)", true},
    {"CL/ML", "CL/ML", "SILT to CLAY (CL/ML)", true},
    {"GC/GM", "GC/GM", "Silty GRAVEL to Clayey GRAVEL (GC/GM)", false},
    {"SC/SM", "SC/SM", "Silty to Clayey SAND (SC/SM)", true},
}};

// Does not check number: a negative one would become a huge index in the cast to size_t, so
// callers must pass 0 to 45.
SoilTypeName entry(int number)
{
    const Row& row = kRows[size_t(number)];
    return {number, QString::fromLatin1(row.code), QString::fromLatin1(row.description), row.isSoil};
}

} // namespace

SoilTypeName soilTypeNames(const QString& key)
{
    // Key codes are unique, so the first match is the only one.
    for (size_t k = 0; k < kRows.size(); ++k)
        if (key == QLatin1String(kRows[k].key))
            return entry(int(k));
    // An empty key, "gw" in lower case or the code "Sandstone" (whose key is "User3" less two,
    // "User1") ends here. The result equals that of a real "Asphalt" match, so a caller who must
    // tell them apart has to compare the key itself.
    return entry(0);
}

SoilTypeName soilTypeNames(int number)
{
    // The range is tested on the signed value, before entry() casts it: 45 gives "SC/SM", while 46
    // and -1 both give "Asphalt".
    return number >= 0 && number < int(kRows.size()) ? entry(number) : entry(0);
}

} // namespace stratik
