#pragma once
// The four composite header texts (groundwater, surface elevation, hammer data,
// drill bit) taken apart into the fields of their dialogs and built again from
// them. Words are split on single blanks (two blanks give an empty word) and
// compared exactly. Free functions, so they are tested without a window.
#include <QString>

namespace stratik {

// ---- groundwater ----
// The five ways of stating the groundwater, in the order of the dialog's options.
enum class WaterMode { Formatted = 0, NotEncountered = 1, NotMeasured = 2, Other = 3, OnDate = 4 };

struct WaterFields {
    WaterMode mode = WaterMode::Formatted;
    QString atd, wait, time;     // depth at time of drilling, after waiting, the waiting time
    QString other;               // free text
    QString dateLevel, date;     // depth measured on a date, the date
};

// A formatted reading ("5 feet ATD, 7 feet after 24 hours") taken apart with unit
// as the depth word; false when the text is none.
struct WaterReading {
    bool formatted = false;
    QString atd, wait, firstTimeWord, restOfTime;
};
WaterReading parseWaterString(const QString& text, const QString& unit);

// The groundwater text built from the fields as OK builds it.
QString buildWaterString(const WaterFields& fields, const QString& unit);

// The fields a header text opens with. A text that OK would not give back as it
// stands (trimmed) opens as free text, so that OK never cuts or relabels it.
WaterFields waterFieldsFor(const QString& text, const QString& unit);

// ---- surface elevation ----
struct ElevationFields {
    QString elevation, type;
};
// unit: the input depth word ("feet", "meters").
ElevationFields elevationFieldsFor(const QString& text, const QString& unit);
QString buildElevationString(const ElevationFields& fields, const QString& unit);

// ---- hammer data ----
struct HammerFields {
    bool structured = true;
    QString weight, drop, type;
    QString freeText;
};
// weightUnit "lb"/"kg", smallUnitShort "in"/"cm". An empty or blank text opens structured.
HammerFields hammerFieldsFor(const QString& text, const QString& weightUnit, const QString& smallUnitShort);
QString buildHammerString(const HammerFields& fields, const QString& weightUnit, const QString& smallUnitShort);

// ---- drill bit ----
struct DrillBitFields {
    bool structured = true;
    QString size, type;
    QString freeText;
};
// smallUnit "inch"/"centimeter", smallUnitShort "in"/"cm".
DrillBitFields drillBitFieldsFor(const QString& text, const QString& smallUnit, const QString& smallUnitShort);
QString buildDrillBitString(const DrillBitFields& fields, const QString& smallUnit);

} // namespace stratik
