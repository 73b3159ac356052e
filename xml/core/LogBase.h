#pragma once
// The logging interface that every part of the component reports into. Callers
// receive a LogBase pointer that may be null (then nothing is logged).
class StringBuffer;

class LogBase {
public:
    virtual ~LogBase();
    virtual bool logError(const char* text) = 0;          // false for an empty text
    virtual bool logInfo(const char* text) = 0;           // false for an empty text
    virtual bool logDebug(const char* text) = 0;          // false for an empty text
    virtual bool logXml(const char* xml) = 0;             // an XML text kept as it is
    virtual bool clearLog() = 0;                          // destroys every entry
    virtual bool enterContext(const char* name, bool summarise) = 0; // false for an empty name
    virtual bool leaveContext() = 0;
    virtual bool logData(const char* name, const char* value) = 0;   // false for an empty name
    virtual bool logDataInt(const char* name, int value) = 0;
    virtual bool trimLog() = 0;                           // empties the log when over its maximum
    virtual bool appendLastErrorText(StringBuffer& out) = 0; // the last failed call's summary
    virtual bool saveXmlLog(bool dates, const char* path) = 0; // true when written whole
    virtual void setMaxEntries(int count);
};
