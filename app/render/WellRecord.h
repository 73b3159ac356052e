#pragma once
// The intervals of a well's construction on one page: loose depth marks turned into
// a sorted, gap-free list, each interval with its annular fill and the casing kind
// of each of the two pipes.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace stratik {

// A depth as a hash key: -0 and 0 are one depth (a NaN is never found again, as with ==).
inline double depthKey(double depth) { return depth == 0 ? 0.0 : depth; }

struct WellInterval {
    double top = 0;
    double bottom = 0;  // the next interval's top; 0 for the deepest
    QString fill;
    QString pipe1;      // "Blank", "Slotted", "End Cap", "None" or ""
    QString pipe2;
    QString extra;      // handed through untouched
    bool doubleCased = false;
};

class WellRecord {
public:
    WellRecord() { reset(); }

    // Sorts the list, fills every empty attribute down from the interval above (a
    // pipe "None" stays "None" below) and stamps doubleCased on every interval.
    void complete(bool doubleCased);
    // Index of the last interval: the list holds numrecords() + 1 intervals.
    int numrecords() const { return int(intervals_.size()) - 1; }
    // Interval index with each empty text of fill, pipe1 and pipe2 read as "None";
    // nullopt when index is outside 0 to numrecords().
    std::optional<WellInterval> getrecord(int index) const;
    // The top of every interval, shallowest first.
    QList<double> returndepths() const;
    // Sets the attributes given on the interval starting at top, adding it when no
    // interval starts there; an attribute not given is left as it is. False, nothing
    // changed, when the list is full.
    using Attribute = std::optional<QString>;
    bool addinterval(double top, const Attribute& fill = {}, const Attribute& pipe1 = {},
                     const Attribute& pipe2 = {}, const Attribute& extra = {});
    // Back to the single empty interval at depth 0.
    void reset();
    // Adds an interval boundary at depth unless one exists. False when the list is full.
    bool adddepth(double depth);

private:
    // Index of the interval starting exactly at top, or -1.
    qsizetype find(double top) const;
    bool append(double top);
    // Sorts what was added since the last sort and sets each bottom from the next top.
    void settle() const;
    void sortIntervals(bool fillDown, bool doubleCased) const;

    // Added in any order and sorted only when read, so building a list of n intervals
    // costs n log n however many are added.
    mutable QList<WellInterval> intervals_;
    mutable QHash<double, qsizetype> indexOfTop_;
    mutable bool unsorted_ = false;
};

} // namespace stratik
