#pragma once
// Program-wide state that lives for the whole run.

namespace stratik {

// Set when the user closed the error-report form with "Ignore remaining errors
// during this session" ticked; while set, errors are neither logged nor shown.
extern bool errorReported;

} // namespace stratik
