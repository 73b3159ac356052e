/*
 * Builds one log record, stamped with the local time of its construction. The record owns its
 * copies of text and name; a null stays null, apart from an empty string, until the accessors turn
 * it into "".
 */
#include "core/LogEntry.h"

#include "core/StringBuffer.h"

#include <ctime>
#include <sys/time.h>

LogEntry::LogEntry(Kind kind, Severity severity, const char* text, const char* name)
    : kind(kind), severity(severity), text(text ? new StringBuffer(text) : nullptr),
      name(name ? new StringBuffer(name) : nullptr)
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    // Values follow SystemTime's field order, with the weekday before the day. tm_year counts from
    // 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    time = {static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
            static_cast<uint16_t>(local.tm_wday), static_cast<uint16_t>(local.tm_mday),
            static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
            static_cast<uint16_t>(local.tm_sec), static_cast<uint16_t>(now.tv_usec / 1000)};
}

LogEntry::~LogEntry()
{
    delete text;
    delete name;
}

const char* LogEntry::textOrEmpty() const
{
    return text ? text->getString() : "";
}

const char* LogEntry::nameOrEmpty() const
{
    return name ? name->getString() : "";
}
