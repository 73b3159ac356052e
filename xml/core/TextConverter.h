#pragma once
// Converts texts in place from one charset to another. The tree's charset
// conversion calls it; the code-page layer implements it.
class LogBase;
class StringBuffer;

class TextConverter {
public:
    virtual ~TextConverter();
    // Sets the source charset by name; false (logged) when the name is not recognised.
    virtual bool setFromCharset(const char* name, LogBase* log) = 0;
    // Sets the target charset by name; false (logged) when the name is not recognised.
    virtual bool setToCharset(const char* name, LogBase* log) = 0;
    // Converts the text in place; false (logged, text unchanged) on failure.
    virtual bool convert(StringBuffer& text, LogBase* log) = 0;
};
