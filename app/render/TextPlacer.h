#pragma once
// The one rule by which the texts of a log column find their places on a sheet:
// placed in depth order, a text starts where it wants to (at its own depth), or lower,
// never above the end of the text placed before it in the column, never over the
// column's top line, a line drawn across it or a picture standing in it, and ends
// above the column's foot; what does not fit goes on on the next sheet. A placer knows only places and heights: its
// owner measures the texts (one scale for a whole fitted sheet) and draws them.
#include <optional>
#include <vector>

namespace stratik {

class TextPlacer {
public:
    // Space kept between a text and the text, line or frame above it, inches.
    static constexpr double kGap = 0.02;

    TextPlacer() = default;
    // A column whose texts stand between the lines at top and bottom (inches).
    TextPlacer(double top, double bottom);

    double top() const { return top_; }
    double bottom() const { return bottom_; }
    // The foot of the lowest text placed so far; top() when none is.
    double end() const { return end_; }
    bool empty() const { return end_ <= top_; }

    // A line drawn across the column at y: no text is placed over it.
    void addLine(double y);
    // A picture across the column from top to bottom: no text is placed over it.
    void addBlock(double top, double bottom);
    // Something standing at the column's right edge from x = left, between top and
    // bottom (a water mark and its label): lines of text beside it end short of it,
    // and no text starts with its contact line through it.
    void addMark(double left, double top, double bottom);

    // Where a text height high that wants to start at wantedY may start: there, or
    // lower, below the column's top line, the end of the text placed before it, any
    // picture and any line it would cover; over lines (never pictures) when clearing
    // them would take it more than reach lower.
    double start(double wantedY, double height, double reach = 1e9) const;
    // True when a text height high at y ends above the column's foot.
    bool fits(double y, double height) const;
    // Where a text starting at y must end at the latest: the top of the first picture
    // below y, else the column's foot.
    double footBelow(double y) const;
    // The text height high at y is placed: the next starts below it.
    void take(double y, double height);
    // start and take: the text's top, or none (nothing taken) when it would end below
    // the column's foot, so it goes on on the next sheet.
    std::optional<double> place(double wantedY, double height);

    // The rightmost x a line of text from y1 to y2 may reach: limit, or less where a
    // mark stands beside it.
    double rightLimit(double y1, double y2, double limit) const;
    // True when a mark stands at the column's edge anywhere.
    bool hasMarks() const { return !marks_.empty(); }
    // The highest y at or below y at which a line across the column crosses no mark.
    double clearOfMarks(double y) const;

private:
    struct Mark {
        double left, top, bottom;
    };
    double top_ = 0, bottom_ = 0, end_ = 0;
    std::vector<double> lines_;
    std::vector<Mark> marks_;
    std::vector<std::pair<double, double>> blocks_;
};

// One text of a row that reads across several columns (a sample's label, blow count
// and laboratory values): its column, where it stands below the row's y, and its height.
struct RowText {
    TextPlacer* column;
    double offset = 0;
    double height = 0;
};

// Where a row wanting wantedY may stand so that every text of it starts at its
// column's start: the lowest of those starts, less each offset.
double rowStart(const std::vector<RowText>& texts, double wantedY);

} // namespace stratik
