/*
 * Checks the conversion between imperial and metric units at three levels: the factors and words
 * that unitWordsFor() picks for a pair of systems, quantities that convertQuantities() finds
 * inside free text, and single table cells whose leading number convertCell() converts.
 * Parameterised tables feed one TEST_P body each, with a PrintTo() beside the row type to name a
 * failing row. The last test sends random numbers to the other system and back, which guards the
 * rule behind the rounding: what was typed must be recoverable.
 */
#include "core/Units.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace stratik;

// The factors multiply a value of the input system to give the output one; smallPerDepth counts
// the small units in one depth unit of the output, 12 inches to the foot or 100 centimeters to the
// meter.
struct FactorCase {
    const char* input;
    const char* output;
    double depth, length, weight, smallPerDepth;
    const char* footWord;
};

// GoogleTest finds this through the argument's type, so it must stay in the namespace of
// FactorCase; without it a failing row would be shown as raw bytes.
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
    // The comparison is exact: "FT/IN" in capitals is not "ft/in" and so counts as metric, as the
    // empty output does.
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

// A letter next to the word protects it, as in "inch" and "bulb", while the digit in "30in" does
// not prevent a match. The meaning is not looked at, so the "in" of "drilling in progress" is
// replaced too.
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

// back may differ from imperial, because the way a number was written is not kept: "3-1/4 inch"
// returns as "3.25 inch", "1,212.5" without its comma and 30" as "30 in".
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

// A hyphen has three readings here: it joins a fraction in "3-1/4" (3.25 x 2.54 = 8.255), spans a
// range in "5-7 ft", where the unit serves both numbers, and is a sign in "-5 ft". Dates,
// coordinates and the label "B-1" before the word "in" are no quantities and stay.
INSTANTIATE_TEST_SUITE_P(
    Texts, Quantities,
    ::testing::Values(
        QuantityCase{"212.5 feet", "64.77 meters", "212.5 feet"},
        QuantityCase{"140 lb, 30 in drop, automatic trip", "63.503 kg, 76.2 cm drop, automatic trip",
                     "140 lb, 30 in drop, automatic trip"},
        QuantityCase{"8 in O.D. hollow-stem auger", "20.32 cm O.D. hollow-stem auger", "8 in O.D. hollow-stem auger"},
        QuantityCase{"14.5 ft ATD, 12.0 ft after 24 hours", "4.4196 m ATD, 3.6576 m after 24 hours",
                     "14.5 ft ATD, 12.0 ft after 24 hours"},
        QuantityCase{"13.1 ft measured on 3/27/2024", "3.9929 m measured on 3/27/2024", "13.1 ft measured on 3/27/2024"},
        QuantityCase{"3-1/4 inch bit", "8.255 centimeter bit", "3.25 inch bit"},
        QuantityCase{"3 1/4 in", "8.255 cm", "3.25 in"},
        QuantityCase{"water at 11 to 14 feet", "water at 3.353 to 4.267 meters", "water at 11 to 14 feet"},
        QuantityCase{"5-7 ft", "1.524-2.134 m", "5-7 ft"},
        QuantityCase{"-5 ft", "-1.524 m", "-5 ft"},
        QuantityCase{"1,212.5 FT MSL", "369.57 M MSL", "1212.5 FT MSL"},
        QuantityCase{"5 Feet", "1.524 Meters", "5 Feet"},
        QuantityCase{"30in drop", "76.2cm drop", "30in drop"},
        QuantityCase{"30\" drop, 5' stickup", "76.2 cm drop, 1.524 m stickup", "30 in drop, 5 ft stickup"},
        QuantityCase{"drilling in feet, 24 hours", "drilling in feet, 24 hours", "drilling in feet, 24 hours"},
        QuantityCase{"N 412,880  E 1,276,410", "N 412,880  E 1,276,410", "N 412,880  E 1,276,410"},
        QuantityCase{"B-1 in 2 mm", "B-1 in 2 mm", "B-1 in 2 mm"},
        QuantityCase{"", "", ""}));

// A text whose numbers cannot all be converted for sure stays as typed, and says so.
TEST(Quantities, ATextThatCannotBeConvertedForSureStaysAsTyped)
{
    struct Case {
        const char* text;
        bool toMetric;
        bool uncertain;
    };
    // In "5 and 6 ft" the 5 may be feet or a count, so the whole text is left alone. Repeating the
    // unit settles it, and so does "2 to 5 ft", a range. No doubt is reported when the text holds
    // no unit of the system being converted from.
    const Case cases[] = {
        {"runs at 5 and 6 ft", true, true},    {"between 3, 4 or 5 m", false, true},
        {"a 3-inch pipe", true, true},         {"6-ft stickup", true, true},
        {"5'6\" of casing", true, true},       {"a 10-cm pipe", false, true},
        {"5 ft and 6 ft", true, false},        {"samples 2 to 5 ft apart", true, false},
        {"3/27/2024, 5 ft", true, false},      {"runs at 5 and 6 m", true, false},  // already metric
        {"a 3-inch pipe", false, false},       // no metric unit to convert
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so the check fails if the function leaves
        // the flag untouched.
        bool uncertain = !c.uncertain;
        const QString out = convertQuantities(c.text, c.toMetric, std::nullopt, &uncertain);
        EXPECT_EQ(uncertain, c.uncertain) << c.text;
        if (c.uncertain)
            EXPECT_EQ(out, c.text);
    }
}

TEST(Quantities, ABareLeadingNumberIsOfTheMeasureGiven)
{
    // Only a number at the start, after white space at most, takes the given measure: 212 x 0.3048
    // = 64.6176, written 64.618. A unit of its own comes first, so "64.77 meters" stays, and after
    // "about" the number is left alone.
    EXPECT_EQ(convertQuantities("212.5", true, Measure::Depth), "64.77");
    EXPECT_EQ(convertQuantities(" 212 MSL", true, Measure::Depth), " 64.618 MSL");
    EXPECT_EQ(convertQuantities("212.5 feet MSL", true, Measure::Depth), "64.77 meters MSL");
    EXPECT_EQ(convertQuantities("64.77 meters", true, Measure::Depth), "64.77 meters");
    EXPECT_EQ(convertQuantities("about 212 MSL", true, Measure::Depth), "about 212 MSL");
    EXPECT_EQ(convertQuantities("212.5", true), "212.5");
}

TEST(Cells, TheLeadingNumberConvertsAndTheRestStays)
{
    struct Case {
        const char* cell;
        Measure measure;
        bool toMetric;
        int maxDecimals;
        const char* converted;
    };
    // 12 ft is 3.6576 m, written 3.658; 3.658 m is 12.0013 ft, written 12, so the typed number
    // returns. maxDecimals caps the decimals, and at 0 the 1.524 becomes 2. A zero stays as typed,
    // and a cell with no leading number comes back unchanged.
    const Case cases[] = {
        {"61.5", Measure::Depth, true, kMostConvertedDecimals, "18.7452"},
        {"5", Measure::Depth, true, kMostConvertedDecimals, "1.524"},   // a foot is exactly 0.3048 m
        {"12", Measure::Depth, true, kMostConvertedDecimals, "3.658"},
        {"10", Measure::Depth, true, kMostConvertedDecimals, "3.048"},
        {"0", Measure::Depth, true, kMostConvertedDecimals, "0"},
        {"0.0", Measure::Depth, true, kMostConvertedDecimals, "0.0"},
        {"0.9", Measure::Depth, true, kMostConvertedDecimals, "0.2743"},
        {" 4 approx.", Measure::Depth, true, kMostConvertedDecimals, " 1.219 approx."},
        {"18", Measure::Length, true, kMostConvertedDecimals, "45.72"},
        {"46", Measure::Length, false, kMostConvertedDecimals, "18.11"},
        {"10", Measure::Depth, false, kMostConvertedDecimals, "32.81"},
        {"14.0", Measure::Depth, false, kMostConvertedDecimals, "45.932"},
        {"3.658", Measure::Depth, false, kMostConvertedDecimals, "12"},  // what 12 ft became
        {"1.5", Measure::Depth, false, kMostConvertedDecimals, "4.921"},
        {"5", Measure::Depth, true, 0, "2"},
        {"-2.5", Measure::Depth, true, kMostConvertedDecimals, "-0.762"},
        {"Arrow", Measure::Depth, true, kMostConvertedDecimals, "Arrow"},
        {"", Measure::Depth, true, kMostConvertedDecimals, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertCell(c.cell, c.measure, c.toMetric, c.maxDecimals), c.converted)
            << c.cell << (c.toMetric ? " to metric" : " to imperial");
}

// Numbers of every size and precision, converted into the other system and back: they
// come back as typed (zeros at the end of the decimals may go, "10.0" feet making
// 3.048 m as 10 feet do), and the conversion lies within half a unit of its last
// decimal of the exact one. So a conversion never loses what was typed.
TEST(Cells, AConversionComesBackAsTyped)
{
    std::mt19937 random(52);
    // Indexed by the value of Measure further down, so the order must match its enumerators:
    // depth, length, weight.
    const double metricPerImperial[] = {0.3048, 2.54, 0.45359237};
    for (int n = 0; n < 5000; ++n) {
        const int decimals = int(random() % 4);
        const double value = double(random() % 1000000) / std::pow(10.0, decimals);
        const QString typed = QString::number(value, 'f', decimals);
        // typed, or typed less zeros at the end of its decimals
        const auto asTyped = [&](const QString& back) {
            if (back == typed)
                return true;
            const QString dropped = typed.mid(back.size());
            // Only zeros may be missing, with or without the point: "10.0" may return as "10" and
            // "1.50" as "1.5". A number typed without decimals has to match in full, or "10" could
            // pass as "1".
            return decimals > 0 && typed.startsWith(back) &&
                   QRegularExpression(QStringLiteral(R"(^\.?0+$)")).match(dropped).hasMatch() &&
                   (back.contains('.') || dropped.startsWith('.'));
        };
        for (Measure measure : {Measure::Depth, Measure::Length, Measure::Weight})
            for (bool toMetric : {true, false}) {
                const QString there = convertCell(typed, measure, toMetric);
                // Starts from the rounded text, not the exact value, so it shows what the rounding
                // lost.
                const QString back = convertCell(there, measure, !toMetric);
                ASSERT_TRUE(asTyped(back))
                    << typed.toStdString() << " -> " << there.toStdString() << " -> " << back.toStdString();
                const double f = metricPerImperial[int(measure)];
                const double exact = toMetric ? value * f : value / f;
                const int thereDecimals = there.contains('.') ? int(there.size() - there.indexOf('.') - 1) : 0;
                // For 12 ft, 3.658 is 0.0004 from the exact 3.6576 and the limit is 0.0005, half a
                // unit of the third decimal; the 1e-9 takes up floating-point error.
                ASSERT_LE(std::abs(there.toDouble() - exact), 0.5 * std::pow(10.0, -thereDecimals) + 1e-9)
                    << typed.toStdString() << " -> " << there.toStdString();
            }
    }
}
