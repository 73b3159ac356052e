// The composite header texts taken apart into dialog fields and built again.
#include "dialogs/HeaderTexts.h"

#include <gtest/gtest.h>

using namespace stratik;

namespace {

// Quotes the text so that leading and trailing blanks, which some cases depend on, can be seen in
// the trace of a failure.
std::string show(const QString& s) { return '"' + s.toStdString() + '"'; }

} // namespace

// Every case is a round trip: waterFieldsFor splits the stored text into a mode and fields, and
// buildWaterString joins those same fields again. The result may differ from the stored text only
// in its outer blanks, so opening the dialog and pressing OK without an edit loses no words.
TEST(Groundwater, OpensInTheRightModeAndOkGivesTheTextBack)
{
    // The five strings after the mode belong to two modes: atd, wait and time to Formatted,
    // dateLevel and date to OnDate. time holds the count and its unit together, as in "24 hours".
    struct Case {
        QString unit, text;
        WaterMode mode;
        QString atd, wait, time, dateLevel, date;
        QString afterOk;
    };
    // The unit passed in helps to choose the mode: "3 meters measured on May 5, 2004" opens as
    // OnDate when the unit is meters but as Other when it is feet, since rebuilding it from fields
    // would relabel the depth as feet.
    const Case cases[] = {
        {"feet", "5 feet ATD, 7 feet after 24 hours", WaterMode::Formatted, "5", "7", "24 hours", "", "",
         "5 feet ATD, 7 feet after 24 hours"},
        {"feet", "7 feet after 2 days", WaterMode::Formatted, "", "7", "2 days", "", "", "7 feet after 2 days"},
        {"feet", "5 feet ATD", WaterMode::Formatted, "5", "", "", "", "", "5 feet ATD"},
        {"feet", "5 feet ATD ", WaterMode::Formatted, "5", "", "", "", "", "5 feet ATD"},
        {"feet", "3 feet measured on May 5, 2004", WaterMode::OnDate, "", "", "", "3", "May 5, 2004",
         "3 feet measured on May 5, 2004"},
        {"meters", "3 meters measured on May 5, 2004", WaterMode::OnDate, "", "", "", "3", "May 5, 2004",
         "3 meters measured on May 5, 2004"},
        {"feet", "Not Measured", WaterMode::NotMeasured, "", "", "", "", "", "Not Measured"},
        {"feet", "Not Encountered ATD", WaterMode::NotEncountered, "", "", "", "", "", "Not Encountered ATD"},
        {"feet", "", WaterMode::Formatted, "", "", "", "", "", ""},
        // Free text: another unit, other wording or letter case, and every text OK would cut or relabel.
        {"feet", "5 meters ATD", WaterMode::Other, "", "", "", "", "", "5 meters ATD"},
        {"feet", " 5 meters ATD ", WaterMode::Other, "", "", "", "", "", "5 meters ATD"},
        {"feet", "not measured", WaterMode::Other, "", "", "", "", "", "not measured"},
        {"feet", "7 feet after 24 hours of continuous pumping", WaterMode::Other, "", "", "", "", "",
         "7 feet after 24 hours of continuous pumping"},
        {"feet", "5 feet ATD, seepage noted at 10 feet", WaterMode::Other, "", "", "", "", "",
         "5 feet ATD, seepage noted at 10 feet"},
        {"feet", "3 meters measured on May 5, 2004", WaterMode::Other, "", "", "", "", "",
         "3 meters measured on May 5, 2004"},
        {"feet", "3 feet measured  on May 5", WaterMode::Other, "", "", "", "", "", "3 feet measured  on May 5"},
    };
    for (const Case& c : cases) {
        const WaterFields f = waterFieldsFor(c.text, c.unit);
        SCOPED_TRACE(show(c.text));
        EXPECT_EQ(f.mode, c.mode);
        EXPECT_EQ(f.atd, c.atd);
        EXPECT_EQ(f.wait, c.wait);
        EXPECT_EQ(f.time, c.time);
        EXPECT_EQ(f.dateLevel, c.dateLevel);
        EXPECT_EQ(f.date, c.date);
        // The free text is held untrimmed and only the build trims it: " 5 meters ATD " keeps both
        // outer blanks in f.other and comes back as "5 meters ATD".
        if (c.mode == WaterMode::Other) {
            EXPECT_EQ(f.other, c.text);
        }
        EXPECT_EQ(buildWaterString(f, c.unit), c.afterOk);
    }
}

// Here the fields are set by hand, as a user might leave the boxes. A depth is written only
// together with its time or date, an incomplete pair is dropped whole, and blanks around each
// entry are trimmed.
TEST(Groundwater, BuildsOnlyTheCompletePieces)
{
    struct Case { WaterFields fields; QString text; };
    // Leaves mode at the value WaterFields starts with. In that mode a complete date pair is still
    // written when the ATD and waiting boxes are empty, as the case with "3" and "May 5" shows.
    auto formatted = [](QString a, QString w, QString t, QString l = {}, QString d = {}) {
        WaterFields f;
        f.atd = a, f.wait = w, f.time = t, f.dateLevel = l, f.date = d;
        return f;
    };
    // Carries an ATD depth of 5 as well, which must not reach the text once the mode is OnDate.
    WaterFields onDate = formatted("5", "", "", " 3 ", " May 5 ");
    onDate.mode = WaterMode::OnDate;
    WaterFields other;
    other.mode = WaterMode::Other;
    other.other = "  seepage  ";
    const Case cases[] = {
        {formatted(" 5 ", " 7 ", " 24 hours "), "5 feet ATD, 7 feet after 24 hours"},
        {formatted("", "7", ""), ""},                        // a waiting depth without a time
        {formatted("", "", "24 hours"), ""},                 // a time without a depth
        {formatted("5", "7", ""), "5 feet ATD"},
        {formatted("", "", "", "3", "May 5"), "3 feet measured on May 5"},  // hidden date boxes
        {formatted("", "", "", "3", ""), ""},
        {onDate, "3 feet measured on May 5"},
        {other, "seepage"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildWaterString(c.fields, "feet"), c.text);
}

// parseWaterString accepts more than waterFieldsFor does: words after the time unit still count as
// formatted here, while the dialog treats "7 feet after 24 hours of continuous pumping" as free
// text. The time is split at its first blank, into "24" and "hours of pumping".
TEST(Groundwater, ParsesTheReadingWords)
{
    const WaterReading r = parseWaterString("5 feet ATD, 7 feet after 24 hours of pumping", "feet");
    EXPECT_TRUE(r.formatted);
    EXPECT_EQ(r.atd, "5");
    EXPECT_EQ(r.wait, "7");
    EXPECT_EQ(r.firstTimeWord, "24");
    EXPECT_EQ(r.restOfTime, "hours of pumping");
    EXPECT_FALSE(parseWaterString("Not Measured", "feet").formatted);
    // An empty text is not formatted for the parser, although waterFieldsFor opens it in Formatted
    // mode.
    EXPECT_FALSE(parseWaterString("", "feet").formatted);
}

// Only a number followed by the current unit goes into elevation, and what follows becomes the
// type. Otherwise the whole trimmed text becomes the type, so "12.5 feet MSL" read with meters
// keeps its words and is not relabelled.
TEST(Elevation, FieldsAndText)
{
    struct Case { QString unit, text, elevation, type, afterOk; };
    const Case cases[] = {
        {"feet", "12.5 feet MSL", "12.5", "MSL", "12.5 feet MSL"},
        {"meters", "12.5 feet MSL", "", "12.5 feet MSL", "12.5 feet MSL"},
        {"feet", "MSL", "", "MSL", "MSL"},
        {"feet", "", "", "", ""},
        {"feet", "12.5 feet", "12.5", "", "12.5 feet"},
        {"feet", " approx. 40 ", "", "approx. 40", "approx. 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.text));
        const ElevationFields f = elevationFieldsFor(c.text, c.unit);
        EXPECT_EQ(f.elevation, c.elevation);
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(buildElevationString(f, c.unit), c.afterOk);
    }
    // A blank elevation takes its unit with it, giving "MSL" and not "feet MSL"; an empty type
    // leaves no trailing blank after the unit.
    EXPECT_EQ(buildElevationString({" ", " MSL "}, "feet"), "MSL");
    EXPECT_EQ(buildElevationString({" 7 ", ""}, "feet"), "7 feet");
}

// A text that does not fit the pattern exactly has structured false and its three parts empty. The
// build then returns it unchanged, down to a text of three blanks, so the fields must carry the
// original besides the parts.
TEST(Hammer, FieldsAndText)
{
    struct Case { QString text; bool structured; QString weight, drop, type, afterOk; };
    // An empty drop still fits when the weight is there, and its two blanks survive the round
    // trip. A text that starts with the drop does not fit, although the build can produce one, as
    // dropOnly below shows.
    const Case cases[] = {
        {"140 lb, 30 in drop, rope & cathead", true, "140", "30", "rope & cathead",
         "140 lb, 30 in drop, rope & cathead"},
        {"140 lb,  in drop, auto trip", true, "140", "", "auto trip", "140 lb,  in drop, auto trip"},
        {"30 in drop, auto trip", false, "", "", "", "30 in drop, auto trip"},
        {"", true, "", "", "", ""},
        {"   ", false, "", "", "", "   "},
        {"140 kg, 30 in drop, downhole", false, "", "", "", "140 kg, 30 in drop, downhole"},
        {"140 lb, 30 in drop,", false, "", "", "", "140 lb, 30 in drop,"},
        {"140 lb, 30 in drop", false, "", "", "", "140 lb, 30 in drop"},
        {"140 lb, 30 in drop,  rope", false, "", "", "", "140 lb, 30 in drop,  rope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.text));
        const HammerFields f = hammerFieldsFor(c.text, "lb", "in");
        EXPECT_EQ(f.structured, c.structured);
        EXPECT_EQ(f.weight, c.weight);
        EXPECT_EQ(f.drop, c.drop);
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(buildHammerString(f, "lb", "in"), c.afterOk);
    }
    // Fields made from scratch are built from their parts. An empty weight leaves out "lb" and its
    // comma, and with the drop empty too only the type remains.
    HammerFields dropOnly;
    dropOnly.drop = "30";
    dropOnly.type = "auto trip";
    EXPECT_EQ(buildHammerString(dropOnly, "lb", "in"), "30 in drop, auto trip");
    HammerFields typeOnly;
    typeOnly.type = "downhole";
    EXPECT_EQ(buildHammerString(typeOnly, "lb", "in"), "downhole");
}

// Only the long unit word makes a structured text. The build knows just "inch", so splitting "6 in
// soil bit" would turn it into "6 inch soil bit"; it is kept as unstructured text instead.
TEST(DrillBit, FieldsAndText)
{
    struct Case { QString text; bool structured; QString size, type, afterOk; };
    // The size must be in digits and a single blank must follow the unit, so "six inch rock bit"
    // and "6 inch  tricone" both stay as they were stored.
    const Case cases[] = {
        {"6 inch tricone bit", true, "6", "tricone bit", "6 inch tricone bit"},
        {"6 in soil bit", false, "", "", "6 in soil bit"},
        {"8 in O.D. hollow-stem auger", false, "", "", "8 in O.D. hollow-stem auger"},
        {" in bit", false, "", "", " in bit"},
        {"6 inch  tricone", false, "", "", "6 inch  tricone"},
        {"six inch rock bit", false, "", "", "six inch rock bit"},
        {"six in rock bit", false, "", "", "six in rock bit"},
        {"", true, "", "", ""},
        {"auger", false, "", "", "auger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.text));
        const DrillBitFields f = drillBitFieldsFor(c.text, "inch", "in");
        EXPECT_EQ(f.structured, c.structured);
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(buildDrillBitString(f, "inch"), c.afterOk);
    }
    DrillBitFields typeOnly;
    typeOnly.type = "rock bit";
    EXPECT_EQ(buildDrillBitString(typeOnly, "inch"), "rock bit");
}
