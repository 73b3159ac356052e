#pragma once
// The process-wide password text that zip entries are protected with. Made empty
// on first request and kept until the process ends; null when it cannot be made.
class StringBuffer;

StringBuffer* zipGlobalPassword();
