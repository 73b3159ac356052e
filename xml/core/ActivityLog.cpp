/*
 * Collects log entries in one list, oldest first, and renders them as XML or text. Nesting is not
 * kept as a tree: a context is a start entry and a later end entry, which leaving a context and
 * the XML rendering pair up by scanning. A logged error sets a pending flag, and leaving a
 * summarising context while it is set renders that context just to fill the error summary. The XML
 * rendering therefore changes shared state, while the text rendering is const.
 */
#include "core/ActivityLog.h"

#include "core/FileSys.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A text goes into a CDATA section when it holds markup or line structure,
// unless it already holds a complete section (which would then break).
bool needsCdata(const char* text)
{
    if (std::strstr(text, "<![CDATA[") && std::strstr(text, "]]>")) return false;
    return std::strpbrk(text, "\n\t&><") != nullptr;
}

const char* severityTag(char severity)
{
    switch (severity) {
    case LogEntry::Error: return "error";
    case LogEntry::Info: return "info";
    default: return "debug";
    }
}

} // namespace

// The limit takes effect only when trim is called; none of the logging methods checks it. indent_
// is the prefix of continuation lines, not the indentation of nested XML elements.
ActivityLog::ActivityLog() : maxEntries_(15000), indent_("  "), errorPending_(false) {}

ActivityLog::~ActivityLog()
{
    entries_.deleteAll<LogEntry>();
}

// Stores one entry per non-empty line: "a\r\n\r\nb" becomes "a" and then "  b" marked as a
// continuation, which renderXml later joins into one element again.
bool ActivityLog::logMessage(LogEntry::Severity severity, const char* text)
{
    if (!text || !*text) return false;
    StringBuffer whole(text);
    ExtPtrArray lines;
    whole.split(lines, "\r\n", false, false);
    bool firstLine = true;
    for (int i = 0; i < lines.getSize(); ++i) {
        auto* line = static_cast<StringBuffer*>(lines.elementAt(i));
        if (line->isEmpty()) continue;
        if (!firstLine) line->prepend(indent_.getString());
        auto* entry = new LogEntry(LogEntry::Message, severity, line->getString(), nullptr);
        entry->continuation = !firstLine;
        add(entry);
        firstLine = false;
    }
    lines.deleteAll();
    // Stays set until a summarising context is left, so an error logged deep inside still reaches
    // an outer context.
    if (severity == LogEntry::Error) errorPending_ = true;
    return true;
}

bool ActivityLog::logData(const char* name, const char* value)
{
    StringBuffer cleaned(name);
    // Trimming comes first so that outer blanks do not turn into underscores: " File Name " is
    // stored as "File_Name", which renderXml uses as the element name.
    cleaned.trim();
    cleaned.replaceChar(' ', '_');
    if (cleaned.isEmpty()) return false;
    add(new LogEntry(LogEntry::Data, LogEntry::None, value ? value : "", cleaned.getString()));
    return true;
}

void ActivityLog::logXml(const char* xml)
{
    add(new LogEntry(LogEntry::Data, LogEntry::None, xml ? xml : "", "__xml__"));
}

bool ActivityLog::enterContext(const char* name, bool summarise)
{
    if (!name || !*name) return false;
    auto* entry = new LogEntry(LogEntry::ContextStart, LogEntry::None, name, nullptr);
    entry->contextFlag = summarise;
    add(entry);
    return true;
}

void ActivityLog::leaveContext()
{
    // Cleared on each leave, even when no error is pending, so an old summary does not outlive the
    // next context.
    errorSummary_.clear();
    int n = entries_.getSize();
    if (n == 0) return;
    // A context that logged nothing leaves no trace: its start entry is removed and no end entry
    // is added.
    if (entryAt(n - 1)->kind == LogEntry::ContextStart) {
        delete static_cast<LogEntry*>(entries_.pop());
        return;
    }
    add(new LogEntry(LogEntry::ContextEnd, LogEntry::None, nullptr, nullptr));
    if (!errorPending_) return;

    int last = entries_.getSize() - 1;
    // The depth starts at 1 for the end entry just added. With start A, start B, message, end B,
    // end A, the scan counts 2 at end B, 1 at start B and 0 at start A, so match is 0.
    int depth = 1;
    int match = -1;
    for (int i = last - 1; i >= 0; --i) {
        char kind = entryAt(i)->kind;
        if (kind == LogEntry::ContextEnd) ++depth;
        else if (kind == LogEntry::ContextStart && --depth == 0) {
            match = i;
            break;
        }
    }
    // Returning here keeps errorPending_ set, so an enclosing context that does summarise can
    // still report the error.
    if (match < 0 || !entryAt(match)->contextFlag) return;
    StringBuffer discarded;
    // Only the side effect on errorSummary_ is wanted; the XML itself is dropped.
    renderXml(match, last, false, discarded);
    errorPending_ = false;
}

void ActivityLog::trim()
{
    if (entries_.getSize() > maxEntries_) clear();
}

void ActivityLog::clear()
{
    // Only the entries go; errorSummary_ and errorPending_ keep their values.
    entries_.deleteAll<LogEntry>();
}

void ActivityLog::renderXml(int first, int last, bool dates, StringBuffer& out)
{
    int n = entries_.getSize();
    if (n == 0) return;
    // Out-of-range bounds are clamped rather than refused, but an empty log returns before
    // anything is written, even the root element.
    if (last >= n) last = n - 1;
    if (first < 0) first = 0;

    bool firstPiece = true;
    // Puts a line break before each summary piece except the first one of this call.
    auto summaryPiece = [&] {
        if (!firstPiece) errorSummary_.appendChar('\n');
        firstPiece = false;
    };
    std::string indent;
    std::vector<const LogEntry*> open;

    out.append("<NorvaneLog>\n");
    for (int i = first; i <= last;) {
        const LogEntry* e = entryAt(i);
        if (e->kind == LogEntry::Message) {
            // Gathers a message with its continuation entries: a head at 3 with continuations at 4
            // and 5 gives end 6, one element and one CDATA section of three lines.
            int end = i + 1;
            while (end <= last && entryAt(end)->kind == LogEntry::Message && entryAt(end)->continuation) ++end;
            const char* tag = severityTag(e->severity);
            out.append(indent.c_str());
            out.appendChar('<');
            out.append(tag);
            if (dates) {
                char date[64];
                std::snprintf(date, sizeof date, " date=\"%02d/%02d/%04d %02d:%02d:%02d\"", e->time.month,
                              e->time.day, e->time.year, e->time.hour, e->time.minute, e->time.second);
                out.append(date);
            }
            out.appendChar('>');
            bool cdata = end - i > 1 || needsCdata(e->textOrEmpty());
            if (cdata) out.append("<![CDATA[");
            for (int k = i; k < end; ++k) {
                if (k > i) out.appendChar('\n');
                out.append(entryAt(k)->textOrEmpty());
                if (e->severity == LogEntry::Error) {
                    summaryPiece();
                    // These four spaces come on top of the prefix stored by logMessage, so a
                    // continuation line stands six spaces in.
                    if (k > i) errorSummary_.append("    ");
                    errorSummary_.append(entryAt(k)->textOrEmpty());
                }
            }
            if (cdata) out.append("]]>");
            out.append("</");
            out.append(tag);
            out.append(">\n");
            i = end;
            continue;
        }
        // The reserved name used by logXml: the text goes out verbatim, without element,
        // indentation or escaping, and stays out of the summary.
        if (e->kind == LogEntry::Data && std::strcmp(e->nameOrEmpty(), "__xml__") == 0) {
            out.append(e->textOrEmpty());
            out.appendChar('\n');
        } else if (e->kind == LogEntry::Data) {
            const char* value = e->textOrEmpty();
            out.append(indent.c_str());
            out.appendChar('<');
            out.append(e->nameOrEmpty());
            out.appendChar('>');
            if (needsCdata(value)) {
                out.append("<![CDATA[");
                out.append(value);
                out.append("]]>");
            } else {
                StringBuffer escaped(value);
                escaped.xmlEscape();
                out.appendBuffer(escaped);
            }
            out.append("</");
            out.append(e->nameOrEmpty());
            out.append(">\n");
            if (!errorSummary_.isEmpty()) errorSummary_.appendChar('\n');
            firstPiece = false;
            errorSummary_.append(e->nameOrEmpty());
            errorSummary_.append(": ");
            errorSummary_.append(value);
        } else if (e->kind == LogEntry::ContextStart) {
            out.append(indent.c_str());
            out.appendChar('<');
            out.append(e->textOrEmpty());
            out.append(">\n");
            open.push_back(e);
            indent += "    ";
            summaryPiece();
            errorSummary_.appendChar('(');
            errorSummary_.append(e->textOrEmpty());
            errorSummary_.appendChar(')');
        } else if (e->kind == LogEntry::ContextEnd && !open.empty()) {
            // End entries carry no text, so the name for the closing tag comes from the innermost
            // open start. An end whose start lies before the range finds the stack empty and is
            // skipped.
            const LogEntry* start = open.back();
            open.pop_back();
            indent.resize(indent.size() - 4);
            out.append(indent.c_str());
            out.append("</");
            out.append(start->textOrEmpty());
            out.append(">\n");
        }
        ++i;
    }
    // Closes contexts whose end lies beyond the range or was not logged yet, innermost first, so
    // that each start tag written gets its closing tag.
    while (!open.empty()) {
        out.append("</");
        out.append(open.back()->textOrEmpty());
        out.append(">\n");
        open.pop_back();
    }
    out.append("</NorvaneLog>\n");
}

void ActivityLog::renderText(StringBuffer& out, bool html) const
{
    for (int i = 0; i < entries_.getSize(); ++i) {
        const LogEntry* e = entryAt(i);
        StringBuffer line;
        // Debug messages and context entries are left out of this rendering.
        if (e->kind == LogEntry::Message && (e->severity == LogEntry::Error || e->severity == LogEntry::Info)) {
            line.append(e->textOrEmpty());
        } else if (e->kind == LogEntry::Data) {
            line.append(e->nameOrEmpty());
            line.append(": ");
            line.append(e->textOrEmpty());
        } else {
            continue;
        }
        if (html) {
            // Escaping must come before the tag is added, or the line break itself would be
            // escaped.
            line.htmlEscape();
            line.append("<br>");
        } else {
            line.append("\r\n");
        }
        out.appendBuffer(line);
    }
}

bool ActivityLog::saveXml(bool dates, const char* path)
{
    if (!path) return false;
    StringBuffer text("<?xml version=\"1.0\"  encoding=\"utf-8\" standalone=\"yes\" ?>\n");
    if (entries_.getSize() == 0) text.append("<NorvaneLog>The log is empty</NorvaneLog>");
    else renderXml(0, entries_.getSize() - 1, dates, text);
    // The log file is a text file: CRLF line ends.
    text.replaceAll("\n", "\r\n");
    StringBuffer error;
    // The reason for a failure stays in the local buffer; the caller learns only the result.
    return FileSys().writeFileQuiet(path, text.getString(), text.getSize(), &error);
}
