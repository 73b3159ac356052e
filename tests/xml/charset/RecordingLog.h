// A LogBase that keeps each entry as one line of text, for checking exact log entries.
#pragma once

#include <string>
#include <vector>

#include "core/LogBase.h"

// Tests compare the entries in call order, so an override that adds, drops or reorders a line
// changes their result. Every text, name and value passed in must be non-null, because each is
// joined into a std::string.
class RecordingLog : public LogBase {
 public:
  std::vector<std::string> entries;  // "E:text", "I:text", "name=value"

  bool logError(const char* text) override { return add(std::string("E:") + text); }
  bool logInfo(const char* text) override { return add(std::string("I:") + text); }
  bool logDebug(const char* text) override { return add(std::string("D:") + text); }
  bool logXml(const char* xml) override { return add(std::string("X:") + xml); }
  bool clearLog() override {
    entries.clear();
    return true;
  }
  bool enterContext(const char* name, bool) override { return add(std::string("C:") + name); }
  // The closing line does not name its context, so nesting can be read only from the order of "C:"
  // and "End" entries.
  bool leaveContext() override { return add("End"); }
  bool logData(const char* name, const char* value) override { return add(std::string(name) + "=" + value); }
  bool logDataInt(const char* name, int value) override { return add(std::string(name) + "=" + std::to_string(value)); }
  bool trimLog() override { return true; }
  bool appendLastErrorText(StringBuffer&) override { return true; }
  // Nothing is written, and false tells the caller so.
  bool saveXmlLog(bool, const char*) override { return false; }

 private:
  // The constant true means callers never see a logging failure from these methods.
  bool add(std::string entry) {
    entries.push_back(std::move(entry));
    return true;
  }
};
