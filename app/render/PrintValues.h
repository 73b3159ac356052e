#pragma once
// The reset of everything printing keeps between jobs.

namespace stratik {

// Puts the current template's legends (TemplateState::resetLegends) back to their
// start-up state.
void resetPrintValues();

} // namespace stratik
