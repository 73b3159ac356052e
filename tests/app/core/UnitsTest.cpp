#include "core/Units.h"

#include <gtest/gtest.h>

using namespace stratik;

struct FactorCase {
    const char* input;
    const char* output;
    double depth, length, weight, smallPerDepth;
    const char* footWord;
};

void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.input << " to " << c.output; }

class UnitFactors : public ::testing::TestWithParam<FactorCase> {};

TEST_P(UnitFactors, SetFromBothSystems)
{
    const FactorCase& c = GetParam();
    UnitWords u = unitWordsFor(c.input, c.output);
    EXPECT_DOUBLE_EQ(u.depthFactor, c.depth);
    EXPECT_DOUBLE_EQ(u.lengthFactor, c.length);
    EXPECT_DOUBLE_EQ(u.weightFactor, c.weight);
    EXPECT_DOUBLE_EQ(u.outputSmallPerDepth, c.smallPerDepth);
    EXPECT_EQ(u.outputFootWord, c.footWord);
}

INSTANTIATE_TEST_SUITE_P(AllPairs, UnitFactors,
                         ::testing::Values(FactorCase{"ft/in", "ft/in", 1, 1, 1, 12, "foot"},
                                           FactorCase{"m/cm", "m/cm", 1, 1, 1, 100, "0.3 meter"},
                                           FactorCase{"ft/in", "m/cm", 0.3048, 2.54, 0.45359237, 100, "0.3 meter"},
                                           FactorCase{"m/cm", "ft/in", 3.2808, 0.3937, 2.20462262, 12, "foot"}));

TEST(UnitWords, AnyTextButImperialIsMetric)
{
    UnitWords u = unitWordsFor("FT/IN", "");
    EXPECT_EQ(u.inputDepthUnit, "meters");
    EXPECT_EQ(u.inputDepthUnitShort, "m");
    EXPECT_EQ(u.inputSmallUnitShort, "cm");
    EXPECT_EQ(u.inputWeightUnitShort, "kg");
    EXPECT_EQ(u.outputSmallUnit, "centimeter");
    UnitWords imperial = unitWordsFor("ft/in", "ft/in");
    EXPECT_EQ(imperial.inputWeightUnitShort, "lb");
    EXPECT_EQ(imperial.outputDepthUnit, "feet");
}

struct WordCase {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << '"' << c.text << "\" " << c.from << " to " << c.to; }

class WholeWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(WholeWords, ReplacesOnlyWholeWords)
{
    const WordCase& c = GetParam();
    EXPECT_EQ(replaceWholeWord(c.text, c.from, c.to), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeWords,
    ::testing::Values(WordCase{"30 in drop", "in", "cm", "30 cm drop"},
                      WordCase{"drilling in progress", "in", "cm", "drilling cm progress"},
                      WordCase{"bulb lb", "lb", "kg", "bulb kg"},
                      WordCase{"30in drop", "in", "cm", "30cm drop"},
                      WordCase{"in", "in", "cm", "cm"},
                      WordCase{"inch, in.", "in", "cm", "inch, cm."},
                      WordCase{"5 feet below, feetless", "feet", "meters", "5 meters below, feetless"},
                      WordCase{"", "in", "cm", ""}));

TEST(HeaderUnits, ChangingTheSystemAndBackRestoresTheTexts)
{
    const struct {
        int index;
        const char* imperial;
        const char* metric;
    } cases[] = {
        {8, "5 feet below surface", "5 meters below surface"},
        {17, "102 feet MSL", "102 meters MSL"},
        {11, "8 inch tricone bit", "8 centimeter tricone bit"},
        {18, "140 lb hammer, 30 in drop, drilling", "140 kg hammer, 30 cm drop, drilling"},
        {5, "5 feet", "5 feet"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertHeaderUnits(c.index, c.imperial, true), c.metric) << c.index;
        EXPECT_EQ(convertHeaderUnits(c.index, c.metric, false), c.index == 5 ? c.metric : c.imperial) << c.index;
    }
}

TEST(BottomOfBoring, OnlyTheExactPrefixIsRewritten)
{
    EXPECT_EQ(convertBottomOfBoring("Bottom of Boring at 30 feet", true), "Bottom of Boring at 30 meters");
    EXPECT_EQ(convertBottomOfBoring("Bottom of Boring at 30 meters", false), "Bottom of Boring at 30 feet");
    EXPECT_EQ(convertBottomOfBoring("Bottom of boring at 30 feet", true), "Bottom of boring at 30 feet");
    EXPECT_EQ(convertBottomOfBoring("Sand, 30 feet", true), "Sand, 30 feet");
}
