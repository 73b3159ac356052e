/*
 * Passes each LogBase call on to the ActivityLog it holds, which keeps the entries and does the
 * rendering. Where the log's own result is not used, the method returns true, so that value says
 * nothing about what was stored.
 */
#include "core/Logger.h"

#include <cstdio>

Logger::Logger() = default;
Logger::~Logger() = default;

// The three message methods differ only in the severity they attach.
bool Logger::logError(const char* text) { return log_.logMessage(LogEntry::Error, text); }
bool Logger::logInfo(const char* text) { return log_.logMessage(LogEntry::Info, text); }
bool Logger::logDebug(const char* text) { return log_.logMessage(LogEntry::Debug, text); }

bool Logger::logXml(const char* xml)
{
    log_.logXml(xml);
    return true;
}

bool Logger::clearLog()
{
    log_.clear();
    return true;
}

bool Logger::enterContext(const char* name, bool summarise) { return log_.enterContext(name, summarise); }

bool Logger::leaveContext()
{
    log_.leaveContext();
    return true;
}

bool Logger::logData(const char* name, const char* value) { return log_.logData(name, value); }

bool Logger::logDataInt(const char* name, int value)
{
    char text[16];
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    std::snprintf(text, sizeof text, "%d", value);
    return log_.logData(name, text);
}

bool Logger::trimLog()
{
    log_.trim();
    return true;
}

bool Logger::appendLastErrorText(StringBuffer& out)
{
    out.appendBuffer(log_.errorSummary());
    return true;
}

bool Logger::saveXmlLog(bool dates, const char* path) { return log_.saveXml(dates, path); }

void Logger::setMaxEntries(int count) { log_.setMaxEntries(count); }

void Logger::setName(const char* text) { log_.setName(text); }

// The range is inclusive; an empty log gives 0 to -1, which holds no entry.
void Logger::renderXml(StringBuffer& out) { log_.renderXml(0, log_.entryCount() - 1, false, out); }

// HTML and plain text share one renderer, and the flag picks the line format.
void Logger::renderHtml(StringBuffer& out) { log_.renderText(out, true); }

void Logger::renderText(StringBuffer& out) { log_.renderText(out, false); }
