#include "render/PrintValues.h"

#include "core/TemplateState.h"
#include "render/PrintJobState.h"

namespace stratik {

void resetPrintValues()
{
    currentTemplate().resetLegends();
    printJob = PrintJobState();
}

} // namespace stratik
