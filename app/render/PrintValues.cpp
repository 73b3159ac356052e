/*
 * Resets the legends of whichever template is current when it runs.
 */
#include "render/PrintValues.h"

#include "core/TemplateState.h"

namespace stratik {

void resetPrintValues()
{
    currentTemplate().resetLegends();
}

} // namespace stratik
