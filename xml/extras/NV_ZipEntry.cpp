/*
 * Converts between calendar dates, packed DOS dates and times, and 64-bit file times, and gives an
 * entry its default time. The conversions go through a count of whole days since 1970, shifted to
 * 1601, plus the time of day. No time zone is applied once the clock has been read, so wall-clock
 * values pass through as they are.
 */
#include "NV_ZipEntry.h"

#include <ctime>

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr int64_t kDaysFrom1601To1970 = 134774;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last: 1980-01-01 becomes day 306 of
    // year 1979, and the result is 3652.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = int(int64_t(yoe) + era * 400 + (m <= 2));
}

uint64_t fileTimeOf(int year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second) {
    const int64_t days = daysFromCivil(year, month, day) + kDaysFrom1601To1970;
    return (uint64_t(days) * 86400 + hour * 3600 + minute * 60 + second) * kTicksPerSecond;
}

} // namespace

NV_ZipEntry::~NV_ZipEntry() { delete comment; }

uint64_t NV_ZipEntry::getFileTime() { return localFileTimeNow(); }

uint64_t localFileTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fileTimeOf(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday), unsigned(local.tm_hour),
                      unsigned(local.tm_min), unsigned(local.tm_sec));
}

uint64_t fileTimeFromDos(uint16_t date, uint16_t time) {
    const unsigned day = date & 31, month = (date >> 5) & 15;
    // A month or day of 0, as in a zeroed DOS date, is read as 1. Seconds are stored halved, so 29
    // gives 58.
    return fileTimeOf(1980 + (date >> 9), month ? month : 1, day ? day : 1, time >> 11, (time >> 5) & 63,
                      (time & 31) * 2);
}

void dosFromFileTime(uint64_t fileTime, uint16_t& date, uint16_t& time) {
    const uint64_t seconds = fileTime / kTicksPerSecond;
    const int64_t days = int64_t(seconds / 86400) - kDaysFrom1601To1970;
    const unsigned rest = unsigned(seconds % 86400);
    int year;
    unsigned month, day;
    civilFromDays(days, year, month, day);
    if (year < 1980) {  // the DOS calendar starts in 1980
        // Only the date is clamped; the time of day in rest is kept.
        year = 1980;
        month = day = 1;
    }
    // The year field has seven bits, so 1980 + 127 is the last year that fits.
    if (year > 2107) year = 2107;
    date = uint16_t((year - 1980) << 9 | month << 5 | day);
    time = uint16_t((rest / 3600) << 11 | ((rest / 60) % 60) << 5 | (rest % 60) / 2);
}
