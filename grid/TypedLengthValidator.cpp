/*
 * Shortens an over-long edit and answers Acceptable instead of refusing it.
 */
#include "TypedLengthValidator.h"

#include <algorithm>

void TypedLengthValidator::open(int limit, qsizetype textLength)
{
    limit_ = limit;
    allowed_ = textLength;
}

QValidator::State TypedLengthValidator::validate(QString& input, int& pos) const
{
    if (limit_ <= 0) return Acceptable;
    const qsizetype cap = std::max<qsizetype>(limit_, allowed_);
    if (input.size() > cap) {
        // The inserted text ends at the cursor: its tail goes.
        const qsizetype excess = input.size() - cap;
        const qsizetype from = std::max<qsizetype>(0, pos - excess);
        input.remove(from, excess);
        pos = int(from);
    }
    // Opened with 8 characters under limit 5, a deletion down to 6 lowers the cap from 8 to 6.
    allowed_ = std::min(allowed_, input.size());
    return Acceptable;
}
