/*
 * Takes each composite header text apart on single blanks, fills the fields of its dialog, and
 * joins such fields back into one text. The groundwater, hammer and drill bit readers call their
 * own builder on the fields just found and compare the result with the text they were given; on a
 * difference they drop the fields and keep the text as free text. A change to a builder's
 * punctuation or word order therefore also changes which texts open as fields. Surface elevation
 * has no such check, because what it does not recognise goes into the type field.
 */
#include "dialogs/HeaderTexts.h"

#include "core/Strings.h"

#include <QStringList>

namespace stratik {
namespace {

// An empty text still gives one empty word, so the list is never empty.
QStringList words(const QString& text) { return text.split(u' '); }

// Words from..last joined by single blanks, the result trimmed at each step.
QString joinTrimmed(const QStringList& w, int from)
{
    QString joined;
    for (int i = from; i < w.size(); ++i)
        joined = (joined + u' ' + w[i]).trimmed();
    return joined;
}

// Unlike joinTrimmed, this keeps empty words, so doubled blanks inside the rest of the text
// survive.
QString joinPlain(const QStringList& w, int from)
{
    return from < w.size() ? w.mid(from).join(u' ') : QString();
}

// Lets "lb," compare equal to "lb"; the word is taken by value because remove changes it in place.
QString withoutCommas(QString word) { return word.remove(u',').trimmed(); }

const QString kNotEncountered = QStringLiteral("Not Encountered ATD");
const QString kNotMeasured = QStringLiteral("Not Measured");
// The loop in waterFieldsFor spells these two words out separately, so both places must change
// together.
const QString kMeasuredOn = QStringLiteral("measured on");

} // namespace

// ---- groundwater ----

WaterReading parseWaterString(const QString& text, const QString& unit)
{
    WaterReading r;
    if (text.isEmpty())
        return r;
    const QStringList w = words(text);
    // n is the index of the last word: n > 1 guarantees w[2], and n > 5 guarantees w[6].
    const int n = int(w.size()) - 1;
    if (n > 1) {
        if (w[1] == unit && (w[2] == u"ATD" || w[2] == u"ATD,")) {
            r.atd = w[0];
        } else if (w[1] == unit && w[2] == u"after") {
            r.wait = w[0];
            // value(3) gives an empty string when the text ends at "after", where w[3] would be
            // out of range.
            r.firstTimeWord = w.value(3);
            r.restOfTime = joinPlain(w, 4);
        }
    }
    if (n > 5) {
        // In "5 feet ATD, 7 feet after 24 hours" the first block has set atd to 5; here wait
        // becomes 7 and firstTimeWord 24, and restOfTime becomes "hours".
        if (w[4] == unit && w[5] == u"after") {
            r.wait = w[3];
            r.firstTimeWord = w[6];
        }
        r.restOfTime = joinPlain(w, 7);
    }
    r.formatted = !r.atd.isEmpty() || !r.wait.isEmpty() || !r.firstTimeWord.isEmpty();
    if (!r.formatted)
        r = {};
    return r;
}

QString buildWaterString(const WaterFields& f, const QString& unit)
{
    const QString a = f.atd.trimmed(), w = f.wait.trimmed(), t = f.time.trimmed();
    const QString l = f.dateLevel.trimmed(), d = f.date.trimmed();
    const QString atdPiece = a.isEmpty() ? QString() : a + u' ' + unit + QStringLiteral(" ATD");
    // A depth without its waiting time, or a time without its depth, contributes nothing; the date
    // piece below follows the same rule.
    const QString waitPiece =
        w.isEmpty() || t.isEmpty() ? QString() : w + u' ' + unit + QStringLiteral(" after ") + t;
    const QString datePiece =
        l.isEmpty() || d.isEmpty() ? QString() : l + u' ' + unit + u' ' + kMeasuredOn + u' ' + d;
    switch (f.mode) {
    case WaterMode::Formatted:
        if (!atdPiece.isEmpty())
            return waitPiece.isEmpty() ? atdPiece : atdPiece + QStringLiteral(", ") + waitPiece;
        // With neither an ATD nor a waiting piece, formatted mode falls back to the dated reading,
        // which may itself be empty.
        return waitPiece.isEmpty() ? datePiece : waitPiece;
    case WaterMode::NotEncountered: return kNotEncountered;
    case WaterMode::NotMeasured: return kNotMeasured;
    case WaterMode::OnDate: return datePiece;
    case WaterMode::Other: return f.other.trimmed();
    }
    return {};
}

WaterFields waterFieldsFor(const QString& text, const QString& unit)
{
    WaterFields f;
    if (const WaterReading r = parseWaterString(text, unit); r.formatted) {
        f.atd = r.atd;
        f.wait = r.wait;
        f.time = r.restOfTime.isEmpty() ? r.firstTimeWord : r.firstTimeWord + u' ' + r.restOfTime;
        f.mode = WaterMode::Formatted;
    } else if (text == kNotEncountered) {
        f.mode = WaterMode::NotEncountered;
    } else if (text == kNotMeasured) {
        f.mode = WaterMode::NotMeasured;
    } else if (text.contains(kMeasuredOn)) {
        f.mode = WaterMode::OnDate;
        const QStringList w = words(text);
        f.dateLevel = w[0];
        // "12 feet measured on May 3" gives dateLevel "12" and date "May 3". The word between them
        // is not checked here; a different unit shows up in the rebuild below.
        for (int i = 1; i + 1 < w.size(); ++i)
            if (w[i] == u"measured" && w[i + 1] == u"on")
                for (int j = i + 2; j < w.size(); ++j)
                    f.date = (f.date + u' ' + w[j]).trimmed();
    } else {
        f.other = text;
        // An empty text opens in formatted mode with empty fields, not as free text.
        f.mode = text.isEmpty() ? WaterMode::Formatted : WaterMode::Other;
    }
    // A reading that OK would rebuild differently comes up as free text instead.
    if ((f.mode == WaterMode::Formatted || f.mode == WaterMode::OnDate) && !text.isEmpty() &&
        buildWaterString(f, unit) != text.trimmed()) {
        // "5 feet ATD," parses with atd 5 but rebuilds without the comma, so it ends up here.
        // Clearing the whole struct keeps half-parsed fields from staying beside the free text.
        f = {};
        f.mode = WaterMode::Other;
        f.other = text;
    }
    return f;
}

// ---- surface elevation ----

ElevationFields elevationFieldsFor(const QString& text, const QString& unit)
{
    const QStringList w = words(text);
    if (w.size() < 2)
        return {QString(), text};
    // With unit "feet", "102.5 feet MSL" gives elevation "102.5" and type "MSL"; with unit
    // "meters" the whole text becomes the type.
    if (w[1] == unit)
        return {w[0], joinPlain(w, 2).trimmed()};
    return {QString(), text.trimmed()};
}

QString buildElevationString(const ElevationFields& f, const QString& unit)
{
    // The outer trim removes the blank left behind by an empty type, giving "102.5 feet".
    if (!f.elevation.trimmed().isEmpty())
        return (f.elevation.trimmed() + u' ' + unit + u' ' + f.type).trimmed();
    return f.type.trimmed();
}

// ---- hammer data ----

HammerFields hammerFieldsFor(const QString& text, const QString& weightUnit, const QString& smallUnitShort)
{
    HammerFields f;
    if (text.isEmpty())
        return f;
    const QStringList w = words(text);
    const int n = int(w.size()) - 1;
    // "140 lb, 30 in drop, Auto" gives weight 140, drop 30 and type "Auto". Commas are ignored in
    // this test, but the exact comparison below still requires them where the builder puts them.
    if (n > 3 && withoutCommas(w[1]) == weightUnit &&
        withoutCommas(w[3] + u' ' + w[4]) == smallUnitShort + QStringLiteral(" drop")) {
        f.weight = w[0];
        f.drop = w[2];
        f.type = joinTrimmed(w, 5);
    }
    // A text that OK would rebuild differently ("140 lb, 30 in drop" without a type,
    // doubled blanks) opens as free text, so that OK gives it back as it stands.
    if (f.weight.isEmpty() || buildHammerString(f, weightUnit, smallUnitShort) != text) {
        f = {};
        f.structured = false;
        f.freeText = text;
    }
    return f;
}

QString buildHammerString(const HammerFields& f, const QString& weightUnit, const QString& smallUnitShort)
{
    if (!f.structured)
        return f.freeText;
    // Nothing is trimmed: an empty type leaves "140 lb, 30 in drop, " with its last blank, and
    // hammerFieldsFor needs that blank to rebuild the same text and open it structured.
    if (!f.weight.isEmpty())
        return f.weight + u' ' + weightUnit + QStringLiteral(", ") + f.drop + u' ' + smallUnitShort +
               QStringLiteral(" drop, ") + f.type;
    if (!f.drop.isEmpty())
        return f.drop + u' ' + smallUnitShort + QStringLiteral(" drop, ") + f.type;
    return f.type;
}

// ---- drill bit ----

DrillBitFields drillBitFieldsFor(const QString& text, const QString& smallUnit, const QString& smallUnitShort)
{
    DrillBitFields f;
    if (text.isEmpty())
        return f;
    const QStringList w = words(text);
    // The short unit is accepted after any first word, the long one only after a number, so "Four
    // inch auger" is not split into size and type.
    if (w.size() > 1 &&
        (withoutCommas(w[1]) == smallUnitShort ||
         (isNumber(w[0]) && withoutCommas(w[1]) == smallUnit))) {
        f.size = w[0];
        f.type = joinTrimmed(w, 2);
    }
    // A text that OK would rebuild differently ("8 in ..." becoming "8 inch ...") opens
    // as free text, so that OK gives it back as it stands.
    if ((f.size.isEmpty() && f.type.isEmpty()) || buildDrillBitString(f, smallUnit) != text) {
        f = {};
        f.structured = false;
        f.freeText = text;
    }
    return f;
}

QString buildDrillBitString(const DrillBitFields& f, const QString& smallUnit)
{
    if (!f.structured)
        return f.freeText;
    // As with the hammer text, the blank before an empty type stays, so that "8 inch " reads back
    // unchanged.
    if (!f.size.isEmpty())
        return f.size + u' ' + smallUnit + u' ' + f.type;
    return f.type;
}

} // namespace stratik
