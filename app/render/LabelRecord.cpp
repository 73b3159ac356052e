#include "render/LabelRecord.h"

namespace stratik {

void LabelRecord::reset() { labels_ = {WellLabel{}}; }

std::optional<WellLabel> LabelRecord::getrecord(int index) const
{
    if (index < 0 || index >= labels_.size())
        return std::nullopt;
    return labels_[index];
}

bool LabelRecord::addlabel(double depth, const QString& pointsTo, const QString& label, const QString& fontSize)
{
    // The placeholder at 0 never counts, so a label at depth 0 can be added.
    for (qsizetype i = 1; i < labels_.size(); ++i)
        if (labels_[i].depth == depth)
            return true;
    if (labels_.size() >= 32768)  // counted in 16 bits
        return false;
    labels_.append({depth, pointsTo, label, fontSize});
    return true;
}

} // namespace stratik
