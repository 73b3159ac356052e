/*
 * Keeps depth marks in the order they are added, with a hash from top to list position, and sorts
 * them only when they are read or completed. Adding sets unsorted_, and the readers call settle,
 * which then sorts, rebuilds the hash and sets the bottoms. Call complete after the last add: it
 * alone fills attributes down, and a later sort by settle resets doubleCased to false.
 */
#include "render/WellRecord.h"

#include <algorithm>
#include <utility>

namespace stratik {
namespace {

// The list counts its intervals in 16 bits.
constexpr qsizetype kMostIntervals = 32768;

QString orNone(const QString& text) { return text.isEmpty() ? QStringLiteral("None") : text; }

} // namespace

void WellRecord::reset()
{
    intervals_ = {WellInterval{}};
    indexOfTop_ = {{0.0, 0}};
    unsorted_ = false;
}

qsizetype WellRecord::find(double top) const { return indexOfTop_.value(depthKey(top), -1); }

bool WellRecord::append(double top)
{
    if (intervals_.size() >= kMostIntervals)
        return false;
    WellInterval added;
    added.top = top;
    // The size before the append is the new interval's position, so this line must come first.
    indexOfTop_.insert(depthKey(top), intervals_.size());
    intervals_.append(added);
    return true;
}

bool WellRecord::adddepth(double depth)
{
    if (find(depth) < 0 && !append(depth))
        return false;
    unsorted_ = true;
    return true;
}

bool WellRecord::addinterval(double top, const Attribute& fill, const Attribute& pipe1, const Attribute& pipe2,
                             const Attribute& extra)
{
    qsizetype at = find(top);
    if (at < 0) {
        if (!append(top))
            return false;
        at = intervals_.size() - 1;
    }
    // Taken only after append, which may reallocate the list and would leave an earlier reference
    // dangling.
    WellInterval& interval = intervals_[at];
    // A given empty text is still written: it clears the field, which complete can then fill from
    // above.
    for (auto [given, field] : {std::pair{&fill, &interval.fill}, {&pipe1, &interval.pipe1},
                                {&pipe2, &interval.pipe2}, {&extra, &interval.extra}})
        if (*given)
            *field = **given;
    unsorted_ = true;
    return true;
}

void WellRecord::complete(bool doubleCased) { sortIntervals(true, doubleCased); }

void WellRecord::settle() const
{
    if (unsorted_)
        sortIntervals(false, false);
}

std::optional<WellInterval> WellRecord::getrecord(int index) const
{
    settle();
    if (index < 0 || index >= intervals_.size())
        return std::nullopt;
    // Works on a copy: a stored "None" would make complete end the pipe in the intervals below,
    // where an empty text inherits.
    WellInterval interval = intervals_[index];
    interval.fill = orNone(interval.fill);
    interval.pipe1 = orNone(interval.pipe1);
    interval.pipe2 = orNone(interval.pipe2);
    return interval;
}

QList<double> WellRecord::returndepths() const
{
    settle();
    QList<double> depths;
    depths.reserve(intervals_.size());
    for (const WellInterval& interval : intervals_)
        depths.append(interval.top);
    return depths;
}

void WellRecord::sortIntervals(bool fillDown, bool doubleCased) const
{
    const qsizetype n = intervals_.size();
    // Among equal tops (NaNs only: other tops are never added twice) the first added
    // stays first.
    std::stable_sort(intervals_.begin(), intervals_.end(),
                     [](const WellInterval& a, const WellInterval& b) { return a.top < b.top; });
    // Sorting moves the intervals, so the positions stored for find no longer hold.
    indexOfTop_.clear();
    for (qsizetype i = 0; i < n; ++i)
        indexOfTop_.insert(depthKey(intervals_[i].top), i);
    unsorted_ = false;
    const QString none = QStringLiteral("None");
    for (qsizetype i = 0; i < n; ++i) {
        WellInterval& here = intervals_[i];
        here.doubleCased = doubleCased;
        if (i + 1 < n)
            here.bottom = intervals_[i + 1].top;
        if (i == 0 || !fillDown)
            continue;
        // Runs top down, so a value passes through several empty intervals: "Blank" at 0 reaches 5
        // and 10. With "None" at 5, even a "Slotted" given at 10 becomes "None".
        const WellInterval& above = intervals_[i - 1];
        // A pipe that ended above cannot resume below.
        if (above.pipe1 == none)
            here.pipe1 = none;
        if (above.pipe2 == none)
            here.pipe2 = none;
        if (here.fill.isEmpty())
            here.fill = above.fill;
        if (here.extra.isEmpty())
            here.extra = above.extra;
        if (here.pipe1.isEmpty())
            here.pipe1 = above.pipe1;
        if (here.pipe2.isEmpty())
            here.pipe2 = above.pipe2;
    }
}

} // namespace stratik
