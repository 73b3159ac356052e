#include "core/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

struct QuantityCase {
    const char* imperial;
    const char* metric;       // imperial converted to metric
    const char* back;         // metric converted back to imperial
};

void PrintTo(const QuantityCase& c, std::ostream* os) { *os << '"' << c.imperial << '"'; }

class Quantities : public ::testing::TestWithParam<QuantityCase> {};

// Each number written with a unit converts with it, both ways, written with the
// decimals it keeps; a unit without a number, a number without a unit, and the
// units of the other system stay.
TEST_P(Quantities, ConvertWithTheirUnits)
{
    const QuantityCase& c = GetParam();
    EXPECT_EQ(convertQuantities(c.imperial, true), c.metric);
    EXPECT_EQ(convertQuantities(c.metric, false), c.back);
    // Units already in the new system are left alone.
    EXPECT_EQ(convertQuantities(c.metric, true), c.metric);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Quantities,
    ::testing::Values(
        QuantityCase{"212.5 feet", "64.77 meters", "212.50 feet"},
        QuantityCase{"140 lb, 30 in drop, automatic trip", "63.5 kg, 76 cm drop, automatic trip",
                     "140.0 lb, 29.9 in drop, automatic trip"},
        QuantityCase{"8 in O.D. hollow-stem auger", "20 cm O.D. hollow-stem auger", "7.9 in O.D. hollow-stem auger"},
        QuantityCase{"14.5 ft ATD, 12.0 ft after 24 hours", "4.42 m ATD, 3.66 m after 24 hours",
                     "14.50 ft ATD, 12.01 ft after 24 hours"},
        QuantityCase{"13.1 ft measured on 3/27/2024", "3.99 m measured on 3/27/2024", "13.09 ft measured on 3/27/2024"},
        QuantityCase{"3-1/4 inch bit", "8.26 centimeter bit", "3.252 inch bit"},
        QuantityCase{"3 1/4 in", "8.26 cm", "3.252 in"},
        QuantityCase{"water at 11 to 14 feet", "water at 3.4 to 4.3 meters", "water at 11.2 to 14.1 feet"},
        QuantityCase{"5-7 ft", "1.5-2.1 m", "4.9-6.9 ft"},
        QuantityCase{"-5 ft", "-1.5 m", "-4.9 ft"},
        QuantityCase{"1,212.5 FT MSL", "369.57 M MSL", "1212.50 FT MSL"},
        QuantityCase{"5 Feet", "1.5 Meters", "4.9 Feet"},
        QuantityCase{"30in drop", "76cm drop", "29.9in drop"},
        QuantityCase{"30\" drop, 5' stickup", "76 cm drop, 1.5 m stickup", "29.9 in drop, 4.9 ft stickup"},
        QuantityCase{"drilling in feet, 24 hours", "drilling in feet, 24 hours", "drilling in feet, 24 hours"},
        QuantityCase{"N 412,880  E 1,276,410", "N 412,880  E 1,276,410", "N 412,880  E 1,276,410"},
        QuantityCase{"B-1 in 2 mm", "B-1 in 2 mm", "B-1 in 2 mm"},
        QuantityCase{"", "", ""}));

TEST(Quantities, ABareLeadingNumberIsOfTheMeasureGiven)
{
    EXPECT_EQ(convertQuantities("212.5", true, Measure::Depth), "64.77");
    EXPECT_EQ(convertQuantities(" 212 MSL", true, Measure::Depth), " 64.6 MSL");
    EXPECT_EQ(convertQuantities("212.5 feet MSL", true, Measure::Depth), "64.77 meters MSL");
    EXPECT_EQ(convertQuantities("64.77 meters", true, Measure::Depth), "64.77 meters");
    EXPECT_EQ(convertQuantities("about 212 MSL", true, Measure::Depth), "about 212 MSL");
    EXPECT_EQ(convertQuantities("212.5", true), "212.5");
}

TEST(Cells, TheLeadingNumberConvertsAndTheRestStays)
{
    EXPECT_EQ(convertCell("61.5", Measure::Depth, true), "18.75");
    EXPECT_EQ(convertCell("0", Measure::Depth, true), "0");
    EXPECT_EQ(convertCell("0.0", Measure::Depth, true), "0.0");
    EXPECT_EQ(convertCell("10", Measure::Depth, true), "3.0");
    EXPECT_EQ(convertCell("0.9", Measure::Depth, true), "0.27");
    EXPECT_EQ(convertCell(" 4 approx.", Measure::Depth, true), " 1.2 approx.");
    EXPECT_EQ(convertCell("18", Measure::Length, true), "46");
    EXPECT_EQ(convertCell("46", Measure::Length, false), "18.1");
    EXPECT_EQ(convertCell("10", Measure::Depth, false), "33");
    EXPECT_EQ(convertCell("5", Measure::Depth, true, 0), "2");
    EXPECT_EQ(convertCell("Arrow", Measure::Depth, true), "Arrow");
    EXPECT_EQ(convertCell("", Measure::Depth, true), "");
}

// Numbers of every size and precision, converted into the other system and back:
// rounded to the decimals they were typed with, they are what was typed. So a
// conversion never loses what was typed, whichever way it goes.
TEST(Cells, AConversionKeepsWhatWasTyped)
{
    std::mt19937 random(52);
    for (int n = 0; n < 5000; ++n) {
        const int decimals = int(random() % 4);
        const double value = double(random() % 1000000) / std::pow(10.0, decimals);
        const QString typed = QString::number(value, 'f', decimals);
        for (Measure measure : {Measure::Depth, Measure::Length, Measure::Weight})
            for (bool toMetric : {true, false}) {
                const QString there = convertCell(typed, measure, toMetric);
                const QString back = convertCell(there, measure, !toMetric);
                ASSERT_EQ(QString::number(back.toDouble(), 'f', decimals), typed)
                    << typed.toStdString() << " -> " << there.toStdString() << " -> " << back.toStdString();
            }
    }
}
