// Depths written into notes, converted to the printed unit.
#include "render/DepthNote.h"

#include <gtest/gtest.h>

namespace {

TEST(DepthNote, ConvertsNumbersFollowedByTheUnitWord)
{
    const struct {
        const char* text;
        const char* from;
        const char* to;
        double factor;
        const char* expected;
    } cases[] = {
        {"Bottom of Boring at 25 feet", "feet", "meters", 0.3048, "Bottom of Boring at 7.62 meters"},
        {"Bottom of Boring at 25 feet", "feet", "feet", 1, "Bottom of Boring at 25 feet"},
        {"TOC 12.5 ft", "ft", "m", 0.3048, "TOC 3.81 m"},
        // Number and unit convert together or not at all: "from" keeps its "ft", a unit
        // without a number and a number without the unit stay as written.
        {"TOC 12.5 ft from ft 3", "ft", "m", 0.3048, "TOC 3.81 m from ft 3"},
        {"Bottom of Boring at 61.5 feet.", "feet", "meters", 0.3048, "Bottom of Boring at 18.75 meters."},
        {"at 10 feet, then 20 feet;", "feet", "meters", 0.3048, "at 3.05 meters, then 6.1 meters;"},
        {"several feet of fill", "feet", "meters", 0.3048, "several feet of fill"},
        {"2 feetish", "feet", "meters", 0.3048, "2 feetish"},
        {"Bottom of  Boring at 10 feet ", "feet", "meters", 0.3048, "Bottom of  Boring at 3.05 meters"},
        {"12 m", "m", "ft", 3.2808399, "39.37 ft"},
        // Nothing converted: the number stays as typed.
        {"Bottom of Boring at 61.50 feet", "feet", "feet", 1, "Bottom of Boring at 61.50 feet"},
        {"TOC 210.0 ft", "ft", "ft", 1, "TOC 210.0 ft"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stratik::convertDepthNote(QLatin1String(c.text), QLatin1String(c.from), QLatin1String(c.to),
                                            c.factor)
                      .toStdString(),
                  c.expected)
            << c.text;
}

} // namespace
