#pragma once
// The labels of the well column of one page, one per depth, in the order added.
#include <QList>
#include <QString>
#include <optional>

namespace stratik {

struct WellLabel {
    double depth = 0;
    QString pointsTo;  // the leader's target ("Pipe 1", "Center", ...)
    QString label;
    QString fontSize;  // as typed: "default", "" or a number
};

class LabelRecord {
public:
    LabelRecord() { reset(); }

    // Index of the last label; labels are 1 to numrecords(), 0 is an empty placeholder.
    int numrecords() const { return int(labels_.size()) - 1; }
    // The label at index (0 gives the placeholder); nullopt outside 0 to numrecords().
    std::optional<WellLabel> getrecord(int index) const;
    // Back to the placeholder alone.
    void reset();
    // Adds the label unless one was added at exactly that depth (the first one wins).
    // False, nothing changed, when the list is full.
    bool addlabel(double depth, const QString& pointsTo, const QString& label, const QString& fontSize);

private:
    QList<WellLabel> labels_;
};

} // namespace stratik
