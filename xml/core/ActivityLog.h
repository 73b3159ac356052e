#pragma once
// The log proper: entries oldest first, contexts, the error summary of the last
// failed call, and the XML, HTML and text renderings.
#include "core/ExtPtrArray.h"
#include "core/LogEntry.h"
#include "core/StringBuffer.h"

class ActivityLog {
public:
    ActivityLog();
    virtual ~ActivityLog();

    ActivityLog(const ActivityLog&) = delete;
    ActivityLog& operator=(const ActivityLog&) = delete;

    bool logMessage(LogEntry::Severity severity, const char* text); // false for an empty text
    bool logData(const char* name, const char* value);             // false when the cleaned name is empty
    void logXml(const char* xml);
    bool enterContext(const char* name, bool summarise);
    void leaveContext();
    void trim();                                     // empties the log when over the maximum
    void clear();                                    // destroys every entry
    // Renders entries first..last as XML into out, writing the error summary on the way.
    void renderXml(int first, int last, bool dates, StringBuffer& out);
    void renderText(StringBuffer& out, bool html) const;
    bool saveXml(bool dates, const char* path);

    int entryCount() const { return entries_.getSize(); }
    LogEntry* entryAt(int i) const { return static_cast<LogEntry*>(entries_.elementAt(i)); }
    void setMaxEntries(int count) { maxEntries_ = count; }
    void setName(const char* text) { name_.setString(text); }
    const StringBuffer& errorSummary() const { return errorSummary_; }

private:
    void add(LogEntry* entry) { entries_.append(entry); }

    ExtPtrArray entries_;
    int maxEntries_;
    StringBuffer indent_;
    StringBuffer name_;
    StringBuffer errorSummary_;
    bool errorPending_;
};
