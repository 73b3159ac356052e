#pragma once
// Holds what the user types into the text editor to the grid's EditTextLength
// without ever cutting the text the editor opened with: a text already longer
// than the limit may shrink but not grow back.
#include <QValidator>

class TypedLengthValidator : public QValidator {
public:
    using QValidator::QValidator;
    // A new editing run on text of textLength; limit 0 or less: no limit.
    void open(int limit, qsizetype textLength);
    // Cuts what an edit inserted past the longest allowed length.
    State validate(QString& input, int& pos) const override;

private:
    int limit_ = 0;
    mutable qsizetype allowed_ = 0;  // longest length the text may still have
};
