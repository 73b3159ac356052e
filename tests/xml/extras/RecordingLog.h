/*
 * Collects log calls in three public lists that a test reads afterwards. The error, information
 * and data calls end in add(), which copies the text and refuses an empty one; the debug, XML and
 * context calls report success and leave no trace.
 */
#pragma once
// A LogBase that keeps the error and information texts, for tests to inspect.
#include <string>
#include <vector>

#include "core/LogBase.h"

class RecordingLog : public LogBase {
public:
    std::vector<std::string> errors, infos, data;

    bool logError(const char* text) override { return add(errors, text); }
    bool logInfo(const char* text) override { return add(infos, text); }
    bool logDebug(const char*) override { return true; }
    bool logXml(const char*) override { return true; }
    bool clearLog() override {
        errors.clear();
        infos.clear();
        data.clear();
        return true;
    }
    bool enterContext(const char*, bool) override { return true; }
    bool leaveContext() override { return true; }
    bool logData(const char* name, const char* value) override {
        // Null counts as empty text, and the equals sign keeps the item from being empty: two
        // nulls give just that sign.
        return add(data, (std::string(name ? name : "") + "=" + (value ? value : "")).c_str());
    }
    bool logDataInt(const char* name, int value) override {
        return add(data, (std::string(name ? name : "") + "=" + std::to_string(value)).c_str());
    }
    bool trimLog() override { return true; }
    bool appendLastErrorText(StringBuffer&) override { return true; }
    bool saveXmlLog(bool, const char*) override { return true; }

private:
    static bool add(std::vector<std::string>& list, const char* text) {
        // Null is tested before the first character is read.
        if (!text || !*text) return false;
        list.emplace_back(text);
        return true;
    }
};
