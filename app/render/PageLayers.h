#pragma once
// The layer rows of one log page as the description column reads them: which rows
// are drawn (those whose top lies on the page, and the layer carried over from the
// page before), their depths and boundary types. Laying the page out and drawing it
// read the rows alike.
#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

namespace stratik {

struct LogReader;
struct TemplateState;
class DepthIndex;
class LogTable;

class PageLayers {
public:
    // The rows of the page from pageTop to pageBottom; firstPage when it is the log's first.
    PageLayers(const LogReader& log, double pageTop, double pageBottom, bool firstPage);

    int rows() const;
    // The rows drawn, in row order: the carried one and those on the page.
    const std::vector<int>& drawnRows() const { return drawn_; }
    // Top of row in the output unit.
    double depthOf(int row) const;
    // The row's boundary type as typed (trimmed); row 1 is always "Known".
    QString typeOf(int row) const;
    // The layer that started above the page and goes on on it, none when a layer
    // starts right at the page top.
    int carriedRow() const { return carried_; }
    // The row's top lies on the page (a "Bottom" row at the page bottom, and so not at
    // the top of the page after).
    bool onPage(int row) const;
    bool drawn(int row) const { return row == carried_ || onPage(row); }
    // The depth at which the room of row's consistency and group symbol ends: the next
    // row's top, or for the carried layer the next row of another soil or the bottom;
    // none when no row follows.
    std::optional<double> roomEnd(int row) const;

    // type holds one of words (case-sensitive).
    static bool holds(const QString& type, std::initializer_list<const char*> words);
    // The group-symbol text of a soil type: the user rocks by their names in values' legend (a
    // legend that names one by its key, "User1", by the rock's name), a final "*" (a
    // pattern-file fill) dropped.
    static QString symbolText(const TemplateState& values, const QString& soil);

private:
    const LogReader& log_;
    const LogTable& layers_;
    const DepthIndex& index_;  // the layers' depths, read once for every page
    double pageTop_, pageBottom_;
    bool firstPage_;
    int carried_ = -1;
    std::vector<int> drawn_;
};

} // namespace stratik
