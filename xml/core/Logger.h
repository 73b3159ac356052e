#pragma once
// Logger: the component's log (an ActivityLog) behind the LogBase interface, with
// its XML, HTML and text renderings.
#include "core/ActivityLog.h"
#include "core/LogBase.h"

class Logger : public LogBase {
public:
    Logger();
    ~Logger() override;

    bool logError(const char* text) override;
    bool logInfo(const char* text) override;
    bool logDebug(const char* text) override;
    bool logXml(const char* xml) override;
    bool clearLog() override;
    bool enterContext(const char* name, bool summarise) override;
    bool leaveContext() override;
    bool logData(const char* name, const char* value) override;
    bool logDataInt(const char* name, int value) override;
    bool trimLog() override;
    bool appendLastErrorText(StringBuffer& out) override;
    bool saveXmlLog(bool dates, const char* path) override;
    void setMaxEntries(int count) override;

    void setName(const char* text);
    void renderXml(StringBuffer& out);   // all entries, no dates; empty log appends nothing
    void renderHtml(StringBuffer& out);  // errors, information and data, one "<br>" line each
    void renderText(StringBuffer& out);  // errors, information and data, one CRLF line each

    const ActivityLog& activityLog() const { return log_; }

private:
    ActivityLog log_;
};
