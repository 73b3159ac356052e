/*
 * Supplies the log interface's destructor and a setMaxEntries that ignores its count.
 */
#include "core/LogBase.h"

LogBase::~LogBase() = default;

void LogBase::setMaxEntries(int) {}
