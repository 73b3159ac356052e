// The default material legend's table, looked up by key code and by number.
#include "print/SoilTypeNames.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using stratik::soilTypeNames;

// One lookup and the entry it must return. The code can differ from the key: "User2" finds entry
// 4, whose code is "Siltstone".
struct Case {
    // The type held picks the overload under test: a string looks up by key code, an int by
    // number.
    std::variant<const char*, int> key;
    int number;
    const char* code;
    const char* description;
    bool isSoil;
};

TEST(SoilTypeNames, LooksEntriesUpByKeyCodeOrNumber)
{
    const Case cases[] = {
        {"GW", 6, "GW", "Well graded GRAVEL (GW)", true},
        {6, 6, "GW", "Well graded GRAVEL (GW)", true},
        {"User2", 4, "Siltstone", "Siltstone", false},
        {4, 4, "Siltstone", "Siltstone", false},
        {"CL/ML", 43, "CL/ML", "SILT to CLAY (CL/ML)", true},
        {"CL-ML", 31, "CL-ML", "SILTY CLAY (CL-ML)", true},
        {"OL", 26, "OL", "Low plasticity PEAT (OL)", false},
        {45, 45, "SC/SM", "Silty to Clayey SAND (SC/SM)", true},
        {"Other", 2, "Other", "Other", false},
        // Anything else is the first entry.
        {"gw", 0, "Asphalt", "Asphaltic Concrete", false},
        {"User 1", 0, "Asphalt", "Asphaltic Concrete", false},
        {"", 0, "Asphalt", "Asphaltic Concrete", false},
        {46, 0, "Asphalt", "Asphaltic Concrete", false},
        {-1, 0, "Asphalt", "Asphaltic Concrete", false},
    };
    for (const Case& c : cases) {
        const stratik::SoilTypeName entry = std::holds_alternative<int>(c.key)
                                                ? soilTypeNames(std::get<int>(c.key))
                                                : soilTypeNames(QString::fromLatin1(std::get<const char*>(c.key)));
        // Names the failing row in the messages, as the checks share one loop.
        const std::string key =
            std::holds_alternative<int>(c.key) ? std::to_string(std::get<int>(c.key)) : std::get<const char*>(c.key);
        EXPECT_EQ(entry.number, c.number) << key;
        EXPECT_EQ(entry.code, QLatin1String(c.code)) << key;
        EXPECT_EQ(entry.description, QLatin1String(c.description)) << key;
        EXPECT_EQ(entry.isSoil, c.isSoil) << key;
    }
}

// Goes from number to entry to key and back to the number. Two entries sharing a key would fail,
// as one key can return only one number, and so would a key that is not found, as it falls back to
// entry 0.
TEST(SoilTypeNames, NumbersAndKeyCodesAgreeOverTheWholeTable)
{
    // Covers entries 0 to 45; the table above shows 46 already falling back to the first entry.
    for (int n = 0; n <= 45; ++n) {
        const stratik::SoilTypeName byNumber = soilTypeNames(n);
        EXPECT_EQ(byNumber.number, n);
        // Entries 3 to 5 are keyed "User1" to "User3" but show the rock names.
        const QString key = n >= 3 && n <= 5 ? QStringLiteral("User%1").arg(n - 2) : byNumber.code;
        // For n = 4 the key is "User2", not the "Siltstone" that the entry shows.
        EXPECT_EQ(soilTypeNames(key).number, n) << n;
    }
}

} // namespace
