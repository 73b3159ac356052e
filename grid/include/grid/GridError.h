#pragma once
// The error a grid member raises when the inner grid or an editor refuses an
// index or a value. What the member did before the error stays done.
#include <stdexcept>
#include <string>

class GridError : public std::runtime_error {
public:
    // number: the error number the caller reports; description: its text.
    GridError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }

    static constexpr int InvalidProcedureCall = 5;
    static constexpr int ArraySubscript = 9;
    static constexpr int Overflow = 6;
    static constexpr int OutOfMemory = 7;
    static constexpr int ObjectNotSet = 91;
    static constexpr int InvalidUseOfNull = 94;
    static constexpr int TypeMismatch = 13;
    static constexpr int ElementMissing = 340;
    static constexpr int InvalidPropertyValue = 380;
    static constexpr int SubscriptOutOfRange = 381;
    static constexpr int DatabaseError = 3001;
    static constexpr int InvalidRow = 30009;
    static constexpr int InvalidCol = 30010;
    static constexpr int LastNonFixedRow = 30015;

private:
    int number_;
};
