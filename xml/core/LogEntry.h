#pragma once
// One record of an ActivityLog.
#include <cstdint>

class StringBuffer;

// Date and time in the eight 16-bit fields the log keeps.
struct SystemTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

class LogEntry {
public:
    enum Kind : char { Message = 'M', Data = 'D', ContextStart = 'C', ContextEnd = 'E' };
    enum Severity : char { Error = 'E', Info = 'I', Debug = 'D', None = '0' };

    // Takes the local time now; text and name are copied (null leaves them absent).
    LogEntry(Kind kind, Severity severity, const char* text, const char* name);
    virtual ~LogEntry();

    LogEntry(const LogEntry&) = delete;
    LogEntry& operator=(const LogEntry&) = delete;

    const char* textOrEmpty() const;
    const char* nameOrEmpty() const;

    SystemTime time;
    char kind;
    char severity;
    StringBuffer* text;
    StringBuffer* name;
    bool continuation = false;
    bool contextFlag = false;
};
