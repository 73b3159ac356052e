#include "render/TextPlacer.h"

#include <algorithm>

namespace stratik {
namespace {

// Lengths this close count as equal: what measuring in inches leaves behind.
constexpr double kSlack = 1e-9;

} // namespace

TextPlacer::TextPlacer(double top, double bottom) : top_(top), bottom_(bottom), end_(top) {}

void TextPlacer::addLine(double y)
{
    lines_.push_back(y);
}

void TextPlacer::addBlock(double top, double bottom)
{
    blocks_.emplace_back(top, bottom);
}

void TextPlacer::addMark(double left, double top, double bottom)
{
    marks_.push_back({left, top, bottom});
}

double TextPlacer::start(double wantedY, double height, double reach) const
{
    // Below the pictures it would cover first: no reach lets a text over one.
    auto clearOfBlocks = [&](double y) {
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [top, bottom] : blocks_)
                if (top < y + height + kGap - kSlack && bottom > y - kGap + kSlack) {
                    y = bottom + kGap;
                    moved = true;
                }
        }
        return y;
    };
    const double first = clearOfBlocks(std::max(wantedY, end_ + kGap));
    double y = first;
    // A text over a line moves below it; below that it may meet the next line, or a
    // picture.
    for (bool moved = true; moved;) {
        moved = false;
        for (const double line : lines_)
            if (line > y - kGap + kSlack && line < y + height + kGap - kSlack) {
                y = clearOfBlocks(line + kGap);
                moved = true;
            }
    }
    return y - first > reach ? first : y;
}

bool TextPlacer::fits(double y, double height) const
{
    return y + height <= bottom_ + kSlack;
}

double TextPlacer::footBelow(double y) const
{
    double foot = bottom_;
    for (const auto& [top, bottom] : blocks_)
        if (top > y - kSlack)
            foot = std::min(foot, top - kGap);
    return foot;
}

void TextPlacer::take(double y, double height)
{
    end_ = std::max(end_, y + height);
}

std::optional<double> TextPlacer::place(double wantedY, double height)
{
    const double y = start(wantedY, height);
    if (!fits(y, height) || y + height > footBelow(y) + kSlack)
        return std::nullopt;
    take(y, height);
    return y;
}

double TextPlacer::rightLimit(double y1, double y2, double limit) const
{
    for (const Mark& m : marks_)
        if (m.top < y2 && m.bottom > y1)
            limit = std::min(limit, m.left - kGap);
    return limit;
}

double TextPlacer::clearOfMarks(double y) const
{
    for (bool moved = true; moved;) {
        moved = false;
        for (const Mark& m : marks_)
            if (y > m.top - kGap && y < m.bottom + kGap) {
                y = m.bottom + kGap;
                moved = true;
            }
    }
    return y;
}

double rowStart(const std::vector<RowText>& texts, double wantedY)
{
    double y = wantedY;
    // A text moved down in one column moves the row; the row then starts each text
    // lower, which another column's line may push again.
    for (bool moved = true; moved;) {
        moved = false;
        for (const RowText& t : texts) {
            const double at = t.column->start(y + t.offset, t.height) - t.offset;
            if (at > y + kSlack) {
                y = at;
                moved = true;
            }
        }
    }
    return y;
}

} // namespace stratik
