// Numbers and notes read out of header texts.
#include "render/TextRoutines.h"

#include <gtest/gtest.h>

using namespace stratik;

namespace {

TEST(TextRoutines, IsNotParenthesized)
{
    // Only a text enclosed from its first to its last character gives false. "()" counts as
    // enclosed, but a lone "(" does not, since one character cannot be both the opening and the
    // closing one.
    const std::pair<const char*, bool> cases[] = {
        {"(approx.)", false}, {"(approx.) sand", true}, {"()", false}, {"", true}, {"(", true}, {"sand", true}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(isNotParenthesized(text), expected) << text;
}

TEST(TextRoutines, ParseNumbersTakesTheFirstNonZeroLeadingNumber)
{
    // Zero is passed over, so "EL. 0 98" gives 98 and "0 ft" ends with -1, the result for no
    // number. Negative numbers do count, as "-5 m" shows.
    const std::pair<const char*, double> cases[] = {{"Elev. 123.5 ft MSL", 123.5}, {"0 ft", -1}, {"12.5ft", 12.5},
                                                    {"", -1},   {"-5 m", -5},  {"EL. 0 98", 98}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseNumbers(text), expected) << text;
}

// The four elements as text: numbers in shortest form, texts quoted, empty as "empty".
QString shown(const std::array<QVariant, 4>& r)
{
    // A null variant prints as empty and an empty string as '', so the cases below can tell the
    // two apart.
    QStringList parts;
    for (const QVariant& v : r) {
        if (v.isNull())
            parts << "empty";
        else if (v.typeId() == QMetaType::QString)
            parts << u'\'' + v.toString() + u'\'';
        else
            parts << QString::number(v.toDouble());
    }
    return parts.join(", ");
}

struct WaterCase {
    const char* text;
    bool metric;
    const char* expected;
};

TEST(TextRoutines, WaterLevelTextTakesTheGroundwaterTextApart)
{
    // The first element tells the form found: 1 a level ATD, 2 a level after some time, 3 both, 4
    // a measured level with its date, 0 none of these. In form 4 the second element is the marker
    // -12345 and the level is kept as text, so "10.0" keeps its last digit. Unlike in
    // parseNumbers, 0 is a level here.
    const WaterCase cases[] = {
        {"12.5 ft ATD", false, "1, 12.5, -1, empty"},
        {"10 ft after 24 hours", false, "2, -1, 10, '24 hours'"},
        {"12.5 ft ATD, 10 ft after 24 hours", false, "3, 12.5, 10, '24 hours'"},
        {"10.0 ft measured on 5/12/2004", false, "4, -12345, '10.0', '5/12/2004'"},
        {"Not Measured", false, "0, -1, -1, empty"},
        {"Water at 12.5", false, "0, '', -1, empty"},
        {"Water from 12.5", true, "1, 12.5, -1, empty"},   // "m" occurs in almost any text
        {"12.5 ft ATD, 10 ft after 24", false, "3, 12.5, 10, '24 '"},
        {"10 ft after waiting", false, "1, 10, -1, empty"},
        {"10.0 ft measured on May 12 2004", false, "4, -12345, '10.0', 'May 12 2004'"},
        {"measured on 5/12/2004", false, "4, -12345, 'measured', ''"},
        {"0 ft ATD", false, "1, 0, -1, empty"},
    };
    for (const WaterCase& c : cases) {
        const auto result = c.metric ? waterLevelText(c.text, "meters", "m") : waterLevelText(c.text, "feet", "ft");
        EXPECT_EQ(shown(result).toStdString(), c.expected) << c.text;
    }
}

} // namespace
