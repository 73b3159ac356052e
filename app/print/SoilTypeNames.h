#pragma once
// The fixed table of the 46 entries of the default material legend.
#include <QString>

namespace stratik {

struct SoilTypeName {
    int number = 0;        // place in the default legend
    QString code;          // symbol shown in the legend
    QString description;
    bool isSoil = false;
};

// The entry whose key code is key (exact, case-sensitive; "User1" to "User3" give
// the rock entries 3 to 5); the "Asphalt" entry 0 when no key code matches.
SoilTypeName soilTypeNames(const QString& key);
// The entry numbered number (0 to 45); entry 0 for any other number.
SoilTypeName soilTypeNames(int number);

} // namespace stratik
